// KeyBar, KeyWait and the not-yet-available display; see keywait.h.
#include "shell/keywait.h"

#include "console/field_desc.h"
#include "console/keyboard.h"
#include "console/paint.h"
#include "console/video.h"
#include "print/driver.h"
#include "print/print_lists.h"
#include "shell/explain_box.h"
#include "shell/menu.h"
#include "store/nav.h"
#include "shell/screen_table.h"

namespace shell {
namespace {

struct Label {
  int bit;
  const char* text;
};
const Label kLabels[] = {
    {kBarLater, "Available in a later version"},
    {kBarCalc, "CALC NEEDED"},
    {kBarMenu, "F1=MENU"},
    {kBarSearch, "F2=SEARCH"},
    {kBarErase, "F3=ERASE"},
    {kBarPrint, "F4=PRINT"},
    {kBarMenu, "F5=PGUP"},
    {kBarMenu, "F6=PGDN"},
    {kBarMove, "F7=\x18"},
    {kBarMove, "F8=\x19"},
    {kBarMove, "F9=\x11"},
    {kBarMove, "F10=\x10"},
};

}  // namespace

bool PrintCurrentScreen() {
  const print::PrintList* list = print::PrintListForScreen(store::Nav().current);
  if (!list) return false;
  print::PrintRun(list);
  return true;
}

std::string KeyBarText(int mask) {
  mask |= kBarMenu;
  // The notice that the return waits for its calculation takes the room of the cursor-key
  // labels, so that it fits beside every function key.
  if (mask & kBarCalc) mask &= ~kBarMove;
  int total = 0, count = 0;
  for (const Label& l : kLabels) {
    if (mask & l.bit) {
      total += static_cast<int>(std::char_traits<char>::length(l.text));
      ++count;
    }
  }
  int spacing = count > 1 ? (76 - total) / (count - 1) : 0;
  if (spacing > 4) spacing = 4;
  if (spacing < 1) spacing = 1;
  std::string joined;
  for (const Label& l : kLabels) {
    if (!(mask & l.bit)) continue;
    if (!joined.empty()) joined.append(static_cast<size_t>(spacing), ' ');
    joined += l.text;
  }
  if (joined.size() > 80) joined.resize(80);
  std::string line(80, ' ');
  size_t start = (80 - joined.size()) / 2;
  line.replace(start, joined.size(), joined);
  return line;
}

void KeyBar(int mask) {
  console::WriteText(0, 23, console::Colour(console::kColourKeyBar), KeyBarText(mask));
}

int KeyWait(int mask) {
  store::Navigation& nav = store::Nav();
  for (;;) {
    KeyBar(mask);
    int key = console::GetKey();
    if ((mask & kBarPrint) && key == console::kKeyF4) {
      if (PrintCurrentScreen()) {
        console::PaintScreen(PackedText(nav.current), PackedTextSize(nav.current));
      } else {
        console::Beep();
      }
      continue;
    }
    switch (key) {
      case console::kKeyF1:
        nav.warned = false;
        console::ClearLine(0, 23);
        if (ScreenMenu()) return 1;
        break;
      case console::kKeyF5:
      case console::kKeyPgUp:
        if (nav.current > 0) {
          --nav.current;
          return 1;
        }
        break;
      case console::kKeyF6:
      case console::kKeyPgDn:
        if (nav.current < kLastScreen) {
          ++nav.current;
          return 1;
        }
        break;
      case console::kKeyAltE:
        // The explanation of the return's bottom lines (the calculation screen shows them).
        if (!ExplainBottomLines()) console::Beep();
        break;
      default:
        console::Beep();
        break;
    }
  }
}

int KeyWaitHandler(int) { return KeyWait(0); }

void NotAvailable(int index) {
  const ScreenDef& def = Screen(index);
  int n = FieldCount(index);
  for (int f = 0; f < n && def.field_table; ++f) {
    uint8_t* desc = def.field_table + f * console::kFieldDescSize;
    int cls = console::MaskEntryClass(desc);
    console::FieldDesc d = console::DecodeFieldDesc(desc);
    uint8_t attr = console::Colour(cls ? console::kColourEntryField : console::kColourDisplayField);
    console::WriteText(d.column, d.row, attr, std::string(static_cast<size_t>(d.width), '_'));
  }
  KeyWait(kBarLater);
}

}  // namespace shell
