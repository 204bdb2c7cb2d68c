// The print work areas that print routines fill and templates read: the heading (template
// variable "n"), the work text ("w") and the work numbers ("W"). Reset at the start of every
// job.
#pragma once

#include <cstdint>
#include <string_view>

namespace print {

// Heading area: the SSN at 10..20 and the name at 21..75 (offsets from 0).
inline constexpr int kHeadingSize = 80;
inline constexpr int kHeadingSsn = 10;
inline constexpr int kHeadingSsnLength = 11;
inline constexpr int kHeadingName = 21;
inline constexpr int kHeadingNameLength = 55;
inline constexpr int kWorkTextSize = 200;
inline constexpr int kWorkNumbers = 128;

struct WorkAreas {
  char heading[kHeadingSize];
  char text[kWorkTextSize];
  int32_t numbers[kWorkNumbers];
};

WorkAreas& Work();
// Heading and work text all blanks, work numbers all 0.
void ResetWorkAreas();

// An amount written into the work text so that it ends just before position end: prefix and
// the value through the picture (console::FormatPicture), with every blank dropped that is
// followed by a blank or ends the text (the first character is always kept). Positions before
// 0 are cut off.
void PutAmountRight(int end, std::string_view prefix, std::string_view picture, int32_t value);

}  // namespace print
