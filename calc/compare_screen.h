// The comparison window of the taxpayer list: F4 on a highlighted return asks for another
// return's number and shows the two side by side in a scrolling window inside 80 x 25, with
// the same rows as txutil diff.
#pragma once

#include <cstdint>

namespace calc {

// Asks for the return to compare `from` with and shows the window until ESC. Refuses, with a
// message, a number outside 1..99999, a return not on file and a return that needs a
// calculation. The navigation state and the program's buffers are left as they were.
void CompareReturnsWindow(int32_t from);

}  // namespace calc
