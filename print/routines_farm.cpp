// The print routines of Schedule F pages 1 and 2 and Form 4562 pages 1 and 2: each reads the
// job's instance into the screen buffer, works out its derived figures again (without touching
// Summary), puts the marks and answers into the work text and asks for its sections.
#include <cstring>

#include "calc/calculate.h"
#include "calc/farm.h"
#include "print/driver.h"
#include "print/routines.h"
#include "print/work_areas.h"
#include "screens/area_4562a.h"
#include "screens/area_4562b.h"
#include "screens/area_4562c.h"
#include "screens/area_f010.h"
#include "screens/screen_ids.h"
#include "store/screen_records.h"

namespace print {
namespace {

namespace f = screens::area_f010;
namespace pb = screens::area_4562b;
namespace pc = screens::area_4562c;

// Work-text places the templates read (print/templates/schedule_f_page1.tpl,
// form4562_page2.tpl).
namespace farm_place {
constexpr int kCash = 0;                // mark
constexpr int kAccrual = 1;             // mark
constexpr int kMaterial = 2;            // YES/NO
constexpr int kCccElection = 5;         // YES/NO
constexpr int kPreproductive = 8;       // YES/NO or N/A
constexpr int kCropDeferral = 11;       // mark
constexpr int kAllAtRisk = 12;          // mark
constexpr int kSomeNotAtRisk = 13;      // mark
}  // namespace farm_place
namespace depreciation_place {
constexpr int kEvidence = 0;            // YES/NO
constexpr int kWritten = 3;             // YES/NO
constexpr int kVehicleAnswers = 6;      // 23 YES/NO words, one every 3 places
}  // namespace depreciation_place

// The answers of lines 31 to 38 of page C: text offsets 1 .. 23.
constexpr int kVehicleAnswerCount = pc::kDemonstration - pc::kVehicleAOffDuty + 1;
static_assert(pc::kVehicleAOffDuty == 2 && kVehicleAnswerCount == 23 &&
                  depreciation_place::kVehicleAnswers + 3 * kVehicleAnswerCount <= kWorkTextSize,
              "the answers of page C fit the work text");

char* WorkText(int at) { return Work().text + at; }
// Text offset at (from 0) of the screen buffer.
char ScreenChar(int at) { return store::ScreenBuffer().text[at]; }

// "X" for a yes answer, a blank otherwise.
void MarkBox(int at, char answer) { *WorkText(at) = answer == 'Y' ? 'X' : ' '; }
// "YES" for Y, "NO " for N, three blanks otherwise.
void PutYesNo(int at, char answer) {
  const char* word = answer == 'Y' ? "YES" : answer == 'N' ? "NO " : "   ";
  std::memcpy(WorkText(at), word, 3);
}

// The job's instance of screen into the screen buffer, made current: 1 when it is on file.
int Load(int screen) {
  store::UseRec(store::ScreenBuffer());
  return store::GetRec(store::ScreenBuffer(), calc::InstanceId(screen, JobLetter()), 0);
}

// Loads the job's farm and works out its figures.
void LoadFarm() {
  Load(screens::kScreenFN);
  calc::ComputeScheduleF();
}

}  // namespace

void PrintScheduleFPage1() {
  namespace p = farm_place;
  LoadFarm();
  SetHeadingPerson(ScreenChar(f::kOwner - 1));
  MarkBox(p::kCash, ScreenChar(f::kCashMethod - 1));
  MarkBox(p::kAccrual, ScreenChar(f::kAccrual - 1));
  PutYesNo(p::kMaterial, ScreenChar(f::kMaterialParticipation - 1));
  PutYesNo(p::kCccElection, ScreenChar(f::kCccElection - 1));
  const char preproductive = ScreenChar(f::kPreproductive - 1);
  if (preproductive == ' ') {
    std::memcpy(WorkText(p::kPreproductive), "N/A", 3);
  } else {
    PutYesNo(p::kPreproductive, preproductive);
  }
  MarkBox(p::kCropDeferral, ScreenChar(f::kCropDeferral - 1));
  MarkBox(p::kAllAtRisk, ScreenChar(f::kAllAtRisk - 1));
  MarkBox(p::kSomeNotAtRisk, ScreenChar(f::kSomeNotAtRisk - 1));
  PrintSection(0);
  if (ScreenChar(f::kAccrual - 1) == 'Y') PrintSection(1);
  PrintSection(2);
}

void PrintScheduleFPage2() {
  LoadFarm();
  if (ScreenChar(f::kAccrual - 1) != 'Y') return;
  SetHeadingPerson(ScreenChar(f::kOwner - 1));
  PrintSection(0);
}

void PrintForm4562Page1() {
  Load(screens::kScreen4562);
  calc::ComputeForm4562PageA();
  PrintSection(0);
}

void PrintForm4562Page2() {
  namespace p = depreciation_place;
  if (!Load(screens::kScreen4562)) return;
  Load(screens::kScreen4562D);
  calc::ComputeForm4562PageB();
  PutYesNo(p::kEvidence, ScreenChar(pb::kEvidence - 1));
  PutYesNo(p::kWritten, ScreenChar(pb::kEvidenceWritten - 1));
  PrintSection(0);
  Load(screens::kScreen4562E);
  calc::ComputeForm4562PageC();
  for (int i = 0; i < kVehicleAnswerCount; ++i) {
    PutYesNo(p::kVehicleAnswers + 3 * i, ScreenChar(pc::kVehicleAOffDuty - 1 + i));
  }
  PrintSection(1);
}

}  // namespace print
