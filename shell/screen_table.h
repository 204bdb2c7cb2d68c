// The screen table: every page the user can reach, in the fixed order of the screen menu
// and of paging, each with its packed text, field table, handler and menu line. What F4
// prints on a page is the printing code's (print/print_lists.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/handler.h"
#include "screens/screen_ids.h"

namespace shell {

// A screen's behaviour: called with a console::HandlerCode, answers a 16-bit value.
using console::Handler;

struct ScreenDef {
  const uint8_t* text_block;  // byte 0 fields, 1..6 screen id, 7 NUL, 8.. packed text
  size_t text_block_size;
  uint8_t* field_table;       // 6 bytes per field
  Handler handler;            // null: not yet available
  const char* menu_line;      // kind, group, 5-character code, title
};

// The entries themselves are named by their generated indexes (screens::kScreenW2, ...).
constexpr int kScreenCount = screens::kScreenCount;
constexpr int kLastScreen = kScreenCount - 1;

const ScreenDef& Screen(int index);

char KindOf(int index);
char GroupOf(int index);
int FieldCount(int index);
const uint8_t* PackedText(int index);
size_t PackedTextSize(int index);

// Whether letter can name an instance of the multi-instance screen index: "T" or "S"
// (taxpayer or spouse) in group "T", a letter A..Z in every other group.
bool InstanceLetterFits(int index, char letter);

// Compares the 5 characters of code with each entry's menu code, exactly; stores the first
// equal entry's index and answers true.
bool FindScreenCode(const char* code5, int* index);

}  // namespace shell
