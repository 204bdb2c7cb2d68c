// The screen table: every page the user can reach, in the fixed order of the screen menu
// and of paging, each with its packed text, field table, handler, print list and menu line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shell {

// A screen's behaviour: called with a code 0..13, answers a 16-bit value.
using Handler = int (*)(int code);

// The pages that F4 prints for a screen; defined by the printing code.
struct PrintList;

struct ScreenDef {
  const uint8_t* text_block;  // byte 0 fields, 1..6 screen id, 7 NUL, 8.. packed text
  size_t text_block_size;
  uint8_t* field_table;       // 6 bytes per field
  Handler handler;            // null: not yet available
  const PrintList* print_list;  // null: F4 beeps
  const char* menu_line;      // kind, group, 5-character code, title
};

constexpr int kScreenCount = 116;
constexpr int kLastScreen = 115;

// Indexes of the screens the shell itself names.
constexpr int kScreenSignOn = 0;
constexpr int kScreenTaxpayer = 12;
constexpr int kScreenCalc = 111;
constexpr int kScreenPrintDot = 113;
constexpr int kScreenExit = 115;

const ScreenDef& Screen(int index);
// Replaces an entry's handler or print list as the subsystems that own them are linked in.
void SetScreenHandler(int index, Handler handler);
void SetScreenPrintList(int index, const PrintList* list);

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
