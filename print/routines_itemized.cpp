// The print routines of the itemized deductions: Schedule A (from "A010" when it is on file,
// the handicapped employee's line only when it has an amount), Form 2106 pages 1 and 2 of the
// job's owner, and Form 3903 (from "3903A" when it is on file), with the answers of the screens
// turned into the marks and words the forms show.
#include <cstring>

#include "calc/calculate.h"
#include "print/driver.h"
#include "print/routines.h"
#include "print/work_areas.h"
#include "screens/area_2106a.h"
#include "screens/area_3903a.h"
#include "screens/area_a010.h"
#include "screens/screen_ids.h"
#include "store/screen_records.h"

namespace print {
namespace {
namespace sa = screens::area_a010;
namespace f2106 = screens::area_2106a;
namespace f3903 = screens::area_3903a;

// The work places of the marks and words, as the templates take them.
constexpr int kArtistMark = 0, kHandicappedMark = 1;  // Form 2106 page 1
constexpr int kOtherVehicle = 0, kOffDutyUse = 3, kEvidence = 6, kEvidenceWritten = 9;  // page 2
constexpr int kSaleMarks = 0, kPurchaseMarks = 2;  // Form 3903

char Answer(int area) { return store::ScreenBuffer().text[area - 1]; }
char* WorkText(int at) { return Work().text + at; }

// "X" at p for a "Y" answer.
void MarkBox(int p, int area) { *WorkText(p) = Answer(area) == 'Y' ? 'X' : ' '; }
// "X" at p for "Y", at p + 1 for "N".
void MarkYesNo(int p, int area) {
  *WorkText(p) = Answer(area) == 'Y' ? 'X' : ' ';
  *WorkText(p + 1) = Answer(area) == 'N' ? 'X' : ' ';
}
// "YES", "NO " or blanks at p..p + 2.
void PutYesNo(int p, int area) {
  const char a = Answer(area);
  std::memcpy(WorkText(p), a == 'Y' ? "YES" : a == 'N' ? "NO " : "   ", 3);
}

int Load(int screen, char letter = ' ') {
  return store::GetRec(store::ScreenBuffer(), calc::InstanceId(screen, letter), 0);
}

}  // namespace

void PrintScheduleA() {
  if (!Load(screens::kScreenAM)) return;
  PrintSection(0);
  if (store::ScreenBuffer().numeric[sa::kForm2106Handicapped] != 0) PrintSection(1);
  PrintSection(2);
}

void PrintForm2106Page1() {
  Load(screens::kScreen2106, JobLetter());
  MarkBox(kArtistMark, f2106::kPerformingArtist);
  MarkBox(kHandicappedMark, f2106::kHandicapped);
  SetHeadingPerson(Answer(f2106::kOwner));
  PrintSection(0);
}

void PrintForm2106Page2() {
  Load(screens::kScreen2106, JobLetter());
  SetHeadingPerson(Answer(f2106::kOwner));
  PutYesNo(kOtherVehicle, f2106::kOtherVehicle);
  PutYesNo(kOffDutyUse, f2106::kOffDutyUse);
  if (Answer(f2106::kOffDutyUse) == ' ') std::memcpy(WorkText(kOffDutyUse), "N/A", 3);
  PutYesNo(kEvidence, f2106::kEvidence);
  PutYesNo(kEvidenceWritten, f2106::kEvidenceWritten);
  PrintSection(0);
}

void PrintForm3903() {
  if (!Load(screens::kScreen3903)) return;
  MarkYesNo(kSaleMarks, f3903::kSaleIsHome);
  MarkYesNo(kPurchaseMarks, f3903::kPurchaseIsHome);
  PrintSection(0);
}

}  // namespace print
