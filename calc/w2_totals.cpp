// The W-2 totals handler ("W012", screens W2T and W2X): per owner, the W-2 totals from
// Summary, the line 7 wages, and the social security and Medicare tax withheld beyond the
// 1991 maxima, with the sums of both owners and the excess for Form 1040.
#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/wages.h"
#include "console/handler.h"
#include "screens/area_w012.h"

namespace calc {
namespace {
namespace w012 = screens::area_w012;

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

// Block slot j of the owner: from Summary or worked out, in the order of the block.
void FillBlock(int base, int p) {
  auto b = [base](int j) -> int32_t& { return Slot(base + j); };
  b(10) = Sum(sum::kW2Wages[p]);               // W-2 wages
  b(11) = Sum(sum::kExcessReimbursements[p]);  // Form 2106 excess reimbursements
  b(12) = Sum(sum::kUnreportedTips[p]);        // unreported tips (Form 4137)
  b(2) = Total(b(10), b(11), b(12));
  b(0) = Sum(sum::kAdvanceEic[p]);
  b(1) = Sum(sum::kFederalWithheld[p]);
  b(3) = Sum(sum::kChurchIncome[p]);
  b(4) = Sum(sum::kSsWithheld[p]);
  b(5) = Sum(sum::kSsWages[p]);
  b(6) = Sum(sum::kMedicareWages[p]);
  b(7) = Sum(sum::kMedicareWithheld[p]);
  b(8) = Sum(sum::kStateWithheld[p]);
  b(9) = Sum(sum::kLocalWithheld[p]);
  b(17) = Sum(sum::kSsTaxOnTips[p]);        // social security tax on tips
  b(23) = Sum(sum::kMedicareTaxOnTips[p]);  // Medicare tax on tips
  b(20) = DollarsFromCents(kMaxSocialSecurityCents);
  b(26) = DollarsFromCents(kMaxMedicareCents);
  b(19) = Total(b(4), b(17), b(18));
  b(21) = NonNeg(Sub(b(19), b(20)));
  b(25) = Total(b(23), b(7), b(24));
  b(27) = NonNeg(Sub(b(25), b(26)));
  b(29) = Total(b(21), b(27));
}

}  // namespace

int W2TotalsHandler(int code) {
  if (code != console::kRecompute) return 1;
  FillBlock(kTaxpayerBlock, 0);
  FillBlock(kSpouseBlock, 1);
  for (int j = 0; j < kBlockSize; ++j) Slot(kBothOwners + j) = Total(Slot(kSpouseBlock + j), Slot(kTaxpayerBlock + j));
  Sum(sum::kExcessSsWithheld) = Slot(w012::kTotalExcess);
  return 1;
}

}  // namespace calc
