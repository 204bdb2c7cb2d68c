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

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }
int32_t Total(int first, int last) {
  int64_t t = 0;
  for (int n = first; n <= last; ++n) t += Slot(n);
  return Fit(t);
}
bool Itemizing() { return store::TaxpayerBuf().text[store::tp::kItemizing] == 'Y'; }

void Compute() {
  store::ScreenBuf& buf = store::CurrentBuf();
  const int s = Status().index;
  // Part I: the taxable income, the net operating loss added back, the limitation of the
  // itemized deductions taken away again.
  Slot(m::kTaxableIncome) = Sum(sum::kLine35);
  Slot(m::kNolDeduction) = Fit(std::llabs(int64_t{Slot(m::kNolDeduction)}));
  Slot(m::kItemizedLimitation) = Fit(-std::llabs(int64_t{Sum(sum::kItemizedLimitation)}));
  Sum(sum::kAmtNol) = Slot(m::kNolDeduction);
  Slot(m::kCombinedIncome) = Total(m::kTaxableIncome, m::kItemizedLimitation);
  // Lines 5a to 5d: the standard deduction, or the itemized deductions the minimum tax does
  // not allow.
  ClearSlots(m::kStandardDeduction, m::kTaxes);
  if (Itemizing()) {
    Slot(m::kMedical) = Min(Sum(sum::kMedical), PerMille(kAmtMedicalLimitPerMille, NonNeg(Sum(sum::kAgi))));
    Slot(m::kMiscellaneous) = Sum(sum::kScheduleALine24);
    Slot(m::kTaxes) = Sum(sum::kScheduleATaxes);
  } else {
    Slot(m::kStandardDeduction) = Sum(sum::kStandardDeduction);
    if (HasData(buf) && Sum(sum::kItemizedDeductions) != 0) AddRemark(kRemarkForm6251NoScheduleA);
  }
  Slot(m::kAdjustmentsTotal) = Total(m::kStandardDeduction, m::kOtherAdjustments);
  Sum(sum::kAmtBondInterest) = Slot(m::kPrivateBondInterest);
  Slot(m::kPreferencesTotal) = Fit(int64_t{Total(m::kAppreciatedProperty, m::kDepletion)} +
                                   Total(m::kRealPropertyPre1987, m::kIntangibleDrilling));
  Slot(m::kLine7Total) =
      Fit(int64_t{Slot(m::kAdjustmentsTotal)} + Slot(m::kPreferencesTotal) + Slot(m::kCombinedIncome));
  // Line 8: the energy preference, at most 40 % of line 7 (nothing of a line 7 below zero).
  Slot(m::kEnergyAllowed) =
      Min(PerMille(kEnergyLimitPerMille, NonNeg(Slot(m::kLine7Total))), Slot(m::kEnergyPreference));
  Slot(m::kLine9Income) = Fit(int64_t{Slot(m::kLine7Total)} - Slot(m::kEnergyAllowed));
  Slot(m::kAmtiFigured) = Fit(int64_t{Slot(m::kLine9Income)} - Slot(m::kAmtNolDeduction));
  Slot(m::kAmti) = Fit(int64_t{Slot(m::kAmtiFigured)} + Slot(m::kAmtiAdjustment));
  // Part II: the exemption, reduced by 25 % of the income over the threshold.
  Slot(m::kExemptionBase) = kAmtExemption[s];
  Slot(m::kPhaseOutThreshold) = kAmtPhaseOutThreshold[s];
  Slot(m::kPhaseOutExcess) = NonNeg(Sub(Slot(m::kAmti), Slot(m::kPhaseOutThreshold)));
  Slot(m::kPhaseOutReduction) = PerMille(kAmtPhaseOutPerMille, Slot(m::kPhaseOutExcess));
  Slot(m::kExemptionFigured) = NonNeg(Slot(m::kExemptionBase) - Slot(m::kPhaseOutReduction));
  Slot(m::kExemption) = Fit(int64_t{Slot(m::kExemptionFigured)} + Slot(m::kExemptionAdjustment));
  Slot(m::kAmtiLessExemption) = NonNeg(Fit(int64_t{Slot(m::kAmti)} - Slot(m::kExemption)));
  Slot(m::kTentativeBeforeCredit) = PerMille(kAmtRatePerMille, Slot(m::kAmtiLessExemption));
  Sum(sum::kAmt24Percent) = Slot(m::kTentativeBeforeCredit);
  Slot(m::kTentativeMinimumTax) = Fit(int64_t{Slot(m::kTentativeBeforeCredit)} - Slot(m::kAmtForeignCredit));
  Slot(m::kRegularTaxFigured) = NonNeg(Fit(int64_t{Sum(sum::kTaxPlus8814)} - Sum(sum::kForeignTaxCredit)));
  Slot(m::kRegularTax) = Fit(int64_t{Slot(m::kRegularTaxFigured)} + Slot(m::kRegularTaxAdjustment));
  Slot(m::kAmtFigured) = NonNeg(Fit(int64_t{Slot(m::kTentativeMinimumTax)} - Slot(m::kRegularTax)));
  Slot(m::kMinimumTax) = Fit(int64_t{Slot(m::kAmtFigured)} + Slot(m::kAmtAdjustment));
  // A minimum tax reaches Form 1040 only from a form the user has entered.
  if (HasData(buf)) {
    Sum(sum::kAmt) = Slot(m::kMinimumTax);
  } else {
    if (Slot(m::kMinimumTax) > 0) AddRemark(kRemarkFileForm6251);
    Sum(sum::kAmt) = 0;
  }
  MarkFormData(Sum(sum::kFormData), sum::kForm6251Data);
}

}  // namespace

int Form6251Handler(int code) { return SingleFormHandler(code, "ERASE ALL OF FORM 6251", Compute); }

}  // namespace calc
