// AskInstanceLetter and InstanceDefault; see instance.h.
#include "calc/instance.h"

#include "console/boxes.h"
#include "console/fields.h"
#include "console/handler.h"
#include "console/keyboard.h"
#include "console/video.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {

bool AskInstanceLetter(bool owner_prompt) {
  console::FieldState& f = console::Fields();
  store::Navigation& nav = store::Nav();
  const int saved_field = f.cursor_field;
  console::HelpBox({"A tax return may have more than one instance of this form.  Type a letter",
                    "to select an existing form or to add a new one, or press F2 for lookup."},
                   17);
  bool taken = false;
  for (;;) {
    console::DecodeField(1);
    int key = console::EditField(console::kFieldTerminators);
    char letter = ' ';
    if (key == console::kKeyF2) {
      char id[7];
      for (int i = 0; i < 7; ++i) id[i] = nav.screen_id[i];
      store::PickInst(id);
      key = console::Con().last_key;
      letter = id[5];
      if (key == console::kKeyEsc) letter = ' ';
    } else if (f.cur.area >= 1 && f.cur.area <= f.areas.text_size) {
      letter = f.areas.text[f.cur.area - 1];
    }
    if (key != console::kKeyEnter) break;
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    bool ok = owner_prompt ? (letter == 'T' || letter == 'S') : (letter >= 'A' && letter <= 'Z');
    if (!ok) {
      console::MessageBox(owner_prompt ? "MUST BE T OR S" : "MUST BE A LETTER");
      continue;
    }
    nav.screen_id[5] = letter;
    taken = true;
    console::Con().last_key = console::kKeyEnter;
    break;
  }
  if (!taken) {
    nav.screen_id[5] = ' ';
    nav.selector = ' ';
  }
  console::CloseHelp();
  f.cursor_field = saved_field;
  return taken;
}

int InstanceDefault(int code, bool owner_prompt) {
  console::FieldState& f = console::Fields();
  switch (code) {
    case console::kVisitStart:
      return 2;
    case console::kAskSelector: {
      f.no_recalc_field = 1;
      f.first_offset = 1;
      return AskInstanceLetter(owner_prompt) ? 1 : 0;
    }
    case console::kPrepare:
      f.cursor_field = 1;
      if (f.areas.text && f.areas.text_size > 0) f.areas.text[0] = store::Nav().screen_id[5];
      return 1;
    default:
      return 1;
  }
}

}  // namespace calc
