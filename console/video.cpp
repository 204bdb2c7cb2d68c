// The console's cells, cursor and colours; see video.h.
#include "console/video.h"

#include <algorithm>
#include <cstring>

namespace console {

const uint8_t kDefaultColours[kColourCount] = {0x07, 0x0F, 0x70, 0x0F, 0x0F, 0x0F, 0x70,
                                               0x0F, 0x70, 0x0F, 0x70, 0x0F, 0x07, 0x00};

namespace {
ConsoleState g_state;
platform::NullTerminal g_null_terminal;

bool Inside(int col, int row) { return col >= 0 && col < kCols && row >= 0 && row < kRows; }
}  // namespace

ConsoleState& Con() { return g_state; }

void ResetConsole() {
  g_state = ConsoleState();
  for (auto& c : g_state.cells) c = Cell{0, 0x07};
  std::memcpy(g_state.colours, kDefaultColours, sizeof kDefaultColours);
  g_state.terminal = &g_null_terminal;
}

namespace {
struct Init {
  Init() { ResetConsole(); }
} g_init;
}  // namespace

void AttachTerminal(platform::Terminal* terminal) {
  g_state.terminal = terminal ? terminal : &g_null_terminal;
  g_state.terminal->SetMonochrome(g_state.monochrome);
}

void FlushScreen() {
  bool visible = (g_state.cursor_shape & 0x2000) == 0;
  g_state.terminal->Flush(g_state.cells, g_state.hw_col, g_state.hw_row, visible);
}

void SetCursor(int col, int row) {
  g_state.col = col;
  g_state.row = row;
  g_state.hw_col = col;
  g_state.hw_row = row;
}

static void StoreCell(int col, int row, uint8_t ch, uint8_t attr) {
  if (Inside(col, row)) g_state.cells[row * kCols + col] = Cell{ch, attr};
}

void PutChar(int c) {
  ConsoleState& s = g_state;
  if (c == 10) {
    s.col = 0;
    if (s.row >= 23) {
      ScrollRect(0, 0, kCols - 1, 23, 1);
      // The new line is blank in the screen colour whatever the bottom row held.
      for (int x = 0; x < kCols; ++x) StoreCell(x, 23, ' ', s.colours[kColourScreen]);
      s.row = 23;
    } else {
      ++s.row;
    }
    if (s.method == VideoMethod::kBios) { s.hw_col = s.col; s.hw_row = s.row; }
    return;
  }
  if (c == 8) {
    if (s.col > 0) --s.col;
    if (s.method == VideoMethod::kBios) s.hw_col = s.col;
    return;
  }
  if (c == 7) {
    Beep();
    return;
  }
  StoreCell(s.col, s.row, static_cast<uint8_t>(c), s.text_colour);
  if (s.col < kCols) ++s.col;
  if (s.method == VideoMethod::kBios) { s.hw_col = std::min(s.col, kCols - 1); s.hw_row = s.row; }
}

void PutString(std::string_view text) {
  for (char ch : text) PutChar(static_cast<unsigned char>(ch));
}

void PutCell(uint8_t ch) { StoreCell(g_state.col, g_state.row, ch, g_state.text_colour); }

void ClearScreen() {
  for (auto& c : g_state.cells) c = Cell{0, g_state.colours[kColourScreen]};
  SetCursor(0, 0);
}

void ClearLine(int col, int row) {
  for (int x = col; x < kCols; ++x) StoreCell(x, row, 0, g_state.colours[kColourScreen]);
}

void Beep() {
  FlushScreen();
  g_state.terminal->Beep();
}

void SetTextColour(uint8_t attr) { g_state.text_colour = attr; }
void UseScreenColour() { g_state.text_colour = g_state.colours[kColourScreen]; }
void UseDisplayFieldColour() { g_state.text_colour = g_state.colours[kColourDisplayField]; }
void UseEntryFieldColour() { g_state.text_colour = g_state.colours[kColourEntryField]; }
void UseKeyBarColour() { g_state.text_colour = g_state.colours[kColourKeyBar]; }
uint8_t Colour(int role) { return g_state.colours[role]; }

void ShowCursor() { g_state.cursor_shape = g_state.saved_cursor_shape; }
void HideCursor() { g_state.cursor_shape = kCursorHidden; }
void SetCursorShape(uint16_t shape) { g_state.cursor_shape = shape; }

void ReadCells(Cell* out, int col, int row, int n) {
  for (int i = 0; i < n; ++i) {
    out[i] = Inside(col + i, row) ? g_state.cells[row * kCols + col + i] : Cell{' ', 0x07};
  }
}

void WriteCells(const Cell* in, int col, int row, int n) {
  for (int i = 0; i < n; ++i) StoreCell(col + i, row, in[i].ch, in[i].attr);
}

void WriteText(int col, int row, uint8_t attr, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    StoreCell(col + static_cast<int>(i), row, static_cast<uint8_t>(text[i]), attr);
  }
}

void ScrollRect(int left, int top, int right, int bottom, int n) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kCols - 1);
  bottom = std::min(bottom, kRows - 1);
  if (left > right || top > bottom) return;
  uint8_t fill_attr = n > 0 ? g_state.cells[bottom * kCols + left].attr : g_state.cells[top * kCols + left].attr;
  int width = right - left + 1;
  auto copy_row = [&](int dst, int src) {
    std::memmove(&g_state.cells[dst * kCols + left], &g_state.cells[src * kCols + left], width * sizeof(Cell));
  };
  auto fill_row = [&](int dst) {
    for (int x = left; x <= right; ++x) g_state.cells[dst * kCols + x] = Cell{' ', fill_attr};
  };
  if (n == 0) {
    return;
  } else if (n > 0) {
    for (int r = top; r <= bottom; ++r) {
      if (r + n <= bottom) copy_row(r, r + n); else fill_row(r);
    }
  } else {
    for (int r = bottom; r >= top; --r) {
      if (r + n >= top) copy_row(r, r + n); else fill_row(r);
    }
  }
}

const Cell& CellAt(int col, int row) { return g_state.cells[row * kCols + col]; }

std::string RowText(int row) {
  std::string s(kCols, ' ');
  for (int x = 0; x < kCols; ++x) {
    uint8_t ch = g_state.cells[row * kCols + x].ch;
    s[x] = static_cast<char>(ch == 0 ? ' ' : ch);
  }
  return s;
}

}  // namespace console
