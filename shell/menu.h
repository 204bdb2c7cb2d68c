// The screen menu: a window over the screen in which the user scrolls through all entries
// of the screen table or types a screen code.
#pragma once

namespace shell {

// 1 when a screen was chosen (the current screen is then it), 0 when the menu was left
// without a choice (the current screen is what it was before).
int ScreenMenu();

}  // namespace shell
