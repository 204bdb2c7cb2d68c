// The pension and annuity worksheet ("W040", screens WP and WP2): for each of three annuities
// the 1991 simplified general rule (the cost spread over the months the age at the starting
// date gives, times the payments of the year, limited to the cost not yet excluded unless the
// annuity began before 1987), then the totals of Form 1040 lines 17a and 17b with the other
// pensions entered on WP2.
#include <cstdint>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/retirement.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "console/handler.h"
#include "screens/area_w040.h"
#include "store/screen_records.h"

namespace calc {
namespace {
namespace w = screens::area_w040;
using trail::Line;
using trail::Op;

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }

// One annuity column: its slots are the first column's plus the column's offset.
struct Column {
  int v;      // slot offset of the column
  int text;   // text offset of its "not limited" answer
};
constexpr int kColumnStride = w::kGross2 - w::kGross1;
static_assert(w::kGross3 - w::kGross2 == kColumnStride && w::kTaxable3 - w::kTaxable1 == 2 * kColumnStride,
              "the three annuity columns are evenly spaced");
static_assert(w::kNotLimited2 - w::kNotLimited1 == 1 && w::kNotLimited3 - w::kNotLimited2 == 1,
              "the answers of the three columns are adjacent");

int32_t& Col(const Column& c, int first_column_slot) { return Slot(c.v + first_column_slot); }

// Months of the monthly exclusion and the exclusion of the year; the taxable part.
void ComputeColumn(const Column& c) {
  Col(c, w::kMonths1) = PensionMonthsForAge(Col(c, w::kAge1));
  trail::Rule(c.v + w::kMonths1, "months for the age {1} at the starting date (1991 table): {=}",
              {Line(c.v + w::kAge1)});
  // Cents a month; no months (no age entered) is no exclusion.
  Col(c, w::kMonthlyExclusion1) = MulDiv(100, Col(c, w::kCost1), Col(c, w::kMonths1));
  trail::Set(c.v + w::kMonthlyExclusion1, Op::kMulDiv,
             {trail::Figure(100, "cents a dollar"), Line(c.v + w::kCost1), Line(c.v + w::kMonths1)},
             "the cost {2} spread over {3} months: {=} a month");
  Col(c, w::kYearExclusion1) = FitMulDiv(Col(c, w::kMonthlyExclusion1), Col(c, w::kPayments1), 100);
  trail::Set(c.v + w::kYearExclusion1, Op::kMulDiv,
             {Line(c.v + w::kMonthlyExclusion1), Line(c.v + w::kPayments1), trail::Figure(100, "cents a dollar")},
             "{1} a month for {2} payments: {=}");
  const bool not_limited = Text()[c.text] == 'Y';
  Col(c, w::kCostLeft1) = 0;
  Col(c, w::kExclusion1) = 0;
  // Cost recovered beyond the cost leaves nothing to exclude rather than a negative amount.
  if (!not_limited) Col(c, w::kCostLeft1) = NonNeg(Fit(int64_t{Col(c, w::kCost1)} - Col(c, w::kCostExcludedBefore1)));
  if (!not_limited) {
    trail::Set(c.v + w::kCostLeft1, Op::kDifferenceNonNeg, {Line(c.v + w::kCost1), Line(c.v + w::kCostExcludedBefore1)},
               "the cost {1} - excluded before {2} = {=}, not below zero");
  } else {
    trail::Rule(c.v + w::kCostLeft1, "the annuity began before 1987: no cost limit, {=}");
  }
  const int32_t exclusion = not_limited ? Col(c, w::kYearExclusion1) : Min(Col(c, w::kYearExclusion1), Col(c, w::kCostLeft1));
  // An exclusion never adds income, and never makes the taxable amount negative.
  Col(c, w::kExclusion1) = NonNeg(exclusion);
  if (exclusion < 0) {
    trail::Rule(c.v + w::kExclusion1, "the exclusion {1} is below zero: none, {=}", {Line(c.v + w::kYearExclusion1)});
  } else if (not_limited) {
    trail::Copy(c.v + w::kExclusion1, Line(c.v + w::kYearExclusion1),
                "the exclusion for 1991 {1}, not limited (began before 1987): {=}");
  } else {
    trail::Set(c.v + w::kExclusion1, Op::kMin, {Line(c.v + w::kYearExclusion1), Line(c.v + w::kCostLeft1)},
               "the exclusion for 1991 {1}, at most the cost not yet excluded {2}: {=}");
  }
  Col(c, w::kTaxable1) = NonNeg(Fit(int64_t{Col(c, w::kGross1)} - Col(c, w::kExclusion1)));
  trail::Set(c.v + w::kTaxable1, Op::kDifferenceNonNeg, {Line(c.v + w::kGross1), Line(c.v + w::kExclusion1)},
             "received {1} - exclusion {2} = {=}, not below zero");
}

void Compute() {
  const trail::OnlyIfKept kept(HasData(store::ScreenBuffer()));
  int64_t received = 0;
  int64_t taxable = 0;
  for (int k = 0; k < 3; ++k) {
    const Column c{k * kColumnStride, w::kNotLimited1 - 1 + k};
    ComputeColumn(c);
    received += Col(c, w::kGross1);
    taxable += Col(c, w::kTaxable1);
  }
  Slot(w::kAnnuitiesReceived) = Fit(received);
  trail::SumLines(w::kAnnuitiesReceived, {w::kGross1, w::kGross2, w::kGross3},
                  "received on the three annuities: {=}");
  Slot(w::kAnnuitiesTaxable) = Fit(taxable);
  trail::SumLines(w::kAnnuitiesTaxable, {w::kTaxable1, w::kTaxable2, w::kTaxable3},
                  "taxable amounts of the three annuities: {=}");
  Slot(w::kPensionsTotal) =
      Fit(int64_t{Slot(w::kAnnuitiesReceived)} + Slot(w::kOtherReceived1) + Slot(w::kOtherReceived2));
  trail::SumLines(w::kPensionsTotal, {w::kAnnuitiesReceived, w::kOtherReceived1, w::kOtherReceived2},
                  "annuities and other pensions received: {=}");
  Slot(w::kPensionsTaxableTotal) =
      Fit(int64_t{Slot(w::kAnnuitiesTaxable)} + Slot(w::kOtherTaxable1) + Slot(w::kOtherTaxable2));
  trail::SumLines(w::kPensionsTaxableTotal, {w::kAnnuitiesTaxable, w::kOtherTaxable1, w::kOtherTaxable2},
                  "taxable annuities and other pensions: {=}");
  Sum(sum::kPensions) = Slot(w::kPensionsTotal);
  trail::ShareSlot(sum::kPensions, w::kPensionsTotal);
  Sum(sum::kPensionsTaxable) = Slot(w::kPensionsTaxableTotal);
  trail::ShareSlot(sum::kPensionsTaxable, w::kPensionsTaxableTotal);
}

}  // namespace

int32_t FitMulDiv(int32_t a, int32_t b, int32_t c) {
  if (a == 0 || b == 0 || c <= 0) return 0;
  const uint64_t ua = a < 0 ? uint64_t{0} - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
  const uint64_t ub = b < 0 ? uint64_t{0} - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
  const uint64_t p = ua * ub;  // at most 2^62
  const uint64_t uc = static_cast<uint64_t>(c);
  uint64_t q = p / uc;
  if (2 * (p % uc) >= uc) ++q;
  const int64_t v = static_cast<int64_t>(q);  // at most 2^62
  return Fit((a < 0) != (b < 0) ? -v : v);
}

int32_t PensionMonthsForAge(int32_t age) {
  if (age <= 0) return 0;
  if (age <= 55) return 300;
  if (age <= 60) return 260;
  if (age <= 65) return 240;
  if (age <= 70) return 170;
  return 120;
}

int PensionHandler(int code) {
  if (code == console::kRecompute) Compute();
  return 1;
}

}  // namespace calc
