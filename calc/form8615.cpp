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
bool Itemizing() { return store::TaxpayerBuf().text[store::tp::kItemizing] == 'Y'; }
bool StatusNumberValid(int32_t n) { return n >= 1 && n <= 5; }
// The child's filing status number: the low 16 bits of Summary's status.
int ChildStatus() { return static_cast<int16_t>(static_cast<uint32_t>(Sum(sum::kFilingStatus)) & 0xFFFFu); }

void Compute() {
  if (!HasData(store::CurrentBuf())) {
    Sum(sum::kForm8615Tax) = 0;
    return;
  }
  // A status typed outside 1..5 is refused on the screen; one found in a stored record counts
  // as not entered.
  if (!StatusNumberValid(Slot(m::kParentStatus))) AddRemark(kRemarkParentStatus);
  // Line 1: the child's income less the earned income (and the early withdrawal penalty).
  Slot(m::kTotalIncome) = Sum(sum::kTotalIncome);
  Slot(m::kWages) = Sum(sum::kLine7Wages.taxpayer);
  Slot(m::kBusinessResults) = Fit(int64_t{Sum(sum::kScheduleCProfit.taxpayer)} + Sum(sum::kScheduleFProfit.taxpayer));
  Slot(m::kEarlyWithdrawal) = Sum(sum::kEarlyWithdrawalPenalty);
  Slot(m::kEarnedTotal) = Fit(int64_t{Slot(m::kWages)} + Slot(m::kBusinessResults) + Slot(m::kEarlyWithdrawal) +
                              Slot(m::kEarnedAdjustment));
  Slot(m::kInvestmentIncome) = Fit(int64_t{Slot(m::kTotalIncome)} - Slot(m::kEarnedTotal));
  // Lines 2 and 3: the allowance, and the investment income over it.
  Slot(m::kNetInvestmentIncome) = 0;
  Slot(m::kLine2Allowance) = 0;
  Slot(m::kItemizedAllowance) = 0;
  Slot(m::kStandardAllowance) = 0;
  if (Slot(m::kInvestmentIncome) > kChildInvestmentAllowance) {
    if (Itemizing()) {
      Slot(m::kItemizedAllowance) = kChildItemizedAllowance;
      Slot(m::kLine2Allowance) =
          Max(Fit(int64_t{Slot(m::kConnectedDeductions)} + kChildItemizedAllowance), kChildInvestmentAllowance);
    } else {
      Slot(m::kLine2Allowance) = Slot(m::kStandardAllowance) = kChildInvestmentAllowance;
    }
    Slot(m::kNetInvestmentIncome) = NonNeg(Slot(m::kInvestmentIncome) - Slot(m::kLine2Allowance));  // both positive
  }
  ClearSlots(m::kTaxableIncome, m::kParentRateTax);
  ClearSlots(m::kParentRateExcess, m::kChildTax);
  if (Slot(m::kNetInvestmentIncome) > 0) {
    // Lines 4 to 13: the tentative tax at the parent's rate and the child's share of it.
    Slot(m::kTaxableIncome) = NonNeg(Sum(sum::kTaxableIncome));
    Slot(m::kLine5Smaller) = Min(Slot(m::kNetInvestmentIncome), Slot(m::kTaxableIncome));
    Slot(m::kParentIncome) = NonNeg(Slot(m::kParentIncome));
    // Other children's net investment income is their line 5, never below 0: a negative one
    // would give this child a share of more than the whole.
    Slot(m::kOtherChildrenIncome) = NonNeg(Slot(m::kOtherChildrenIncome));
    Slot(m::kCombinedIncome) =
        Fit(int64_t{Slot(m::kOtherChildrenIncome)} + Slot(m::kLine5Smaller) + Slot(m::kParentIncome));
    Slot(m::kParentRateTax) = CapitalGainTax(Slot(m::kCombinedIncome), Slot(m::kParentStatus),
                                             Slot(m::kLine8ShortGain), Slot(m::kLine8LongGain), Slot(m::kLine9GainAt28));
    Slot(m::kParentRateExcess) = NonNeg(Fit(int64_t{Slot(m::kParentRateTax)} - Slot(m::kParentTax)));
    if (Slot(m::kOtherChildrenIncome) == 0) {
      Slot(m::kChildShare) = Slot(m::kParentRateExcess);
    } else {
      Slot(m::kLine12aTotal) = Fit(int64_t{Slot(m::kOtherChildrenIncome)} + Slot(m::kLine5Smaller));
      Slot(m::kLine12bShare) = MulDiv(100, Slot(m::kLine5Smaller), Slot(m::kLine12aTotal));  // hundredths
      Slot(m::kChildShare) = MulDiv(Slot(m::kParentRateExcess), Slot(m::kLine12bShare), 100);
    }
    // Lines 14 to 18: the rest at the child's rate, against the child's own tax on all of it.
    const int child = ChildStatus();
    Slot(m::kLine14Income) = Slot(m::kTaxableIncome) - Slot(m::kLine5Smaller);  // line 5 is at most line 4
    Slot(m::kLine14Tax) = CapitalGainTax(Slot(m::kLine14Income), child, Slot(m::kLine14ShortGain),
                                         Slot(m::kLine14LongGain), Slot(m::kLine15GainAt28));
    Slot(m::kLine16Total) = Fit(int64_t{Slot(m::kLine14Tax)} + Slot(m::kChildShare));
    int32_t scratch = 0;
    Slot(m::kChildOwnTax) = CapitalGainTax(Slot(m::kTaxableIncome), child, Sum(sum::kShortTermGain),
                                           Sum(sum::kLongTermGain), scratch);
    Slot(m::kChildTax) = Max(Slot(m::kLine16Total), Slot(m::kChildOwnTax));
  }
  Sum(sum::kForm8615Tax) = Slot(m::kChildTax);
  if (ChildStatus() != 1) AddRemark(kRemarkChildNotSingle);
}

void CheckField() {
  console::FieldState& f = console::Fields();
  if (f.cur.special == 1 && !StatusNumberValid(f.new_value)) f.error_message = "MUST BE 1 thru 5";
}

}  // namespace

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
