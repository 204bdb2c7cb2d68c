// The terminal seam: the program hands it a full 80 x 25 array of (character, attribute)
// cells when it is about to wait for a key, and reads key codes from it. Backends: a real
// terminal through ncursesw, and a headless in-memory screen that tests drive with key scripts.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;
constexpr int kScreenCells = kScreenCols * kScreenRows;

// One cell as video memory holds it: a code page 437 character and a PC attribute
// (foreground in bits 0..3, background in bits 4..6, bit 7 bright background).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// ReadKey results that are not keys.
constexpr int kEventTimeout = -10;    // no key within the time asked for
constexpr int kEventTerminate = -11;  // SIGTERM or SIGHUP: the program must close and end

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows these cells (kScreenCells of them) and the cursor; only what changed since the
  // last flush reaches the terminal.
  virtual void Flush(const Cell* cells, int cursor_col, int cursor_row, bool show_cursor) = 0;
  // Waits up to timeout_ms (negative: without limit) for a key; returns its code or an event.
  virtual int ReadKey(int timeout_ms) = 0;
  virtual void Beep() = 0;
  // Drops keys typed ahead and not yet read.
  virtual void DropTypeahead() = 0;
  // Attributes shown as normal/bold/reverse/underline instead of colours.
  virtual void SetMonochrome(bool on) = 0;
  virtual bool HasColour() const = 0;
  // Puts the terminal back as it was before the program started; safe to call twice.
  virtual void Close() = 0;
};

// A terminal that swallows output and has no keys: in force before start-up and after
// shutdown, so nothing has to test for a missing terminal.
class NullTerminal : public Terminal {
 public:
  void Flush(const Cell*, int, int, bool) override {}
  int ReadKey(int) override { return kEventTerminate; }
  void Beep() override {}
  void DropTypeahead() override {}
  void SetMonochrome(bool) override {}
  bool HasColour() const override { return false; }
  void Close() override {}
};

// The in-memory terminal of the tests: keys come from a script; the screen is kept as cells.
class HeadlessTerminal : public Terminal {
 public:
  HeadlessTerminal();
  void Flush(const Cell* cells, int cursor_col, int cursor_row, bool show_cursor) override;
  int ReadKey(int timeout_ms) override;
  void Beep() override { ++beeps; }
  // Script keys count as typed after the program asked, so they are never dropped.
  void DropTypeahead() override { ++drops; }
  void SetMonochrome(bool on) override { monochrome = on; }
  bool HasColour() const override { return colour; }
  void Close() override { closed = true; }

  void PushKey(int key) { keys.push_back(key); }
  void PushKeys(const std::vector<int>& ks) { keys.insert(keys.end(), ks.begin(), ks.end()); }
  void PushText(const std::string& text);
  // The screen as last flushed: 25 lines of 80 characters, code page 437 shown as UTF-8.
  std::vector<std::string> Lines() const;
  std::string Line(int row) const;
  uint8_t Attr(int col, int row) const { return screen[row * kScreenCols + col].attr; }
  uint8_t Char(int col, int row) const { return screen[row * kScreenCols + col].ch; }

  std::vector<Cell> screen;
  int cursor_col = 0, cursor_row = 0;
  bool cursor_visible = false;
  std::deque<int> keys;
  int beeps = 0;
  int flushes = 0;
  int drops = 0;
  bool monochrome = false;
  bool colour = true;
  bool closed = false;
  // Called when the script has no key left; its result is returned as the key. The default
  // ends the run as a terminate event would.
  std::function<int()> on_empty;
  // Called at every key read, with the screen as the user would see it then.
  std::function<void(const HeadlessTerminal&)> on_read;
};

// The real terminal on the process's standard input and output. Returns null with a
// message in error when there is no usable terminal.
std::unique_ptr<Terminal> OpenNcursesTerminal(std::string* error);

// Code page 437 to Unicode, for the terminal backends and for text dumps of the screen.
char32_t Cp437ToUnicode(uint8_t ch);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace platform
