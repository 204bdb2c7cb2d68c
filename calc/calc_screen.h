// The handler of the "CALC" screen: code 0 runs the complete calculation, leaves the remarks'
// texts on the screen and shows the Form 1040 bottom lines below them.
#pragma once

#include <string>
#include <vector>

namespace calc {

int CalcScreenHandler(int code);

// The screen's remark sink: the text of remark n on that row of the calculation screen.
void ShowRemark(int n, int row);

// The Form 1040 bottom lines of the selected return as Summary holds them, as display lines
// of at most 80 characters (shared with txutil calc).
std::vector<std::string> BottomLines();

}  // namespace calc
