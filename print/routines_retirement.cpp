// The print routines of the retirement worksheets: the pension and annuity worksheet, the
// social security worksheet and the IRA worksheet (from their instances when they are on
// file; the IRA worksheet prints the worksheet its calculation used), and Form 8606 of the
// job's owner.
#include <cstring>

#include "calc/calculate.h"
#include "print/driver.h"
#include "print/routines.h"
#include "print/work_areas.h"
#include "screens/area_8606a.h"
#include "screens/area_w040.h"
#include "screens/area_w050.h"
#include "screens/area_w060.h"
#include "screens/screen_ids.h"
#include "store/screen_records.h"

namespace print {
namespace {
namespace pw = screens::area_w040;
namespace sw = screens::area_w050;
namespace iw = screens::area_w060;
namespace f8606 = screens::area_8606a;

// The work places of the words and marks, as the templates take them.
constexpr int kNotLimitedWords = 0;  // pensions: YES/NO at 0, 3, 6 for the three annuities
constexpr int kLine21aMark = 0;      // social security
constexpr int kCoveredWord = 0, kNonworkingWord = 3, kLivedApartWord = 6;  // IRA worksheet
constexpr int kSignature = 50;       // Form 8606
constexpr int kSignatureWidth = 60;
static_assert(kSignature + kSignatureWidth <= kWorkTextSize, "the signature line fits the work text");

char Answer(int area) { return store::ScreenBuffer().text[area - 1]; }
char* WorkText(int at) { return Work().text + at; }

// "YES", "NO " or blanks at p..p + 2.
void PutYesNo(int p, int area) {
  const char a = Answer(area);
  std::memcpy(WorkText(p), a == 'Y' ? "YES" : a == 'N' ? "NO " : "   ", 3);
}

int Load(int screen, char letter = ' ') {
  return store::GetRec(store::ScreenBuffer(), calc::InstanceId(screen, letter), 0);
}

}  // namespace

void PrintPensionsWorksheet() {
  if (!Load(screens::kScreenWP)) return;
  PutYesNo(kNotLimitedWords, pw::kNotLimited1);
  PutYesNo(kNotLimitedWords + 3, pw::kNotLimited2);
  PutYesNo(kNotLimitedWords + 6, pw::kNotLimited3);
  PrintSection(0);
}

void PrintSocialSecurityWorksheet() {
  if (!Load(screens::kScreenWS)) return;
  *WorkText(kLine21aMark) = Answer(sw::kLine21aMark);
  PrintSection(0);
}

void PrintIraWorksheet() {
  if (!Load(screens::kScreenWI)) return;
  PutYesNo(kCoveredWord, iw::kCovered);
  PutYesNo(kNonworkingWord, iw::kNonworkingSpouse);
  PutYesNo(kLivedApartWord, iw::kLivedApart);
  PrintSection(0);
  const int32_t kind = store::ScreenBuffer().numeric[iw::kWorksheetKind];
  if (kind == 1) PrintSection(1);
  if (kind == 2) PrintSection(2);
}

void PrintForm8606() {
  Load(screens::kScreen8606, JobLetter());
  SetHeadingPerson(Answer(f8606::kOwner));
  std::memset(WorkText(kSignature), '_', kSignatureWidth);
  PrintSection(0);
}

}  // namespace print
