// The screen menu. The window spans columns 5..50 and rows 6..21; the list shows nine
// entries top .. top + 8 on rows 9..17, the current one highlighted with "->". While the
// highlight moves by single steps within 4..111 it stays on the fifth list line.
#include "shell/menu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "console/boxes.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/video.h"
#include "console/window.h"
#include "screens/screens.h"
#include "store/nav.h"
#include "shell/screen_table.h"

namespace shell {
namespace {

constexpr int kLeft = 5, kTop = 6, kRight = 50, kBottom = 21;
constexpr int kInner = 44;
constexpr int kListLines = 9;
constexpr int kLastTop = kScreenCount - kListLines;  // 107

const int kMenuTerminators[] = {
    console::kKeyF1,   console::kKeyF2,  console::kKeyF3,    console::kKeyF4,   console::kKeyF5,
    console::kKeyPgUp, console::kKeyF6,  console::kKeyPgDn,  console::kKeyF7,   console::kKeyUp,
    console::kKeyF8,   console::kKeyDown, console::kKeyEnter, console::kKeyF9,  console::kKeyShiftTab,
    console::kKeyF10,  console::kKeyTab, console::kKeyHome,  console::kKeyCtrlHome, console::kKeyEnd,
    console::kKeyCtrlEnd, console::kKeyEsc, 0};

int g_top = 0;

std::string Padded(const std::string& s, size_t n) {
  std::string r = s.substr(0, n);
  r.resize(n, ' ');
  return r;
}

void DisplayMenuLine(int index, bool highlight) {
  int line = index - g_top + 1;
  if (line < 1 || line > kListLines) console::FatalError("DisplayMenuLine():  line out of range");
  bool lit = highlight && index == store::Nav().current;
  const char* menu = Screen(index).menu_line;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s%-5.5s  %-35.35s", lit ? "->" : "  ", menu + screens::kMenuCode,
                menu + screens::kMenuTitle);
  uint8_t attr = console::Colour(lit ? console::kColourMenuHighlight : console::kColourMenu);
  console::WriteText(kLeft + 1, 8 + line, attr, buf);
}

void RedrawList() {
  g_top = store::Nav().current - 4;
  if (g_top < 0) g_top = 0;
  if (g_top + kListLines > kScreenCount) g_top = kLastTop;
  for (int i = g_top; i < g_top + kListLines; ++i) DisplayMenuLine(i, true);
}

}  // namespace

int ScreenMenu() {
  store::Navigation& nav = store::Nav();
  const int remembered = nav.current;
  const uint8_t menu = console::Colour(console::kColourMenu);
  const uint8_t lit = console::Colour(console::kColourMenuHighlight);
  console::Window w;
  console::OpenWindow(w, kLeft, kTop, kRight, kBottom);
  console::FramedWindow(w, menu);
  console::WriteText(kLeft + 1, 7, menu, Padded("  Code   Description", kInner));
  console::WindowSeparator(w, 8 - kTop, console::kSeparator, menu);
  console::WindowSeparator(w, 18 - kTop, console::kSeparator, menu);
  console::WriteText(kLeft + 1, 19, menu, Padded("  \x18  \x19  PGUP  PGDN  HOME  END  ESC  ENTER", kInner));
  console::WriteText(kLeft + 1, 20, menu, Padded("  or enter screen code:", kInner));
  RedrawList();

  auto close = [&]() { console::RestoreWindow(w); };
  for (;;) {
    console::WriteText(30, 20, lit, "     ");
    console::SetCursor(30, 20);
    console::SetTextColour(lit);
    std::string text;
    console::InputLine(30, 20, text, 5, kMenuTerminators, "u");
    while (!text.empty() && text.back() == ' ') text.pop_back();
    int key = console::Con().last_key;
    if (key == console::kKeyEnter && !text.empty()) {
      char code[6];
      std::snprintf(code, sizeof code, "%-5.5s", text.c_str());
      int found;
      if (FindScreenCode(code, &found)) {
        nav.current = found;
        close();
        return 1;
      }
      console::MessageBox("INVALID SCREEN CODE");
      key = console::kKeyEsc;
    }
    switch (key) {
      case console::kKeyEnter:
        close();
        return 1;
      case console::kKeyEsc:
        nav.current = remembered;
        close();
        return 0;
      case console::kKeyF5:
      case console::kKeyPgUp:
        if (nav.current > 0) {
          DisplayMenuLine(nav.current, false);
          nav.current -= nav.current < 8 ? nav.current : 8;
          RedrawList();
        }
        break;
      case console::kKeyF6:
      case console::kKeyPgDn:
        if (nav.current < kLastScreen) {
          DisplayMenuLine(nav.current, false);
          int room = kLastScreen - nav.current;
          nav.current += room < 8 ? room : 8;
          RedrawList();
        }
        break;
      case console::kKeyF7:
      case console::kKeyUp:
        if (nav.current > 0) {
          DisplayMenuLine(nav.current, false);
          nav.current -= 1;
          if (nav.current >= 4 && nav.current <= kLastTop + 3) {
            g_top -= 1;
            console::ScrollRect(kLeft + 1, 9, kRight - 1, 17, -1);
            DisplayMenuLine(g_top, true);
          }
          DisplayMenuLine(nav.current, true);
        }
        break;
      case console::kKeyF8:
      case console::kKeyDown:
        if (nav.current < kLastScreen) {
          DisplayMenuLine(nav.current, false);
          nav.current += 1;
          if (nav.current >= 5 && nav.current <= kLastTop + 4) {
            g_top += 1;
            console::ScrollRect(kLeft + 1, 9, kRight - 1, 17, 1);
            DisplayMenuLine(g_top + 8, true);
          }
          DisplayMenuLine(nav.current, true);
        }
        break;
      case console::kKeyHome:
      case console::kKeyCtrlHome:
        if (nav.current > 0) {
          nav.current = 0;
          RedrawList();
        }
        break;
      case console::kKeyEnd:
      case console::kKeyCtrlEnd:
        if (nav.current < kLastScreen) {
          nav.current = kLastScreen;
          RedrawList();
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace shell
