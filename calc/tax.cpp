// The exemption amount, the standard deduction and the tax of the tax table and the rate
// schedules; see tax.h.
#include "calc/tax.h"

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/summary.h"

namespace calc {
namespace {

// Status numbers 1 Single, 2 Joint and 5 Widow(er), 3 Separate, 4 Head of household.
constexpr RateRow kSingle[kRateRows] = {{0, 0, 15}, {2035000, 305250, 28}, {4930000, 1115850, 31}};
constexpr RateRow kJoint[kRateRows] = {{0, 0, 15}, {3400000, 510000, 28}, {8215000, 1858200, 31}};
constexpr RateRow kSeparate[kRateRows] = {{0, 0, 15}, {1700000, 255000, 28}, {4107500, 929100, 31}};
constexpr RateRow kHead[kRateRows] = {{0, 0, 15}, {2730000, 409500, 28}, {7045000, 1617700, 31}};

int ClampIndex(int status_index) { return status_index >= 0 && status_index <= 4 ? status_index : 0; }

}  // namespace

const RateRow* RateSchedule(int status_number) {
  switch (status_number) {
    case 2:
    case 5:
      return kJoint;
    case 3:
      return kSeparate;
    case 4:
      return kHead;
    default:
      return kSingle;
  }
}

int32_t ExemptionAmountFor(int32_t exemptions, int32_t agi, int status_index) {
  const int s = ClampIndex(status_index);
  const int32_t base = Clamp(static_cast<int64_t>(NonNeg(exemptions)) * kExemptionPerPerson);
  const int64_t excess = static_cast<int64_t>(agi) - kExemptionPhaseOutThreshold[s];
  if (excess <= 0) return base;
  const int k = s == 2 ? 1 : 0;
  if (excess > kExemptionLargestExcess[k]) return 0;
  const int64_t steps = (excess + kExemptionPhaseOutStep[k] - 1) / kExemptionPhaseOutStep[k];
  return NonNeg(Sub(base, MulDiv(base, static_cast<int32_t>(2 * steps), 100)));
}

int32_t ExemptionAmount() { return ExemptionAmountFor(Sum(sum::kExemptions), Sum(sum::kAgi), Status().index); }

int32_t StandardDeductionFor(int status_index, int32_t boxes, bool dependent, int32_t earned_income) {
  const int s = ClampIndex(status_index);
  int32_t basic = kBasicStandardDeduction[s];
  if (dependent) basic = Min(Max(earned_income, kDependentMinimumDeduction), basic);
  return Add(basic, Clamp(static_cast<int64_t>(kAdditionalStandardDeduction[s]) * NonNeg(boxes)));
}

int32_t ComputeTax(int32_t income, int status_number) {
  if (income < 5) return 0;
  if (income < 15) return 2;
  if (income < 25) return 3;
  int64_t x;  // the amount taxed, in cents
  if (income < 3000) x = static_cast<int64_t>(income / 25) * 2500 + 1250;
  else if (income < kTaxTableLimit) x = static_cast<int64_t>(income / 50) * 5000 + 2500;
  else x = static_cast<int64_t>(income) * 100;
  const RateRow* rows = RateSchedule(status_number);
  int r = 0;
  for (int i = 1; i < kRateRows; ++i) {
    if (rows[i].threshold_cents <= x) r = i;
  }
  // rate % of the excess, rounded half up to a cent, then to whole dollars.
  const int64_t p = static_cast<int64_t>(rows[r].rate_percent) * (x - rows[r].threshold_cents);
  const int64_t cents = p / 100 + (p % 100 >= 50 ? 1 : 0) + rows[r].tax_cents;
  return Clamp((cents + 50) / 100);
}

}  // namespace calc
