// The Schedule A handler ("A010", screens AM to AW): medical expenses over 7.5 % of AGI,
// taxes, interest, gifts to charity within the limits of the income, casualty losses, moving
// expenses (Form 3903), job and miscellaneous expenses over 2 % of AGI (Form 2106), the other
// deductions, and the limitation worksheet of itemized deductions above $100,000 of AGI.
// Every sum is taken in 64 bits and fitted into its slot with a remark when it does not fit.
#include <cstdint>
#include <algorithm>
#include <initializer_list>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/itemized.h"
#include "calc/summary.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_a010.h"
#include "store/nav.h"

namespace calc {
namespace {
namespace a = screens::area_a010;

constexpr int kGiftRows = 6;
constexpr int kKindCash = 1, kKindOther = 2, kKindCarryover = 3;
constexpr int kRemarkForm8283 = 24;      // line 14 over $500
constexpr int kRemarkGiftsReduced = 25;  // gifts cut by the limits of the income
constexpr int32_t kForm8283Threshold = 500;

static_assert(a::kGiftKind1 == 70 && a::kGiftLimit1 == 76 && a::kGiftAmount1 == 82 && a::kGiftAllowed1 == 88 &&
                  a::kGiftKind6 == 75 && a::kGiftAllowed6 == 93,
              "the gift rows are consecutive slots, one block per column");
static_assert(a::kGiftsCash + 1 == a::kGiftsOther && a::kGiftsOther + 1 == a::kGiftsCarryover &&
                  a::kGiftsEntered + kKindCash == a::kGiftsCash,
              "lines 13 to 15 follow the contributions entered, by kind");
static_assert(a::kWorksheetLine1 == 101 && a::kWorksheetLine10 == 110, "the worksheet is slots 101..110");

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }

int32_t Total(std::initializer_list<int> slots) {
  int64_t sum = 0;
  for (int n : slots) sum += Slot(n);
  return Fit(sum);
}

int32_t TotalRange(int first, int last) {
  int64_t sum = 0;
  for (int n = first; n <= last; ++n) sum += Slot(n);
  return Fit(sum);
}

// A floor of AGI (7.5 % or 2 %) that applies only when there is something to take it from;
// a negative AGI counts as 0.
int32_t Floor(int32_t per_mille, int32_t base) { return base > 0 ? PerMille(per_mille, NonNeg(Slot(a::kAgi))) : 0; }

void Medical() {
  Slot(a::kMedicalTotal) = TotalRange(a::kMedical1, a::kMedical4);
  Slot(a::kMedicalFloor) = Floor(kMedicalFloorPerMille, Slot(a::kMedicalTotal));
  Slot(a::kMedicalDeduction) = NonNeg(Sub(Slot(a::kMedicalTotal), Slot(a::kMedicalFloor)));
  Sum(sum::kMedical) = Slot(a::kMedicalDeduction);
}

void TaxesAndInterest() {
  Slot(a::kStateWithheld) = Fit(int64_t{Sum(sum::kStateWithheld.taxpayer)} + Sum(sum::kLocalWithheld.taxpayer) +
                                Sum(sum::kStateWithheld.spouse) + Sum(sum::kLocalWithheld.spouse));
  Slot(a::kIncomeTaxes) = Total({a::kStateWithheld, a::kStateOther});
  Slot(a::kTotalTaxes) = Total({a::kIncomeTaxes, a::kRealEstateTaxes, a::kOtherTaxes});
  Sum(sum::kScheduleATaxes) = Slot(a::kTotalTaxes);
  Slot(a::kTotalInterest) = Total({a::kMortgage1098, a::kMortgageOther, a::kPoints, a::kInvestmentInterest});
}

// The gift rows: a kind other than 1..3 counts as cash, a limit other than 20 or 30 as 50.
void NormaliseGifts() {
  for (int j = 0; j < kGiftRows; ++j) {
    int32_t& kind = Slot(a::kGiftKind1 + j);
    if (kind < kKindCash || kind > kKindCarryover) kind = kKindCash;
    int32_t& limit = Slot(a::kGiftLimit1 + j);
    if (limit != 20 && limit != 30) limit = 50;
  }
}

// The gifts within the limits of the income, the 50 % gifts first, then the 30 % and the 20 %
// ones; within a limit cash before property before carryovers, each kind in row order. Each
// limit has its own cap, lowered by what the wider limits already allowed:
//   50 %: 50 % of AGI;
//   30 %: the smaller of 30 % of AGI and 50 % of AGI less the allowed 50 % gifts;
//   20 %: the smallest of 20 % of AGI, 30 % of AGI less the allowed 30 % gifts, and 50 % of
//         AGI less the allowed 50 % and 30 % gifts.
// A negative amount is allowed as 0.
void Gifts() {
  NormaliseGifts();
  const int32_t agi = NonNeg(Slot(a::kAgi));
  const int64_t half = PerMille(500, agi), thirty = PerMille(300, agi), twenty = PerMille(200, agi);
  Slot(a::kGiftsCash) = Slot(a::kGiftsOther) = Slot(a::kGiftsCarryover) = 0;
  int64_t by_kind[4] = {0, 0, 0, 0};
  int64_t allowed50 = 0, allowed30 = 0;
  for (int limit : {50, 30, 20}) {
    int64_t cap = half;
    if (limit == 30) cap = std::min(thirty, std::max<int64_t>(0, half - allowed50));
    if (limit == 20) {
      cap = std::min({twenty, std::max<int64_t>(0, thirty - allowed30),
                      std::max<int64_t>(0, half - allowed50 - allowed30)});
    }
    int64_t used = 0;
    for (int kind = kKindCash; kind <= kKindCarryover; ++kind) {
      for (int j = 0; j < kGiftRows; ++j) {
        if (Slot(a::kGiftKind1 + j) != kind || Slot(a::kGiftLimit1 + j) != limit) continue;
        const int64_t allowed = std::min<int64_t>(NonNeg(Slot(a::kGiftAmount1 + j)), cap - used);
        Slot(a::kGiftAllowed1 + j) = static_cast<int32_t>(allowed);
        used += allowed;
        by_kind[kind] += allowed;
      }
    }
    if (limit == 50) allowed50 = used;
    if (limit == 30) allowed30 = used;
  }
  // Each allowed total is within half the AGI, so it fits.
  Slot(a::kGiftsCash) = static_cast<int32_t>(by_kind[kKindCash]);
  Slot(a::kGiftsOther) = static_cast<int32_t>(by_kind[kKindOther]);
  Slot(a::kGiftsCarryover) = static_cast<int32_t>(by_kind[kKindCarryover]);
  Slot(a::kGiftsEntered) = TotalRange(a::kGiftAmount1, a::kGiftAmount6);
  Slot(a::kTotalGifts) = Total({a::kGiftsCash, a::kGiftsOther, a::kGiftsCarryover});
  Slot(a::kGiftsCut) = Sub(Slot(a::kGiftsEntered), Slot(a::kTotalGifts));
  if (Slot(a::kGiftsCut) > 0) AddRemark(kRemarkGiftsReduced);
  if (Slot(a::kGiftsOther) > kForm8283Threshold) AddRemark(kRemarkForm8283);
}

void OtherDeductions() {
  Slot(a::kMovingExpenses) = Sum(sum::kMovingExpenses);
  Slot(a::kForm2106Expenses) =
      Fit(int64_t{Sum(sum::kForm2106ScheduleA.taxpayer)} + Sum(sum::kForm2106ScheduleA.spouse));
  Slot(a::kEmployeeExpenses) = Total({a::kEmployeeExpense1, a::kEmployeeExpense2, a::kForm2106Expenses});
  Slot(a::kOtherExpenses) = Total({a::kOtherExpense1, a::kOtherExpense2});
  Slot(a::kMiscellaneousTotal) = Total({a::kEmployeeExpenses, a::kOtherExpenses});
  Slot(a::kMiscellaneousFloor) = Floor(kMiscellaneousFloorPerMille, Slot(a::kMiscellaneousTotal));
  Slot(a::kMiscellaneousDeduction) = NonNeg(Sub(Slot(a::kMiscellaneousTotal), Slot(a::kMiscellaneousFloor)));
  Sum(sum::kScheduleALine24) = Slot(a::kMiscellaneousDeduction);
  Slot(a::kForm2106Handicapped) =
      Fit(int64_t{Sum(sum::kHandicappedExpenses.taxpayer)} + Sum(sum::kHandicappedExpenses.spouse));
  Slot(a::kOtherMiscTotal) = Total({a::kForm2106Handicapped, a::kOtherMiscellaneous, a::kGamblingLosses});
  Slot(a::kItemizedBeforeLimit) =
      Total({a::kCasualtyLosses, a::kMovingExpenses, a::kTotalGifts, a::kTotalTaxes, a::kMiscellaneousDeduction,
             a::kMedicalDeduction, a::kTotalInterest, a::kOtherMiscTotal});
  Slot(a::kItemizedDeductions) = Slot(a::kItemizedBeforeLimit);
}

void Compute() {
  Slot(a::kAgi) = Sum(sum::kAgi);
  Medical();
  TaxesAndInterest();
  Gifts();
  OtherDeductions();
  Slot(a::kItemizedDeductions) = ItemizedLimit();
  Sum(sum::kItemizedDeductions) = Slot(a::kItemizedDeductions);
}

void CheckField() {
  console::FieldState& f = console::Fields();
  const int32_t v = f.new_value;
  if (f.cur.special == 1 && (v < kKindCash || v > kKindCarryover)) f.error_message = "MUST BE 1, 2 or 3";
  if (f.cur.special == 2 && v != 20 && v != 30 && v != 50) f.error_message = "MUST BE 20%, 30% or 50%";
}

}  // namespace

int32_t ItemizedLimit() {
  ClearSlots(a::kWorksheetLine1, a::kWorksheetLine10);
  Slot(a::kWorksheetLine1) = Slot(a::kItemizedBeforeLimit);
  int32_t result = Slot(a::kWorksheetLine1);
  // Medical, investment interest, casualty and gambling losses are not limited.
  Slot(a::kWorksheetLine2) =
      Total({a::kCasualtyLosses, a::kGamblingLosses, a::kMedicalDeduction, a::kInvestmentInterest});
  Slot(a::kWorksheetLine3) = Sub(Slot(a::kWorksheetLine1), Slot(a::kWorksheetLine2));
  if (Slot(a::kWorksheetLine3) != 0) {
    Slot(a::kWorksheetLine4) = PerMille(kLimitationCapPerMille, Slot(a::kWorksheetLine3));
    Slot(a::kWorksheetLine5) = Slot(a::kAgi);
    Slot(a::kWorksheetLine6) = Status().separate ? kLimitationThresholdSeparate : kLimitationThreshold;
    Slot(a::kWorksheetLine7) = NonNeg(Sub(Slot(a::kWorksheetLine5), Slot(a::kWorksheetLine6)));
    if (Slot(a::kWorksheetLine7) != 0) {
      Slot(a::kWorksheetLine8) = PerMille(kLimitationPerMille, Slot(a::kWorksheetLine7));
      Slot(a::kWorksheetLine9) = Min(Slot(a::kWorksheetLine4), Slot(a::kWorksheetLine8));
      Slot(a::kWorksheetLine10) = Sub(Slot(a::kWorksheetLine1), Slot(a::kWorksheetLine9));
      result = Slot(a::kWorksheetLine10);
    }
  }
  Sum(sum::kItemizedLimitation) = Slot(a::kWorksheetLine9);
  return result;
}

int ScheduleAHandler(int code) {
  switch (code) {
    case console::kVisitStart:
      store::Nav().erase_prompt = "ERASE ALL OF SCHEDULE A";
      return 1;
    case console::kRecompute:
      Compute();
      return 1;
    case console::kCheckField:
      CheckField();
      return 1;
    default:
      return 1;
  }
}

}  // namespace calc
