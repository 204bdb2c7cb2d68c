// A reader of the printer bytes graform writes, for tests: it plays the part of a 9-pin printer
// and rebuilds each page's dots from the byte stream alone.
//
// The printer it plays: the print head sits at a column counted in 1/240 inch from the left
// margin, the paper at a position counted in 1/216 inch from where the page started. A
// carriage return puts the head at column 0; ESC "L" n1 n2 prints n1 + 256 n2 columns at
// 120 dpi (2 head columns each), ESC "Z" n1 n2 the same at 240 dpi (1 head column each); in a
// column byte bit 7 is the top pin and each lower pin is 1/72 inch (3 rows) further down.
// ESC "J" n feeds n/216 inch; ESC "3" n, ESC "A" n and ESC "2" set the line spacing (n/216,
// n/72 and 1/6 inch) that a line feed moves; a form feed ends the page. Paper position 0 with
// the top pin is page row 2300, the first row a page's first band prints, so the dot of pin r
// at paper position p lies on page row 2300 - p - 3r.
//
// The last band of a page reaches 3 rows below its bottom row 0; dots there fall off the form
// and are only counted. Any other byte, an operand cut off by the end, or a dot further outside
// the page (columns 0..1919, rows -3..2375) stops the reading with an error: the printer format
// is exactly what is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graform/bands.h"

namespace graform {

struct FxPages {
  std::vector<PageImage> pages;  // one for each form feed; page row V is image row 2375 - V
  size_t dots_below = 0;          // dots printed on rows -3..-1, below the page
  std::string error;             // empty when every byte was read
  size_t error_at = 0;           // the offset of the byte that stopped the reading
};

inline FxPages DecodeFx(std::string_view bytes) {
  constexpr int kFirstRow = 2300;
  FxPages r;
  PageImage page;
  bool page_has_dots = false;
  int head = 0, paper = 0, spacing = 36;
  size_t at = 0;
  auto fail = [&](const char* why, size_t where) {
    r.error = why;
    r.error_at = where;
    return r;
  };
  auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  while (at < bytes.size()) {
    const size_t start = at;
    const uint8_t b = byte(at++);
    if (b == '\r') {
      head = 0;
    } else if (b == '\n') {
      paper += spacing;
    } else if (b == '\f') {
      r.pages.push_back(page);
      page = PageImage{};
      page_has_dots = false;
      head = 0;
      paper = 0;
    } else if (b == 27) {
      if (at >= bytes.size()) return fail("ESC at the end", start);
      const uint8_t c = byte(at++);
      if (c == '2') {
        spacing = 36;
      } else if (c == '3' || c == 'A' || c == 'J') {
        if (at >= bytes.size()) return fail("operand cut off", start);
        const int n = byte(at++);
        if (c == '3') spacing = n;
        if (c == 'A') spacing = 3 * n;
        if (c == 'J') paper += n;
      } else if (c == 'L' || c == 'Z') {
        if (at + 2 > bytes.size()) return fail("count cut off", start);
        const size_t count = byte(at) + 256u * byte(at + 1);
        at += 2;
        if (at + count > bytes.size()) return fail("columns cut off", start);
        const int step = c == 'L' ? 2 : 1;
        for (size_t i = 0; i < count; ++i) {
          const uint8_t pins = byte(at + i);
          const int x = head + step * static_cast<int>(i);
          for (int pin = 0; pin < 8; ++pin) {
            if (!(pins & (0x80 >> pin))) continue;
            const int v = kFirstRow - paper - 3 * pin;
            if (x >= kPageCols || v < -3 || v >= kPageRows) return fail("a dot outside the page", at + i);
            if (v < 0) {
              ++r.dots_below;
              continue;
            }
            page.words[static_cast<size_t>(kPageRows - 1 - v) * kRowWords + x / 32] |= 0x80000000u >> (x % 32);
            page_has_dots = true;
          }
        }
        at += count;
        head += step * static_cast<int>(count);
      } else {
        return fail("an unknown ESC command", start);
      }
    } else {
      return fail("a byte that is no command", start);
    }
  }
  if (page_has_dots) return fail("dots after the last form feed", bytes.size());
  return r;
}

}  // namespace graform
