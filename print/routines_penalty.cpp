// The print routines of Form 2210 and the estimated tax worksheet: Form 2210 page 1 (Parts I
// and II, from "2210A" when it is on file), page 2 (the underpayment by column and the
// pieces of the penalty, from the handler's list after it computed the form again), and the
// worksheet (from "W070" when it is on file).
#include <cstdio>
#include <cstring>
#include <string>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/penalty.h"
#include "console/handler.h"
#include "console/picture.h"
#include "print/driver.h"
#include "print/routines.h"
#include "print/work_areas.h"
#include "screens/area_2210a.h"
#include "screens/screen_ids.h"
#include "store/screen_records.h"

namespace print {
namespace {
namespace m = screens::area_2210a;

// The work places the templates of these pages read (print/templates/form2210_page*.tpl).
constexpr int kBoxes = 0;             // page 1: boxes 1a .. 1d at w 0..3
constexpr int kAnnualizedBox = 0;     // page 2: the box of line 21
constexpr int kLineText = 30;         // page 2: a days line, one cell of kCell per column
constexpr int kCell = 12;
constexpr int kCellWidth = 11;
constexpr int kLineAmounts = 10;      // page 2: an amounts line, W 10..13
constexpr int kWaived = 100;          // page 2: w 100..125, the amount waived or a fill
constexpr int kWaivedEnd = 126;
constexpr int kColumns = 4;
static_assert(kLineText + kColumns * kCell <= kWaived && kWaivedEnd <= kWorkTextSize,
              "the work places of Form 2210 page 2 do not overlap");

// The marks of a piece once its days and its amount are printed.
constexpr uint16_t kDaysPrinted = 1;
constexpr uint16_t kAmountPrinted = 2;

char* WorkText(int at) { return Work().text + at; }
char Answer(int area) { return store::ScreenBuffer().text[area - 1]; }
void MarkBox(int p, int area) { *WorkText(p) = Answer(area) == 'Y' ? 'X' : ' '; }
int32_t& ScreenSlot(int n) { return store::ScreenBuffer().numeric[n]; }

int Load(int screen) { return store::GetRec(store::ScreenBuffer(), calc::InstanceId(screen), 0); }

// prefix and the amount through picture, each run of blanks kept as its last blank (the first
// character is always kept), written so that it ends just before end.
void PutAmountRight(int end, const char* prefix, const char* picture, int32_t value) {
  const std::string full = std::string(prefix) + console::FormatPicture(picture, value);
  std::string s;
  for (size_t i = 0; i < full.size(); ++i) {
    if (i == 0 || full[i] != ' ' || (i + 1 < full.size() && full[i + 1] != ' ')) s += full[i];
  }
  const int start = end - static_cast<int>(s.size());
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (start + i >= 0) *WorkText(start + i) = s[static_cast<size_t>(i)];
  }
}

// Fills the next days line (amounts == false) or amounts line of the period from the pieces
// not printed in that kind yet, one piece a column; false when no piece was left.
bool FillLine(int period, bool amounts) {
  std::memset(WorkText(kLineText), ' ', kColumns * kCell);
  for (int c = 0; c < kColumns; ++c) Work().numbers[kLineAmounts + c] = 0;
  calc::PenaltyDetailList& list = calc::PenaltyDetails();
  const uint16_t mark = amounts ? kAmountPrinted : kDaysPrinted;
  bool used[kColumns] = {};
  bool any = false;
  for (int i = 0; i < list.count; ++i) {
    calc::PenaltyPiece& p = list.pieces[i];
    if (p.period != period || (p.marks & mark) || p.column < 0 || p.column >= kColumns || used[p.column]) continue;
    if (amounts) {
      Work().numbers[kLineAmounts + p.column] = p.penalty;
    } else {
      char cell[kCell + 8];
      std::snprintf(cell, sizeof cell, "%6d days", static_cast<int>(p.days));
      std::memcpy(WorkText(kLineText + kCell * p.column), cell, kCellWidth);
    }
    p.marks = static_cast<uint16_t>(p.marks | mark);
    used[p.column] = true;
    any = true;
  }
  return any;
}

}  // namespace

void PrintForm2210Page1() {
  if (!Load(screens::kScreen2210)) return;
  const int boxes[4] = {m::kWaiverRequested, m::kAnnualizedMethod, m::kWithholdingAsPaid, m::kJointOneYear};
  for (int i = 0; i < 4; ++i) MarkBox(kBoxes + i, boxes[i]);
  PrintSection(0);
}

void PrintForm2210Page2() {
  if (!Load(screens::kScreen2210)) return;
  store::UseRec(store::ScreenBuffer());
  calc::Form2210Handler(console::kRecompute);
  MarkBox(kAnnualizedBox, m::kAnnualizedMarker);
  // Line 22 shows the estimated tax and the withholding of each column together.
  const int paid[kColumns] = {m::kEstimatedPaid1, m::kEstimatedPaid2, m::kEstimatedPaid3, m::kEstimatedPaid4};
  const int withheld[kColumns] = {m::kWithheld1, m::kWithheld2, m::kWithheld3, m::kWithheld4};
  for (int c = 0; c < kColumns; ++c) {
    ScreenSlot(withheld[c]) = calc::Add(ScreenSlot(withheld[c]), ScreenSlot(paid[c]));
  }
  int section = 0;
  for (int period = 0; period < 2; ++period, section += 2) {
    FillLine(period, false);
    PrintSection(section);
    while (FillLine(period, false)) PrintSection(5);
    FillLine(period, true);
    PrintSection(section + 1);
    while (FillLine(period, true)) PrintSection(6);
  }
  std::memset(WorkText(kWaived), FillChar(), kWaivedEnd - kWaived);
  if (ScreenSlot(m::kWaived) != 0) PutAmountRight(kWaivedEnd, " AMOUNT WAIVED ", "$(###,###.)", ScreenSlot(m::kWaived));
  PrintSection(4);
}

void PrintEstimatedTaxWorksheet() {
  if (!Load(screens::kScreenEST)) return;
  PrintSection(0);
}

}  // namespace print
