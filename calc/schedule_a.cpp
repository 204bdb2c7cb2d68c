// The Schedule A handler ("A010", screens AM to AW): medical expenses over 7.5 % of AGI,
// taxes, interest, gifts to charity within the limits of the income, casualty losses, moving
// expenses (Form 3903), job and miscellaneous expenses over 2 % of AGI (Form 2106), the other
// deductions, and the limitation worksheet of itemized deductions above $100,000 of AGI.
// Every sum is taken in 64 bits and fitted into its slot with a remark when it does not fit.
#include <cstdint>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/itemized.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_a010.h"
#include "store/nav.h"

namespace calc {
namespace {
namespace a = screens::area_a010;
using trail::Line;
using trail::Op;
using trail::Shared;

// Must match the length of the slot blocks asserted below, since the loops reach a row by adding 0
// to 5 to the first slot of each block.
constexpr int kGiftRows = 6;
// These values are also used as offsets: kind k indexes by_kind[k] and names the total in slot
// kGiftsEntered + k.
constexpr int kKindCash = 1, kKindOther = 2, kKindCarryover = 3;
constexpr int kRemarkForm8283 = 24;      // line 14 over $500
constexpr int kRemarkGiftsReduced = 25;  // gifts cut by the limits of the income
constexpr int32_t kForm8283Threshold = 500;

// Row 3, for example, has j = 2 and so its kind in slot 72, its limit in 78, its amount in 84 and
// its allowed part in 90. Moving one block on the screen would mix up the rows.
static_assert(a::kGiftKind1 == 70 && a::kGiftLimit1 == 76 && a::kGiftAmount1 == 82 && a::kGiftAllowed1 == 88 &&
                  a::kGiftKind6 == 75 && a::kGiftAllowed6 == 93,
              "the gift rows are consecutive slots, one block per column");
static_assert(a::kGiftsCash + 1 == a::kGiftsOther && a::kGiftsOther + 1 == a::kGiftsCarryover &&
                  a::kGiftsEntered + kKindCash == a::kGiftsCash,
              "lines 13 to 15 follow the contributions entered, by kind");
// ItemizedLimit clears the worksheet as one range, so no slot of another use may lie between its
// first and last line.
static_assert(a::kWorksheetLine1 == 101 && a::kWorksheetLine10 == 110, "the worksheet is slots 101..110");

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }

// Adds the listed slots in 64 bits and narrows only the final sum. The order of the list does not
// affect the result, so it may differ from the order given to the trail.
int32_t Total(std::initializer_list<int> slots) {
  int64_t sum = 0;
  for (int n : slots) sum += Slot(n);
  return Fit(sum);
}

// Both ends are included, so every slot between them must belong to the sum.
int32_t TotalRange(int first, int last) {
  int64_t sum = 0;
  for (int n = first; n <= last; ++n) sum += Slot(n);
  return Fit(sum);
}

// A floor of AGI (7.5 % or 2 %) that applies only when there is something to take it from;
// a negative AGI counts as 0.
int32_t Floor(int32_t per_mille, int32_t base) { return base > 0 ? PerMille(per_mille, NonNeg(Slot(a::kAgi))) : 0; }

// The trail of a floor of AGI: the rate of the AGI, or none without expenses.
void FloorTrail(int slot, int32_t per_mille, int base_slot, const char* rule) {
  if (!trail::On()) return;
  // The same test as in Floor, so the trail tells of a rate exactly when one was applied. The base
  // slot and kAgi must already be set.
  if (Slot(base_slot) > 0) {
    // With a negative AGI the trail shows the 0 that Floor used, because the AGI line itself would
    // not multiply out to the floor.
    const trail::Input agi = Slot(a::kAgi) >= 0 ? Line(a::kAgi) : trail::Figure(0, "a negative AGI counts as 0");
    trail::Set(slot, Op::kPerMille, {agi}, rule, per_mille);
  } else {
    trail::Rule(slot, "no expenses {1}: no floor, {=}", {Line(base_slot)});
  }
}

// The total comes first because the floor depends on it. With an AGI of 40,000 the floor is 3,000:
// expenses of 5,000 leave a deduction of 2,000, while expenses of 2,500 leave 0, not -500.
void Medical() {
  Slot(a::kMedicalTotal) = TotalRange(a::kMedical1, a::kMedical4);
  trail::SumRange(a::kMedicalTotal, a::kMedical1, a::kMedical4, "medical and dental expenses added: {=}");
  Slot(a::kMedicalFloor) = Floor(kMedicalFloorPerMille, Slot(a::kMedicalTotal));
  FloorTrail(a::kMedicalFloor, kMedicalFloorPerMille, a::kMedicalTotal, "7.5 % of AGI {1} = {=}");
  Slot(a::kMedicalDeduction) = NonNeg(Sub(Slot(a::kMedicalTotal), Slot(a::kMedicalFloor)));
  trail::Set(a::kMedicalDeduction, Op::kDifferenceNonNeg, {Line(a::kMedicalTotal), Line(a::kMedicalFloor)},
             "medical {1} - floor {2} = {=}, not below zero");
  Sum(sum::kMedical) = Slot(a::kMedicalDeduction);
  trail::ShareSlot(sum::kMedical, a::kMedicalDeduction);
}

void TaxesAndInterest() {
  // Widening the first operand carries the whole chain of additions into 64 bits. Without it the
  // sum could overflow in 32 bits before Fit sees it.
  Slot(a::kStateWithheld) = Fit(int64_t{Sum(sum::kStateWithheld.taxpayer)} + Sum(sum::kLocalWithheld.taxpayer) +
                                Sum(sum::kStateWithheld.spouse) + Sum(sum::kLocalWithheld.spouse));
  trail::Set(a::kStateWithheld, Op::kSum,
             {Shared(sum::kStateWithheld.taxpayer), Shared(sum::kLocalWithheld.taxpayer),
              Shared(sum::kStateWithheld.spouse), Shared(sum::kLocalWithheld.spouse)},
             "state and local tax withheld on the W-2 forms: yours {1} + {2}, spouse's {3} + {4} = {=}");
  Slot(a::kIncomeTaxes) = Total({a::kStateWithheld, a::kStateOther});
  trail::SumLines(a::kIncomeTaxes, {a::kStateWithheld, a::kStateOther});
  // Uses the income taxes just worked out, which already contain the withheld tax, so
  // kStateWithheld must not be listed here again.
  Slot(a::kTotalTaxes) = Total({a::kIncomeTaxes, a::kRealEstateTaxes, a::kOtherTaxes});
  trail::SumLines(a::kTotalTaxes, {a::kIncomeTaxes, a::kRealEstateTaxes, a::kOtherTaxes});
  Sum(sum::kScheduleATaxes) = Slot(a::kTotalTaxes);
  trail::ShareSlot(sum::kScheduleATaxes, a::kTotalTaxes);
  // Investment interest is part of this total, and ItemizedLimit later takes it out again by its
  // own slot as interest that is not limited.
  Slot(a::kTotalInterest) = Total({a::kMortgage1098, a::kMortgageOther, a::kPoints, a::kInvestmentInterest});
  trail::SumLines(a::kTotalInterest, {a::kMortgage1098, a::kMortgageOther, a::kPoints, a::kInvestmentInterest});
}

// The gift rows: a kind other than 1..3 counts as cash, a limit other than 20 or 30 as 50.
void NormaliseGifts() {
  for (int j = 0; j < kGiftRows; ++j) {
    // The references write the corrected values back into the slots. An empty row of zeros becomes
    // a cash gift at 50 % with amount 0. Afterwards every row matches exactly one pair of limit
    // and kind, so Gifts writes its allowed slot once.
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
  // Must come first: a row with another kind or limit would match no pass below and keep a stale
  // allowed amount.
  NormaliseGifts();
  const int32_t agi = NonNeg(Slot(a::kAgi));
  // With an AGI of 10,000 these are 5,000, 3,000 and 2,000. If the 50 % gifts come to 3,500 they
  // are allowed in full. The 30 % cap is then 1,500, and when that is used up the 20 % gifts have
  // a cap of 0.
  const int64_t half = PerMille(500, agi), thirty = PerMille(300, agi), twenty = PerMille(200, agi);
  Slot(a::kGiftsCash) = Slot(a::kGiftsOther) = Slot(a::kGiftsCarryover) = 0;
  int64_t by_kind[4] = {0, 0, 0, 0};
  int64_t allowed50 = 0, allowed30 = 0;
  // The order matters: the 30 % cap reads allowed50, and the 20 % cap reads both allowed50 and
  // allowed30.
  for (int limit : {50, 30, 20}) {
    int64_t cap = half;
    if (limit == 30) cap = std::min(thirty, std::max<int64_t>(0, half - allowed50));
    if (limit == 20) {
      cap = std::min({twenty, std::max<int64_t>(0, thirty - allowed30),
                      std::max<int64_t>(0, half - allowed50 - allowed30)});
    }
    // Counts this limit only. No gift is allowed more than cap - used, so the room left stays at 0
    // or above.
    int64_t used = 0;
    for (int kind = kKindCash; kind <= kKindCarryover; ++kind) {
      for (int j = 0; j < kGiftRows; ++j) {
        if (Slot(a::kGiftKind1 + j) != kind || Slot(a::kGiftLimit1 + j) != limit) continue;
        // The gifts share the cap in turn: with a cap of 1,500, gifts of 1,000 and 800 are allowed
        // 1,000 and 500.
        const int64_t allowed = std::min<int64_t>(NonNeg(Slot(a::kGiftAmount1 + j)), cap - used);
        Slot(a::kGiftAllowed1 + j) = static_cast<int32_t>(allowed);
        // Recorded before used grows, so the trail shows the room this gift met and not what it
        // left behind.
        trail::Set(a::kGiftAllowed1 + j, Op::kMin,
                   {Line(a::kGiftAmount1 + j), trail::Figure(static_cast<int32_t>(cap - used), "room left within the limit")},
                   "the gift {1}, within what the limit of the income leaves {2}: {=}");
        used += allowed;
        by_kind[kind] += allowed;
      }
    }
    // Hands the result to the narrower limits that follow.
    if (limit == 50) allowed50 = used;
    if (limit == 30) allowed30 = used;
  }
  // Each allowed total is within half the AGI, so it fits.
  Slot(a::kGiftsCash) = static_cast<int32_t>(by_kind[kKindCash]);
  Slot(a::kGiftsOther) = static_cast<int32_t>(by_kind[kKindOther]);
  Slot(a::kGiftsCarryover) = static_cast<int32_t>(by_kind[kKindCarryover]);
  if (trail::On()) {
    for (int kind = kKindCash; kind <= kKindCarryover; ++kind) {
      std::vector<trail::Input> in;
      for (int j = 0; j < kGiftRows; ++j) {
        // Rows allowed nothing are left out of the trail; they would not change the sum.
        if (Slot(a::kGiftKind1 + j) == kind && Slot(a::kGiftAllowed1 + j) != 0) in.push_back(Line(a::kGiftAllowed1 + j));
      }
      trail::Set(a::kGiftsEntered + kind, Op::kSum, in,
                 kind == kKindCash ? "gifts by cash allowed: {=}"
                                   : kind == kKindOther ? "gifts other than cash allowed: {=}" : "carryovers allowed: {=}");
    }
  }
  // Adds the amounts as entered, before the limits, so that the part cut off can be found below.
  Slot(a::kGiftsEntered) = TotalRange(a::kGiftAmount1, a::kGiftAmount6);
  trail::SumRange(a::kGiftsEntered, a::kGiftAmount1, a::kGiftAmount6, "the gifts entered: {=}");
  Slot(a::kTotalGifts) = Total({a::kGiftsCash, a::kGiftsOther, a::kGiftsCarryover});
  trail::SumLines(a::kTotalGifts, {a::kGiftsCash, a::kGiftsOther, a::kGiftsCarryover});
  // Gifts of 5,500 entered with 5,000 allowed give a cut of 500, and the remark follows.
  Slot(a::kGiftsCut) = Sub(Slot(a::kGiftsEntered), Slot(a::kTotalGifts));
  trail::Set(a::kGiftsCut, Op::kDifference, {Line(a::kGiftsEntered), Line(a::kTotalGifts)},
             "entered {1} - allowed {2} = {=}");
  if (Slot(a::kGiftsCut) > 0) AddRemark(kRemarkGiftsReduced);
  // Tests the allowed amount and not the entered one; exactly 500 adds no remark.
  if (Slot(a::kGiftsOther) > kForm8283Threshold) AddRemark(kRemarkForm8283);
}

// Runs after Medical, TaxesAndInterest and Gifts, because the grand total below reads the slots
// they fill.
void OtherDeductions() {
  Slot(a::kMovingExpenses) = Sum(sum::kMovingExpenses);
  trail::Copy(a::kMovingExpenses, Shared(sum::kMovingExpenses));
  Slot(a::kForm2106Expenses) =
      Fit(int64_t{Sum(sum::kForm2106ScheduleA.taxpayer)} + Sum(sum::kForm2106ScheduleA.spouse));
  trail::Set(a::kForm2106Expenses, Op::kSum,
             {Shared(sum::kForm2106ScheduleA.taxpayer), Shared(sum::kForm2106ScheduleA.spouse)},
             "Form 2106: yours {1} + spouse's {2} = {=}");
  Slot(a::kEmployeeExpenses) = Total({a::kEmployeeExpense1, a::kEmployeeExpense2, a::kForm2106Expenses});
  trail::SumLines(a::kEmployeeExpenses, {a::kEmployeeExpense1, a::kEmployeeExpense2, a::kForm2106Expenses});
  Slot(a::kOtherExpenses) = Total({a::kOtherExpense1, a::kOtherExpense2});
  trail::SumLines(a::kOtherExpenses, {a::kOtherExpense1, a::kOtherExpense2});
  Slot(a::kMiscellaneousTotal) = Total({a::kEmployeeExpenses, a::kOtherExpenses});
  trail::SumLines(a::kMiscellaneousTotal, {a::kEmployeeExpenses, a::kOtherExpenses});
  // The floor is taken once from the job and other expenses together. With an AGI of 40,000 it is
  // 800, so expenses of 1,000 leave 200.
  Slot(a::kMiscellaneousFloor) = Floor(kMiscellaneousFloorPerMille, Slot(a::kMiscellaneousTotal));
  FloorTrail(a::kMiscellaneousFloor, kMiscellaneousFloorPerMille, a::kMiscellaneousTotal, "2 % of AGI {1} = {=}");
  Slot(a::kMiscellaneousDeduction) = NonNeg(Sub(Slot(a::kMiscellaneousTotal), Slot(a::kMiscellaneousFloor)));
  trail::Set(a::kMiscellaneousDeduction, Op::kDifferenceNonNeg,
             {Line(a::kMiscellaneousTotal), Line(a::kMiscellaneousFloor)},
             "job and miscellaneous expenses {1} - floor {2} = {=}, not below zero");
  Sum(sum::kScheduleALine24) = Slot(a::kMiscellaneousDeduction);
  trail::ShareSlot(sum::kScheduleALine24, a::kMiscellaneousDeduction);
  // This goes into kOtherMiscTotal, outside kMiscellaneousTotal, so the 2 % floor does not reduce
  // it.
  Slot(a::kForm2106Handicapped) =
      Fit(int64_t{Sum(sum::kHandicappedExpenses.taxpayer)} + Sum(sum::kHandicappedExpenses.spouse));
  trail::Set(a::kForm2106Handicapped, Op::kSum,
             {Shared(sum::kHandicappedExpenses.taxpayer), Shared(sum::kHandicappedExpenses.spouse)},
             "handicapped employee's expenses of Form 2106: yours {1} + spouse's {2} = {=}");
  Slot(a::kOtherMiscTotal) = Total({a::kForm2106Handicapped, a::kOtherMiscellaneous, a::kGamblingLosses});
  trail::SumLines(a::kOtherMiscTotal, {a::kForm2106Handicapped, a::kOtherMiscellaneous, a::kGamblingLosses});
  // Adds group totals only. An entry already inside one of them, such as investment interest,
  // would count twice if it were listed as well.
  Slot(a::kItemizedBeforeLimit) =
      Total({a::kCasualtyLosses, a::kMovingExpenses, a::kTotalGifts, a::kTotalTaxes, a::kMiscellaneousDeduction,
             a::kMedicalDeduction, a::kTotalInterest, a::kOtherMiscTotal});
  trail::SumLines(a::kItemizedBeforeLimit,
                  {a::kMedicalDeduction, a::kTotalTaxes, a::kTotalInterest, a::kTotalGifts, a::kCasualtyLosses,
                   a::kMovingExpenses, a::kMiscellaneousDeduction, a::kOtherMiscTotal},
                  "the deductions of lines 4 to 25 added: {=}");
  // A provisional figure: Compute replaces it with the result of ItemizedLimit.
  Slot(a::kItemizedDeductions) = Slot(a::kItemizedBeforeLimit);
}

void Compute() {
  // Copied from Summary first, since the floors, the gift limits and the worksheet all read the
  // AGI from this slot.
  Slot(a::kAgi) = Sum(sum::kAgi);
  trail::Copy(a::kAgi, Shared(sum::kAgi));
  Medical();
  TaxesAndInterest();
  Gifts();
  OtherDeductions();
  // Needs the total and the separate groups from the four steps above, so it must stay after them.
  Slot(a::kItemizedDeductions) = ItemizedLimit();
  if (Slot(a::kWorksheetLine7) != 0) {
    trail::Copy(a::kItemizedDeductions, Line(a::kWorksheetLine10), "after the limitation worksheet, line 10: {=}");
  } else {
    trail::Copy(a::kItemizedDeductions, Line(a::kItemizedBeforeLimit), "lines 4 to 25, no limitation: {=}");
  }
  Sum(sum::kItemizedDeductions) = Slot(a::kItemizedDeductions);
  trail::ShareSlot(sum::kItemizedDeductions, a::kItemizedDeductions);
}

// Only sets an error message and leaves the value alone. The field's special number picks the
// rule: 1 for the kind of a gift, 2 for its limit; other fields pass.
void CheckField() {
  console::FieldState& f = console::Fields();
  const int32_t v = f.new_value;
  if (f.cur.special == 1 && (v < kKindCash || v > kKindCarryover)) f.error_message = "MUST BE 1, 2 or 3";
  if (f.cur.special == 2 && v != 20 && v != 30 && v != 50) f.error_message = "MUST BE 20%, 30% or 50%";
}

}  // namespace

// Fills the worksheet and returns the deductions after the reduction. With deductions of 20,000,
// of which 4,000 are not limited, 80 % of 16,000 is 12,800. An AGI of 150,000 is 50,000 over the
// threshold, and 3 % of that is 1,500. The smaller figure is taken off, leaving 18,500.
int32_t ItemizedLimit() {
  ClearSlots(a::kWorksheetLine1, a::kWorksheetLine10);
  Slot(a::kWorksheetLine1) = Slot(a::kItemizedBeforeLimit);
  trail::Copy(a::kWorksheetLine1, Line(a::kItemizedBeforeLimit), "Schedule A lines 4 to 25: {=}");
  // The answer when no limitation applies; only a completed worksheet replaces it.
  int32_t result = Slot(a::kWorksheetLine1);
  // Medical, investment interest, casualty and gambling losses are not limited.
  Slot(a::kWorksheetLine2) =
      Total({a::kCasualtyLosses, a::kGamblingLosses, a::kMedicalDeduction, a::kInvestmentInterest});
  trail::SumLines(a::kWorksheetLine2, {a::kMedicalDeduction, a::kInvestmentInterest, a::kCasualtyLosses, a::kGamblingLosses},
                  "medical, investment interest, casualty and gambling losses, not limited: {=}");
  Slot(a::kWorksheetLine3) = Sub(Slot(a::kWorksheetLine1), Slot(a::kWorksheetLine2));
  trail::Set(a::kWorksheetLine3, Op::kDifference, {Line(a::kWorksheetLine1), Line(a::kWorksheetLine2)},
             "deductions {1} - those not limited {2} = {=}");
  // When this is 0, all the deductions are of the kinds not limited and there is nothing to
  // reduce.
  if (Slot(a::kWorksheetLine3) != 0) {
    Slot(a::kWorksheetLine4) = PerMille(kLimitationCapPerMille, Slot(a::kWorksheetLine3));
    trail::Set(a::kWorksheetLine4, Op::kPerMille, {Line(a::kWorksheetLine3)}, "80 % of {1} = {=}",
               kLimitationCapPerMille);
    Slot(a::kWorksheetLine5) = Slot(a::kAgi);
    trail::Copy(a::kWorksheetLine5, Line(a::kAgi), "adjusted gross income: {=}");
    Slot(a::kWorksheetLine6) = Status().separate ? kLimitationThresholdSeparate : kLimitationThreshold;
    trail::Rule(a::kWorksheetLine6, Status().separate ? "$50,000 for a married person filing separately"
                                                      : "$100,000 (married filing separately: $50,000)");
    // An AGI at or below the threshold gives 0, which ends the worksheet without a reduction.
    Slot(a::kWorksheetLine7) = NonNeg(Sub(Slot(a::kWorksheetLine5), Slot(a::kWorksheetLine6)));
    trail::Set(a::kWorksheetLine7, Op::kDifferenceNonNeg, {Line(a::kWorksheetLine5), Line(a::kWorksheetLine6)},
               "AGI {1} - threshold {2} = {=}, not below zero");
    if (Slot(a::kWorksheetLine7) != 0) {
      Slot(a::kWorksheetLine8) = PerMille(kLimitationPerMille, Slot(a::kWorksheetLine7));
      trail::Set(a::kWorksheetLine8, Op::kPerMille, {Line(a::kWorksheetLine7)}, "3 % of the AGI over it {1} = {=}",
                 kLimitationPerMille);
      // The 80 % figure keeps a high AGI from taking away all the limited deductions: with 1,000
      // of them and 50,000 over the threshold, the reduction is 800 and not 1,500.
      Slot(a::kWorksheetLine9) = Min(Slot(a::kWorksheetLine4), Slot(a::kWorksheetLine8));
      trail::Set(a::kWorksheetLine9, Op::kMin, {Line(a::kWorksheetLine4), Line(a::kWorksheetLine8)},
                 "the smaller of 80 % {1} and 3 % {2}: {=}");
      Slot(a::kWorksheetLine10) = Sub(Slot(a::kWorksheetLine1), Slot(a::kWorksheetLine9));
      trail::Set(a::kWorksheetLine10, Op::kDifference, {Line(a::kWorksheetLine1), Line(a::kWorksheetLine9)},
                 "deductions {1} - reduction {2} = {=}");
      result = Slot(a::kWorksheetLine10);
    }
  }
  // Done on every path, so a reduction from an earlier calculation does not stay in Summary once
  // the limit stops applying.
  Sum(sum::kItemizedLimitation) = Slot(a::kWorksheetLine9);
  trail::ShareSlot(sum::kItemizedLimitation, a::kWorksheetLine9);
  return result;
}

// Each recompute works the whole schedule out again from its entries and Summary, so no running
// totals are kept between calls. Every code returns 1, including those that need no work here.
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
