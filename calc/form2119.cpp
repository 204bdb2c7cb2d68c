// The Form 2119 handler ("2119A", screens 2119, 2119B, 2119C): the gain on the sale of the
// main home, the one-time exclusion for people 55 or older, the gain postponed by the cost
// of a new home, and the taxable gain that goes to Schedule D (line 2 short-term or line 9
// long-term; none under the installment method).
//
// The entered amounts are refused outside 0 .. 999,999,999, so that every line the form
// works out from them fits its slot. Amounts stored otherwise (an import) are worked out in
// 64 bits and saturated: the complete calculation runs this form only when the filing
// status changed, so a remark raised here would vanish from the next calculation's list.
#include <vector>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/investment.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "console/handler.h"
#include "console/fields.h"
#include "screens/area_2119a.h"
#include "store/nav.h"
#include "store/screen_records.h"

namespace calc {
namespace {
namespace h = screens::area_2119a;
using trail::Line;
using trail::Op;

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
  trail::SetShared(sum::kForm2119ShortGain, Op::kRule, {}, "none: Form 2119 reports no short-term gain");
  trail::SetShared(sum::kForm2119LongGain, Op::kRule, {}, "none: Form 2119 reports no long-term gain");
  for (int s : {h::kExclusion, h::kGainNotExcluded, h::kAdjustedSalesPrice}) Slot(s) = 0;
  ClearSlots(h::kExclusionAndCost, h::kNewHomeBasis);
  trail::Rule(h::kExclusion, "none: the one-time exclusion is not taken");
  // Part II: the gain on the sale.
  Slot(h::kAmountRealized) = Fit(int64_t{Slot(h::kSellingPrice)} - Slot(h::kExpenseOfSale));
  trail::Set(h::kAmountRealized, Op::kDifference, {Line(h::kSellingPrice), Line(h::kExpenseOfSale)},
             "selling price {1} - expense of sale {2} = {=}");
  Slot(h::kGainOnSale) = NonNeg(Fit(int64_t{Slot(h::kAmountRealized)} - Slot(h::kAdjustedBasis)));
  trail::Set(h::kGainOnSale, Op::kDifferenceNonNeg, {Line(h::kAmountRealized), Line(h::kAdjustedBasis)},
             "amount realized {1} - basis of the home sold {2} = {=}, not below zero");
  int32_t gain = Slot(h::kGainOnSale);
  if (gain == 0) return;
  // No new home yet but one is planned within the replacement period: nothing is reported.
  if (!Yes(h::kNewHome) && Yes(h::kPlansToReplace)) return;
  // Part III: the one-time exclusion; what is left of the gain is long-term.
  bool long_term = !Yes(h::kShortTerm);
  const bool age55 = Yes(h::kAge55You) || Yes(h::kAge55Spouse) || Yes(h::kAge55Both);
  if (age55 && Yes(h::kThreeOfFiveYears) && Yes(h::kElectsExclusion)) {
    Slot(h::kExclusion) = Min(gain, Status().separate ? kHomeSaleExclusionSeparate : kHomeSaleExclusion);
    const trail::Input limit = Status().separate
                                   ? trail::Figure(kHomeSaleExclusionSeparate, "the limit, married filing separately")
                                   : trail::Figure(kHomeSaleExclusion, "the one-time exclusion limit");
    trail::Set(h::kExclusion, Op::kMin, {Line(h::kGainOnSale), limit}, "the gain {1}, at most {2}: {=}");
    gain = NonNeg(gain - Slot(h::kExclusion));
    long_term = true;
  }
  // Part IV: with a new home, the gain beyond what the new home's cost absorbs is taxed and
  // the rest is postponed into the new home's basis.
  Slot(h::kGainNotExcluded) = gain;
  int gain_line = h::kGainNotExcluded;  // the line whose amount goes to Schedule D
  trail::Set(h::kGainNotExcluded, Op::kDifferenceNonNeg, {Line(h::kGainOnSale), Line(h::kExclusion)},
             "gain {1} - exclusion {2} = {=}");
  if (gain > 0 && Yes(h::kNewHome)) {
    Slot(h::kExclusionAndCost) = Fit(int64_t{Slot(h::kCostOfNewHome)} + Slot(h::kExclusion));
    trail::Set(h::kExclusionAndCost, Op::kSum, {Line(h::kCostOfNewHome), Line(h::kExclusion)},
               "cost of the new home {1} + exclusion {2} = {=}");
    Slot(h::kAdjustedSalesPrice) = Fit(int64_t{Slot(h::kAmountRealized)} - Slot(h::kFixingUpExpenses));
    trail::Set(h::kAdjustedSalesPrice, Op::kDifference, {Line(h::kAmountRealized), Line(h::kFixingUpExpenses)},
               "amount realized {1} - fixing-up expenses {2} = {=}");
    Slot(h::kPriceOverCost) = NonNeg(Fit(int64_t{Slot(h::kAdjustedSalesPrice)} - Slot(h::kExclusionAndCost)));
    trail::Set(h::kPriceOverCost, Op::kDifferenceNonNeg, {Line(h::kAdjustedSalesPrice), Line(h::kExclusionAndCost)},
               "adjusted sales price {1} - cost and exclusion {2} = {=}, not below zero");
    Slot(h::kTaxableGain) = Min(Slot(h::kGainNotExcluded), Slot(h::kPriceOverCost));
    trail::Set(h::kTaxableGain, Op::kMin, {Line(h::kGainNotExcluded), Line(h::kPriceOverCost)},
               "the smaller of the gain {1} and the price over the cost {2}: {=}");
    gain = Slot(h::kTaxableGain);
    gain_line = h::kTaxableGain;
    Slot(h::kPostponedGain) = Slot(h::kGainNotExcluded) - Slot(h::kTaxableGain);  // 0 .. line 10
    trail::Set(h::kPostponedGain, Op::kDifference, {Line(h::kGainNotExcluded), Line(h::kTaxableGain)},
               "gain {1} - taxable gain {2} = {=}");
    Slot(h::kNewHomeBasis) = Fit(int64_t{Slot(h::kCostOfNewHome)} - Slot(h::kPostponedGain));
    trail::Set(h::kNewHomeBasis, Op::kDifference, {Line(h::kCostOfNewHome), Line(h::kPostponedGain)},
               "cost of the new home {1} - postponed gain {2} = {=}");
  }
  if (!Yes(h::kInstallmentMethod)) Sum(long_term ? sum::kForm2119LongGain : sum::kForm2119ShortGain) = gain;
  if (trail::On()) {
    const int k = long_term ? sum::kForm2119LongGain : sum::kForm2119ShortGain;
    if (Yes(h::kInstallmentMethod)) {
      trail::SetShared(k, Op::kRule, {Line(gain_line)}, "none: the gain {1} is reported by the installment method");
    } else {
      trail::SetShared(k, Op::kCopy, {Line(gain_line)},
                       long_term ? "the taxable gain, long-term: {=}" : "the taxable gain, short-term: {=}");
    }
  }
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

void RecordStoredForm2119Trail() {
  if (!trail::On()) return;
  const InstanceId id(form::k2119, ' ');
  if (trail::Recorded().Find(trail::SlotPlace(id.s, h::kAmountRealized))) return;
  // A buffer of its own, so that the buffers of the calculation keep what they hold.
  store::ScreenBuf& current = store::CurrentBuf();
  const store::ScreenBuf& like = store::ThirdBuf();
  std::vector<int32_t> numeric(static_cast<size_t>(like.numeric_slots));
  std::vector<char> text(static_cast<size_t>(like.text_size));
  store::ScreenBuf b;
  b.numeric = numeric.data();
  b.numeric_slots = like.numeric_slots;
  b.text = text.data();
  b.text_size = like.text_size;
  if (store::GetRec(b, id.s, 0)) {
    const std::vector<int32_t> stored = numeric;
    const int32_t short_gain = Sum(sum::kForm2119ShortGain), long_gain = Sum(sum::kForm2119LongGain);
    store::UseRec(b);
    // Worked out once unrecorded: a form whose stored lines are not what its entries make now
    // (changed since it last ran) is explained by none of them rather than by amounts that
    // are not on file.
    {
      trail::OnlyIfKept unrecorded(false);
      Compute();
    }
    const bool current_lines =
        numeric == stored && Sum(sum::kForm2119ShortGain) == short_gain && Sum(sum::kForm2119LongGain) == long_gain;
    if (current_lines) Compute();
    Sum(sum::kForm2119ShortGain) = short_gain;
    Sum(sum::kForm2119LongGain) = long_gain;
    if (!current_lines) {
      for (int k : {sum::kForm2119ShortGain, sum::kForm2119LongGain}) {
        if (Sum(k) != 0) trail::SetShared(k, Op::kRule, {}, "as Form 2119 left it when it was last worked out: {=}");
      }
    }
  }
  store::UseRec(current);
}

}  // namespace calc
