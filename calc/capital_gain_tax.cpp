// The tax at the maximum capital gains rate of 1991, shared by Schedule D Part IV and the
// three taxes of Form 8615; see tax.h.
#include <cstdint>

#include "calc/arith.h"
#include "calc/investment.h"
#include "calc/tax.h"

namespace calc {

MaximumRateTax MaximumRateTaxFor(int32_t income, int status_number, int32_t short_gain, int32_t long_gain) {
  MaximumRateTax m;
  if (status_number < 1 || status_number > 5) return m;
  const int s = status_number - 1;
  const int64_t net = int64_t{short_gain} + long_gain;
  if (long_gain <= 0 || net <= 0 || income <= kMaximumRateThreshold[s]) {
    m.tax = ComputeTax(income, status_number);
    return m;
  }
  m.applies = true;
  // The smaller gain is at most the long-term gain, so it fits; income and gain are both
  // positive here, so their difference does too.
  m.gain = static_cast<int32_t>(net < long_gain ? net : long_gain);
  m.ordinary = income - m.gain;
  m.regular_part = Max(m.ordinary, kFifteenPercentTop[s]);
  m.gain_part = income - m.regular_part;  // at most the gain, never below 0 (income is over the top)
  m.regular_tax = ComputeTax(m.regular_part, status_number);
  m.gain_tax = PerMille(kMaximumCapitalGainsRate, m.gain_part);
  // Both taxes are below their parts, whose sum is the income: the sum fits.
  m.tax = Add(m.regular_tax, m.gain_tax);
  return m;
}

int32_t CapitalGainTax(int32_t income, int status_number, int32_t short_gain, int32_t long_gain,
                       int32_t& taxed_at_28) {
  if (status_number < 1 || status_number > 5) return 0;
  const MaximumRateTax m = MaximumRateTaxFor(income, status_number, short_gain, long_gain);
  taxed_at_28 = m.gain;
  return m.tax;
}

}  // namespace calc
