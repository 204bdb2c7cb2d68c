// The screen loop of the data-entry screens: load the stored instance of the selected return,
// edit its fields with the handler recomputing after each change, save it when the user
// leaves, and the function keys F1 menu, F2 search or other instance, F3 erase, F4 print,
// F5/F6 previous/next screen.
#pragma once

namespace shell {

// Runs one visit (or several, after F2 on a multi-instance screen and after F4) of the
// current screen; returns when the user leaves it.
int ScreenLoop();

// Hands the field editor the authored help of every screen's fields, for Shift-F1 on any
// entry field (the data-entry screens and the set-up screens alike).
void InstallFieldHelp();

}  // namespace shell
