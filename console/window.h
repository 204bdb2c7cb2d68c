// Rectangular windows that save the cells they cover and put them back, boxes in the line
// characters of code page 437, and text and separators written inside a window.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/video.h"

namespace console {

struct Window {
  std::vector<Cell> save;  // (right - left + 1) x (bottom - top + 1) cells
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Box characters of one style: top-left, horizontal, top-right, vertical, bottom-right,
// bottom-left.
struct BoxChars {
  uint8_t c[6];
};
extern const BoxChars kBoxStyles[4];
constexpr uint8_t kSeparator[3] = {0xC7, 0xC4, 0xB6};

// The style from two letters (see DrawBox); custom styles fill out with the letters.
BoxChars BoxStyleFor(char horizontal, char vertical);

void OpenWindow(Window& w, int left, int top, int right, int bottom);  // records and saves
void SaveWindow(Window& w);
void RestoreWindow(const Window& w);
void FillWindow(const Window& w, bool interior_only, int fg, int bg, uint8_t ch);
void DrawBox(int left, int top, int right, int bottom, char horizontal, char vertical, int fg, int bg);
void DrawBoxChars(int left, int top, int right, int bottom, const BoxChars& chars, uint8_t attr);
// Interior blanked and a double frame, both in attr.
void FramedWindow(const Window& w, uint8_t attr);
// Saves the cells and draws a double frame only.
void FramedSave(Window& w, uint8_t attr);
// Text at (left + x, top + y); x = 99 centres it.
void WindowText(const Window& w, int x, int y, uint8_t attr, std::string_view text);
// Text cut or blank-padded to the inner width, at x = 1.
void WindowLine(const Window& w, int y, uint8_t attr, std::string_view text);
void WindowSeparator(const Window& w, int y, const uint8_t chars[3], uint8_t attr);
void ScrollWindow(const Window& w, int n);

}  // namespace console
