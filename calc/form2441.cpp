// The Form 2441 handler ("2441A", screens 2441 to 2441D): the care providers of Part I, the
// employer-provided benefits of Part III (their excluded part limits Part II, the rest is
// taxable on Form 1040 line 7 through sum::kDependentCareBenefits), the credit of Part II
// with the decimal of line 13, and the credit limit worksheet against Form 6251's tentative
// minimum tax; the credit goes to Form 1040 line 41 (sum::kChildCareCredit).
#include <cstdint>
#include <cstring>

#include "calc/arith.h"
#include "calc/calc_state.h"
#include "calc/credits.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "screens/area_2441a.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace m = screens::area_2441a;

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

void Compute() {
  const bool married = Status().joint || Status().separate;
  Slot(m::kEarnedIncome) = Fit(int64_t{Sum(sum::kLine7Wages.taxpayer)} - Sum(sum::kHalfSeTax.taxpayer) +
                               Sum(sum::kSeEarnings.taxpayer));
  Slot(m::kSpouseEarned) =
      Fit(int64_t{Sum(sum::kLine7Wages.spouse)} - Sum(sum::kHalfSeTax.spouse) + Sum(sum::kSeEarnings.spouse));

  // Part I. The slot between the first two providers' amounts belongs to none and stays 0.
  Slot(kUnusedProviderSlot) = 0;
  Slot(m::kPaidTotal) = Fit(int64_t{Slot(m::kProvider1Paid)} + Slot(m::kProvider2Paid) + Slot(m::kProvider3Paid) +
                            Slot(m::kProvider4Paid));
  Slot(m::kQualifiedExpenses) = NonNeg(Sub(Slot(m::kPaidTotal), Slot(m::kNotQualified)));

  // Part III. More forfeited than received leaves no benefits rather than negative ones.
  Slot(m::kNetBenefits) = NonNeg(Sub(Slot(m::kBenefits), Slot(m::kForfeited)));
  Slot(m::kBenefitExpenses) = Slot(m::kQualifiedExpenses);
  Slot(m::kLine21) = Min(Slot(m::kNetBenefits), Slot(m::kBenefitExpenses));
  ClearSlots(m::kLine22, m::kTaxableBenefits);
  if (Slot(m::kLine21) > 0) {
    Slot(m::kLine22) = Fit(int64_t{Slot(m::kEarnedIncome)} + Slot(m::kEarnedAdjustment));
    if (married) {
      Slot(m::kLine23) = Fit(int64_t{Slot(m::kSpouseEarned)} + Slot(m::kSpouseAdjustment));
      Slot(m::kLine24) = Min(Slot(m::kLine22), Slot(m::kLine23));
    } else {
      Slot(m::kLine24) = Slot(m::kLine22);
    }
    const int32_t cap = Status().separate ? kBenefitExclusionSeparate : kBenefitExclusion;
    // Earned income below 0 excludes nothing (it must not make more than line 19 taxable).
    Slot(m::kExcludedBenefits) = NonNeg(Min(Min(Slot(m::kLine21), Slot(m::kLine24)), cap));
  }
  Slot(m::kTaxableBenefits) = Slot(m::kNetBenefits) - Slot(m::kExcludedBenefits);

  // Part II. No qualifying person (or a count below 0) allows no expenses.
  const int32_t persons = Slot(m::kQualifyingPersons);
  Slot(m::kDollarLimit) = persons <= 0 ? 0 : persons < 2 ? kCareLimitOnePerson : kCareLimitTwoPersons;
  Slot(m::kLimitLessBenefits) = NonNeg(Sub(Slot(m::kDollarLimit), Slot(m::kExcludedBenefits)));
  Slot(m::kLine8) = Min(Slot(m::kPaidExpenses), Slot(m::kLimitLessBenefits));
  ClearSlots(m::kEarnedTotal, m::kCredit);
  if (Slot(m::kLine8) > 0) {
    Slot(m::kEarnedTotal) = Fit(int64_t{Slot(m::kEarnedIncome)} + Slot(m::kEarnedAdjustment));
    int32_t smallest = Min(Slot(m::kLine8), Slot(m::kEarnedTotal));
    if (Status().joint) {
      Slot(m::kSpouseEarnedTotal) = Fit(int64_t{Slot(m::kSpouseEarned)} + Slot(m::kSpouseAdjustment));
      smallest = Min(smallest, Slot(m::kSpouseEarnedTotal));
    }
    // Earned income below 0 gives no credit, never a negative one.
    Slot(m::kSmallest) = NonNeg(smallest);
    Slot(m::kAgi) = Sum(sum::kAgi);
    Slot(m::kCareRate) = CareRate(Slot(m::kAgi));
    // The decimal is in hundredths: rate / 100 of the amount, rounded.
    Slot(m::kCurrentCredit) = MulDiv(Slot(m::kCareRate), Slot(m::kSmallest), 100);
  }
  Slot(m::kPriorCredit) = NonNeg(MulDiv(Slot(m::kPriorRate), Slot(m::kPriorExpenses), 100));
  Slot(m::kTentativeCredit) = Fit(int64_t{Slot(m::kPriorCredit)} + Slot(m::kCurrentCredit));

  // The credit limit worksheet.
  const bool business = HasBusinessSchedules();
  std::memcpy(Text() + m::kBusinessSchedules - 1, business ? "YES" : "NO ", m::kBusinessSchedulesWidth);
  const int row = StatusRow();
  Slot(m::kWorksheetThreshold) = kWorksheetThreshold[row];
  Slot(m::kTotalIncome) = Sum(sum::kTotalIncome);
  Slot(m::kBondInterest) = Sum(sum::kAmtBondInterest);
  Slot(m::kLossDeduction) = Sum(sum::kAmtNol);
  // Line W1 only decides whether the limit applies: a total beyond the range stops at its end
  // without a remark of its own. Its amounts come from other forms, and the first of the two
  // runs of a calculation sees them as the previous calculation left them, so a remark here
  // would depend on that calculation.
  Slot(m::kWorksheetIncome) = Clamp(int64_t{Slot(m::kTotalIncome)} + Slot(m::kBondInterest) + Slot(m::kLossDeduction));
  ClearSlots(m::kStatusAmount, m::kCreditAllowed);
  Slot(m::kDisallowed) = 0;
  bool limited = business || Slot(m::kWorksheetIncome) > Slot(m::kWorksheetThreshold);
  if (!limited) {
    Slot(m::kStatusAmount) = kWorksheetExemption[row];
    Slot(m::kIncomeOver) = Sub(Slot(m::kWorksheetIncome), Slot(m::kStatusAmount));
    if (Slot(m::kIncomeOver) > 0) {
      Slot(m::kTaxW4) = Sum(sum::kLine40);
      Slot(m::kTaxW5) = PerMille(kCareMinimumTaxPerMille, Slot(m::kIncomeOver));
      Slot(m::kTaxW6) = NonNeg(Sub(Slot(m::kTaxW4), Slot(m::kTaxW5)));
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
    Slot(m::kMinimumTax) = Sum(sum::kAmt24Percent);
    Slot(m::kCreditAllowed) = NonNeg(Sub(Slot(m::kTaxWa), Slot(m::kMinimumTax)));
    Slot(m::kDisallowed) = NonNeg(Sub(Slot(m::kTentativeCredit), Slot(m::kCreditAllowed)));
  }
  Slot(m::kCredit) = Slot(m::kTentativeCredit) - Slot(m::kDisallowed);
  Sum(sum::kDependentCareBenefits) = Slot(m::kTaxableBenefits);
  Sum(sum::kChildCareCredit) = Slot(m::kCredit);
  store::TaxpayerBuf().text[store::tp::kChildCareAmtLimit] =
      Slot(m::kDisallowed) > 0 && Slot(m::kCredit) > 0 ? 'Y' : ' ';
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

int Form2441Handler(int code) { return SingleFormHandler(code, "ERASE ALL OF FORM 2441", Compute); }

}  // namespace calc
