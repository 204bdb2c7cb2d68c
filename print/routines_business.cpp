// The print routines of Schedule C pages 1 and 2 and Schedule SE: each reads the instance of
// the job's letter into the screen buffer, heads the page with the person it belongs to and
// turns the answers into the marks and words of the form.
#include <cstring>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/self_employment.h"
#include "print/driver.h"
#include "print/routines.h"
#include "print/work_areas.h"
#include "screens/area_c010.h"
#include "screens/area_s010.h"
#include "screens/screen_ids.h"
#include "store/screen_records.h"

namespace print {
namespace {

namespace c = screens::area_c010;
namespace se = screens::area_s010;

// Work-text places the templates read (print/templates/schedule_c_page1.tpl, schedule_se.tpl).
namespace c_place {
constexpr int kCash = 0;              // F (1)
constexpr int kAccrual = 1;           // F (2)
constexpr int kOtherMethod = 2;       // F (3)
constexpr int kInventoryCost = 3;     // G (1)
constexpr int kInventoryLower = 4;    // G (2)
constexpr int kInventoryOther = 5;    // G (3)
constexpr int kDoesNotApply = 6;      // G (4)
constexpr int kInventoryChange = 7;   // H, YES/NO
constexpr int kParticipation = 10;    // I, YES/NO
constexpr int kFirstScheduleC = 13;   // J
constexpr int kStatutory = 14;        // line 1 box
constexpr int kAllAtRisk = 15;        // 32a
constexpr int kSomeNotAtRisk = 16;    // 32b
}  // namespace c_place
constexpr int kForm4361 = 0;

char* WorkText(int at) { return Work().text + at; }
char ScreenText(int area) { return store::ScreenBuffer().text[area - 1]; }
int32_t& ScreenSlot(int n) { return store::ScreenBuffer().numeric[n]; }

bool Blank(int area, int width) {
  for (int i = 0; i < width; ++i) {
    const char ch = store::ScreenBuffer().text[area - 1 + i];
    if (ch != ' ' && ch != '\0') return false;
  }
  return true;
}

// A check box: "X" for a yes answer.
void MarkBox(int at, char answer) { *WorkText(at) = answer == 'Y' || answer == 'y' || answer == 'X' ? 'X' : ' '; }
// A YES/NO word at at..at + 2: "YES" for "Y", "NO " for "N", blanks otherwise.
void PutYesNo(int at, char answer) {
  const char* word = answer == 'Y' ? "YES" : answer == 'N' ? "NO " : "   ";
  std::memcpy(WorkText(at), word, 3);
}

void LoadScheduleC() {
  store::GetRec(store::ScreenBuffer(), calc::InstanceId(screens::kScreenCN, JobLetter()), 0);
  // The page shows every line worked out from the entries, whether or not a visit of the
  // screens stored them.
  calc::ComputeScheduleCLines(store::ScreenBuffer().numeric, store::ScreenBuffer().text);
  SetHeadingPerson(ScreenText(c::kOwner));
}

}  // namespace

void PrintScheduleCPage1() {
  namespace p = c_place;
  LoadScheduleC();
  MarkBox(p::kCash, ScreenText(c::kCashMethod));
  MarkBox(p::kAccrual, ScreenText(c::kAccrualMethod));
  if (!Blank(c::kOtherMethod, c::kOtherMethodWidth)) *WorkText(p::kOtherMethod) = 'X';
  MarkBox(p::kInventoryCost, ScreenText(c::kInventoryCost));
  MarkBox(p::kInventoryLower, ScreenText(c::kInventoryLower));
  if (!Blank(c::kInventoryOther, c::kInventoryOtherWidth)) *WorkText(p::kInventoryOther) = 'X';
  if (*WorkText(p::kInventoryCost) == ' ' && *WorkText(p::kInventoryLower) == ' ' &&
      *WorkText(p::kInventoryOther) == ' ') {
    *WorkText(p::kDoesNotApply) = 'X';
  }
  PutYesNo(p::kInventoryChange, ScreenText(c::kInventoryChange));
  PutYesNo(p::kParticipation, ScreenText(c::kMaterialParticipation));
  MarkBox(p::kFirstScheduleC, ScreenText(c::kFirstScheduleC));
  MarkBox(p::kStatutory, ScreenText(c::kStatutoryEmployee));
  MarkBox(p::kAllAtRisk, ScreenText(c::kAllAtRisk));
  MarkBox(p::kSomeNotAtRisk, ScreenText(c::kSomeNotAtRisk));
  // Line 24b is the whole of the meals and entertainment (for the printout only).
  ScreenSlot(c::kMealsLimited) = calc::Add(ScreenSlot(c::kMealsLimited), ScreenSlot(c::kMealsNotLimited));
  PrintSection(0);
}

void PrintScheduleCPage2() {
  LoadScheduleC();
  PrintSection(0);
}

void PrintScheduleSE() {
  store::GetRec(store::ScreenBuffer(), calc::InstanceId(screens::kScreenSE, JobLetter()), 0);
  SetHeadingPerson(ScreenText(se::kOwner));
  MarkBox(kForm4361, ScreenText(se::kForm4361));
  PrintSection(0);
}

}  // namespace print
