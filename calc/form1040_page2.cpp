// Form 1040 page 2: the deduction of line 34 (itemized or standard), the exemption amount,
// taxable income and tax, credits, other taxes, payments, and the refund or amount owed.
#include <cstring>

#include "calc/arith.h"
#include "calc/form1040.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/tax.h"
#include "console/handler.h"
#include "screens/area_1040b.h"
#include "store/nav.h"

namespace calc {
namespace {

namespace b = screens::area_1040b;

// The ranges of slots that the page adds up, as the lines of the form order them.
static_assert(b::kOtherCredits == 23 && b::kForm3800Credit == 24 && b::kOtherFormCredit == 27);
static_assert(b::kChildCareCredit == 20 && b::kTotalCredits == 32);
static_assert(b::kTaxAfterCredits == 33 && b::kIraTax == 38);
static_assert(b::kForm4255Recapture == 74 && b::kForm8828Recapture == 76);
static_assert(b::kWithheld == 41 && b::kOtherPayments == 46);
static_assert(b::kOverpaid == 52 && b::kAmountOwed == 55);

char* TpText() { return store::TaxpayerBuf().text; }
char* Field(int area) { return Text() + (area - 1); }
bool Checked(int area) { return *Field(area) == 'Y'; }

void Mark(int area, bool on, const char* text, int width) {
  if (on) std::memcpy(Field(area), text, static_cast<size_t>(width));
  else std::memset(Field(area), ' ', static_cast<size_t>(width));
}

// Lines 32 to 34: adjusted gross income, the boxes of line 33 and the deduction.
void Deduction() {
  const store::FilingStatus& st = Status();
  Slot(b::kAgi) = Sum(sum::kAgi);
  const int number = st.index + 1;
  int boxes = (Checked(b::kYou65) ? 1 : 0) + (Checked(b::kYouBlind) ? 1 : 0);
  if (number != 1 && number != 4) boxes += (Checked(b::kSpouse65) ? 1 : 0) + (Checked(b::kSpouseBlind) ? 1 : 0);
  Slot(b::kBoxes33a) = boxes;
  const bool dependent = Checked(b::kLine33bDependent);
  const bool spouse_itemizes = Checked(b::kLine33cSpouseItemizes);
  const bool self_exempted = TpText()[store::tp::kLine6a] == 'Y';
  if (dependent && self_exempted) AddRemark(23);
  if (!dependent && !self_exempted) AddRemark(27);

  Slot(b::kItemized) = Sum(sum::kItemizedDeductions);
  Slot(b::kTotalEarnedIncome) = 0;
  Slot(b::kDependentEarnedIncome) = 0;
  Slot(b::kStandardDeduction) = 0;
  Slot(17) = 0;  // not used by the page; kept cleared
  if (spouse_itemizes) {
    Slot(b::kStandardDeduction) = 0;
  } else if (!dependent) {
    Slot(b::kStandardDeduction) = StandardDeductionFor(st.index, boxes, false, 0);
  } else {
    // Earned income: business and farm profits (less half the self-employment tax) and wages.
    const int64_t earned = static_cast<int64_t>(Sum(sum::kScheduleCProfit.taxpayer)) -
                           PerMille(500, Add(Sum(sum::kSeTax.taxpayer), Sum(sum::kSeTax.spouse))) +
                           Sum(sum::kScheduleCProfit.spouse) + Sum(sum::kScheduleFProfit.taxpayer) + Sum(sum::kWages) +
                           Sum(sum::kScheduleFProfit.spouse);
    Slot(b::kDependentEarnedIncome) = Clamp(earned);
    Slot(b::kTotalEarnedIncome) = Add(Slot(b::kOtherEarnedIncome), Slot(b::kDependentEarnedIncome));
    Slot(b::kStandardDeduction) = StandardDeductionFor(st.index, boxes, true, Slot(b::kTotalEarnedIncome));
  }

  const int32_t itemized = Slot(b::kItemized), standard = Slot(b::kStandardDeduction);
  const bool itemize = (itemized > 0 && itemized > standard) || Checked(b::kItemizeAnyway);
  TpText()[store::tp::kItemizing] = itemize ? 'Y' : 'N';
  Slot(b::kDeduction) = itemize ? itemized : standard;
  *Field(b::kItemizing) = TpText()[store::tp::kItemizing];
  Sum(sum::kStandardDeduction) = standard;
}

// Lines 35 to 40: taxable income and the tax.
void Tax() {
  Slot(b::kLine35) = Sub(Slot(b::kAgi), Slot(b::kDeduction));
  Sum(sum::kLine35) = Slot(b::kLine35);
  Slot(b::kExemptionAmount) = ExemptionAmount();
  Slot(b::kTaxableIncome) = NonNeg(Sub(Slot(b::kLine35), Slot(b::kExemptionAmount)));
  Sum(sum::kTaxableIncome) = Sub(Slot(b::kLine35), Slot(b::kExemptionAmount));

  Slot(b::kTax) = 0;
  Slot(b::kForm8615Tax) = Sum(sum::kForm8615Tax);
  for (int area : {b::kTaxTableBox, b::kRateScheduleBox, b::kScheduleDBox, b::kForm8615Box}) *Field(area) = ' ';
  if (Sum(sum::kForm8615Tax) != 0) {
    Slot(b::kTax) = Sum(sum::kForm8615Tax);
    *Field(b::kForm8615Box) = 'Y';
  } else if (Sum(sum::kCapitalGainsRateTax) != 0) {
    Slot(b::kTax) = Sum(sum::kCapitalGainsRateTax);
    *Field(b::kScheduleDBox) = 'Y';
  } else {
    Slot(b::kTax) = ComputeTax(Slot(b::kTaxableIncome), Status().index + 1);
    *Field(Slot(b::kTaxableIncome) < kTaxTableLimit ? b::kTaxTableBox : b::kRateScheduleBox) = 'Y';
  }
  Sum(sum::kTaxPlus8814) = Add(Slot(b::kTax), Slot(b::kForm8814Tax));
  Slot(b::kAdditionalTaxes) = Add(Slot(b::kForm4970Tax), Slot(b::kForm4972Tax));
  Slot(b::kTaxBeforeCredits) = Add(Slot(b::kAdditionalTaxes), Sum(sum::kTaxPlus8814));
  Sum(sum::kLine40) = Slot(b::kTaxBeforeCredits);
}

// Lines 41 to 46: credits.
void Credits() {
  Mark(b::kLine41Amt, TpText()[store::tp::kChildCareAmtLimit] == 'Y', "AMT", b::kLine41AmtWidth);
  Slot(b::kChildCareCredit) = Sum(sum::kChildCareCredit);
  Mark(b::kLine42Amt, TpText()[store::tp::kElderlyAmtLimit] == 'Y', "AMT", b::kLine42AmtWidth);
  Slot(b::kElderlyCredit) = Sum(sum::kElderlyCredit);
  Sum(sum::kForeignTaxCredit) = Slot(b::kForeignTaxCredit);
  Slot(b::kOtherCredits) = SumSlots(b::kForm3800Credit, b::kOtherFormCredit);
  Slot(b::kTotalCredits) = SumSlots(b::kChildCareCredit, b::kOtherCredits);
  Slot(b::kTaxAfterCredits) = NonNeg(Sub(Slot(b::kTaxBeforeCredits), Slot(b::kTotalCredits)));
  Sum(sum::kTaxAfterCredits) = Slot(b::kTaxAfterCredits);
}

// Lines 47 to 53: other taxes and the total tax.
void OtherTaxes() {
  Slot(b::kSeTax) = Add(Sum(sum::kSeTax.taxpayer), Sum(sum::kSeTax.spouse));
  Slot(b::kAmt) = Sum(sum::kAmt);
  Slot(b::kRecaptureTaxes) = SumSlots(b::kForm4255Recapture, b::kForm8828Recapture);
  Sum(sum::kRecaptureTaxes) = Slot(b::kRecaptureTaxes);
  Slot(b::kTipTaxes) =
      Clamp(static_cast<int64_t>(Sum(sum::kMedicareTaxOnTips.taxpayer)) + Sum(sum::kSsTaxOnTips.taxpayer) +
            Sum(sum::kSsTaxOnTips.spouse) + Sum(sum::kMedicareTaxOnTips.spouse));
  Slot(b::kSsTaxes) = Add(Slot(b::kTipTaxes), Slot(b::kOtherSsTax));
  Slot(b::kAdvanceEic) = Add(Sum(sum::kAdvanceEic.taxpayer), Sum(sum::kAdvanceEic.spouse));
  AmountIntoDescription(Field(b::kOtherTaxDescription), b::kOtherTaxDescriptionWidth, Slot(b::kOtherTax));
  Slot(b::kTotalTax) = Clamp(static_cast<int64_t>(SumSlots(b::kTaxAfterCredits, b::kIraTax)) + Slot(b::kAdvanceEic) +
                             Slot(b::kOtherTax));
  Sum(sum::kTotalTax) = Slot(b::kTotalTax);
}

// Lines 54 to 60: payments.
void Payments() {
  Slot(b::kWithheldW2) = Add(Sum(sum::kFederalWithheld.spouse), Sum(sum::kFederalWithheld.taxpayer));
  Sum(sum::kWithheld1099) = Slot(b::kWithheld1099);
  Slot(b::kWithheld) = Add(Slot(b::kWithheldW2), Slot(b::kWithheld1099));
  Slot(b::kEic) = Sum(sum::kEic);
  Slot(b::kExcessSs) = Sum(sum::kExcessSsWithheld);
  Slot(b::kOtherPayments) = Add(Slot(b::kForm2439Payment), Slot(b::kForm4136Credit));
  Sum(sum::kForm4136Credit) = Slot(b::kForm4136Credit);
  Slot(b::kTotalPayments) = SumSlots(b::kWithheld, b::kOtherPayments);
  Sum(sum::kTotalPayments) = Slot(b::kTotalPayments);
}

// Lines 61 to 65: the overpayment, refunded or applied to 1992, or the amount owed. The
// difference is taken in 64 bits and each result saturates.
void RefundOrOwed() {
  ClearSlots(b::kOverpaid, b::kAmountOwed);
  Slot(b::kPenalty) = NonNeg(Sum(sum::kEstimatedTaxPenalty));
  const int64_t d = static_cast<int64_t>(Slot(b::kTotalTax)) - Slot(b::kTotalPayments) + Slot(b::kPenalty);
  if (d < 0) {
    Slot(b::kOverpaid) = Clamp(-d);
    const int64_t apply = Slot(b::kApplyTo1992) < 0 ? -static_cast<int64_t>(Slot(b::kApplyTo1992)) : Slot(b::kApplyTo1992);
    Slot(b::kRefund) = Clamp(Slot(b::kOverpaid) - apply < 0 ? 0 : Slot(b::kOverpaid) - apply);
    Slot(b::kAppliedTo1992) = Sub(Slot(b::kOverpaid), Slot(b::kRefund));
    Sum(sum::kAppliedTo1992) = Slot(b::kAppliedTo1992);
  } else {
    Slot(b::kAmountOwed) = Clamp(d);
    Sum(sum::kAppliedTo1992) = 0;
  }
  Sum(sum::kOwedLessRefunded) = Sub(Slot(b::kAmountOwed), Slot(b::kRefund));
}

}  // namespace

int Form1040Page2Handler(int code) {
  if (code == console::kVisitStart) {
    store::Nav().erase_prompt = "ERASE BACK PAGE OF 1040";
    return 1;
  }
  if (code != console::kRecompute) return 1;
  Deduction();
  Tax();
  Credits();
  OtherTaxes();
  Payments();
  RefundOrOwed();
  return 1;
}

}  // namespace calc
