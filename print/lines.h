// Printer lines: one finished line of a page goes to the screen under the pager, or to the
// printer or a file with the printer's control strings applied (bold or overstruck data,
// underlined alternate lines, the left margin).
#pragma once

#include <string_view>

namespace print {

// The longest line a template builds.
inline constexpr int kMaxLineChars = 80;

// Outputs one finished line: at most kMaxLineChars characters, trailing blanks removed, a
// character with bit 7 set being data (from a field), any other form text. The job's line
// number counts the line whether or not the pager let it through.
void PutLine(std::string_view line);

// The byte the line writer sends for a line character: bit 7 cleared, and a control byte
// (which only text typed into a field can bring) as a blank.
inline unsigned char PlainChar(unsigned char c) {
  c &= 0x7F;
  return c < 32 || c == 127 ? ' ' : c;
}

}  // namespace print
