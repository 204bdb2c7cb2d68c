// The print routines of the credits: Schedule R pages 1 and 2 and Form 2441 pages 1 and 2
// (each from its stored instance when it is on file), and Schedule EIC pages 1 and 2 (the
// children with their marks, and the worksheet with the taxable scholarships noted on line 4).
#include <cstring>

#include "calc/calculate.h"
#include "print/driver.h"
#include "print/routines.h"
#include "print/work_areas.h"
#include "screens/area_r010.h"
#include "screens/area_w030.h"
#include "screens/screen_ids.h"
#include "store/screen_records.h"

namespace print {
namespace {
namespace r = screens::area_r010;
namespace w = screens::area_w030;

// The work places the templates take.
constexpr int kBoxMarks = 0;             // Schedule R: w 0..8, the boxes 1..9 of Part I
constexpr int kStatementMark = 9;        // Schedule R: the Part II check box
constexpr int kSignatureLine = 30;       // Schedule R: w 30..73
constexpr int kSignatureLength = 44;
constexpr int kBoxes = 9;
constexpr int kChildAnswers = 0;         // Schedule EIC page 1: w 0..7, text 8..15
constexpr int kChildAnswersLength = 8;
constexpr int kStudent1 = 2, kDisabled1 = 3, kStudent2 = 6, kDisabled2 = 7, kCareCreditChild = 8;
constexpr int kScholarshipNote = 20;     // Schedule EIC page 2: w 20..32
constexpr int kScholarshipNoteEnd = 33;
static_assert(w::kChild1Year + kChildAnswersLength - 1 == w::kChild2Disabled,
              "the children's years and marks are eight characters in a row");

char Answer(int area) { return store::ScreenBuffer().text[area - 1]; }
char* WorkText(int at) { return Work().text + at; }
// "X" at p for a "Y" answer.
void MarkBox(int p, int area) { *WorkText(p) = Answer(area) == 'Y' ? 'X' : ' '; }

int Load(int screen) { return store::GetRec(store::ScreenBuffer(), calc::InstanceId(screen), 0); }

}  // namespace

void PrintScheduleRPage1() {
  if (!Load(screens::kScreenRQ)) return;
  const int32_t box = store::ScreenBuffer().numeric[r::kBox];
  if (box >= 1 && box <= kBoxes) *WorkText(kBoxMarks + box - 1) = 'X';
  MarkBox(kStatementMark, r::kStatementFiled);
  std::memset(WorkText(kSignatureLine), '_', kSignatureLength);
  PrintSection(0);
}

void PrintScheduleRPage2() {
  if (!Load(screens::kScreenRC)) return;
  PrintSection(0);
}

void PrintForm2441Page1() {
  if (!Load(screens::kScreen2441)) return;
  PrintSection(0);
}

void PrintForm2441Page2() {
  if (!Load(screens::kScreen2441C)) return;
  PrintSection(0);
}

void PrintScheduleEicPage1() {
  if (!Load(screens::kScreenEIC)) return;
  std::memcpy(WorkText(kChildAnswers), store::ScreenBuffer().text + w::kChild1Year - 1, kChildAnswersLength);
  MarkBox(kStudent1, w::kChild1Student);
  MarkBox(kDisabled1, w::kChild1Disabled);
  MarkBox(kStudent2, w::kChild2Student);
  MarkBox(kDisabled2, w::kChild2Disabled);
  MarkBox(kCareCreditChild, w::kCareCreditChild);
  PrintSection(0);
}

void PrintScheduleEicPage2() {
  if (!Load(screens::kScreenEIC3)) return;
  std::memset(WorkText(kScholarshipNote), FillChar(), kScholarshipNoteEnd - kScholarshipNote);
  const int32_t scholarships = store::ScreenBuffer().numeric[w::kScholarships];
  if (scholarships != 0) PutAmountRight(kScholarshipNoteEnd, "", "SCH ###,###.-", scholarships);
  PrintSection(0);
}

}  // namespace print
