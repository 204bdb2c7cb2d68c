// A reader of the page stream that draws whole pages into bitmaps, as the printer would print
// them, and counts the commands: for looking at the form (pagec --png) and for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graform/page_data.h"

namespace pagec {

inline constexpr int kBitmapWidth = 1920;
inline constexpr int kBitmapHeight = 2376;

// One page, row V of the page at index V (V = 0 is the bottom row).
struct PageBitmap {
  std::vector<uint8_t> dots = std::vector<uint8_t>(kBitmapWidth * kBitmapHeight, 0);
  bool At(int h, int v) const {
    return h >= 0 && h < kBitmapWidth && v >= 0 && v < kBitmapHeight && dots[v * kBitmapWidth + h];
  }
  void Set(int h, int v) {
    if (h >= 0 && h < kBitmapWidth && v >= 0 && v < kBitmapHeight) dots[v * kBitmapWidth + h] = 1;
  }
};

struct StreamCounts {
  int begp = 0, endp = 0, endf = 0, hpos = 0, vpos = 0, font = 0, chars = 0, hdel = 0, vdel = 0, rule = 0;
};

// Draws every page of the stream; false with the fault and its byte offset in `error` for a
// command the interpreter refuses, an undefined character, a glyph or a rule off the page or
// outside the band window the printer holds at that point, a stream that does not end with
// ENDF right after the last page.
bool RenderStream(const graform::PageData& data, std::vector<PageBitmap>& pages, StreamCounts& counts,
                  std::string& error);

// Draws a values page as the printer lays it over the form: line k at V = 2273 - 36k, column
// c at H = 123 + 24c, in font 0.
void DrawValues(const graform::PageData& data, const std::vector<std::string>& lines, PageBitmap& page);

// The bitmap as an 8-bit grey PNG, scaled down by `shrink` (1 keeps every dot).
bool WritePng(const PageBitmap& page, int shrink, const std::string& path);

}  // namespace pagec
