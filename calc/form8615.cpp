// The Form 8615 handler ("8615A", screens 8615 to 8615C): the tax of a child under 14 whose
// investment income is over $1,100. The net investment income is taxed at the parent's rate
// (the child's share of the tax on the parent's income with it), the rest of the child's
// taxable income at the child's own rate; the larger of that and the child's own tax on all
// of it replaces the Form 1040 line 38 tax. Each of the three taxes takes the maximum capital
// gains rate where the gains call for it (CapitalGainTax, calc/capital_gain_tax.cpp).
#include <cstdint>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/minimum_tax.h"
#include "calc/summary.h"
#include "calc/tax.h"
#include "calc/trail.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_8615a.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace m = screens::area_8615a;

static_assert(m::kParentStatus == 0 && m::kTotalIncome == 10 && m::kEarnedAdjustment == 14 && m::kEarnedTotal == 15 &&
                  m::kInvestmentIncome == 20 && m::kNetInvestmentIncome == 26 && m::kTaxableIncome == 50 &&
                  m::kParentIncome == 30 && m::kOtherChildrenIncome == 31 && m::kCombinedIncome == 53 &&
                  m::kParentRateTax == 54 && m::kLine12bShare == 58 && m::kChildShare == 59 &&
                  m::kLine9GainAt28 == 67 && m::kLine15GainAt28 == 68 && m::kChildTax == 69 &&
                  m::kLine8ShortGain == 70 && m::kLine14LongGain == 75 && m::kParentName == 21 &&
                  m::kParentNameWidth == 55 && m::kParentSsn == 81 && m::kParentSsnWidth == 11,
              "the screens keep the places of the stored form");

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }
// The answer is read from the taxpayer record of this return, which is the child's.
bool Itemizing() { return store::TaxpayerBuf().text[store::tp::kItemizing] == 'Y'; }
// Shared by the recompute and the field check, so that both accept the same statuses. A 0 fails
// too.
bool StatusNumberValid(int32_t n) { return n >= 1 && n <= 5; }
// The child's filing status number: the low 16 bits of Summary's status.
int ChildStatus() { return static_cast<int16_t>(static_cast<uint32_t>(Sum(sum::kFilingStatus)) & 0xFFFFu); }

void Compute() {
  using trail::Line;
  using trail::Op;
  using trail::Shared;
  // An empty form must still write its 0, or the tax of a form since erased would stay in Summary.
  // Its slots are left untouched.
  if (!HasData(store::CurrentBuf())) {
    Sum(sum::kForm8615Tax) = 0;
    trail::SetShared(sum::kForm8615Tax, Op::kRule, {}, "none: Form 8615 was not entered");
    return;
  }
  // A status typed outside 1..5 is refused on the screen; one found in a stored record counts
  // as not entered.
  if (!StatusNumberValid(Slot(m::kParentStatus))) AddRemark(kRemarkParentStatus);
  // Line 1: the child's income less the earned income (and the early withdrawal penalty).
  Slot(m::kTotalIncome) = Sum(sum::kTotalIncome);
  trail::Copy(m::kTotalIncome, Shared(sum::kTotalIncome), "the child's total income, Form 1040 line 23: {=}");
  // The child is the taxpayer of this return, so only the taxpayer's side of the wages and
  // business results is read.
  Slot(m::kWages) = Sum(sum::kLine7Wages.taxpayer);
  trail::Copy(m::kWages, Shared(sum::kLine7Wages.taxpayer), "the child's wages, Form 1040 line 7: {=}");
  Slot(m::kBusinessResults) = Fit(int64_t{Sum(sum::kScheduleCProfit.taxpayer)} + Sum(sum::kScheduleFProfit.taxpayer));
  trail::Set(m::kBusinessResults, Op::kSum,
             {Shared(sum::kScheduleCProfit.taxpayer), Shared(sum::kScheduleFProfit.taxpayer)},
             "Schedule C {1} + Schedule F {2} = {=}");
  Slot(m::kEarlyWithdrawal) = Sum(sum::kEarlyWithdrawalPenalty);
  trail::Copy(m::kEarlyWithdrawal, Shared(sum::kEarlyWithdrawalPenalty), "Form 1040 line 28: {=}");
  Slot(m::kEarnedTotal) = Fit(int64_t{Slot(m::kWages)} + Slot(m::kBusinessResults) + Slot(m::kEarlyWithdrawal) +
                              Slot(m::kEarnedAdjustment));
  trail::Set(m::kEarnedTotal, Op::kSum,
             {Line(m::kWages), Line(m::kBusinessResults), Line(m::kEarlyWithdrawal), Line(m::kEarnedAdjustment)},
             "wages {1} + business {2} + penalty {3} + your adjustment {4} = {=}");
  Slot(m::kInvestmentIncome) = Fit(int64_t{Slot(m::kTotalIncome)} - Slot(m::kEarnedTotal));
  trail::Set(m::kInvestmentIncome, Op::kDifference, {Line(m::kTotalIncome), Line(m::kEarnedTotal)},
             "total income {1} less the earned income {2} = {=}");
  // Lines 2 and 3: the allowance, and the investment income over it.
  Slot(m::kNetInvestmentIncome) = 0;
  // The branches below set only some of these slots. Cleared first, they cannot keep an itemized
  // allowance after the answer changes, or any allowance once the income drops too low.
  Slot(m::kLine2Allowance) = 0;
  Slot(m::kItemizedAllowance) = 0;
  Slot(m::kStandardAllowance) = 0;
  // The comparison is strict: an investment income of exactly the allowance leaves nothing to tax
  // at the parent's rate.
  if (Slot(m::kInvestmentIncome) > kChildInvestmentAllowance) {
    if (Itemizing()) {
      Slot(m::kItemizedAllowance) = kChildItemizedAllowance;
      trail::Rule(m::kItemizedAllowance, "itemizing: the 1991 allowance of {=}");
      // Itemizing never gives less than the ordinary allowance. If the itemized allowance is 550
      // and the ordinary one 1,100, connected deductions of 800 give 1,350, while deductions of
      // 300 give 850 and are raised to 1,100.
      Slot(m::kLine2Allowance) =
          Max(Fit(int64_t{Slot(m::kConnectedDeductions)} + kChildItemizedAllowance), kChildInvestmentAllowance);
      trail::Rule(m::kLine2Allowance, "the larger of the deductions {1} + {2} and {3}: {=}",
                  {Line(m::kConnectedDeductions), Line(m::kItemizedAllowance),
                   trail::Figure(kChildInvestmentAllowance, "the 1991 allowance not itemizing")});
    } else {
      Slot(m::kLine2Allowance) = Slot(m::kStandardAllowance) = kChildInvestmentAllowance;
      trail::Rule(m::kStandardAllowance, "not itemizing: the 1991 allowance of {=}");
      trail::Copy(m::kLine2Allowance, Line(m::kStandardAllowance), "not itemizing: {=}");
    }
    Slot(m::kNetInvestmentIncome) = NonNeg(Slot(m::kInvestmentIncome) - Slot(m::kLine2Allowance));  // both positive
    trail::Set(m::kNetInvestmentIncome, Op::kDifferenceNonNeg, {Line(m::kInvestmentIncome), Line(m::kLine2Allowance)},
               "line 1 {1} less line 2 {2}, not below 0: {=}");
  } else {
    trail::Rule(m::kNetInvestmentIncome, "none: the investment income {1} is not over {2}",
                {Line(m::kInvestmentIncome), trail::Figure(kChildInvestmentAllowance, "the 1991 allowance")});
  }
  // Results are emptied before the test below, so a child without net investment income ends with
  // a tax of 0. The two runs must not take in the parent's tax, which is read further down but
  // never set here.
  ClearSlots(m::kTaxableIncome, m::kParentRateTax);
  ClearSlots(m::kParentRateExcess, m::kChildTax);
  if (Slot(m::kNetInvestmentIncome) > 0) {
    // Lines 4 to 13: the tentative tax at the parent's rate and the child's share of it.
    Slot(m::kTaxableIncome) = NonNeg(Sum(sum::kTaxableIncome));
    trail::Set(m::kTaxableIncome, Op::kDifferenceNonNeg, {Shared(sum::kTaxableIncome)},
               "the child's taxable income, Form 1040 line 37 {1}, not below 0: {=}");
    Slot(m::kLine5Smaller) = Min(Slot(m::kNetInvestmentIncome), Slot(m::kTaxableIncome));
    trail::Set(m::kLine5Smaller, Op::kMin, {Line(m::kNetInvestmentIncome), Line(m::kTaxableIncome)},
               "the smaller of line 3 {1} and line 4 {2}: {=}");
    // A parent's loss counts as 0. The entry's own slot is overwritten, so the negative amount
    // does not survive the recompute.
    Slot(m::kParentIncome) = NonNeg(Slot(m::kParentIncome));
    // Other children's net investment income is their line 5, never below 0: a negative one
    // would give this child a share of more than the whole.
    Slot(m::kOtherChildrenIncome) = NonNeg(Slot(m::kOtherChildrenIncome));
    Slot(m::kCombinedIncome) =
        Fit(int64_t{Slot(m::kOtherChildrenIncome)} + Slot(m::kLine5Smaller) + Slot(m::kParentIncome));
    trail::Set(m::kCombinedIncome, Op::kSum,
               {Line(m::kLine5Smaller), Line(m::kParentIncome), Line(m::kOtherChildrenIncome)},
               "line 5 {1} + the parent's income {2} + other children's {3} = {=}");
    Slot(m::kParentRateTax) = CapitalGainTax(Slot(m::kCombinedIncome), Slot(m::kParentStatus),
                                             Slot(m::kLine8ShortGain), Slot(m::kLine8LongGain), Slot(m::kLine9GainAt28));
    trail::Rule(m::kParentRateTax, "tax on line 8 {1} at the parent's filing status {2}: {=}",
                {Line(m::kCombinedIncome), Line(m::kParentStatus), Line(m::kLine8ShortGain), Line(m::kLine8LongGain)});
    trail::Rule(m::kLine9GainAt28, "the gain of {1} taxed at 28 % in line 9: {=}",
                {Line(m::kLine8LongGain), Line(m::kLine8ShortGain), Line(m::kCombinedIncome)});
    Slot(m::kParentRateExcess) = NonNeg(Fit(int64_t{Slot(m::kParentRateTax)} - Slot(m::kParentTax)));
    trail::Set(m::kParentRateExcess, Op::kDifferenceNonNeg, {Line(m::kParentRateTax), Line(m::kParentTax)},
               "line 9 {1} less the parent's tax {2}, not below 0: {=}");
    if (Slot(m::kOtherChildrenIncome) == 0) {
      Slot(m::kChildShare) = Slot(m::kParentRateExcess);
      trail::Copy(m::kChildShare, Line(m::kParentRateExcess), "line 11, no other children's income: {=}");
    } else {
      Slot(m::kLine12aTotal) = Fit(int64_t{Slot(m::kOtherChildrenIncome)} + Slot(m::kLine5Smaller));
      trail::Set(m::kLine12aTotal, Op::kSum, {Line(m::kLine5Smaller), Line(m::kOtherChildrenIncome)},
                 "line 5 {1} + other children's income {2} = {=}");
      Slot(m::kLine12bShare) = MulDiv(100, Slot(m::kLine5Smaller), Slot(m::kLine12aTotal));  // hundredths
      trail::Set(m::kLine12bShare, Op::kMulDiv,
                 {trail::Figure(100, "hundredths"), Line(m::kLine5Smaller), Line(m::kLine12aTotal)},
                 "line 5 {2} divided by line 12a {3}: {=}");
      Slot(m::kChildShare) = MulDiv(Slot(m::kParentRateExcess), Slot(m::kLine12bShare), 100);
      trail::Set(m::kChildShare, Op::kMulDiv,
                 {Line(m::kParentRateExcess), Line(m::kLine12bShare), trail::Figure(100, "hundredths")},
                 "line 11 {1} times line 12b {2}: {=}");
    }
    // Lines 14 to 18: the rest at the child's rate, against the child's own tax on all of it.
    const int child = ChildStatus();
    Slot(m::kLine14Income) = Slot(m::kTaxableIncome) - Slot(m::kLine5Smaller);  // line 5 is at most line 4
    trail::Set(m::kLine14Income, Op::kDifference, {Line(m::kTaxableIncome), Line(m::kLine5Smaller)},
               "line 4 {1} less line 5 {2} = {=}");
    Slot(m::kLine14Tax) = CapitalGainTax(Slot(m::kLine14Income), child, Slot(m::kLine14ShortGain),
                                         Slot(m::kLine14LongGain), Slot(m::kLine15GainAt28));
    trail::Rule(m::kLine14Tax, "tax on line 14 {1} at the child's filing status {2}: {=}",
                {Line(m::kLine14Income), trail::Figure(child, "the child's filing status"), Line(m::kLine14ShortGain),
                 Line(m::kLine14LongGain)});
    trail::Rule(m::kLine15GainAt28, "the gain of {1} taxed at 28 % in line 15: {=}",
                {Line(m::kLine14LongGain), Line(m::kLine14ShortGain), Line(m::kLine14Income)});
    Slot(m::kLine16Total) = Fit(int64_t{Slot(m::kLine14Tax)} + Slot(m::kChildShare));
    trail::Set(m::kLine16Total, Op::kSum, {Line(m::kChildShare), Line(m::kLine14Tax)},
               "line 13 {1} + line 15 {2} = {=}");
    // The form has no line for the 28 % gain in this third tax, but the call needs somewhere to
    // put it; the value is dropped.
    int32_t scratch = 0;
    // This is the tax on all the taxable income as if the form did not apply, so the gains come
    // whole from Summary and not from the form's divided amounts.
    Slot(m::kChildOwnTax) = CapitalGainTax(Slot(m::kTaxableIncome), child, Sum(sum::kShortTermGain),
                                           Sum(sum::kLongTermGain), scratch);
    trail::Rule(m::kChildOwnTax, "tax on line 4 {1} at the child's filing status {2}: {=}",
                {Line(m::kTaxableIncome), trail::Figure(child, "the child's filing status"),
                 Shared(sum::kShortTermGain), Shared(sum::kLongTermGain)});
    Slot(m::kChildTax) = Max(Slot(m::kLine16Total), Slot(m::kChildOwnTax));
    trail::Set(m::kChildTax, Op::kMax, {Line(m::kLine16Total), Line(m::kChildOwnTax)},
               "the larger of line 16 {1} and line 17 {2}: {=}");
  } else {
    trail::Rule(m::kChildTax, "none: no net investment income on line 3");
  }
  // Reached with or without net investment income. In the latter case the cleared slot sends 0,
  // which replaces an amount from an earlier recompute.
  Sum(sum::kForm8615Tax) = Slot(m::kChildTax);
  trail::ShareSlot(sum::kForm8615Tax, m::kChildTax);
  // Only a remark: the tax above has already been figured with the status as it stands. A form
  // without data returned earlier and never gets here.
  if (ChildStatus() != 1) AddRemark(kRemarkChildNotSingle);
}

// Tests the value just typed, not the stored slot, and only for the field marked special 1.
// Setting the message is what reports the refusal; other fields pass through unchecked.
void CheckField() {
  console::FieldState& f = console::Fields();
  if (f.cur.special == 1 && !StatusNumberValid(f.new_value)) f.error_message = "MUST BE 1 thru 5";
}

}  // namespace

// Each code returns 1, and a code not listed does nothing more. The status is checked in two
// places: as it is typed, by CheckField, and at each recompute of a form with data, by Compute,
// which also meets values that came from a stored record.
int Form8615Handler(int code) {
  switch (code) {
    case console::kVisitStart:
      store::Nav().erase_prompt = "ERASE ALL OF FORM 8615";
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
