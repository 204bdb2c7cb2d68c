// The screen pager: printed lines scroll up from row 23, and the pager stops after each
// screenful and at the end of each page to ask how to go on. Only the screen destination
// has a pager; for the printer and files both steps let everything through.
#pragma once

namespace print {

inline constexpr char kPagerLinePrompt[] =
    "NEXT:  L=LINE  H=HALF-SCREEN  S,space=SCREEN  P=PAGE;  Q,esc=QUIT";
inline constexpr char kPagerPagePrompt[] = "S, P, space=NEXT PAGE     Q, esc=QUIT";

// Before a line: true when the line may be shown. Asks with kPagerLinePrompt once the
// screenful is shown: S or space another screenful, H half of one, L one line, P skips the
// rest of the page (the screen is cleared), Q or ESC stops the run; other keys beep.
bool PagerBeforeLine();

// After each job that printed: a new screenful begins. Unless the rest of the page was
// skipped (then the next page follows at once) or the run is stopped, asks with
// kPagerPagePrompt: S, P or space clear the screen for the next page, Q or ESC stop the
// run; other keys beep.
void PagerEndOfPage();

}  // namespace print
