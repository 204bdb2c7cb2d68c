// The screen pager's two steps and their prompts on row 23.
#include "print/pager.h"

#include <string>

#include "console/keyboard.h"
#include "console/video.h"
#include "print/output.h"

namespace print {
namespace {

// Paces screen output by counting down the lines left in OutputState and asking for a key when
// they run out. PagerBeforeLine decides on each line, and PagerEndOfPage closes a page and resets
// the count. The two share skip_rest_of_page: P sets it in the first, and the second clears it.
// Quitting goes through the run's stop flag, which both check before asking.
constexpr int kPromptRow = 23;
constexpr int kEsc = 27;

bool OnScreen() { return Out().destination == Destination::kScreen; }

void ShowPrompt(const char* text) {
  std::string s(text);
  // Centres the prompt: 37 characters on 80 columns start at column 21.
  int col = (console::kCols - static_cast<int>(s.size())) / 2;
  console::ClearLine(0, kPromptRow);
  console::WriteText(col, kPromptRow, console::Colour(console::kColourScreen), s);
  console::Con().waiting_text = s;
}

int ReadUpperKey() {
  int k = console::GetKey();
  if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
  return k;
}

void NewScreen() {
  console::ClearScreen();
  console::SetCursor(0, kPromptRow);
}

}  // namespace

bool PagerBeforeLine() {
  if (!OnScreen()) return true;
  OutputState& o = Out();
  if (Stopped() || o.skip_rest_of_page) return false;
  if (o.pager_lines_left-- > 0) return true;
  ShowPrompt(kPagerLinePrompt);
  for (;;) {
    int k = ReadUpperKey();
    int more = -1;
    if (k == 'S' || k == ' ') more = kPagerLines - 1;
    if (k == 'H') more = 12;
    if (k == 'L') more = 0;  // this line, then ask again
    if (more >= 0) {
      o.pager_lines_left = more;
      console::Con().waiting_text.clear();
      console::ClearLine(0, kPromptRow);
      return true;
    }
    if (k == 'P') {
      o.pager_lines_left = kPagerLines;
      o.skip_rest_of_page = true;
      console::Con().waiting_text.clear();
      NewScreen();
      return false;
    }
    if (k == 'Q' || k == kEsc) {
      console::Con().waiting_text.clear();
      SetStop();
      return false;
    }
    console::Beep();
  }
}

void PagerEndOfPage() {
  if (!OnScreen()) return;
  OutputState& o = Out();
  o.pager_lines_left = kPagerLines;
  // Checked after the count is reset, so the page following a skipped one still gets a full
  // screenful.
  if (o.skip_rest_of_page) {
    o.skip_rest_of_page = false;
    return;
  }
  // A stopped run asks nothing more: Q was the answer already.
  if (Stopped()) return;
  ShowPrompt(kPagerPagePrompt);
  for (;;) {
    int k = ReadUpperKey();
    if (k == 'S' || k == 'P' || k == ' ') {
      console::Con().waiting_text.clear();
      NewScreen();
      return;
    }
    if (k == 'Q' || k == kEsc) {
      console::Con().waiting_text.clear();
      SetStop();
      return;
    }
    console::Beep();
  }
}

}  // namespace print
