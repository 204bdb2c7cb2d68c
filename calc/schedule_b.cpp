// The Schedule B handlers: interest ("B010", Part I), dividends ("B020", Part II) and the
// foreign accounts questions ("B030", Part III). Every total is worked out in 64 bits and
// saturated into its slot with a remark when it does not fit.
#include <vector>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/investment.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "console/handler.h"
#include "screens/area_b010.h"
#include "screens/area_b020.h"
#include "screens/area_b030.h"
#include "store/screen_records.h"

namespace calc {
namespace {
namespace bi = screens::area_b010;
namespace bd = screens::area_b020;
namespace bf = screens::area_b030;
using trail::Line;
using trail::Op;

// The totals run over slot ranges, 2 to 12 for interest and 22 to 32 for tax-exempt interest, so a
// moved field would silently drop out of a sum or join one.
static_assert(bi::kInterest1 == 2 && bi::kInterest11 == 12 && bi::kExempt1 == 22 && bi::kExempt11 == 32 &&
                  bi::kLine2Total == 17 && bi::kTaxExemptTotal == 39 && bi::kAfterExempt == 18 &&
                  bi::kSavingsBondExclusion == 19 && bi::kTaxableInterest == 20,
              "the interest screen keeps the places of the stored form");
// The same holds for the dividends in slots 1 to 13 and the nontaxable distributions in 31 to 43.
static_assert(bd::kDividend1 == 1 && bd::kDividend13 == 13 && bd::kNontaxable1 == 31 && bd::kNontaxable13 == 43 &&
                  bd::kLine6Total == 20 && bd::kCapitalGainDistributions == 21 && bd::kNontaxableTotal == 22 &&
                  bd::kLine9Total == 23 && bd::kTaxableDividends == 24,
              "the dividends screen keeps the places of the stored form");
// Field numbers start at 1 and text offsets at 0, hence the - 1 where the answers are read.
static_assert(bf::kForeignAccount == 1 && bf::kForeignTrust == 2, "the answers are text offsets 0 and 1");

// Interest or dividends above this ask for the answers of Part III.
constexpr int32_t kForeignQuestionsThreshold = 400;

// Slots first..last of the current buffer in 64 bits.
int64_t Total(int first, int last) {
  // The ranges used here have at most 13 slots of 32 bits, so the 64-bit sum cannot overflow.
  int64_t sum = 0;
  for (int i = first; i <= last; ++i) sum += Slot(i);
  return sum;
}

int32_t Fit(int64_t v) { return FitAmount(v, kRemarkAmountTooLarge); }

}  // namespace

// Works down the form, each step reading the slot before it. Interest of 1,000 with 300 tax-exempt
// and an exclusion of 50 gives 1,000, -300, 700 and then 650 taxable.
int ScheduleBInterestHandler(int code) {
  if (code != console::kRecompute) return 1;
  Slot(bi::kLine2Total) = Fit(Total(bi::kInterest1, bi::kInterest11));
  trail::SumRange(bi::kLine2Total, bi::kInterest1, bi::kInterest11, "the interest entered: {=}");
  // Held as a negative amount, which is why the next step adds it. The minus applies to the 64-bit
  // sum, before it is narrowed.
  Slot(bi::kTaxExemptTotal) = Fit(-Total(bi::kExempt1, bi::kExempt11));
  if (trail::On()) {
    std::vector<trail::Input> in;
    for (int n = bi::kExempt1; n <= bi::kExempt11; ++n) {
      // Only lines with an amount are listed as inputs.
      if (Slot(n) != 0) in.push_back(Line(n));
    }
    trail::Set(bi::kTaxExemptTotal, Op::kRule, in, "the tax-exempt interest entered, subtracted: {=}");
  }
  Slot(bi::kAfterExempt) = Fit(int64_t{Slot(bi::kTaxExemptTotal)} + Slot(bi::kLine2Total));
  trail::Set(bi::kAfterExempt, Op::kSum, {Line(bi::kLine2Total), Line(bi::kTaxExemptTotal)},
             "interest {1}, tax-exempt interest {2}: {=}");
  // Not held at zero: an exclusion larger than the interest gives a negative amount.
  Slot(bi::kTaxableInterest) = Fit(int64_t{Slot(bi::kAfterExempt)} - Slot(bi::kSavingsBondExclusion));
  trail::Set(bi::kTaxableInterest, Op::kDifference, {Line(bi::kAfterExempt), Line(bi::kSavingsBondExclusion)},
             "interest {1} - savings bond exclusion {2} = {=}");
  Sum(sum::kInterestBeforeExclusions) = Slot(bi::kLine2Total);
  trail::ShareSlot(sum::kInterestBeforeExclusions, bi::kLine2Total);
  // Summary takes the amount as positive, so the sign is turned back. Widening comes first because
  // the smallest 32-bit value has no positive counterpart in 32 bits.
  Sum(sum::kTaxExemptInterest) = Fit(-int64_t{Slot(bi::kTaxExemptTotal)});
  trail::SetShared(sum::kTaxExemptInterest, Op::kRule, {Line(bi::kTaxExemptTotal)},
                   "the tax-exempt interest {1}, as a positive amount: {=}");
  Sum(sum::kTaxableInterest) = Slot(bi::kTaxableInterest);
  trail::ShareSlot(sum::kTaxableInterest, bi::kTaxableInterest);
  return 1;
}

int ScheduleBDividendsHandler(int code) {
  if (code != console::kRecompute) return 1;
  Slot(bd::kLine6Total) = Fit(Total(bd::kDividend1, bd::kDividend13));
  trail::SumRange(bd::kLine6Total, bd::kDividend1, bd::kDividend13, "the dividends entered: {=}");
  Slot(bd::kNontaxableTotal) = Fit(Total(bd::kNontaxable1, bd::kNontaxable13));
  trail::SumRange(bd::kNontaxableTotal, bd::kNontaxable1, bd::kNontaxable13,
                  "the nontaxable distributions entered: {=}");
  // Must precede the taxable dividends, which subtract this sum.
  Slot(bd::kLine9Total) = Fit(int64_t{Slot(bd::kNontaxableTotal)} + Slot(bd::kCapitalGainDistributions));
  trail::Set(bd::kLine9Total, Op::kSum, {Line(bd::kCapitalGainDistributions), Line(bd::kNontaxableTotal)},
             "capital gain distributions {1} + nontaxable distributions {2} = {=}");
  Slot(bd::kTaxableDividends) = Fit(int64_t{Slot(bd::kLine6Total)} - Slot(bd::kLine9Total));
  trail::Set(bd::kTaxableDividends, Op::kDifference, {Line(bd::kLine6Total), Line(bd::kLine9Total)},
             "dividends {1} - distributions not taxed here {2} = {=}");
  Sum(sum::kDividendsTotal) = Slot(bd::kLine6Total);
  trail::ShareSlot(sum::kDividendsTotal, bd::kLine6Total);
  // Only this total depends on the page having data; the other two are copied as they stand.
  Sum(sum::kDividends) = HasData(store::CurrentBuf()) ? Slot(bd::kTaxableDividends) : 0;
  // Follows the same condition as the amount, so the trail explains the value that was stored.
  if (HasData(store::CurrentBuf())) {
    trail::ShareSlot(sum::kDividends, bd::kTaxableDividends);
  } else {
    trail::SetShared(sum::kDividends, Op::kRule, {}, "none: the dividends page has no data");
  }
  Sum(sum::kCapitalGainDistributions) = Slot(bd::kCapitalGainDistributions);
  trail::ShareSlot(sum::kCapitalGainDistributions, bd::kCapitalGainDistributions);
  return 1;
}

// Reads the totals that the interest and dividends handlers put in Summary, so its outcome is
// current only after both have run.
int ScheduleBForeignHandler(int code) {
  if (code != console::kRecompute) return 1;
  const char a = Text()[bf::kForeignAccount - 1], b = Text()[bf::kForeignTrust - 1];
  // A blank or a zero character counts as no answer, and one missing answer out of the two is
  // enough.
  const bool unanswered = a == ' ' || a == 0 || b == ' ' || b == 0;
  // Interest and dividends are each tested alone: 300 of both adds no remark, nor does exactly
  // 400, but 401 of either does.
  if (unanswered && (Sum(sum::kInterestBeforeExclusions) > kForeignQuestionsThreshold ||
                     Sum(sum::kDividendsTotal) > kForeignQuestionsThreshold)) {
    AddRemark(26);
  }
  return 1;
}

}  // namespace calc
