// The fixed-length line editor used for every typed answer, and InputLine, which shows the
// text, edits it and shows the result again.
#pragma once

#include <string>

namespace console {

// Edits text (padded or cut to n characters) at the cursor. terminators is a zero-ended
// list of key codes that end the edit; the ending key is left in Con().last_key. Class
// letters: "u" turns a..z to upper case as typed. Returns whether something changed; when
// nothing did, text becomes empty.
bool EditLine(std::string& text, int n, const int* terminators, const char* cls);

// Cuts text to n characters, pads it, shows it at (col, row), edits it there; "t" in cls
// trims trailing blanks and control characters afterwards; unless cls holds "n" the result
// is shown again, padded to n.
bool InputLine(int col, int row, std::string& text, int n, const int* terminators, const char* cls);

}  // namespace console
