// The print routines of Schedule B, Schedule D pages 1 and 2 and Form 2119: each reads the
// stored instances its page needs into the screen buffer, turns the answers into the boxes
// and words of the form in the work text, and asks for its template's sections. A page
// whose instances are none of them on file prints nothing.
#include "calc/calculate.h"
#include "print/driver.h"
#include "print/page_templates.h"
#include "print/routines.h"
#include "print/work_areas.h"
#include "screens/area_2119a.h"
#include "screens/area_b010.h"
#include "screens/area_b030.h"
#include "screens/area_d030.h"
#include "screens/screen_ids.h"
#include "store/screen_records.h"

namespace print {
namespace {
namespace bi = screens::area_b010;
namespace bf = screens::area_b030;
namespace dt = screens::area_d030;
namespace h = screens::area_2119a;

// Work-text places the templates read (print/templates/schedule_b.tpl, schedule_d_page2.tpl,
// form2119.tpl).
constexpr int kForeignAccountWord = 0;  // "YES" or "NO " of line 11a
constexpr int kForeignTrustWord = 3;    // and of line 12
constexpr int kStatementBox = 0;        // Schedule D: the statement of differences attached
namespace home {
constexpr int kNewHome = 0;           // Yes / No boxes of line 2
constexpr int kRented = 2;            // line 3
constexpr int kReplace = 4;           // line 8b
constexpr int kAge55 = 6;             // line 9a: you, spouse, both
constexpr int kThreeYears = 9;        // line 9b
constexpr int kElects = 11;           // line 9c
constexpr int kOwner = 13;            // line 9d: you, spouse, both
}  // namespace home

char* WorkText(int at) { return Work().text + at; }
const char* ScreenText() { return store::ScreenBuffer().text; }

// Loads the instance of screen-table entry screen into the screen buffer (cleared when it is
// not on file): 1 when it is on file.
int Load(int screen) { return store::GetRec(store::ScreenBuffer(), calc::InstanceId(screen), 0); }

// A box: "X" for a yes answer.
void MarkBox(int at, char answer) { *WorkText(at) = answer == 'Y' ? 'X' : ' '; }
// The Yes and No boxes of a yes/no answer at at and at + 1.
void MarkYesNo(int at, char answer) {
  *WorkText(at) = answer == 'Y' ? 'X' : ' ';
  *WorkText(at + 1) = answer == 'N' ? 'X' : ' ';
}
// "YES", "NO " or three blanks at at.
void PutYesNo(int at, char answer) {
  const char* word = answer == 'Y' ? "YES" : answer == 'N' ? "NO " : "   ";
  for (int i = 0; i < 3; ++i) WorkText(at)[i] = word[i];
}

}  // namespace

void PrintScheduleB() {
  const bool interest = Load(screens::kScreenBD) | Load(screens::kScreenBF);
  if (!Load(screens::kScreenBI) && !interest) return;
  PrintSection(tpl::schedule_b::kInterest);
  if (store::ScreenBuffer().numeric[bi::kTaxExemptTotal] != 0) PrintSection(tpl::schedule_b::kTaxExempt);
  PrintSection(tpl::schedule_b::kTotals);
  Load(screens::kScreenBD);
  PrintSection(tpl::schedule_b::kDividends);
  Load(screens::kScreenBF);
  PutYesNo(kForeignAccountWord, ScreenText()[bf::kForeignAccount - 1]);
  PutYesNo(kForeignTrustWord, ScreenText()[bf::kForeignTrust - 1]);
  PrintSection(tpl::schedule_b::kForeign);
}

void PrintScheduleDPage1() {
  // Any of the three instances on file prints the page; the short-term part is read last,
  // so that Part I prints from it.
  const bool later = Load(screens::kScreenDL) || Load(screens::kScreenDSUM);
  if (!Load(screens::kScreenDS) && !later) return;
  PrintSection(tpl::schedule_d_page1::kShortTerm);
  Load(screens::kScreenDL);
  PrintSection(tpl::schedule_d_page1::kLongTerm);
}

void PrintScheduleDPage2() {
  const bool parts = Load(screens::kScreenDS) || Load(screens::kScreenDL);
  if (!Load(screens::kScreenDSUM) && !parts) return;
  MarkBox(kStatementBox, ScreenText()[dt::kStatementAttached - 1]);
  PrintSection(0);
}

void PrintForm2119() {
  if (!Load(screens::kScreen2119)) return;
  const char* t = ScreenText();
  MarkYesNo(home::kNewHome, t[h::kNewHome - 1]);
  MarkYesNo(home::kRented, t[h::kRentedOrBusiness - 1]);
  MarkYesNo(home::kReplace, t[h::kPlansToReplace - 1]);
  MarkBox(home::kAge55, t[h::kAge55You - 1]);
  MarkBox(home::kAge55 + 1, t[h::kAge55Spouse - 1]);
  MarkBox(home::kAge55 + 2, t[h::kAge55Both - 1]);
  MarkYesNo(home::kThreeYears, t[h::kThreeOfFiveYears - 1]);
  MarkYesNo(home::kElects, t[h::kElectsExclusion - 1]);
  MarkBox(home::kOwner, t[h::kOwnerYou - 1]);
  MarkBox(home::kOwner + 1, t[h::kOwnerSpouse - 1]);
  MarkBox(home::kOwner + 2, t[h::kOwnerBoth - 1]);
  PrintSection(0);
}

}  // namespace print
