// Windows and boxes; see window.h.
#include "console/window.h"

#include <string>

namespace console {

const BoxChars kBoxStyles[4] = {
    {{0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC0}},  // single
    {{0xD6, 0xC4, 0xB7, 0xBA, 0xBD, 0xD3}},  // single horizontal, double vertical
    {{0xD5, 0xCD, 0xB8, 0xB3, 0xBE, 0xD4}},  // double horizontal, single vertical
    {{0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xC8}},  // double
};

BoxChars BoxStyleFor(char h, char v) {
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  char hu = up(h), vu = up(v);
  if (vu == 'S' || vu == 'D') {
    int style = (hu == 'S' ? 0 : 2) + (vu == 'D' ? 1 : 0);
    return kBoxStyles[style];
  }
  uint8_t hc = static_cast<uint8_t>(h), vc = static_cast<uint8_t>(v);
  return BoxChars{{hc, hc, hc, vc, hc, hc}};
}

void SaveWindow(Window& w) {
  int width = w.right - w.left + 1;
  int height = w.bottom - w.top + 1;
  if (width <= 0 || height <= 0) {
    w.save.clear();
    return;
  }
  w.save.resize(static_cast<size_t>(width * height));
  for (int r = 0; r < height; ++r) ReadCells(&w.save[static_cast<size_t>(r * width)], w.left, w.top + r, width);
}

void RestoreWindow(const Window& w) {
  int width = w.right - w.left + 1;
  int height = w.bottom - w.top + 1;
  if (width <= 0 || height <= 0 || w.save.size() != static_cast<size_t>(width * height)) return;
  for (int r = 0; r < height; ++r) WriteCells(&w.save[static_cast<size_t>(r * width)], w.left, w.top + r, width);
}

void OpenWindow(Window& w, int left, int top, int right, int bottom) {
  w.left = left;
  w.top = top;
  w.right = right;
  w.bottom = bottom;
  SaveWindow(w);
}

void FillWindow(const Window& w, bool interior_only, int fg, int bg, uint8_t ch) {
  int d = interior_only ? 1 : 0;
  uint8_t attr = static_cast<uint8_t>(bg * 16 + fg);
  for (int r = w.top + d; r <= w.bottom - d; ++r) {
    for (int c = w.left + d; c <= w.right - d; ++c) {
      Cell cell{ch, attr};
      WriteCells(&cell, c, r, 1);
    }
  }
}

void DrawBoxChars(int left, int top, int right, int bottom, const BoxChars& b, uint8_t attr) {
  auto put = [&](int c, int r, uint8_t ch) {
    Cell cell{ch, attr};
    WriteCells(&cell, c, r, 1);
  };
  put(left, top, b.c[0]);
  for (int c = left + 1; c < right; ++c) put(c, top, b.c[1]);
  put(right, top, b.c[2]);
  put(left, bottom, b.c[5]);
  for (int c = left + 1; c < right; ++c) put(c, bottom, b.c[1]);
  put(right, bottom, b.c[4]);
  for (int r = top + 1; r < bottom; ++r) {
    put(left, r, b.c[3]);
    put(right, r, b.c[3]);
  }
}

void DrawBox(int left, int top, int right, int bottom, char h, char v, int fg, int bg) {
  uint8_t attr = static_cast<uint8_t>(bg * 16 + fg);
  SetTextColour(attr);
  DrawBoxChars(left, top, right, bottom, BoxStyleFor(h, v), attr);
}

void FramedWindow(const Window& w, uint8_t attr) {
  FillWindow(w, true, attr & 0x0F, attr >> 4, ' ');
  DrawBoxChars(w.left, w.top, w.right, w.bottom, kBoxStyles[3], attr);
}

void FramedSave(Window& w, uint8_t attr) {
  SaveWindow(w);
  DrawBoxChars(w.left, w.top, w.right, w.bottom, kBoxStyles[3], attr);
}

void WindowText(const Window& w, int x, int y, uint8_t attr, std::string_view text) {
  if (x == 99) x = (w.right - w.left - static_cast<int>(text.size())) / 2;
  WriteText(w.left + x, w.top + y, attr, text);
}

void WindowLine(const Window& w, int y, uint8_t attr, std::string_view text) {
  int inner = w.right - w.left - 1;
  if (inner <= 0) return;
  std::string line(text.substr(0, static_cast<size_t>(inner)));
  line.resize(static_cast<size_t>(inner), ' ');
  WindowText(w, 1, y, attr, line);
}

void WindowSeparator(const Window& w, int y, const uint8_t chars[3], uint8_t attr) {
  int inner = w.right - w.left - 1;
  std::string line;
  line += static_cast<char>(chars[0]);
  line.append(static_cast<size_t>(inner > 0 ? inner : 0), static_cast<char>(chars[1]));
  line += static_cast<char>(chars[2]);
  WindowText(w, 0, y, attr, line);
}

void ScrollWindow(const Window& w, int n) { ScrollRect(w.left + 1, w.top + 1, w.right - 1, w.bottom - 1, n); }

}  // namespace console
