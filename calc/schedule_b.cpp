// The Schedule B handlers: interest ("B010", Part I), dividends ("B020", Part II) and the
// foreign accounts questions ("B030", Part III). Every total is worked out in 64 bits and
// saturated into its slot with a remark when it does not fit.
#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/investment.h"
#include "calc/summary.h"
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

static_assert(bi::kInterest1 == 2 && bi::kInterest11 == 12 && bi::kExempt1 == 22 && bi::kExempt11 == 32 &&
                  bi::kLine2Total == 17 && bi::kTaxExemptTotal == 39 && bi::kAfterExempt == 18 &&
                  bi::kSavingsBondExclusion == 19 && bi::kTaxableInterest == 20,
              "the interest screen keeps the places of the stored form");
static_assert(bd::kDividend1 == 1 && bd::kDividend13 == 13 && bd::kNontaxable1 == 31 && bd::kNontaxable13 == 43 &&
                  bd::kLine6Total == 20 && bd::kCapitalGainDistributions == 21 && bd::kNontaxableTotal == 22 &&
                  bd::kLine9Total == 23 && bd::kTaxableDividends == 24,
              "the dividends screen keeps the places of the stored form");
static_assert(bf::kForeignAccount == 1 && bf::kForeignTrust == 2, "the answers are text offsets 0 and 1");

// Interest or dividends above this ask for the answers of Part III.
constexpr int32_t kForeignQuestionsThreshold = 400;

// Slots first..last of the current buffer in 64 bits.
int64_t Total(int first, int last) {
  int64_t sum = 0;
  for (int i = first; i <= last; ++i) sum += Slot(i);
  return sum;
}

int32_t Fit(int64_t v) { return FitAmount(v, kRemarkAmountTooLarge); }

}  // namespace

int ScheduleBInterestHandler(int code) {
  if (code != console::kRecompute) return 1;
  Slot(bi::kLine2Total) = Fit(Total(bi::kInterest1, bi::kInterest11));
  Slot(bi::kTaxExemptTotal) = Fit(-Total(bi::kExempt1, bi::kExempt11));
  Slot(bi::kAfterExempt) = Fit(int64_t{Slot(bi::kTaxExemptTotal)} + Slot(bi::kLine2Total));
  Slot(bi::kTaxableInterest) = Fit(int64_t{Slot(bi::kAfterExempt)} - Slot(bi::kSavingsBondExclusion));
  Sum(sum::kInterestBeforeExclusions) = Slot(bi::kLine2Total);
  Sum(sum::kTaxExemptInterest) = Fit(-int64_t{Slot(bi::kTaxExemptTotal)});
  Sum(sum::kTaxableInterest) = Slot(bi::kTaxableInterest);
  return 1;
}

int ScheduleBDividendsHandler(int code) {
  if (code != console::kRecompute) return 1;
  Slot(bd::kLine6Total) = Fit(Total(bd::kDividend1, bd::kDividend13));
  Slot(bd::kNontaxableTotal) = Fit(Total(bd::kNontaxable1, bd::kNontaxable13));
  Slot(bd::kLine9Total) = Fit(int64_t{Slot(bd::kNontaxableTotal)} + Slot(bd::kCapitalGainDistributions));
  Slot(bd::kTaxableDividends) = Fit(int64_t{Slot(bd::kLine6Total)} - Slot(bd::kLine9Total));
  Sum(sum::kDividendsTotal) = Slot(bd::kLine6Total);
  Sum(sum::kDividends) = HasData(store::CurrentBuf()) ? Slot(bd::kTaxableDividends) : 0;
  Sum(sum::kCapitalGainDistributions) = Slot(bd::kCapitalGainDistributions);
  return 1;
}

int ScheduleBForeignHandler(int code) {
  if (code != console::kRecompute) return 1;
  const char a = Text()[bf::kForeignAccount - 1], b = Text()[bf::kForeignTrust - 1];
  const bool unanswered = a == ' ' || a == 0 || b == ' ' || b == 0;
  if (unanswered && (Sum(sum::kInterestBeforeExclusions) > kForeignQuestionsThreshold ||
                     Sum(sum::kDividendsTotal) > kForeignQuestionsThreshold)) {
    AddRemark(26);
  }
  return 1;
}

}  // namespace calc
