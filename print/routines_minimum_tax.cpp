// The print routines of Form 6251 and Form 8615, each printed from its stored instance
// ("6251A", "8615A") when it is on file: Form 6251 with a leader in place of a blank
// description of line 5e, Form 8615 with the box of the parent's filing status.
#include <cstring>

#include "calc/calculate.h"
#include "print/driver.h"
#include "print/routines.h"
#include "print/work_areas.h"
#include "screens/area_6251a.h"
#include "screens/area_8615a.h"
#include "screens/screen_ids.h"
#include "store/screen_records.h"

namespace print {
namespace {
namespace f6251 = screens::area_6251a;
namespace f8615 = screens::area_8615a;

constexpr int kParentStatusBoxes = 0;  // Form 8615: w 0..4, the boxes of status numbers 1..5

int Load(int screen) { return store::GetRec(store::ScreenBuffer(), calc::InstanceId(screen), 0); }

}  // namespace

void PrintForm6251() {
  if (!Load(screens::kScreen6251)) return;
  char* description = store::ScreenBuffer().text + f6251::kRefundDescription - 1;
  const int width = f6251::kRefundDescriptionWidth;
  bool blank = true;
  for (int i = 0; i < width; ++i) blank = blank && description[i] == ' ';
  if (blank) std::memset(description, FillChar(), width);
  PrintSection(0);
}

void PrintForm8615() {
  if (!Load(screens::kScreen8615)) return;
  const int32_t status = store::ScreenBuffer().numeric[f8615::kParentStatus];
  if (status >= 1 && status <= 5) Work().text[kParentStatusBoxes + status - 1] = 'X';
  PrintSection(0);
}

}  // namespace print
