// The W-2 totals handler ("W012", screens W2T and W2X): per owner, the W-2 totals from
// Summary, the line 7 wages, and the social security and Medicare tax withheld beyond the
// 1991 maxima, with the sums of both owners and the excess for Form 1040.
#include <initializer_list>
#include <vector>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "calc/wages.h"
#include "console/handler.h"
#include "screens/area_w012.h"
#include "store/screen_records.h"

namespace calc {
namespace {
namespace w012 = screens::area_w012;
using trail::Line;
using trail::Op;
using trail::Shared;

constexpr int kTaxpayerBlock = 40;
constexpr int kSpouseBlock = 70;
constexpr int kBothOwners = 10;  // slots 10..39: the sums of the two blocks
constexpr int kBlockSize = 30;

static_assert(w012::kTpAdvanceEic == kTaxpayerBlock && w012::kSpAdvanceEic == kSpouseBlock &&
                  w012::kTotalAdvanceEic == kBothOwners && w012::kTotalExcess == kBothOwners + 29,
              "the W-2 totals screens keep the blocks of the stored totals");

// The sum of W-2 totals in the 32-bit amount of its slot; beyond the range it stops at the
// end and the calculation gets the remark of a W-2 total too large.
int32_t Total(int64_t a, int64_t b, int64_t c = 0) { return FitAmount(a + b + c, kRemarkW2TotalTooLarge); }

// Block slot j of the owner: from Summary or worked out, in the order of the block. The
// steps are recorded when the instance is kept (kept): the complete calculation writes
// the totals back only to a W-2 totals instance on file.
void FillBlock(int base, int p, bool kept) {
  auto b = [base](int j) -> int32_t& { return Slot(base + j); };
  // The step of block slot j: what op makes of the inputs.
  auto set = [base, kept](int j, Op op, std::initializer_list<trail::Input> in, const char* rule) {
    if (kept) trail::Set(base + j, op, in, rule);
  };
  auto line = [base](int j) { return Line(base + j); };
  b(10) = Sum(sum::kW2Wages[p]);               // W-2 wages
  set(10, Op::kCopy, {Shared(sum::kW2Wages[p])}, "wages of the W-2 forms: {=}");
  b(11) = Sum(sum::kExcessReimbursements[p]);  // Form 2106 excess reimbursements
  set(11, Op::kCopy, {Shared(sum::kExcessReimbursements[p])}, "excess reimbursements of Form 2106: {=}");
  b(12) = Sum(sum::kUnreportedTips[p]);        // unreported tips (Form 4137)
  set(12, Op::kCopy, {Shared(sum::kUnreportedTips[p])}, "unreported tips of Form 4137: {=}");
  b(2) = Total(b(10), b(11), b(12));
  set(2, Op::kSum, {line(10), line(11), line(12)}, "W-2 wages {1} + excess reimbursements {2} + tips {3} = {=}");
  b(0) = Sum(sum::kAdvanceEic[p]);
  set(0, Op::kCopy, {Shared(sum::kAdvanceEic[p])}, nullptr);
  b(1) = Sum(sum::kFederalWithheld[p]);
  set(1, Op::kCopy, {Shared(sum::kFederalWithheld[p])}, nullptr);
  b(3) = Sum(sum::kChurchIncome[p]);
  set(3, Op::kCopy, {Shared(sum::kChurchIncome[p])}, nullptr);
  b(4) = Sum(sum::kSsWithheld[p]);
  set(4, Op::kCopy, {Shared(sum::kSsWithheld[p])}, nullptr);
  b(5) = Sum(sum::kSsWages[p]);
  set(5, Op::kCopy, {Shared(sum::kSsWages[p])}, nullptr);
  b(6) = Sum(sum::kMedicareWages[p]);
  set(6, Op::kCopy, {Shared(sum::kMedicareWages[p])}, nullptr);
  b(7) = Sum(sum::kMedicareWithheld[p]);
  set(7, Op::kCopy, {Shared(sum::kMedicareWithheld[p])}, nullptr);
  b(8) = Sum(sum::kStateWithheld[p]);
  set(8, Op::kCopy, {Shared(sum::kStateWithheld[p])}, nullptr);
  b(9) = Sum(sum::kLocalWithheld[p]);
  set(9, Op::kCopy, {Shared(sum::kLocalWithheld[p])}, nullptr);
  b(17) = Sum(sum::kSsTaxOnTips[p]);        // social security tax on tips
  set(17, Op::kCopy, {Shared(sum::kSsTaxOnTips[p])}, "social security tax on tips of Form 4137: {=}");
  b(23) = Sum(sum::kMedicareTaxOnTips[p]);  // Medicare tax on tips
  set(23, Op::kCopy, {Shared(sum::kMedicareTaxOnTips[p])}, "Medicare tax on tips of Form 4137: {=}");
  b(20) = DollarsFromCents(kMaxSocialSecurityCents);
  set(20, Op::kCopy, {trail::Figure(b(20), "6.2 % of the 1991 wage base 53,400")},
      "the 1991 maximum of social security tax: {=}");
  b(26) = DollarsFromCents(kMaxMedicareCents);
  set(26, Op::kCopy, {trail::Figure(b(26), "1.45 % of the 1991 wage base 125,000")},
      "the 1991 maximum of Medicare tax: {=}");
  b(19) = Total(b(4), b(17), b(18));
  set(19, Op::kSum, {line(4), line(17), line(18)}, "withheld {1} + tax on tips {2} + other {3} = {=}");
  b(21) = NonNeg(Sub(b(19), b(20)));
  set(21, Op::kDifferenceNonNeg, {line(19), line(20)}, "total {1} - maximum {2} = {=}, not below zero");
  b(25) = Total(b(23), b(7), b(24));
  set(25, Op::kSum, {line(7), line(23), line(24)}, "withheld {1} + tax on tips {2} + other {3} = {=}");
  b(27) = NonNeg(Sub(b(25), b(26)));
  set(27, Op::kDifferenceNonNeg, {line(25), line(26)}, "total {1} - maximum {2} = {=}, not below zero");
  b(29) = Total(b(21), b(27));
  set(29, Op::kSum, {line(21), line(27)}, "excess social security {1} + excess Medicare {2} = {=}");
}

}  // namespace

int W2TotalsHandler(int code) {
  if (code != console::kRecompute) return 1;
  const bool kept = HasData(store::CurrentBuf());
  FillBlock(kTaxpayerBlock, 0, kept);
  FillBlock(kSpouseBlock, 1, kept);
  for (int j = 0; j < kBlockSize; ++j) {
    Slot(kBothOwners + j) = Total(Slot(kSpouseBlock + j), Slot(kTaxpayerBlock + j));
    if (kept) {
      trail::Set(kBothOwners + j, Op::kSum, {Line(kTaxpayerBlock + j), Line(kSpouseBlock + j)},
                 "yours {1} + spouse's {2} = {=}");
    }
  }
  Sum(sum::kExcessSsWithheld) = Slot(w012::kTotalExcess);
  if (kept) {
    trail::ShareSlot(sum::kExcessSsWithheld, w012::kTotalExcess);
  } else if (trail::On()) {
    // No totals on file (nothing typed on them): the excess is made of the W-2 totals and the
    // taxes on tips alone.
    std::vector<trail::Input> in;
    for (int p = 0; p < 2; ++p) {
      for (int k : {sum::kSsWithheld[p], sum::kSsTaxOnTips[p], sum::kMedicareWithheld[p], sum::kMedicareTaxOnTips[p]}) {
        in.push_back(Shared(k));
      }
    }
    trail::SetShared(sum::kExcessSsWithheld, Op::kRule, in,
                     "withheld and tip taxes of each owner above the 1991 maxima: {=}");
  }
  return 1;
}

}  // namespace calc
