// The screen loop. A visit: handler code 0 (the kind answer), the selector prompt for
// multi-instance screens, GetRec, codes 2 and 3, all fields shown, the cursor on the first
// entry field. Then keys until one leaves: the instance is saved only through LeaveCheck
// (codes 5 and 9, PutRec, code 8), which F1, F2, F4, F5 and F6 run.
#include "shell/screen_loop.h"

#include <cstring>
#include <string>

#include "console/boxes.h"
#include "console/field_desc.h"
#include "console/field_help.h"
#include "console/fields.h"
#include "console/keyboard.h"
#include "console/paint.h"
#include "console/video.h"
#include "print/print_lists.h"
#include "screens/screen_ids.h"
#include "screens/screens.h"
#include "shell/explain_box.h"
#include "shell/keywait.h"
#include "shell/menu.h"
#include "shell/screen_table.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace shell {
namespace {

enum KindAnswer { kPlain = 1, kMultiInstance = 2, kSearch = 3 };

bool ScreenBufferIsCurrent() { return &store::CurrentBuf() == &store::ScreenBuffer(); }

void MarkForCalculation() {
  if (store::Nav().reference != 0) store::TaxpayerBuf().text[store::tp::kCalcStatus] = 'C';
}

void SaveCopies() {
  store::ScreenBuf& b = store::CurrentBuf();
  if (!b.numeric_saved || !b.text_saved) return;
  std::memcpy(b.numeric_saved, b.numeric, sizeof(int32_t) * static_cast<size_t>(b.numeric_slots));
  std::memcpy(b.text_saved, b.text, static_cast<size_t>(b.text_size));
}

bool AreasDiffer() {
  store::ScreenBuf& b = store::CurrentBuf();
  if (!b.numeric_saved || !b.text_saved) return false;
  return std::memcmp(b.numeric_saved, b.numeric, sizeof(int32_t) * static_cast<size_t>(b.numeric_slots)) != 0 ||
         std::memcmp(b.text_saved, b.text, static_cast<size_t>(b.text_size)) != 0;
}

// Whether field n's value differs from its saved copy (the field made current).
bool FieldDiffers(int n) {
  store::ScreenBuf& b = store::CurrentBuf();
  console::DecodeField(n);
  const console::CurrentField& c = console::Fields().cur;
  if (console::IsNumericField()) {
    if (c.area < 0 || c.area >= b.numeric_slots) return false;
    return b.numeric[c.area] != b.numeric_saved[c.area];
  }
  if (c.area < 1 || c.area + c.width - 1 > b.text_size - 1) return false;
  return std::memcmp(b.text + c.area - 1, b.text_saved + c.area - 1, static_cast<size_t>(c.width)) != 0;
}

// Copies the current field's new value into its saved copy.
void SaveFieldCopy() {
  store::ScreenBuf& b = store::CurrentBuf();
  const console::CurrentField& c = console::Fields().cur;
  if (console::IsNumericField()) {
    if (c.area >= 0 && c.area < b.numeric_slots) b.numeric_saved[c.area] = b.numeric[c.area];
  } else if (c.area >= 1 && c.area + c.width - 1 <= b.text_size - 1) {
    std::memcpy(b.text_saved + c.area - 1, b.text + c.area - 1, static_cast<size_t>(c.width));
  }
}

struct Visit {
  Handler handler = nullptr;
  int kind = kPlain;
  int mask = 0x0C;
  bool has_entry_fields = false;
  bool shows_calculated = false;  // a numeric field the screen only shows
};

// Whether the entry shows amounts it does not take from the user: a numeric field of entry
// class 0 once masked. Those amounts come from the handlers and the complete calculation,
// so they may be out of date while the return waits to be calculated again.
bool ShowsCalculatedAmounts(int index) {
  const ScreenDef& def = Screen(index);
  if (!def.field_table) return false;
  const int n = FieldCount(index);
  for (int i = 0; i < n; ++i) {
    const console::FieldDesc d = console::DecodeFieldDesc(def.field_table + i * console::kFieldDescSize);
    if ((d.entry_class & console::kEntryClassMask) == 0 && console::IsNumericType(d.type)) return true;
  }
  return false;
}

// The selected return waits for CALC and this screen shows figures the calculation makes.
bool CalcNeeded(const Visit& v) {
  return v.shows_calculated && store::Nav().reference != 0 &&
         store::TaxpayerBuf().text[store::tp::kCalcStatus] == 'C';
}

int EditCursorField(Visit& v) {
  console::FieldState& f = console::Fields();
  const bool screen_buffer = ScreenBufferIsCurrent();
  if (screen_buffer) SaveCopies();
  console::DecodeField(f.cursor_field);
  int key = console::EditField(console::kFieldTerminators);
  if (f.entered_length > 0 && f.cursor_field != f.no_recalc_field) {
    MarkForCalculation();
    store::CurrentBuf().changed = true;
    if (screen_buffer) {
      console::DecodeField(f.cursor_field);
      SaveFieldCopy();
    }
    v.handler(console::kRecompute);
    if (screen_buffer) {
      for (int n = f.first_offset + 1; n <= f.last_field; ++n) {
        if (FieldDiffers(n)) console::DisplayField(1);
      }
    }
    console::DecodeField(f.cursor_field);
  }
  return key;
}

bool LeaveCheck(Visit& v) {
  console::Fields().error_message.clear();
  if (v.handler(console::kMayLeave) == 0) {
    console::MessageBox(console::Fields().error_message);
    return false;
  }
  if (v.handler(console::kMaySave) != 0) {
    store::SaveGroup group;  // the instance and the taxpayer record it changed commit together
    store::PutRec(store::CurrentBuf(), false);
    v.handler(console::kAfterSave);
    if (store::Nav().reference != 0) store::ChkTp();
  }
  return true;
}

bool Erase(Visit& v) {
  if (!console::ConfirmYes(store::Nav().erase_prompt)) return false;
  if (store::CurrentBuf().exists) MarkForCalculation();
  const bool erase = v.handler(console::kMayErase) != 0;
  // The erase and the taxpayer record with its calculation status commit together, so the
  // return is never left marked as calculated over the data the erase changed. (Code 10 runs
  // before the group: on the Taxpayer Information screen it erases the whole return, in the
  // order and with the commits of its own.)
  store::SaveGroup group;
  if (erase) {
    store::EraRec(store::CurrentBuf());
    v.handler(console::kPrepare);
    v.handler(console::kRecompute);
  }
  if (store::Nav().reference != 0) store::ChkTp();
  return true;
}

// The selector prompt: false when the user went to another screen instead.
bool SelectorPrompt(Visit& v) {
  store::Navigation& nav = store::Nav();
  for (;;) {
    KeyBar(kBarSearch);
    int result = v.handler(console::kAskSelector);
    switch (console::Con().last_key) {
      case console::kKeyEnter:
        return result != 0;
      case console::kKeyF1:
        if (ScreenMenu()) return false;
        break;
      case console::kKeyF5:
      case console::kKeyPgUp:
        if (nav.current > 0) {
          --nav.current;
          return false;
        }
        break;
      case console::kKeyF6:
      case console::kKeyPgDn:
        if (nav.current < kLastScreen) {
          ++nav.current;
          return false;
        }
        break;
      default:
        console::Beep();
        break;
    }
  }
}

constexpr char kEraseThisScreen[] = "ERASE THIS SCREEN";

// The erase prompt of a screen whose stored instance it shares with the other screens of its
// form: the erase takes the whole form, so the prompt says so.
std::string WholeFormPrompt(int index) {
  struct Named {
    const char* id;
    const char* name;
  };
  static const Named kNames[] = {{screens::IdOf(screens::kScreenW2T), "W-2 TOTALS"},
                                 {screens::IdOf(screens::kScreen4137), "WHOLE FORM 4137"}};
  const ScreenDef& def = Screen(index);
  auto same_form = [&def](int i) {
    const ScreenDef& d = Screen(i);
    return KindOf(i) == 'S' && d.handler == def.handler &&
           std::memcmp(d.text_block + screens::kTextBlockScreenId, def.text_block + screens::kTextBlockScreenId, 5) == 0;
  };
  int first = index, last = index;
  while (first > 0 && same_form(first - 1)) --first;
  while (last < kLastScreen && same_form(last + 1)) ++last;
  if (first == last || KindOf(index) != 'S') return kEraseThisScreen;
  auto code = [](int i) {
    std::string c(Screen(i).menu_line + screens::kMenuCode, screens::kMenuCodeSize);
    return c.substr(0, c.find_last_not_of(' ') + 1);
  };
  std::string name = "THIS FORM";
  for (const Named& n : kNames) {
    if (std::memcmp(def.text_block + screens::kTextBlockScreenId, n.id, 5) == 0) name = n.name;
  }
  return "ERASE " + name + ", SCREENS " + code(first) + (last - first == 1 ? " AND " : " THRU ") + code(last);
}

// The marks left of the version label: C at column 66 while the return needs CALC (on a
// screen whose figures that makes stale), R at 68 when the instance is on file and M at 69
// when it was changed.
void ShowStatusLetters(const Visit& v) {
  const store::ScreenBuf& b = store::CurrentBuf();
  const uint8_t attr = console::Colour(console::kColourScreen);
  char letters[5] = {CalcNeeded(v) ? 'C' : ' ', ' ', b.exists ? 'R' : ' ', b.changed ? 'M' : ' ', 0};
  console::WriteText(66, 0, attr, letters);
}

// Start of a visit; false when the selector prompt sent the user elsewhere.
bool StartVisit(Visit& v) {
  store::Navigation& nav = store::Nav();
  console::FieldState& f = console::Fields();
  const ScreenDef& def = Screen(nav.current);
  v.handler = def.handler;
  std::memcpy(nav.screen_id, def.text_block + screens::kTextBlockScreenId, 6);
  nav.screen_id[5] = nav.selector;
  nav.screen_id[6] = 0;
  nav.erase_prompt = kEraseThisScreen;
  f.table = def.field_table;
  f.field_count = FieldCount(nav.current);
  f.handler = def.handler;
  f.no_recalc_field = 0;
  f.first_offset = 0;
  f.cursor_field = 1;
  f.last_field = f.field_count;
  store::UseRec(store::ScreenBuffer());
  v.mask = 0x0C;
  v.kind = v.handler(console::kVisitStart);
  if (nav.erase_prompt == kEraseThisScreen) nav.erase_prompt = WholeFormPrompt(nav.current);
  if (v.kind == kSearch) v.mask |= kBarSearch;
  if (v.kind == kMultiInstance) {
    v.mask |= kBarSearch;
    if (nav.selector == ' ' && !SelectorPrompt(v)) return false;
    // Field 1 holds the instance's letter on every visit, also when the letter was chosen on
    // an earlier page of the form: typed over, it would move the amounts to another instance.
    f.first_offset = 1;
    f.no_recalc_field = 1;
  } else {
    nav.screen_id[5] = ' ';  // only a multi-instance screen's id carries a selector letter
  }
  store::ScreenBuf& b = store::CurrentBuf();
  int found = store::GetRec(b, nav.screen_id, 0);
  if (v.kind == kMultiInstance) nav.selector = nav.screen_id[5];
  v.handler(console::kPrepare);
  if (found) SaveCopies();
  v.handler(console::kRecompute);
  for (int n = 1; n <= f.last_field; ++n) {
    console::DecodeField(n);
    console::DisplayField(1);
  }
  if (found && AreasDiffer()) b.changed = true;
  v.has_entry_fields = console::FirstEntryField();
  if (v.has_entry_fields) v.mask |= kBarMove;
  v.shows_calculated = ShowsCalculatedAmounts(nav.current);
  return true;
}

// The authored help of field n of the compiled screen whose field table is table: the
// screen's label of it and the texts its source gives.
bool FieldHelpFor(const uint8_t* table, int n, console::FieldHelpText* out) {
  for (int i = 0; i < screens::kScreenCount; ++i) {
    const screens::CompiledScreen& s = screens::kScreens[i];
    if (!table || s.field_table != table) continue;
    if (n < 1 || n > s.text_block[screens::kTextBlockFieldCount]) return false;
    const screens::FieldHelp& h = screens::kFieldHelp[i][n - 1];
    *out = {screens::kFieldNames[i][n - 1].label, h.what, h.line, h.check};
    return true;
  }
  return false;
}

}  // namespace

void InstallFieldHelp() { console::SetFieldHelpSource(FieldHelpFor); }

int ScreenLoop() {
  store::Navigation& nav = store::Nav();
  Visit v;
  if (!StartVisit(v)) return 0;
  console::FieldState& f = console::Fields();
  for (;;) {
    ShowStatusLetters(v);
    KeyBar(CalcNeeded(v) ? v.mask | kBarCalc : v.mask);
    int key;
    if (v.has_entry_fields) {
      key = EditCursorField(v);
      if (f.entered_length > 0) f.goal_column = f.cur.column;
      if (console::MoveField(key)) continue;
    } else {
      key = console::GetKey();
    }
    switch (key) {
      case console::kKeyF1:
        if (LeaveCheck(v) && ScreenMenu()) return 1;
        break;
      case console::kKeyF2:
        if (v.kind == kSearch) {
          if (LeaveCheck(v)) {
            nav.reference = 0;
            return 1;
          }
          console::Beep();
        } else if (v.kind == kMultiInstance) {
          if (LeaveCheck(v)) {
            nav.selector = ' ';
            console::PaintScreen(PackedText(nav.current), PackedTextSize(nav.current));
            if (!StartVisit(v)) return 1;
          } else {
            console::Beep();
          }
        } else {
          console::Beep();
        }
        break;
      case console::kKeyF3:
        if (Erase(v)) return 1;
        break;
      case console::kKeyF4:
        if (!print::PrintListForScreen(nav.current)) {
          console::Beep();
        } else if (LeaveCheck(v)) {
          PrintCurrentScreen();
          console::PaintScreen(PackedText(nav.current), PackedTextSize(nav.current));
          if (!StartVisit(v)) return 1;
        }
        break;
      case console::kKeyF5:
      case console::kKeyPgUp:
        if (nav.current > 0 && LeaveCheck(v)) {
          --nav.current;
          return 1;
        }
        break;
      case console::kKeyF6:
      case console::kKeyPgDn:
        if (nav.current < kLastScreen && LeaveCheck(v)) {
          ++nav.current;
          return 1;
        }
        break;
      case console::kKeyAltE:
        // On a screen without entry fields (while a field is edited the field editor calls it).
        if (!ExplainScreen()) console::Beep();
        break;
      default:
        console::Beep();
        break;
    }
  }
}

}  // namespace shell
