// The screen table, built from the compiled screens and the handlers the shell knows.
#include "shell/screen_table.h"

#include <cstring>

#include "screens/screens.h"
#include "calc/handler_table.h"
#include "shell/dispatch.h"
#include "shell/keywait.h"
#include "shell/menu.h"
#include "store/setup.h"

namespace shell {
namespace {

static_assert(screens::kScreenCount == kScreenCount, "the compiled screens and the table differ");

struct Table {
  ScreenDef defs[kScreenCount];
  Table() {
    for (int i = 0; i < kScreenCount; ++i) {
      const screens::CompiledScreen& c = screens::kScreens[i];
      defs[i] = ScreenDef{c.text_block, c.text_block_size, c.field_table, nullptr, c.menu_line};
    }
    // Information pages and the print pages wait for keys; the EXIT page asks to end.
    for (int i = screens::kScreenSIGN; i <= screens::kScreenINST2; ++i) defs[i].handler = KeyWaitHandler;
    for (int i = screens::kScreenP1040; i <= screens::kScreenPRALL; ++i) defs[i].handler = KeyWaitHandler;
    defs[screens::kScreenEXIT].handler = ExitHandler;
    // The handlers of the forms, the order blank and the complete calculation: the table of forms.
    for (const calc::FormDef& f : calc::Forms()) defs[f.screen].handler = f.handler;
    // The set-up screens run their own loops, over the shell's key bar, menu and display options.
    store::SetSetupServices({KeyBar, ScreenMenu, ApplyDisplayOptions});
    defs[screens::kScreenCOLOR].handler = store::ColourSetupPage;
    defs[screens::kScreenPRSU].handler = store::PrinterSelectionPage;
    defs[screens::kScreenPRSU2].handler = store::CustomPrinterPage;
    defs[screens::kScreenPREP].handler = store::PreparerSetupPage;
  }
};

Table& T() {
  static Table t;
  return t;
}

}  // namespace

const ScreenDef& Screen(int index) { return T().defs[index]; }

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
