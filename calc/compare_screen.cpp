// The comparison window; see compare_screen.h. Rows 3 to 21 of the screen: the two returns
// named on the first inner row, the rows of CompareRows below a rule, scrolled a row at a
// time or a page at a time, and the keys on the last inner row.
#include "calc/compare_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/return_compare.h"
#include "console/boxes.h"
#include "console/fields.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/picture.h"
#include "console/video.h"
#include "console/window.h"
#include "store/return_diff.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

constexpr int kTop = 3, kBottom = 21;
constexpr int kListTop = kTop + 3;        // first row of the list
// 21 - 2 - 6 = 13 rows, on screen rows 6 to 18; the lower rule takes row 19 and the keys row 20.
constexpr int kListRows = kBottom - 2 - kListTop;  // between the rules
constexpr char kKeys[] = "  \x18  \x19  PGUP  PGDN  HOME  END  ESC";

// Carries the typed text from AnswerKey to CompareReturnsWindow, because the callback itself
// returns only 1 or 0.
std::string g_answer;
// Returns 1 when Enter ended the input and 0 otherwise; the text is emptied first so that no
// earlier answer remains.
int AnswerKey(int col, int row) {
  static const int kEnds[] = {console::kKeyEnter, console::kKeyEsc, 0};
  g_answer.clear();
  console::InputLine(col, row, g_answer, 5, kEnds, "t");
  return console::Con().last_key == console::kKeyEnter ? 1 : 0;
}

// Pads to five digits, so 42 becomes "00042"; the buffer holds seven characters and anything
// longer is cut.
std::string Ref(int32_t n) {
  char s[8];
  std::snprintf(s, sizeof s, "%05d", static_cast<int>(n));
  return s;
}

// Writes all 13 list rows on every call, blank ones past the end of `rows`, so nothing of the
// previous position stays visible.
void Paint(const console::Window& w, const std::vector<std::string>& rows, int first) {
  const uint8_t attr = console::Colour(console::kColourMenu);
  for (int i = 0; i < kListRows; ++i) {
    const size_t at = static_cast<size_t>(first + i);
    console::WindowLine(w, kListTop - kTop + i, attr, at < rows.size() ? rows[at] : "");
  }
}

}  // namespace

void CompareReturnsWindow(int32_t from) {
  char title[48];
  std::snprintf(title, sizeof title, "COMPARE RETURN %s WITH ANOTHER", Ref(from).c_str());
  if (!console::PromptBox(10, title, "REF# (or ESC):", 5, AnswerKey, nullptr)) return;
  // The message doubles as the failure signal of the parse below, so one left from earlier would
  // refuse a good number.
  console::Fields().error_message.clear();
  const int32_t to = console::ParseNumber(g_answer, 0);
  if (!console::Fields().error_message.empty()) {
    console::MessageBox(console::Fields().error_message);
    return;
  }
  if (to < 1 || to > 99999) {
    console::MessageBox("MUST BE 1 THRU 99999");
    return;
  }
  const store::ReturnDiff d = store::DiffReturns(from, to);
  const int32_t refs[2] = {from, to};
  // Index 0 is `from` and 1 is `to`, so a problem with the highlighted return is reported first.
  for (int s = 0; s < 2; ++s) {
    if (!d.on_file[s]) {
      console::MessageBox("TAX RETURN " + Ref(refs[s]) + " NOT ON FILE");
      return;
    }
    if (d.needs_calc[s]) {
      console::MessageBox("RETURN " + Ref(refs[s]) + ": CALCULATION MUST BE DONE BEFORE COMPARING");
      return;
    }
  }
  const std::vector<std::string> rows = CompareRows(from, to, d);

  console::Window w;
  console::OpenWindow(w, 0, kTop, 79, kBottom);
  const uint8_t attr = console::Colour(console::kColourMenu);
  console::FramedWindow(w, attr);
  std::string heading = "  " + Ref(from) + " " + d.names[0] + "  WITH  " + Ref(to) + " " + d.names[1];
  console::WindowLine(w, 1, attr, heading);
  console::WindowSeparator(w, 2, console::kSeparator, attr);
  console::WindowSeparator(w, kBottom - kTop - 2, console::kSeparator, attr);
  console::WindowLine(w, kBottom - kTop - 1, attr, kKeys);
  // The highest first row that still fills the list: 40 rows give 27, 13 or fewer give 0. The size
  // is cast before subtracting, as an unsigned result would wrap.
  const int last_first = std::max(0, static_cast<int>(rows.size()) - kListRows);
  int first = 0;
  for (;;) {
    Paint(w, rows, first);
    const int key = console::GetKey();
    int next = first;
    switch (key) {
      case console::kKeyUp:
      case console::kKeyF7: next = first - 1; break;
      case console::kKeyDown:
      case console::kKeyF8: next = first + 1; break;
      case console::kKeyPgUp:
      case console::kKeyF5: next = first - kListRows; break;
      case console::kKeyPgDn:
      case console::kKeyF6: next = first + kListRows; break;
      case console::kKeyHome: next = 0; break;
      case console::kKeyEnd: next = last_first; break;
      // The only way out of the loop, so the window opened above is restored here.
      case console::kKeyEsc: console::RestoreWindow(w); return;
      // The continue goes to the outer loop, past the end-of-list test, so an unknown key beeps
      // once.
      default: console::Beep(); continue;
    }
    // With 40 rows, a page down from 20 asks for 33 and stops at 27; another one changes nothing
    // and beeps.
    next = std::clamp(next, 0, last_first);
    if (next == first) console::Beep();  // at an end already
    first = next;
  }
}

}  // namespace calc
