// The console's screen: an 80 x 25 array of (character, attribute) cells written the way the
// program would write video memory, the program's cursor, the text colour, the colour table
// and cursor shapes. The terminal sees the cells only when the program waits for a key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "platform/terminal.h"

namespace console {

using platform::Cell;
constexpr int kCols = platform::kScreenCols;
constexpr int kRows = platform::kScreenRows;

// Roles of the colour table entries.
enum ColourRole : int {
  kColourScreen = 0,
  kColourDisplayField = 2,
  kColourEntryField = 4,
  kColourMenu = 6,
  kColourMenuHighlight = 7,
  kColourKeyBar = 8,
  kColourPromptAnswer = 9,
  kColourMessageFrame = 10,
  kColourMessageText = 11,
};
constexpr int kColourCount = 14;
extern const uint8_t kDefaultColours[kColourCount];

// How cells reach the screen; on this system all three behave the same except that the
// BIOS method moves the hardware cursor with every character written.
enum class VideoMethod { kBios, kDirect, kDirectRetrace };

// Cursor shapes as start/end scan lines.
constexpr uint16_t kCursorHidden = 0x2100;
constexpr uint16_t kCursorOverwrite = 0x0607;
constexpr uint16_t kCursorInsert = 0x0407;
constexpr uint16_t kCursorNormal = 0x0607;

struct ConsoleState {
  Cell cells[kCols * kRows];
  int col = 0, row = 0;          // the program's cursor
  int hw_col = 0, hw_row = 0;    // where the terminal's cursor stands
  uint8_t text_colour = 0x07;
  uint8_t colours[kColourCount];
  VideoMethod method = VideoMethod::kBios;
  bool monochrome = false;
  uint16_t cursor_shape = kCursorHidden;
  uint16_t saved_cursor_shape = kCursorNormal;
  bool key_echo = false;
  int last_key = 0;
  platform::Terminal* terminal = nullptr;
  // Called when the terminal reports SIGTERM or SIGHUP; it closes the files and ends.
  void (*terminate)() = nullptr;
  // The text of the message or prompt box that is waiting for a key, empty when none: a
  // program without a user (txutil) learns from it what it would have had to answer.
  std::string waiting_text;
  // Called by the line editor for Shift-F1 (the field help); false or none: the key beeps.
  bool (*help_key)() = nullptr;
  // Called by the line editor for Alt-E (the explanation of the screen's calculated amounts);
  // false or none: the key beeps.
  bool (*explain_key)() = nullptr;
  // The lines of the help box on the screen, empty when none is open.
  std::vector<std::string> help_lines;
  // Texts of "today", made at start-up.
  std::string date_text = "01/01/91";
  std::string time_text = "00:00";
};

ConsoleState& Con();
// Back to the state of a program that has not started; the terminal becomes the null one.
void ResetConsole();
void AttachTerminal(platform::Terminal* terminal);

// Sends the cells and cursor to the terminal (done before every key read).
void FlushScreen();

void SetCursor(int col, int row);
void PutChar(int c);
void PutString(std::string_view text);
void PutCell(uint8_t ch);  // at the cursor in the text colour; the cursor stays
void ClearScreen();
void ClearLine(int col, int row);
void Beep();

void SetTextColour(uint8_t attr);
void UseScreenColour();
void UseDisplayFieldColour();
void UseEntryFieldColour();
void UseKeyBarColour();
uint8_t Colour(int role);

void ShowCursor();
void HideCursor();
void SetCursorShape(uint16_t shape);

// n cells of one row between a buffer and the screen (clipped to the screen).
void ReadCells(Cell* out, int col, int row, int n);
void WriteCells(const Cell* in, int col, int row, int n);
// Writes text as one run of cells at (col, row) in attr, without moving the cursor.
void WriteText(int col, int row, uint8_t attr, std::string_view text);

// Scrolls the rectangle by n lines (n > 0 up, n < 0 down), filling with blanks in the
// attribute of its bottom-left (n > 0) or top-left cell.
void ScrollRect(int left, int top, int right, int bottom, int n);

// The cell at (col, row), for tests and for the painter.
const Cell& CellAt(int col, int row);
// One row of the screen as text (code page 437 bytes).
std::string RowText(int row);

}  // namespace console
