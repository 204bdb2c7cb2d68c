// The Form 6251 handler ("6251A", screens 6251 to 6251C): the alternative minimum taxable
// income from the taxable income, the adjustments and the tax preference items, the exemption
// with its phase-out, the 24 % tentative minimum tax and the minimum tax over the regular tax.
// The tentative minimum tax (line 18) is published for the credit limits of Form 2441 and
// Schedule R; the minimum tax goes to Form 1040 line 48 only from a form the user entered.
#include <cstdint>
#include <cstdlib>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/minimum_tax.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "screens/area_6251a.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace m = screens::area_6251a;

static_assert(m::kTaxableIncome == 1 && m::kNolDeduction == 2 && m::kItemizedLimitation == 3 &&
                  m::kCombinedIncome == 4 && m::kAdjustmentsTotal == 5 && m::kPreferencesTotal == 7 &&
                  m::kStandardDeduction == 10 && m::kMedical == 11 && m::kMiscellaneous == 12 && m::kTaxes == 13 &&
                  m::kTaxRefund == 14 && m::kOtherAdjustments == 27 && m::kAppreciatedProperty == 33 &&
                  m::kPrivateBondInterest == 34 && m::kDepletion == 35 && m::kRealPropertyPre1987 == 61 &&
                  m::kIntangibleDrilling == 64 && m::kLine7Total == 38 && m::kEnergyPreference == 39 &&
                  m::kEnergyAllowed == 40 && m::kAmti == 41 && m::kMinimumTax == 53 && m::kRefundDescription == 21,
              "the screens keep the places of the stored form");

// Callers form the amount in 64 bits and narrow it here, so the addition itself cannot overflow
// before FitAmount sees it.
int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }
// Adds the slots from first to last, both included. The narrowing comes once, after the loop, so a
// partial sum beyond 32 bits does no harm when later slots bring it back.
int32_t Total(int first, int last) {
  int64_t t = 0;
  for (int n = first; n <= last; ++n) t += Slot(n);
  return Fit(t);
}
// Only a capital Y counts as itemizing; a blank or other letter selects the standard deduction.
bool Itemizing() { return store::TaxpayerBuf().text[store::tp::kItemizing] == 'Y'; }

// Works down the form in line order, because each line reads slots written just above it. Slots
// that are read but never assigned here are entries, and a recompute leaves them alone. Amounts
// for Summary are stored as soon as their line is known, whether or not the form was entered; only
// the minimum tax itself depends on that.
void Compute() {
  using trail::Line;
  using trail::Op;
  using trail::Shared;
  store::ScreenBuf& buf = store::CurrentBuf();
  // The index counts from 0 and selects the exemption and the threshold from their tables; the
  // trail shows it as s + 1.
  const int s = Status().index;
  // Part I: the taxable income, the net operating loss added back, the limitation of the
  // itemized deductions taken away again.
  Slot(m::kTaxableIncome) = Sum(sum::kLine35);
  trail::Copy(m::kTaxableIncome, Shared(sum::kLine35), "Form 1040 line 35, before the exemptions: {=}");
  // The sign typed does not matter: 5,000 and -5,000 both end up as 5,000 in the entry's own slot,
  // so a second recompute changes nothing. The absolute value is taken in 64 bits because the
  // lowest 32-bit number has no positive counterpart.
  Slot(m::kNolDeduction) = Fit(std::llabs(int64_t{Slot(m::kNolDeduction)}));
  Slot(m::kItemizedLimitation) = Fit(-std::llabs(int64_t{Sum(sum::kItemizedLimitation)}));
  trail::Rule(m::kItemizedLimitation, "the itemized deductions limitation {1}, taken away: {=}",
              {Shared(sum::kItemizedLimitation)});
  Sum(sum::kAmtNol) = Slot(m::kNolDeduction);
  trail::ShareSlot(sum::kAmtNol, m::kNolDeduction);
  Slot(m::kCombinedIncome) = Total(m::kTaxableIncome, m::kItemizedLimitation);
  trail::SumRange(m::kCombinedIncome, m::kTaxableIncome, m::kItemizedLimitation, "lines 1 through 3: {=}");
  // Lines 5a to 5d: the standard deduction, or the itemized deductions the minimum tax does
  // not allow.
  ClearSlots(m::kStandardDeduction, m::kTaxes);
  // Slots 10 to 13 have just been cleared, so the branch not taken leaves its lines at 0. Without
  // that, changing the itemizing answer would leave both kinds of deduction in the adjustments
  // total.
  if (Itemizing()) {
    // With an AGI of 40,000 the limit is 1,000, so medical expenses of 1,500 add back 1,000 and
    // expenses of 600 add back 600. A negative AGI counts as 0 and adds back nothing.
    Slot(m::kMedical) = Min(Sum(sum::kMedical), PerMille(kAmtMedicalLimitPerMille, NonNeg(Sum(sum::kAgi))));
    if (trail::On()) {
      // Figured a second time for the trail alone; it has to stay the same expression as in the
      // assignment above, or the explanation will not match the amount.
      const int32_t limit = PerMille(kAmtMedicalLimitPerMille, NonNeg(Sum(sum::kAgi)));
      trail::Set(m::kMedical, Op::kMin, {Shared(sum::kMedical), trail::Figure(limit, "2.5 % of the AGI")},
                 "the smaller of Schedule A line 4 {1} and 2.5 % of the AGI {2}: {=}");
    }
    Slot(m::kMiscellaneous) = Sum(sum::kScheduleALine24);
    trail::Copy(m::kMiscellaneous, Shared(sum::kScheduleALine24), "Schedule A line 24: {=}");
    Slot(m::kTaxes) = Sum(sum::kScheduleATaxes);
    trail::Copy(m::kTaxes, Shared(sum::kScheduleATaxes), "Schedule A line 8: {=}");
  } else {
    Slot(m::kStandardDeduction) = Sum(sum::kStandardDeduction);
    trail::Copy(m::kStandardDeduction, Shared(sum::kStandardDeduction), "the standard deduction, not itemizing: {=}");
    // Summary holds itemized deductions although the answer is not to itemize. The remark is added
    // only for an entered form, and the standard deduction is used all the same.
    if (HasData(buf) && Sum(sum::kItemizedDeductions) != 0) AddRemark(kRemarkForm6251NoScheduleA);
  }
  // The range also takes in slots 14 to 27, which this function never sets, so the entered
  // adjustments join the lines filled in above.
  Slot(m::kAdjustmentsTotal) = Total(m::kStandardDeduction, m::kOtherAdjustments);
  trail::SumRange(m::kAdjustmentsTotal, m::kStandardDeduction, m::kOtherAdjustments, "lines 5a through 5r: {=}");
  Sum(sum::kAmtBondInterest) = Slot(m::kPrivateBondInterest);
  trail::ShareSlot(sum::kAmtBondInterest, m::kPrivateBondInterest);
  Slot(m::kPreferencesTotal) = Fit(int64_t{Total(m::kAppreciatedProperty, m::kDepletion)} +
                                   Total(m::kRealPropertyPre1987, m::kIntangibleDrilling));
  trail::SumLines(m::kPreferencesTotal,
                  {m::kAppreciatedProperty, m::kPrivateBondInterest, m::kDepletion, m::kRealPropertyPre1987,
                   m::kLeasedPropertyPre1987, m::kPollutionAmortization, m::kIntangibleDrilling},
                  "lines 6a through 6g: {=}");
  Slot(m::kLine7Total) =
      Fit(int64_t{Slot(m::kAdjustmentsTotal)} + Slot(m::kPreferencesTotal) + Slot(m::kCombinedIncome));
  trail::Set(m::kLine7Total, Op::kSum,
             {Line(m::kCombinedIncome), Line(m::kAdjustmentsTotal), Line(m::kPreferencesTotal)},
             "line 4 {1} + line 5s {2} + line 6h {3} = {=}");
  // Line 8: the energy preference, at most 40 % of line 7 (nothing of a line 7 below zero).
  Slot(m::kEnergyAllowed) =
      Min(PerMille(kEnergyLimitPerMille, NonNeg(Slot(m::kLine7Total))), Slot(m::kEnergyPreference));
  if (trail::On()) {
    const int32_t limit = PerMille(kEnergyLimitPerMille, NonNeg(Slot(m::kLine7Total)));
    trail::Set(m::kEnergyAllowed, Op::kMin, {Line(m::kEnergyPreference), trail::Figure(limit, "40 % of line 7")},
               "the smaller of the energy preference {1} and 40 % of line 7 {2}: {=}");
  }
  Slot(m::kLine9Income) = Fit(int64_t{Slot(m::kLine7Total)} - Slot(m::kEnergyAllowed));
  trail::Set(m::kLine9Income, Op::kDifference, {Line(m::kLine7Total), Line(m::kEnergyAllowed)},
             "line 7 {1} less line 8 {2} = {=}");
  Slot(m::kAmtiFigured) = Fit(int64_t{Slot(m::kLine9Income)} - Slot(m::kAmtNolDeduction));
  trail::Set(m::kAmtiFigured, Op::kDifference, {Line(m::kLine9Income), Line(m::kAmtNolDeduction)},
             "line 9 {1} less the minimum tax operating loss deduction {2} = {=}");
  // The figured amount and the user's adjustment have slots of their own, and the result is
  // rebuilt from both. Adding the adjustment into the figured slot would lose sight of what the
  // form worked out. The exemption, the regular tax and the minimum tax follow the same pattern.
  Slot(m::kAmti) = Fit(int64_t{Slot(m::kAmtiFigured)} + Slot(m::kAmtiAdjustment));
  trail::Set(m::kAmti, Op::kSum, {Line(m::kAmtiFigured), Line(m::kAmtiAdjustment)},
             "line 11 as figured {1} + your adjustment {2} = {=}");
  // Part II: the exemption, reduced by 25 % of the income over the threshold.
  Slot(m::kExemptionBase) = kAmtExemption[s];
  trail::Rule(m::kExemptionBase, "the exemption of filing status {1}: {=}",
              {trail::Figure(s + 1, "the filing status")});
  Slot(m::kPhaseOutThreshold) = kAmtPhaseOutThreshold[s];
  trail::Rule(m::kPhaseOutThreshold, "the phase-out threshold of filing status {1}: {=}",
              {trail::Figure(s + 1, "the filing status")});
  // With an income of 190,000 and a threshold of 150,000 the excess is 40,000 and the reduction
  // 10,000, so an exemption of 40,000 falls to 30,000.
  Slot(m::kPhaseOutExcess) = NonNeg(Sub(Slot(m::kAmti), Slot(m::kPhaseOutThreshold)));
  trail::Set(m::kPhaseOutExcess, Op::kDifferenceNonNeg, {Line(m::kAmti), Line(m::kPhaseOutThreshold)},
             "line 11 {1} over the threshold {2}: {=}");
  Slot(m::kPhaseOutReduction) = PerMille(kAmtPhaseOutPerMille, Slot(m::kPhaseOutExcess));
  trail::Set(m::kPhaseOutReduction, Op::kPerMille, {Line(m::kPhaseOutExcess)}, "{p} of line 14 {1} = {=}",
             kAmtPhaseOutPerMille);
  // Plain 32-bit subtraction is enough: the reduction is a quarter of an amount that is not
  // negative. The floor matters at high incomes, where the reduction outgrows the exemption.
  Slot(m::kExemptionFigured) = NonNeg(Slot(m::kExemptionBase) - Slot(m::kPhaseOutReduction));
  trail::Set(m::kExemptionFigured, Op::kDifferenceNonNeg, {Line(m::kExemptionBase), Line(m::kPhaseOutReduction)},
             "line 12 {1} less line 15 {2}, not below 0: {=}");
  Slot(m::kExemption) = Fit(int64_t{Slot(m::kExemptionFigured)} + Slot(m::kExemptionAdjustment));
  trail::Set(m::kExemption, Op::kSum, {Line(m::kExemptionFigured), Line(m::kExemptionAdjustment)},
             "the exemption as figured {1} + your adjustment {2} = {=}");
  // An income below the exemption gives 0, and so no tentative tax. Continuing the example,
  // 190,000 - 30,000 leaves 160,000, and 24 % of that is 38,400.
  Slot(m::kAmtiLessExemption) = NonNeg(Fit(int64_t{Slot(m::kAmti)} - Slot(m::kExemption)));
  trail::Set(m::kAmtiLessExemption, Op::kDifferenceNonNeg, {Line(m::kAmti), Line(m::kExemption)},
             "line 11 {1} less line 16 {2}, not below 0: {=}");
  Slot(m::kTentativeBeforeCredit) = PerMille(kAmtRatePerMille, Slot(m::kAmtiLessExemption));
  trail::Set(m::kTentativeBeforeCredit, Op::kPerMille, {Line(m::kAmtiLessExemption)}, "{p} of line 17 {1} = {=}",
             kAmtRatePerMille);
  Sum(sum::kAmt24Percent) = Slot(m::kTentativeBeforeCredit);
  trail::ShareSlot(sum::kAmt24Percent, m::kTentativeBeforeCredit);
  Slot(m::kTentativeMinimumTax) = Fit(int64_t{Slot(m::kTentativeBeforeCredit)} - Slot(m::kAmtForeignCredit));
  trail::Set(m::kTentativeMinimumTax, Op::kDifference, {Line(m::kTentativeBeforeCredit), Line(m::kAmtForeignCredit)},
             "line 18 {1} less the foreign tax credit {2} = {=}");
  // The floor keeps a foreign tax credit larger than the tax from producing a negative regular
  // tax, which would raise the minimum tax when subtracted.
  Slot(m::kRegularTaxFigured) = NonNeg(Fit(int64_t{Sum(sum::kTaxPlus8814)} - Sum(sum::kForeignTaxCredit)));
  trail::Set(m::kRegularTaxFigured, Op::kDifferenceNonNeg, {Shared(sum::kTaxPlus8814), Shared(sum::kForeignTaxCredit)},
             "Form 1040 line 38 {1} less line 43 {2}, not below 0: {=}");
  Slot(m::kRegularTax) = Fit(int64_t{Slot(m::kRegularTaxFigured)} + Slot(m::kRegularTaxAdjustment));
  trail::Set(m::kRegularTax, Op::kSum, {Line(m::kRegularTaxFigured), Line(m::kRegularTaxAdjustment)},
             "the regular tax as figured {1} + your adjustment {2} = {=}");
  // A tentative tax of 38,400 against a regular tax of 30,000 gives 8,400; when the regular tax is
  // the larger, the result is 0.
  Slot(m::kAmtFigured) = NonNeg(Fit(int64_t{Slot(m::kTentativeMinimumTax)} - Slot(m::kRegularTax)));
  trail::Set(m::kAmtFigured, Op::kDifferenceNonNeg, {Line(m::kTentativeMinimumTax), Line(m::kRegularTax)},
             "line 20 {1} less line 21 {2}, not below 0: {=}");
  Slot(m::kMinimumTax) = Fit(int64_t{Slot(m::kAmtFigured)} + Slot(m::kAmtAdjustment));
  trail::Set(m::kMinimumTax, Op::kSum, {Line(m::kAmtFigured), Line(m::kAmtAdjustment)},
             "the minimum tax as figured {1} + your adjustment {2} = {=}");
  // A minimum tax reaches Form 1040 only from a form the user has entered.
  if (HasData(buf)) {
    Sum(sum::kAmt) = Slot(m::kMinimumTax);
    trail::ShareSlot(sum::kAmt, m::kMinimumTax);
  } else {
    // The remark looks at the slot, which still holds the figured tax, while Summary gets 0.
    // Storing that 0 also removes an amount left from a time when the form had data.
    if (Slot(m::kMinimumTax) > 0) AddRemark(kRemarkFileForm6251);
    Sum(sum::kAmt) = 0;
  }
  MarkFormData(Sum(sum::kFormData), sum::kForm6251Data);
}

// The form, and the trail of what a form not entered hands on: its amounts, with no line behind them.
void ComputeAndRecord() {
  // Whether the form was entered decides both how Compute's trail is kept and whether the
  // substitute entries below are needed.
  const bool kept = HasData(store::CurrentBuf());
  {
    // The inner braces end this object's life right after Compute, so it is gone before the shared
    // amounts are explained below.
    trail::OnlyIfKept unkept(kept);
    Compute();
  }
  if (kept || !trail::On()) return;
  // These three reach Summary even from a form not entered, so each gets an explanation that
  // stands on its own figure instead of pointing to a line of the form.
  for (const int k : {sum::kAmtNol, sum::kAmtBondInterest, sum::kAmt24Percent}) {
    trail::SetShared(k, trail::Op::kCopy, {trail::Figure(Sum(k), "figured on a Form 6251 not entered")},
                     "figured on a Form 6251 you have not entered: {=}");
  }
  // The minimum tax is the exception, since Summary holds 0 for it. The explanation names the
  // amount still in the slot to show what was held back.
  trail::SetShared(sum::kAmt, trail::Op::kRule, {trail::Figure(Slot(m::kMinimumTax), "its line 22")},
                   "none: Form 6251 was not entered, its line 22 {1} is not carried");
}

}  // namespace

// The handler is given ComputeAndRecord, not Compute, so that a form not entered also gets its
// shared amounts explained.
int Form6251Handler(int code) { return SingleFormHandler(code, "ERASE ALL OF FORM 6251", ComputeAndRecord); }

}  // namespace calc
