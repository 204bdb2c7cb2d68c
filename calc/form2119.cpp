// The Form 2119 handler ("2119A", screens 2119, 2119B, 2119C): the gain on the sale of the
// main home, the one-time exclusion for people 55 or older, the gain postponed by the cost
// of a new home, and the taxable gain that goes to Schedule D (line 2 short-term or line 9
// long-term; none under the installment method).
//
// The entered amounts are refused outside 0 .. 999,999,999, so that every line the form
// works out from them fits its slot. Amounts stored otherwise (an import) are worked out in
// 64 bits and saturated: the complete calculation runs this form only when the filing
// status changed, so a remark raised here would vanish from the next calculation's list.
#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/investment.h"
#include "calc/summary.h"
#include "console/handler.h"
#include "console/fields.h"
#include "screens/area_2119a.h"
#include "store/nav.h"

namespace calc {
namespace {
namespace h = screens::area_2119a;

static_assert(h::kMortgageFaceAmount == 1 && h::kSellingPrice == 8 && h::kExpenseOfSale == 9 &&
                  h::kAmountRealized == 10 && h::kAdjustedBasis == 11 && h::kGainOnSale == 12 && h::kExclusion == 13 &&
                  h::kGainNotExcluded == 14 && h::kFixingUpExpenses == 15 && h::kAdjustedSalesPrice == 16 &&
                  h::kCostOfNewHome == 17 && h::kExclusionAndCost == 18 && h::kPriceOverCost == 19 &&
                  h::kTaxableGain == 20 && h::kPostponedGain == 21 && h::kNewHomeBasis == 22,
              "the screens keep the places of the stored form");
static_assert(h::kNewHome == 1 && h::kPlansToReplace == 3 && h::kAge55You == 4 && h::kAge55Both == 6 &&
                  h::kThreeOfFiveYears == 7 && h::kElectsExclusion == 8 && h::kOwnerYou == 9 && h::kOwnerBoth == 11 &&
                  h::kInstallmentMethod == 14 && h::kShortTerm == 15,
              "the answers keep their text offsets (area index less 1)");

// The entered amounts' check (special field 1).
constexpr int kEnteredAmount = 1;
constexpr int32_t kLargestEntry = 999999999;
constexpr const char* kEntryRangeMessage = "MUST BE 0 TO 999,999,999";

int32_t Fit(int64_t v) { return Clamp(v); }
bool Yes(int area) { return Text()[area - 1] == 'Y'; }

void Compute() {
  Sum(sum::kForm2119ShortGain) = Sum(sum::kForm2119LongGain) = 0;
  for (int s : {h::kExclusion, h::kGainNotExcluded, h::kAdjustedSalesPrice}) Slot(s) = 0;
  ClearSlots(h::kExclusionAndCost, h::kNewHomeBasis);
  // Part II: the gain on the sale.
  Slot(h::kAmountRealized) = Fit(int64_t{Slot(h::kSellingPrice)} - Slot(h::kExpenseOfSale));
  Slot(h::kGainOnSale) = NonNeg(Fit(int64_t{Slot(h::kAmountRealized)} - Slot(h::kAdjustedBasis)));
  int32_t gain = Slot(h::kGainOnSale);
  if (gain == 0) return;
  // No new home yet but one is planned within the replacement period: nothing is reported.
  if (!Yes(h::kNewHome) && Yes(h::kPlansToReplace)) return;
  // Part III: the one-time exclusion; what is left of the gain is long-term.
  bool long_term = !Yes(h::kShortTerm);
  const bool age55 = Yes(h::kAge55You) || Yes(h::kAge55Spouse) || Yes(h::kAge55Both);
  if (age55 && Yes(h::kThreeOfFiveYears) && Yes(h::kElectsExclusion)) {
    Slot(h::kExclusion) = Min(gain, Status().separate ? kHomeSaleExclusionSeparate : kHomeSaleExclusion);
    gain = NonNeg(gain - Slot(h::kExclusion));
    long_term = true;
  }
  // Part IV: with a new home, the gain beyond what the new home's cost absorbs is taxed and
  // the rest is postponed into the new home's basis.
  Slot(h::kGainNotExcluded) = gain;
  if (gain > 0 && Yes(h::kNewHome)) {
    Slot(h::kExclusionAndCost) = Fit(int64_t{Slot(h::kCostOfNewHome)} + Slot(h::kExclusion));
    Slot(h::kAdjustedSalesPrice) = Fit(int64_t{Slot(h::kAmountRealized)} - Slot(h::kFixingUpExpenses));
    Slot(h::kPriceOverCost) = NonNeg(Fit(int64_t{Slot(h::kAdjustedSalesPrice)} - Slot(h::kExclusionAndCost)));
    Slot(h::kTaxableGain) = Min(Slot(h::kGainNotExcluded), Slot(h::kPriceOverCost));
    gain = Slot(h::kTaxableGain);
    Slot(h::kPostponedGain) = Slot(h::kGainNotExcluded) - Slot(h::kTaxableGain);  // 0 .. line 10
    Slot(h::kNewHomeBasis) = Fit(int64_t{Slot(h::kCostOfNewHome)} - Slot(h::kPostponedGain));
  }
  if (!Yes(h::kInstallmentMethod)) Sum(long_term ? sum::kForm2119LongGain : sum::kForm2119ShortGain) = gain;
}

}  // namespace

int Form2119Handler(int code) {
  if (code == console::kVisitStart) store::Nav().erase_prompt = "ERASE ALL OF FORM 2119";
  if (code == console::kRecompute) Compute();
  if (code == console::kCheckField && console::Fields().cur.special == kEnteredAmount) {
    const int32_t v = console::Fields().new_value;
    if (v < 0 || v > kLargestEntry) console::Fields().error_message = kEntryRangeMessage;
  }
  return 1;
}

}  // namespace calc
