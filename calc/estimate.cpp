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
#include "calc/trail.h"
#include "screens/area_w070.h"

namespace calc {
namespace {
namespace m = screens::area_w070;

// Totals are formed in 64 bits and brought to the 32-bit width of a slot here. The int64_t{...} on
// a caller's first operand matters for the same reason: without it the sum could overflow before
// it arrives.
int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }
int32_t NonNeg64(int64_t v) { return Fit(v < 0 ? 0 : v); }

// Compute fills three equal parts and then parts[3] by number, so another count here needs that
// split changed too.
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

// The blocks read slots set by the blocks above them, so their order matters. The trail call after
// an amount names the slots it was made from; change the two together, or the explanation no
// longer matches the figure.
void Compute() {
  using trail::Line;
  using trail::Op;
  // This value indexes the 1992 tables, so anything outside 0 to 4 becomes 0. The trail shows it
  // as status + 1.
  const int status = Status().index >= 0 && Status().index < 5 ? Status().index : 0;
  // The limit is written back to the slot itself: 6 boxes become 4, and -1 becomes 0.
  Slot(m::kAgedBlindBoxes) = Max(0, Min(Slot(m::kAgedBlindBoxes), kMaxBoxes));
  Slot(m::kStandardDeduction) =
      Fit(kStandardDeduction1992[status] + int64_t{kAgedBlind1992[status]} * Slot(m::kAgedBlindBoxes));
  trail::Rule(m::kStandardDeduction,
              "the 1992 standard deduction of filing status {1}, boxes for age and sight {2}: {=}",
              {trail::Figure(status + 1, "the filing status"), Line(m::kAgedBlindBoxes)});
  Slot(m::kDeduction) = Max(Slot(m::kItemized), Slot(m::kStandardDeduction));
  trail::Set(m::kDeduction, Op::kMax, {Line(m::kItemized), Line(m::kStandardDeduction)},
             "the larger of the itemized {1} and the standard deduction {2}: {=}");
  // This may go below 0 when the deduction is the larger; the floor comes only at the taxable
  // income, after the exemptions.
  Slot(m::kIncomeLessDeduction) = Fit(int64_t{Slot(m::kExpectedAgi)} - Slot(m::kDeduction));
  trail::Set(m::kIncomeLessDeduction, Op::kDifference, {Line(m::kExpectedAgi), Line(m::kDeduction)},
             "line 1 {1} less line 2 {2} = {=}");
  Slot(m::kExemptionAmount) = Exemptions(Slot(m::kExemptionCount), Slot(m::kExpectedAgi), status);
  trail::Rule(m::kExemptionAmount, "{1} exemptions at $2,300, less the phase-out for line 1 {2}: {=}",
              {Line(m::kExemptionCount), Line(m::kExpectedAgi)});
  Slot(m::kTaxableIncome) = NonNeg64(int64_t{Slot(m::kIncomeLessDeduction)} - Slot(m::kExemptionAmount));
  trail::Set(m::kTaxableIncome, Op::kDifferenceNonNeg, {Line(m::kIncomeLessDeduction), Line(m::kExemptionAmount)},
             "line 3 {1} less line 4 {2}, not below 0: {=}");
  Slot(m::kTax) = Tax1992(Slot(m::kTaxableIncome), status);
  trail::Rule(m::kTax, "the 1992 Tax Rate Schedule of filing status {2} on {1}: {=}",
              {Line(m::kTaxableIncome), trail::Figure(status + 1, "the filing status")});
  Slot(m::kTaxAndAdditional) = Fit(int64_t{Slot(m::kTax)} + Slot(m::kAdditionalTaxes));
  trail::Set(m::kTaxAndAdditional, Op::kSum, {Line(m::kTax), Line(m::kAdditionalTaxes)},
             "line 6 {1} + line 7 {2} = {=}");
  Slot(m::kTaxLessCredits) = NonNeg64(int64_t{Slot(m::kTaxAndAdditional)} - Slot(m::kCredits));
  trail::Set(m::kTaxLessCredits, Op::kDifferenceNonNeg, {Line(m::kTaxAndAdditional), Line(m::kCredits)},
             "line 8 {1} less the credits {2}, not below 0: {=}");
  Slot(m::kTotalTaxes) = Fit(int64_t{Slot(m::kTaxLessCredits)} + Slot(m::kSeTax) + Slot(m::kOtherTaxes));
  trail::Set(m::kTotalTaxes, Op::kSum, {Line(m::kTaxLessCredits), Line(m::kSeTax), Line(m::kOtherTaxes)},
             "line 10 {1} + self-employment tax {2} + other taxes {3} = {=}");
  Slot(m::kEstimatedTax) = NonNeg64(int64_t{Slot(m::kTotalTaxes)} - Slot(m::kRefundableCredits));
  trail::Set(m::kEstimatedTax, Op::kDifferenceNonNeg, {Line(m::kTotalTaxes), Line(m::kRefundableCredits)},
             "line 13a {1} less line 13b {2}, not below 0: {=}");
  Slot(m::kEstimatedTaxShare) = PerMille(kRequiredPerMille, Slot(m::kEstimatedTax));
  trail::Set(m::kEstimatedTaxShare, Op::kPerMille, {Line(m::kEstimatedTax)}, "{p} of line 13c {1} = {=}",
             kRequiredPerMille);
  // 100 % of the 1991 tax: this return's Form 1040 line 53, or the user's own figure.
  Slot(m::kPriorYearTax) = Sum(sum::kTotalTax);
  trail::Copy(m::kPriorYearTax, trail::Shared(sum::kTotalTax), "the 1991 tax, Form 1040 line 53: {=}");
  // A 0 in the entered slot counts as not entered, and the return's own figure stands.
  const int32_t prior = Slot(m::kPriorYearTaxEntered) != 0 ? Slot(m::kPriorYearTaxEntered) : Slot(m::kPriorYearTax);
  // A 1991 tax of 0 or less is kept out of the minimum, which it would otherwise pull down to 0 or
  // below. With a share of 9,000, a 1991 tax of 7,000 gives 7,000 and one of 0 gives 9,000.
  Slot(m::kRequiredPayment) =
      prior > 0 ? Min(Slot(m::kEstimatedTaxShare), prior) : Slot(m::kEstimatedTaxShare);
  if (trail::On()) {
    const bool entered = Slot(m::kPriorYearTaxEntered) != 0;
    const trail::Input prior_in = Line(entered ? m::kPriorYearTaxEntered : m::kPriorYearTax);
    if (prior > 0) {
      trail::Set(m::kRequiredPayment, Op::kMin, {Line(m::kEstimatedTaxShare), prior_in},
                 entered ? "the smaller of line 14a {1} and the 1991 tax you entered {2}: {=}"
                         : "the smaller of line 14a {1} and line 14b {2}: {=}");
    } else {
      trail::Copy(m::kRequiredPayment, Line(m::kEstimatedTaxShare), "no 1991 tax: line 14a {=}");
    }
  }
  // The installments.
  Slot(m::kBalance) = NonNeg64(int64_t{Slot(m::kRequiredPayment)} - Slot(m::kExpectedWithholding));
  trail::Set(m::kBalance, Op::kDifferenceNonNeg, {Line(m::kRequiredPayment), Line(m::kExpectedWithholding)},
             "line 14c {1} less the withholding expected {2}, not below 0: {=}");
  Slot(m::kOverpaymentApplied) = NonNeg(Sum(sum::kAppliedTo1992));
  trail::Set(m::kOverpaymentApplied, Op::kDifferenceNonNeg, {trail::Shared(sum::kAppliedTo1992)},
             "the 1991 overpayment applied to 1992, Form 1040 line 63 {1}: {=}");
  int32_t parts[kInstallments] = {};
  // Under the minimum the parts stay 0. The test uses the balance before the 1991 overpayment
  // comes off, so the overpayment lowers the installments but not the amount compared.
  if (Slot(m::kBalance) >= kMinimumEstimate) {
    // The + 1 rounds up only when the remainder by 4 is 3, and the last installment takes the
    // difference, so the four add up to the balance: 1,003 gives 251 three times and 250; 1,002
    // gives 250 three times and 252.
    const int32_t quarter = static_cast<int32_t>((int64_t{Slot(m::kBalance)} + 1) / 4);
    for (int k = 0; k < 3; ++k) parts[k] = quarter;
    parts[3] = static_cast<int32_t>(Slot(m::kBalance) - 3 * int64_t{quarter});
  }
  Slot(m::kInstallment) = parts[0];
  trail::Rule(m::kInstallment,
              Slot(m::kBalance) >= kMinimumEstimate ? "one fourth of line 16 {1}: {=}"
                                                    : "none: line 16 {1} is under {2}",
              {Line(m::kBalance), trail::Figure(kMinimumEstimate, "the smallest estimate to be paid")});
  int64_t credit = Slot(m::kOverpaymentApplied);
  // The overpayment is used up in the order of the installments. With four of 250 and 300 applied,
  // the first falls to 0, the second to 200, and the last two stay at 250. What exceeds all four
  // stays in credit and is not stored.
  for (int k = 0; k < kInstallments; ++k) {
    const int64_t used = credit < parts[k] ? credit : parts[k];
    Slot(kDue[k]) = static_cast<int32_t>(parts[k] - used);
    credit -= used;
    if (trail::On()) {
      const trail::Input part = k < kInstallments - 1 ? Line(m::kInstallment)
                                                      : trail::Figure(parts[k], "line 16 less the other three");
      trail::Set(kDue[k], Op::kDifference,
                 {part, trail::Figure(static_cast<int32_t>(used), "the 1991 overpayment applied to it")},
                 "the installment {1} less the 1991 overpayment applied {2} = {=}");
    }
  }
}

// The worksheet, its lines recorded only when it is kept (it hands nothing on).
void ComputeAndRecord() {
  // A named object, so that it lasts until Compute returns; its condition is read before Compute
  // writes to any slot.
  trail::OnlyIfKept unkept(HasData(store::CurrentBuf()));
  Compute();
}

}  // namespace

// Adds up each bracket's slice of the income times its rate, in thousandths of a dollar, and
// rounds once at the end, half up. Were the tops 20,000 and 50,000, an income of 60,000 would give
// 3,000,000 + 8,400,000 + 3,100,000 = 14,500,000, so 14,500. A status outside 0 to 4, or an income
// of 0 or less, gives 0.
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
  return SingleFormHandler(code, "ERASE ALL OF THE ESTIMATED TAX WORKSHEET", ComputeAndRecord);
}

}  // namespace calc
