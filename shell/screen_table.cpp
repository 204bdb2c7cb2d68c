// The screen table, built from the compiled screens and the handlers the shell knows.
#include "shell/screen_table.h"

#include <cstring>

#include "screens/screens.h"
#include "calc/handler_table.h"
#include "shell/keywait.h"

namespace shell {
namespace {

static_assert(screens::kScreenCount == kScreenCount, "the compiled screens and the table differ");

struct Table {
  ScreenDef defs[kScreenCount];
  Table() {
    for (int i = 0; i < kScreenCount; ++i) {
      const screens::CompiledScreen& c = screens::kScreens[i];
      defs[i] = ScreenDef{c.text_block, c.text_block_size, c.field_table, nullptr, nullptr, c.menu_line};
    }
    // Information pages and the print pages wait for keys; the EXIT page asks to end.
    for (int i = 0; i <= 5; ++i) defs[i].handler = KeyWaitHandler;
    for (int i = 112; i <= 114; ++i) defs[i].handler = KeyWaitHandler;
    defs[kScreenExit].handler = ExitHandler;
    // The handlers of the forms, the order blank and the complete calculation.
    for (int i = 0; i < kScreenCount; ++i) {
      if (calc::Handler h = calc::HandlerFor(i)) defs[i].handler = h;
    }
  }
};

Table& T() {
  static Table t;
  return t;
}

}  // namespace

const ScreenDef& Screen(int index) { return T().defs[index]; }
void SetScreenHandler(int index, Handler handler) { T().defs[index].handler = handler; }
void SetScreenPrintList(int index, const PrintList* list) { T().defs[index].print_list = list; }

char KindOf(int index) { return Screen(index).menu_line[0]; }
char GroupOf(int index) { return Screen(index).menu_line[1]; }
int FieldCount(int index) { return Screen(index).text_block[0]; }
const uint8_t* PackedText(int index) { return Screen(index).text_block + screens::kPackedTextOffset; }
size_t PackedTextSize(int index) {
  size_t n = Screen(index).text_block_size;
  return n > screens::kPackedTextOffset ? n - screens::kPackedTextOffset : 0;
}

bool InstanceLetterFits(int index, char letter) {
  if (GroupOf(index) == 'T') return letter == 'T' || letter == 'S';
  return letter >= 'A' && letter <= 'Z';
}

bool FindScreenCode(const char* code5, int* index) {
  for (int i = 0; i < kScreenCount; ++i) {
    if (std::memcmp(Screen(i).menu_line + screens::kMenuCode, code5, screens::kMenuCodeSize) == 0) {
      *index = i;
      return true;
    }
  }
  return false;
}

}  // namespace shell
