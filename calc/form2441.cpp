// The Form 2441 handler ("2441A", screens 2441 to 2441D): the care providers of Part I, the
// employer-provided benefits of Part III (their excluded part limits Part II, the rest is
// taxable on Form 1040 line 7 through sum::kDependentCareBenefits), the credit of Part II
// with the decimal of line 13, and the credit limit worksheet against Form 6251's tentative
// minimum tax; the credit goes to Form 1040 line 41 (sum::kChildCareCredit).
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "calc/arith.h"
#include "calc/calc_state.h"
#include "calc/credits.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "screens/area_2441a.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace m = screens::area_2441a;
using trail::Line;
using trail::Op;
using trail::Shared;

// By filing status (single, joint, separate, head of household, widow(er)): the income of
// worksheet line W1 above which the limit always applies, and the amount of line W2.
constexpr int32_t kWorksheetThreshold[5] = {112500, 150000, 75000, 112500, 150000};
constexpr int32_t kWorksheetExemption[5] = {30000, 40000, 20000, 30000, 40000};

constexpr int kUnusedProviderSlot = m::kProvider1Paid + 1;
static_assert(kUnusedProviderSlot < m::kProvider2Paid, "the providers' amounts leave one slot unused");

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }

// The row of a table by filing status; a status outside the five counts as single.
int StatusRow() {
  const int i = Status().index;
  return i >= 0 && i < 5 ? i : 0;
}

// The trail of a line the branch taken leaves at 0 (the form runs twice in a calculation, and
// the first run may have taken the other branch).
void None(int slot, const char* rule) { trail::Rule(slot, rule); }

// The trail of the smallest of amounts, not below zero.
void SmallestNonNegTrail(int slot, std::initializer_list<trail::Input> in, const char* rule, const char* negative) {
  if (!trail::On()) return;
  bool below_zero = false;
  for (const trail::Input& i : in) below_zero = below_zero || i.value < 0;
  trail::Set(slot, below_zero ? Op::kRule : Op::kMin, in, below_zero ? negative : rule);
}

void Compute() {
  const bool married = Status().joint || Status().separate;
  Slot(m::kEarnedIncome) = Fit(int64_t{Sum(sum::kLine7Wages.taxpayer)} - Sum(sum::kHalfSeTax.taxpayer) +
                               Sum(sum::kSeEarnings.taxpayer));
  trail::Rule(m::kEarnedIncome, "wages {1} - half the SE tax {2} + SE earnings {3} = {=}",
              {Shared(sum::kLine7Wages.taxpayer), Shared(sum::kHalfSeTax.taxpayer), Shared(sum::kSeEarnings.taxpayer)});
  Slot(m::kSpouseEarned) =
      Fit(int64_t{Sum(sum::kLine7Wages.spouse)} - Sum(sum::kHalfSeTax.spouse) + Sum(sum::kSeEarnings.spouse));
  trail::Rule(m::kSpouseEarned, "spouse's wages {1} - half the SE tax {2} + SE earnings {3} = {=}",
              {Shared(sum::kLine7Wages.spouse), Shared(sum::kHalfSeTax.spouse), Shared(sum::kSeEarnings.spouse)});

  // Part I. The slot between the first two providers' amounts belongs to none and stays 0.
  Slot(kUnusedProviderSlot) = 0;
  Slot(m::kPaidTotal) = Fit(int64_t{Slot(m::kProvider1Paid)} + Slot(m::kProvider2Paid) + Slot(m::kProvider3Paid) +
                            Slot(m::kProvider4Paid));
  trail::SumLines(m::kPaidTotal, {m::kProvider1Paid, m::kProvider2Paid, m::kProvider3Paid, m::kProvider4Paid},
                  "paid to the care providers: {=}");
  Slot(m::kQualifiedExpenses) = NonNeg(Sub(Slot(m::kPaidTotal), Slot(m::kNotQualified)));
  trail::Set(m::kQualifiedExpenses, Op::kDifferenceNonNeg, {Line(m::kPaidTotal), Line(m::kNotQualified)},
             "paid {1} - not qualifying {2} = {=}, not below zero");

  // Part III. More forfeited than received leaves no benefits rather than negative ones.
  Slot(m::kNetBenefits) = NonNeg(Sub(Slot(m::kBenefits), Slot(m::kForfeited)));
  trail::Set(m::kNetBenefits, Op::kDifferenceNonNeg, {Line(m::kBenefits), Line(m::kForfeited)},
             "benefits {1} - forfeited {2} = {=}, not below zero");
  Slot(m::kBenefitExpenses) = Slot(m::kQualifiedExpenses);
  trail::Copy(m::kBenefitExpenses, Line(m::kQualifiedExpenses), "qualified expenses, line 2: {=}");
  Slot(m::kLine21) = Min(Slot(m::kNetBenefits), Slot(m::kBenefitExpenses));
  trail::Set(m::kLine21, Op::kMin, {Line(m::kNetBenefits), Line(m::kBenefitExpenses)},
             "the smaller of benefits {1} and expenses {2}: {=}");
  ClearSlots(m::kLine22, m::kTaxableBenefits);
  if (Slot(m::kLine21) > 0) {
    Slot(m::kLine22) = Fit(int64_t{Slot(m::kEarnedIncome)} + Slot(m::kEarnedAdjustment));
    trail::Set(m::kLine22, Op::kSum, {Line(m::kEarnedIncome), Line(m::kEarnedAdjustment)},
               "earned income {1} + adjustment {2} = {=}");
    if (married) {
      Slot(m::kLine23) = Fit(int64_t{Slot(m::kSpouseEarned)} + Slot(m::kSpouseAdjustment));
      trail::Set(m::kLine23, Op::kSum, {Line(m::kSpouseEarned), Line(m::kSpouseAdjustment)},
                 "spouse's earned income {1} + adjustment {2} = {=}");
      Slot(m::kLine24) = Min(Slot(m::kLine22), Slot(m::kLine23));
      trail::Set(m::kLine24, Op::kMin, {Line(m::kLine22), Line(m::kLine23)},
                 "married: the smaller of yours {1} and the spouse's {2}: {=}");
    } else {
      Slot(m::kLine24) = Slot(m::kLine22);
      trail::Copy(m::kLine24, Line(m::kLine22), "your earned income, line 22: {=}");
    }
    const int32_t cap = Status().separate ? kBenefitExclusionSeparate : kBenefitExclusion;
    // Earned income below 0 excludes nothing (it must not make more than line 19 taxable).
    Slot(m::kExcludedBenefits) = NonNeg(Min(Min(Slot(m::kLine21), Slot(m::kLine24)), cap));
    SmallestNonNegTrail(m::kExcludedBenefits,
                        {Line(m::kLine21), Line(m::kLine24), trail::Figure(cap, "the 1991 exclusion limit")},
                        "the smallest of line 21 {1}, line 24 {2} and {3}: {=}",
                        "earned income below zero {2} excludes nothing: {=}");
  } else {
    None(m::kExcludedBenefits, "none: no benefits to exclude (line 21 is 0)");
  }
  Slot(m::kTaxableBenefits) = Slot(m::kNetBenefits) - Slot(m::kExcludedBenefits);
  trail::Set(m::kTaxableBenefits, Op::kDifference, {Line(m::kNetBenefits), Line(m::kExcludedBenefits)},
             "benefits {1} - excluded {2} = {=}");

  // Part II. No qualifying person (or a count below 0) allows no expenses.
  const int32_t persons = Slot(m::kQualifyingPersons);
  Slot(m::kDollarLimit) = persons <= 0 ? 0 : persons < 2 ? kCareLimitOnePerson : kCareLimitTwoPersons;
  trail::Rule(m::kDollarLimit, "the 1991 limit for {1} qualifying persons: {=}", {Line(m::kQualifyingPersons)});
  Slot(m::kLimitLessBenefits) = NonNeg(Sub(Slot(m::kDollarLimit), Slot(m::kExcludedBenefits)));
  trail::Set(m::kLimitLessBenefits, Op::kDifferenceNonNeg, {Line(m::kDollarLimit), Line(m::kExcludedBenefits)},
             "limit {1} - excluded benefits {2} = {=}, not below zero");
  Slot(m::kLine8) = Min(Slot(m::kPaidExpenses), Slot(m::kLimitLessBenefits));
  trail::Set(m::kLine8, Op::kMin, {Line(m::kPaidExpenses), Line(m::kLimitLessBenefits)},
             "the smaller of expenses paid {1} and line 7 {2}: {=}");
  ClearSlots(m::kEarnedTotal, m::kCredit);
  if (Slot(m::kLine8) > 0) {
    Slot(m::kEarnedTotal) = Fit(int64_t{Slot(m::kEarnedIncome)} + Slot(m::kEarnedAdjustment));
    trail::Set(m::kEarnedTotal, Op::kSum, {Line(m::kEarnedIncome), Line(m::kEarnedAdjustment)},
               "earned income {1} + adjustment {2} = {=}");
    int32_t smallest = Min(Slot(m::kLine8), Slot(m::kEarnedTotal));
    if (Status().joint) {
      Slot(m::kSpouseEarnedTotal) = Fit(int64_t{Slot(m::kSpouseEarned)} + Slot(m::kSpouseAdjustment));
      trail::Set(m::kSpouseEarnedTotal, Op::kSum, {Line(m::kSpouseEarned), Line(m::kSpouseAdjustment)},
                 "spouse's earned income {1} + adjustment {2} = {=}");
      smallest = Min(smallest, Slot(m::kSpouseEarnedTotal));
    }
    // Earned income below 0 gives no credit, never a negative one.
    Slot(m::kSmallest) = NonNeg(smallest);
    if (Status().joint) {
      SmallestNonNegTrail(m::kSmallest, {Line(m::kLine8), Line(m::kEarnedTotal), Line(m::kSpouseEarnedTotal)},
                          "the smallest of line 8 {1}, yours {2} and the spouse's {3}: {=}",
                          "earned income below zero gives no credit: {=}");
    } else {
      SmallestNonNegTrail(m::kSmallest, {Line(m::kLine8), Line(m::kEarnedTotal)},
                          "the smaller of line 8 {1} and earned income {2}: {=}",
                          "earned income below zero gives no credit: {=}");
    }
    Slot(m::kAgi) = Sum(sum::kAgi);
    trail::Copy(m::kAgi, Shared(sum::kAgi), "Form 1040 line 31: {=}");
    Slot(m::kCareRate) = CareRate(Slot(m::kAgi));
    trail::Rule(m::kCareRate, "the decimal of line 13 for AGI {1}: {=}", {Line(m::kAgi)});
    // The decimal is in hundredths: rate / 100 of the amount, rounded.
    Slot(m::kCurrentCredit) = MulDiv(Slot(m::kCareRate), Slot(m::kSmallest), 100);
    trail::Set(m::kCurrentCredit, Op::kMulDiv,
               {Line(m::kCareRate), Line(m::kSmallest), trail::Figure(100, "hundredths")},
               "line 11 {2} times the decimal {1} = {=}");
  }
  Slot(m::kPriorCredit) = NonNeg(MulDiv(Slot(m::kPriorRate), Slot(m::kPriorExpenses), 100));
  if (trail::On()) {
    const std::initializer_list<trail::Input> in = {Line(m::kPriorRate), Line(m::kPriorExpenses),
                                                    trail::Figure(100, "hundredths")};
    if (MulDiv(Slot(m::kPriorRate), Slot(m::kPriorExpenses), 100) < 0) {
      trail::Set(m::kPriorCredit, Op::kRule, in, "the rate {1} of 1990 expenses {2} is below zero: {=}");
    } else {
      trail::Set(m::kPriorCredit, Op::kMulDiv, in, "1990 expenses {2} times the decimal {1} = {=}");
    }
  }
  Slot(m::kTentativeCredit) = Fit(int64_t{Slot(m::kPriorCredit)} + Slot(m::kCurrentCredit));
  trail::Set(m::kTentativeCredit, Op::kSum, {Line(m::kPriorCredit), Line(m::kCurrentCredit)},
             "for 1990 expenses {1} + for 1991 {2} = {=}");

  // The credit limit worksheet.
  const bool business = HasBusinessSchedules();
  std::memcpy(Text() + m::kBusinessSchedules - 1, business ? "YES" : "NO ", m::kBusinessSchedulesWidth);
  const int row = StatusRow();
  Slot(m::kWorksheetThreshold) = kWorksheetThreshold[row];
  trail::Rule(m::kWorksheetThreshold, "the 1991 threshold for filing status {1}: {=}",
              {trail::Figure(row + 1, "filing status")});
  Slot(m::kTotalIncome) = Sum(sum::kTotalIncome);
  trail::Copy(m::kTotalIncome, Shared(sum::kTotalIncome), "Form 1040 line 23: {=}");
  Slot(m::kBondInterest) = Sum(sum::kAmtBondInterest);
  trail::Copy(m::kBondInterest, Shared(sum::kAmtBondInterest), "Form 6251 private activity bond interest: {=}");
  Slot(m::kLossDeduction) = Sum(sum::kAmtNol);
  trail::Copy(m::kLossDeduction, Shared(sum::kAmtNol), "Form 6251 net operating loss deduction: {=}");
  // Line W1 only decides whether the limit applies: a total beyond the range stops at its end
  // without a remark of its own. Its amounts come from other forms, and the first of the two
  // runs of a calculation sees them as the previous calculation left them, so a remark here
  // would depend on that calculation.
  Slot(m::kWorksheetIncome) = Clamp(int64_t{Slot(m::kTotalIncome)} + Slot(m::kBondInterest) + Slot(m::kLossDeduction));
  trail::Set(m::kWorksheetIncome, Op::kSum, {Line(m::kTotalIncome), Line(m::kBondInterest), Line(m::kLossDeduction)},
             "income {1} + bond interest {2} + loss deduction {3} = {=}");
  ClearSlots(m::kStatusAmount, m::kCreditAllowed);
  Slot(m::kDisallowed) = 0;
  bool limited = business || Slot(m::kWorksheetIncome) > Slot(m::kWorksheetThreshold);
  if (trail::On()) {
    for (int n : {m::kStatusAmount, m::kIncomeOver, m::kTaxW4, m::kTaxW5, m::kTaxW6}) {
      None(n, business ? "none: with business schedules lines WA to WC apply"
                       : "none: line W1 over the threshold, lines WA to WC apply");
    }
    for (int n : {m::kTaxWa, m::kMinimumTax, m::kCreditAllowed, m::kDisallowed}) {
      None(n, "none: the credit limit does not apply");
    }
  }
  if (!limited) {
    Slot(m::kStatusAmount) = kWorksheetExemption[row];
    trail::Rule(m::kStatusAmount, "the amount for filing status {1}: {=}", {trail::Figure(row + 1, "filing status")});
    Slot(m::kIncomeOver) = Sub(Slot(m::kWorksheetIncome), Slot(m::kStatusAmount));
    trail::Set(m::kIncomeOver, Op::kDifference, {Line(m::kWorksheetIncome), Line(m::kStatusAmount)},
               "line W1 {1} - line W2 {2} = {=}");
    if (trail::On() && Slot(m::kIncomeOver) <= 0) {
      for (int n : {m::kTaxW4, m::kTaxW5, m::kTaxW6}) None(n, "none: line W1 is not over line W2");
    }
    if (Slot(m::kIncomeOver) > 0) {
      Slot(m::kTaxW4) = Sum(sum::kLine40);
      trail::Copy(m::kTaxW4, Shared(sum::kLine40), "Form 1040 line 40: {=}");
      Slot(m::kTaxW5) = PerMille(kCareMinimumTaxPerMille, Slot(m::kIncomeOver));
      trail::Set(m::kTaxW5, Op::kPerMille, {Line(m::kIncomeOver)}, "{p} of line W3 {1} = {=}", kCareMinimumTaxPerMille);
      Slot(m::kTaxW6) = NonNeg(Sub(Slot(m::kTaxW4), Slot(m::kTaxW5)));
      trail::Set(m::kTaxW6, Op::kDifferenceNonNeg, {Line(m::kTaxW4), Line(m::kTaxW5)},
                 "tax {1} - line W5 {2} = {=}, not below zero");
      limited = Slot(m::kTaxW6) < Slot(m::kTentativeCredit);
    }
  }
  // In a complete calculation only the second run, after Form 6251, asks for that form: the
  // first run's test rests on the previous calculation's amounts, and a remark raised there
  // would put the remark list of the next calculation in another order.
  const bool provisional = Remarks().collecting && ++Calc().report.form2441_runs == 1;
  if (limited) {
    if (!provisional && HasData(store::ScreenBuffer()) && (Sum(sum::kFormData) & sum::kForm6251Data) == 0) {
      AddRemark(kRemarkForm6251For2441);
    }
    Slot(m::kTaxWa) = Sum(sum::kLine40);
    trail::Copy(m::kTaxWa, Shared(sum::kLine40), "Form 1040 line 40: {=}");
    Slot(m::kMinimumTax) = Sum(sum::kAmt24Percent);
    trail::Copy(m::kMinimumTax, Shared(sum::kAmt24Percent), "Form 6251 line 18: {=}");
    Slot(m::kCreditAllowed) = NonNeg(Sub(Slot(m::kTaxWa), Slot(m::kMinimumTax)));
    trail::Set(m::kCreditAllowed, Op::kDifferenceNonNeg, {Line(m::kTaxWa), Line(m::kMinimumTax)},
               "tax {1} - tentative minimum tax {2} = {=}, not below zero");
    Slot(m::kDisallowed) = NonNeg(Sub(Slot(m::kTentativeCredit), Slot(m::kCreditAllowed)));
    trail::Set(m::kDisallowed, Op::kDifferenceNonNeg, {Line(m::kTentativeCredit), Line(m::kCreditAllowed)},
               "credit {1} over what the limit allows {2}: {=}");
  }
  Slot(m::kCredit) = Slot(m::kTentativeCredit) - Slot(m::kDisallowed);
  trail::Set(m::kCredit, Op::kDifference, {Line(m::kTentativeCredit), Line(m::kDisallowed)},
             "credit {1} - disallowed {2} = {=}");
  Sum(sum::kDependentCareBenefits) = Slot(m::kTaxableBenefits);
  trail::ShareSlot(sum::kDependentCareBenefits, m::kTaxableBenefits);
  Sum(sum::kChildCareCredit) = Slot(m::kCredit);
  trail::ShareSlot(sum::kChildCareCredit, m::kCredit);
  store::TaxpayerBuf().text[store::tp::kChildCareAmtLimit] =
      Slot(m::kDisallowed) > 0 && Slot(m::kCredit) > 0 ? 'Y' : ' ';
}

// The form and what it hands on; without a Form 2441 on file the handed amounts are what the
// empty form makes of them.
void ComputeAndRecord() {
  if (!ComputeWhereKept(Compute)) {
    trail::SetShared(sum::kDependentCareBenefits, Op::kRule, {}, "no Form 2441 on file: {=}");
    trail::SetShared(sum::kChildCareCredit, Op::kRule, {}, "no Form 2441 on file: {=}");
  }
}

}  // namespace

bool HasBusinessSchedules() {
  for (int k = sum::kScheduleCGross.taxpayer; k <= sum::kScheduleCSeProfit.spouse; ++k) {
    if (Sum(k) != 0) return true;
  }
  if (Sum(sum::kFormData) & (sum::kScheduleDShortData | sum::kScheduleDLongData | sum::kScheduleDSummaryData)) {
    return true;
  }
  if (Sum(sum::kScheduleETotal) != 0) return true;
  for (int k = sum::kScheduleFGross.taxpayer; k <= sum::kScheduleFProfit.spouse; ++k) {
    if (Sum(k) != 0) return true;
  }
  return false;
}

int32_t CareRate(int32_t agi) {
  if (agi <= 0) return 0;
  const int32_t c = agi < 10000 ? 10000 : agi > 30000 ? 30000 : agi;
  return 34 + (1 - c) / 2000;
}

int Form2441Handler(int code) { return SingleFormHandler(code, "ERASE ALL OF FORM 2441", ComputeAndRecord); }

}  // namespace calc
