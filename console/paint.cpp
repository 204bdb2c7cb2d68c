// PaintScreen; see paint.h.
#include "console/paint.h"

#include <cstring>

#include "console/packed_text.h"
#include "console/video.h"

namespace console {
namespace {

std::string (*g_return_line)() = nullptr;

void WriteRun(void*, int column, int row, std::string_view text) {
  WriteText(column, row, Colour(kColourScreen), text);
  SetCursor(column + static_cast<int>(text.size()), row);
}

}  // namespace

void SetReturnLineSource(std::string (*source)()) { g_return_line = source; }

void PaintScreen(const uint8_t* packed, size_t size) {
  UseScreenColour();
  ClearScreen();
  int len = static_cast<int>(std::strlen(kVersionLabel));
  WriteText(kCols - len, 0, Colour(kColourScreen), kVersionLabel);
  std::string rule(kCols, static_cast<char>(0xC4));
  WriteText(0, 1, Colour(kColourScreen), rule);
  SetCursor(0, 0);
  if (packed && size) DecodePackedText(packed, size, WriteRun, nullptr);
  if (g_return_line) {
    std::string line = g_return_line();
    if (!line.empty()) WriteText(0, 2, Colour(kColourDisplayField), line.substr(0, kCols));
  }
}

}  // namespace console
