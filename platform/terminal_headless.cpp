// The headless terminal: an in-memory screen and a scripted key queue for tests.
#include "platform/terminal.h"

namespace platform {

HeadlessTerminal::HeadlessTerminal() : screen(kScreenCells) {}

void HeadlessTerminal::Flush(const Cell* cells, int col, int row, bool visible) {
  screen.assign(cells, cells + kScreenCells);
  cursor_col = col;
  cursor_row = row;
  cursor_visible = visible;
  ++flushes;
}

int HeadlessTerminal::ReadKey(int) {
  if (on_read) on_read(*this);
  if (keys.empty()) return on_empty ? on_empty() : kEventTerminate;
  int k = keys.front();
  keys.pop_front();
  return k;
}

void HeadlessTerminal::PushText(const std::string& text) {
  for (unsigned char c : text) keys.push_back(c == '\n' ? 10 : c);
}

std::string HeadlessTerminal::Line(int row) const {
  std::string s;
  for (int c = 0; c < kScreenCols; ++c) AppendUtf8(s, Cp437ToUnicode(screen[row * kScreenCols + c].ch));
  return s;
}

std::vector<std::string> HeadlessTerminal::Lines() const {
  std::vector<std::string> out;
  for (int r = 0; r < kScreenRows; ++r) out.push_back(Line(r));
  return out;
}

}  // namespace platform
