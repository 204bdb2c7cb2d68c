// The tax computations that several forms share: the exemption amount of 1991 with its
// phase-out, the standard deduction with the additions for age and blindness and the limit
// of a dependent, and the tax of the 1991 tax table and rate schedules.
#pragma once

#include <cstdint>

namespace calc {

// Tables by filing status index 0..4: Single, Married filing jointly, Married filing
// separately, Head of household, Qualifying widow(er).
inline constexpr int32_t kBasicStandardDeduction[5] = {3400, 5700, 2850, 5000, 5700};
inline constexpr int32_t kAdditionalStandardDeduction[5] = {850, 650, 650, 850, 650};
inline constexpr int32_t kExemptionPhaseOutThreshold[5] = {100000, 150000, 75000, 125000, 150000};
// Phase-out by the separate flag (0 = not married filing separately, 1 = separately): the
// largest excess that still leaves part of the exemptions, and the step of 2 % each.
inline constexpr int32_t kExemptionLargestExcess[2] = {122500, 61250};
inline constexpr int32_t kExemptionPhaseOutStep[2] = {2500, 1250};
inline constexpr int32_t kExemptionPerPerson = 2150;
inline constexpr int32_t kDependentMinimumDeduction = 550;
// Taxable incomes below this use the tax table; from it on, the rate schedules.
inline constexpr int32_t kTaxTableLimit = 50000;

// One row of a rate schedule, in cents: from the threshold on, the tax at the threshold
// plus rate percent of the excess.
struct RateRow {
  int64_t threshold_cents;
  int64_t tax_cents;
  int32_t rate_percent;
};
inline constexpr int kRateRows = 3;
// The schedule of status number 1..5 (2 and 5 share one); a number outside 1..5 is taken
// as Single.
const RateRow* RateSchedule(int status_number);

// The exemption amount of line 36: exemptions × 2150, less 2 % for each step (or part of a
// step) by which the adjusted gross income exceeds the status's threshold, 0 past the
// largest excess. A negative number of exemptions counts as none; the product saturates.
int32_t ExemptionAmountFor(int32_t exemptions, int32_t agi, int status_index);
// The same from Summary's exemptions (sum::kExemptions) and adjusted gross income
// (sum::kAgi) and the return's filing status.
int32_t ExemptionAmount();

// The standard deduction before the spouse-itemizes rule: the basic amount of the status
// plus the addition for each box of line 33a; for a person whom another can claim as a
// dependent the basic amount is limited to the larger of 550 and the earned income.
int32_t StandardDeductionFor(int status_index, int32_t boxes, bool dependent, int32_t earned_income);

// The tax in dollars on a taxable income for status number 1..5: below 50,000 the tax table
// (the schedule's tax at the middle of the table's $25 or $50 row, rounded to dollars),
// from 50,000 on the rate schedule on the exact amount. Negative income has no tax. Worked
// in 64 bits, so every 32-bit income has its tax.
int32_t ComputeTax(int32_t income, int status_number);

// --- The tax at the 1991 maximum capital gains rate (Schedule D Part IV, Form 8615) ---
// When the long-term gain and the net of the short- and long-term gains are gains and the
// taxable income is over the status's threshold (the top of its 28 % bracket), the smaller of
// the two gains is taxed at 28 %, down to the top of the 15 % bracket, and the rest of the
// income by ComputeTax. The parts, as Schedule D Part IV shows them:
struct MaximumRateTax {
  bool applies = false;      // the gains and the income call for the 28 % rate
  int32_t gain = 0;          // the gain taxed at 28 %: the smaller of long-term and net gain
  int32_t ordinary = 0;      // the income less that gain
  int32_t regular_part = 0;  // the larger of that and the top of the 15 % bracket
  int32_t gain_part = 0;     // the income less the regular part
  int32_t regular_tax = 0;   // ComputeTax of the regular part
  int32_t gain_tax = 0;      // 28 % of the gain part
  int32_t tax = 0;           // the tax: the two taxes, or ComputeTax of the income
};
// The parts for status number 1..5 (a number outside 1..5 gives applies false and tax 0).
MaximumRateTax MaximumRateTaxFor(int32_t income, int status_number, int32_t short_gain, int32_t long_gain);
// The tax of income with the maximum capital gains rate: 0 for a status number outside 1..5,
// taxed_at_28 then left as it is; otherwise taxed_at_28 := the gain taxed at 28 % (0 when the
// rate does not apply) and the tax is answered.
int32_t CapitalGainTax(int32_t income, int status_number, int32_t short_gain, int32_t long_gain,
                       int32_t& taxed_at_28);

}  // namespace calc
