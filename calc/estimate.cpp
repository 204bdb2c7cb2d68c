// The estimated tax worksheet ("W070", screens EST and EST2): the 1992 estimated tax from the
// amounts the user expects, by the 1992 standard deductions, exemption amount and Tax Rate
// Schedules; the required annual payment (the smaller of 90 % of it and 100 % of this
// return's 1991 tax, which the user may replace); the four installments after the 1991
// overpayment applied to 1992.
#include <cstdint>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/penalty.h"
#include "calc/summary.h"
#include "screens/area_w070.h"

namespace calc {
namespace {
namespace m = screens::area_w070;

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }
int32_t NonNeg64(int64_t v) { return Fit(v < 0 ? 0 : v); }

constexpr int kInstallments = 4;
constexpr int kDue[kInstallments] = {m::kDue1, m::kDue2, m::kDue3, m::kDue4};
constexpr int kMaxBoxes = 4;  // 65 or over and blind, for each spouse

// The exemptions of line 4 after the 1992 phase-out: 2 % less for each 2,500 (1,250 when
// separate) or part of it by which line 1 passes the status's threshold, none left past 100 %.
int32_t Exemptions(int32_t count, int32_t agi, int status) {
  const int64_t full = int64_t{kExemption1992} * NonNeg(count);
  const int64_t over = int64_t{agi} - kExemptionThreshold1992[status];
  if (over <= 0) return Fit(full);
  const int64_t step = status == 2 ? 1250 : 2500;
  const int64_t percent = 2 * ((over + step - 1) / step);
  if (percent >= 100) return 0;
  return Fit(full - (full * percent + 50) / 100);
}

void Compute() {
  const int status = Status().index >= 0 && Status().index < 5 ? Status().index : 0;
  Slot(m::kAgedBlindBoxes) = Max(0, Min(Slot(m::kAgedBlindBoxes), kMaxBoxes));
  Slot(m::kStandardDeduction) =
      Fit(kStandardDeduction1992[status] + int64_t{kAgedBlind1992[status]} * Slot(m::kAgedBlindBoxes));
  Slot(m::kDeduction) = Max(Slot(m::kItemized), Slot(m::kStandardDeduction));
  Slot(m::kIncomeLessDeduction) = Fit(int64_t{Slot(m::kExpectedAgi)} - Slot(m::kDeduction));
  Slot(m::kExemptionAmount) = Exemptions(Slot(m::kExemptionCount), Slot(m::kExpectedAgi), status);
  Slot(m::kTaxableIncome) = NonNeg64(int64_t{Slot(m::kIncomeLessDeduction)} - Slot(m::kExemptionAmount));
  Slot(m::kTax) = Tax1992(Slot(m::kTaxableIncome), status);
  Slot(m::kTaxAndAdditional) = Fit(int64_t{Slot(m::kTax)} + Slot(m::kAdditionalTaxes));
  Slot(m::kTaxLessCredits) = NonNeg64(int64_t{Slot(m::kTaxAndAdditional)} - Slot(m::kCredits));
  Slot(m::kTotalTaxes) = Fit(int64_t{Slot(m::kTaxLessCredits)} + Slot(m::kSeTax) + Slot(m::kOtherTaxes));
  Slot(m::kEstimatedTax) = NonNeg64(int64_t{Slot(m::kTotalTaxes)} - Slot(m::kRefundableCredits));
  Slot(m::kEstimatedTaxShare) = PerMille(kRequiredPerMille, Slot(m::kEstimatedTax));
  // 100 % of the 1991 tax: this return's Form 1040 line 53, or the user's own figure.
  Slot(m::kPriorYearTax) = Sum(sum::kTotalTax);
  const int32_t prior = Slot(m::kPriorYearTaxEntered) != 0 ? Slot(m::kPriorYearTaxEntered) : Slot(m::kPriorYearTax);
  Slot(m::kRequiredPayment) =
      prior > 0 ? Min(Slot(m::kEstimatedTaxShare), prior) : Slot(m::kEstimatedTaxShare);
  // The installments.
  Slot(m::kBalance) = NonNeg64(int64_t{Slot(m::kRequiredPayment)} - Slot(m::kExpectedWithholding));
  Slot(m::kOverpaymentApplied) = NonNeg(Sum(sum::kAppliedTo1992));
  int32_t parts[kInstallments] = {};
  if (Slot(m::kBalance) >= kMinimumEstimate) {
    const int32_t quarter = static_cast<int32_t>((int64_t{Slot(m::kBalance)} + 1) / 4);
    for (int k = 0; k < 3; ++k) parts[k] = quarter;
    parts[3] = static_cast<int32_t>(Slot(m::kBalance) - 3 * int64_t{quarter});
  }
  Slot(m::kInstallment) = parts[0];
  int64_t credit = Slot(m::kOverpaymentApplied);
  for (int k = 0; k < kInstallments; ++k) {
    const int64_t used = credit < parts[k] ? credit : parts[k];
    Slot(kDue[k]) = static_cast<int32_t>(parts[k] - used);
    credit -= used;
  }
}

}  // namespace

int32_t Tax1992(int32_t taxable_income, int status) {
  if (status < 0 || status > 4 || taxable_income <= 0) return 0;
  static constexpr int64_t kRates[3] = {150, 280, 310};  // per mille
  const int64_t income = taxable_income;
  const int64_t tops[3] = {kBracketTops1992[status][0], kBracketTops1992[status][1], INT64_MAX};
  int64_t milli = 0, floor = 0;
  for (int b = 0; b < 3 && income > floor; ++b) {
    const int64_t upper = income < tops[b] ? income : tops[b];
    milli += (upper - floor) * kRates[b];
    floor = tops[b];
  }
  return Fit((milli + 500) / 1000);
}

int EstimateWorksheetHandler(int code) {
  return SingleFormHandler(code, "ERASE ALL OF THE ESTIMATED TAX WORKSHEET", Compute);
}

}  // namespace calc
