// Form 1040 page 2: the deduction of line 34 (itemized or standard), the exemption amount,
// taxable income and tax, credits, other taxes, payments, and the refund or amount owed.
#include <cstring>

#include "calc/arith.h"
#include "calc/form1040.h"
#include "calc/framework.h"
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

// Taxpayer text: itemizing, the minimum-tax limits of the two credits, the line 6a copy.
constexpr int kTpItemizing = 425;
constexpr int kTpChildCareAmt = 426;
constexpr int kTpElderlyAmt = 428;
constexpr int kTpLine6a = 429;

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
  Slot(b::kAgi) = Sum(26);
  const int number = st.index + 1;
  int boxes = (Checked(b::kYou65) ? 1 : 0) + (Checked(b::kYouBlind) ? 1 : 0);
  if (number != 1 && number != 4) boxes += (Checked(b::kSpouse65) ? 1 : 0) + (Checked(b::kSpouseBlind) ? 1 : 0);
  Slot(b::kBoxes33a) = boxes;
  const bool dependent = Checked(b::kLine33bDependent);
  const bool spouse_itemizes = Checked(b::kLine33cSpouseItemizes);
  const bool self_exempted = TpText()[kTpLine6a] == 'Y';
  if (dependent && self_exempted) AddRemark(23);
  if (!dependent && !self_exempted) AddRemark(27);

  Slot(b::kItemized) = Sum(44);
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
    const int64_t earned = static_cast<int64_t>(Sum(122)) - PerMille(500, Add(Sum(74), Sum(75))) + Sum(123) +
                           Sum(132) + Sum(17) + Sum(133);
    Slot(b::kDependentEarnedIncome) = Clamp(earned);
    Slot(b::kTotalEarnedIncome) = Add(Slot(b::kOtherEarnedIncome), Slot(b::kDependentEarnedIncome));
    Slot(b::kStandardDeduction) = StandardDeductionFor(st.index, boxes, true, Slot(b::kTotalEarnedIncome));
  }

  const int32_t itemized = Slot(b::kItemized), standard = Slot(b::kStandardDeduction);
  const bool itemize = (itemized > 0 && itemized > standard) || Checked(b::kItemizeAnyway);
  TpText()[kTpItemizing] = itemize ? 'Y' : 'N';
  Slot(b::kDeduction) = itemize ? itemized : standard;
  *Field(b::kItemizing) = TpText()[kTpItemizing];
  Sum(28) = standard;
}

// Lines 35 to 40: taxable income and the tax.
void Tax() {
  Slot(b::kLine35) = Sub(Slot(b::kAgi), Slot(b::kDeduction));
  Sum(36) = Slot(b::kLine35);
  Slot(b::kExemptionAmount) = ExemptionAmount();
  Slot(b::kTaxableIncome) = NonNeg(Sub(Slot(b::kLine35), Slot(b::kExemptionAmount)));
  Sum(29) = Sub(Slot(b::kLine35), Slot(b::kExemptionAmount));

  Slot(b::kTax) = 0;
  Slot(b::kForm8615Tax) = Sum(97);
  for (int area : {b::kTaxTableBox, b::kRateScheduleBox, b::kScheduleDBox, b::kForm8615Box}) *Field(area) = ' ';
  if (Sum(97) != 0) {
    Slot(b::kTax) = Sum(97);
    *Field(b::kForm8615Box) = 'Y';
  } else if (Sum(58) != 0) {
    Slot(b::kTax) = Sum(58);
    *Field(b::kScheduleDBox) = 'Y';
  } else {
    Slot(b::kTax) = ComputeTax(Slot(b::kTaxableIncome), Status().index + 1);
    *Field(Slot(b::kTaxableIncome) < kTaxTableLimit ? b::kTaxTableBox : b::kRateScheduleBox) = 'Y';
  }
  Sum(30) = Add(Slot(b::kTax), Slot(b::kForm8814Tax));
  Slot(b::kAdditionalTaxes) = Add(Slot(b::kForm4970Tax), Slot(b::kForm4972Tax));
  Slot(b::kTaxBeforeCredits) = Add(Slot(b::kAdditionalTaxes), Sum(30));
  Sum(31) = Slot(b::kTaxBeforeCredits);
}

// Lines 41 to 46: credits.
void Credits() {
  Mark(b::kLine41Amt, TpText()[kTpChildCareAmt] == 'Y', "AMT", b::kLine41AmtWidth);
  Slot(b::kChildCareCredit) = Sum(86);
  Mark(b::kLine42Amt, TpText()[kTpElderlyAmt] == 'Y', "AMT", b::kLine42AmtWidth);
  Slot(b::kElderlyCredit) = Sum(70);
  Sum(32) = Slot(b::kForeignTaxCredit);
  Slot(b::kOtherCredits) = SumSlots(b::kForm3800Credit, b::kOtherFormCredit);
  Slot(b::kTotalCredits) = SumSlots(b::kChildCareCredit, b::kOtherCredits);
  Slot(b::kTaxAfterCredits) = NonNeg(Sub(Slot(b::kTaxBeforeCredits), Slot(b::kTotalCredits)));
  Sum(27) = Slot(b::kTaxAfterCredits);
}

// Lines 47 to 53: other taxes and the total tax.
void OtherTaxes() {
  Slot(b::kSeTax) = Add(Sum(74), Sum(75));
  Slot(b::kAmt) = Sum(96);
  Slot(b::kRecaptureTaxes) = SumSlots(b::kForm4255Recapture, b::kForm8828Recapture);
  Sum(16) = Slot(b::kRecaptureTaxes);
  Slot(b::kTipTaxes) = Clamp(static_cast<int64_t>(Sum(156)) + Sum(152) + Sum(153) + Sum(157));
  Slot(b::kSsTaxes) = Add(Slot(b::kTipTaxes), Slot(b::kOtherSsTax));
  Slot(b::kAdvanceEic) = Add(Sum(116), Sum(117));
  AmountIntoDescription(Field(b::kOtherTaxDescription), b::kOtherTaxDescriptionWidth, Slot(b::kOtherTax));
  Slot(b::kTotalTax) = Clamp(static_cast<int64_t>(SumSlots(b::kTaxAfterCredits, b::kIraTax)) + Slot(b::kAdvanceEic) +
                             Slot(b::kOtherTax));
  Sum(37) = Slot(b::kTotalTax);
}

// Lines 54 to 60: payments.
void Payments() {
  Slot(b::kWithheldW2) = Add(Sum(9), Sum(8));
  Sum(35) = Slot(b::kWithheld1099);
  Slot(b::kWithheld) = Add(Slot(b::kWithheldW2), Slot(b::kWithheld1099));
  Slot(b::kEic) = Sum(71);
  Slot(b::kExcessSs) = Sum(114);
  Slot(b::kOtherPayments) = Add(Slot(b::kForm2439Payment), Slot(b::kForm4136Credit));
  Sum(34) = Slot(b::kForm4136Credit);
  Slot(b::kTotalPayments) = SumSlots(b::kWithheld, b::kOtherPayments);
  Sum(25) = Slot(b::kTotalPayments);
}

// Lines 61 to 65: the overpayment, refunded or applied to 1992, or the amount owed. The
// difference is taken in 64 bits and each result saturates.
void RefundOrOwed() {
  ClearSlots(b::kOverpaid, b::kAmountOwed);
  Slot(b::kPenalty) = NonNeg(Sum(84));
  const int64_t d = static_cast<int64_t>(Slot(b::kTotalTax)) - Slot(b::kTotalPayments) + Slot(b::kPenalty);
  if (d < 0) {
    Slot(b::kOverpaid) = Clamp(-d);
    const int64_t apply = Slot(b::kApplyTo1992) < 0 ? -static_cast<int64_t>(Slot(b::kApplyTo1992)) : Slot(b::kApplyTo1992);
    Slot(b::kRefund) = Clamp(Slot(b::kOverpaid) - apply < 0 ? 0 : Slot(b::kOverpaid) - apply);
    Slot(b::kAppliedTo1992) = Sub(Slot(b::kOverpaid), Slot(b::kRefund));
    Sum(39) = Slot(b::kAppliedTo1992);
  } else {
    Slot(b::kAmountOwed) = Clamp(d);
    Sum(39) = 0;
  }
  Sum(38) = Sub(Slot(b::kAmountOwed), Slot(b::kRefund));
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
