// Form 1040 page 2: the deduction of line 34 (itemized or standard), the exemption amount,
// taxable income and tax, credits, other taxes, payments, and the refund or amount owed.
#include <cstring>
#include <vector>

#include "calc/arith.h"
#include "calc/form1040.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/tax.h"
#include "calc/trail.h"
#include "console/handler.h"
#include "screens/area_1040b.h"
#include "store/nav.h"

namespace calc {
namespace {

namespace b = screens::area_1040b;
using trail::Line;
using trail::Op;
using trail::Shared;

// The ranges of slots that the page adds up, as the lines of the form order them.
static_assert(b::kOtherCredits == 23 && b::kForm3800Credit == 24 && b::kOtherFormCredit == 27);
// The total credits stand at slot 32, outside the range 20 to 23 that they add up, so the sum
// cannot take in its own earlier result.
static_assert(b::kChildCareCredit == 20 && b::kTotalCredits == 32);
// Slot 33, the tax left after credits, opens the range of the total tax, so one SumSlots call over
// 33 to 38 takes that tax and the taxes added to it.
static_assert(b::kTaxAfterCredits == 33 && b::kIraTax == 38);
static_assert(b::kForm4255Recapture == 74 && b::kForm8828Recapture == 76);
static_assert(b::kWithheld == 41 && b::kOtherPayments == 46);
// RefundOrOwed clears slots 52 to 55 in one call. A slot the user fills in must not be moved into
// this range, or its entry would be lost at every recompute.
static_assert(b::kOverpaid == 52 && b::kAmountOwed == 55);

char* TpText() { return store::TaxpayerBuf().text; }
char* Field(int area) { return Text() + (area - 1); }
// Only a capital Y counts as checked; a blank or another character reads as no.
bool Checked(int area) { return *Field(area) == 'Y'; }

// Writes no terminator, and text must hold at least width characters. The blanking branch matters
// as much as the other: it removes a mark left by an earlier recompute.
void Mark(int area, bool on, const char* text, int width) {
  if (on) std::memcpy(Field(area), text, static_cast<size_t>(width));
  else std::memset(Field(area), ' ', static_cast<size_t>(width));
}

// Lines 32 to 34: adjusted gross income, the boxes of line 33 and the deduction.
void Deduction() {
  const store::FilingStatus& st = Status();
  Slot(b::kAgi) = Sum(sum::kAgi);
  trail::Copy(b::kAgi, Shared(sum::kAgi));
  // The stored index counts from 0, the form's filing statuses from 1. Both are used below, so
  // check which one a function expects.
  const int number = st.index + 1;
  int boxes = (Checked(b::kYou65) ? 1 : 0) + (Checked(b::kYouBlind) ? 1 : 0);
  // Filing statuses 1 and 4, single and head of household, have no spouse to count, so marks left
  // in the spouse's boxes are ignored. With your 65 box and both spouse boxes checked, status 2
  // gives 3 and status 4 gives 1.
  if (number != 1 && number != 4) boxes += (Checked(b::kSpouse65) ? 1 : 0) + (Checked(b::kSpouseBlind) ? 1 : 0);
  Slot(b::kBoxes33a) = boxes;
  trail::Rule(b::kBoxes33a, "boxes checked for 65 or older and blind: {=}");
  const bool dependent = Checked(b::kLine33bDependent);
  const bool spouse_itemizes = Checked(b::kLine33cSpouseItemizes);
  // Page 1 copied this mark into the taxpayer's text when it was recomputed.
  const bool self_exempted = TpText()[store::tp::kLine6a] == 'Y';
  // Someone claimed as a dependent elsewhere should not take an own exemption, and someone not
  // claimed normally does. Remark 23 is added when both are marked, 27 when neither is; the
  // computation goes on the same way in both cases.
  if (dependent && self_exempted) AddRemark(23);
  if (!dependent && !self_exempted) AddRemark(27);

  Slot(b::kItemized) = Sum(sum::kItemizedDeductions);
  trail::Copy(b::kItemized, Shared(sum::kItemizedDeductions), "Schedule A line 26: {=}");
  // Only the dependent branch fills the earned income slots. Without clearing them, figures would
  // stay behind after the dependent box is unchecked.
  Slot(b::kTotalEarnedIncome) = 0;
  Slot(b::kDependentEarnedIncome) = 0;
  Slot(b::kStandardDeduction) = 0;
  Slot(17) = 0;  // not used by the page; kept cleared
  // Tested before the dependent box, so a spouse who itemizes takes the standard deduction away
  // from a dependent too. The deduction is then the itemized amount, or 0 if there is none.
  if (spouse_itemizes) {
    Slot(b::kStandardDeduction) = 0;
    trail::Rule(b::kStandardDeduction, "none: the spouse itemizes (line 33c)");
  } else if (!dependent) {
    // Takes the index from 0, while the trail shows the number from 1. The last two arguments say
    // that this is no dependent and that earned income plays no part.
    Slot(b::kStandardDeduction) = StandardDeductionFor(st.index, boxes, false, 0);
    trail::Rule(b::kStandardDeduction, "standard deduction for filing status {1} with {2} boxes of line 33a: {=}",
                {trail::Figure(number, "filing status"), Line(b::kBoxes33a)});
  } else {
    // Earned income: business and farm profits (less half the self-employment tax) and wages.
    const int64_t earned = static_cast<int64_t>(Sum(sum::kScheduleCProfit.taxpayer)) -
                           PerMille(500, Add(Sum(sum::kSeTax.taxpayer), Sum(sum::kSeTax.spouse))) +
                           Sum(sum::kScheduleCProfit.spouse) + Sum(sum::kScheduleFProfit.taxpayer) + Sum(sum::kWages) +
                           Sum(sum::kScheduleFProfit.spouse);
    // Wages of 3,000, a business profit of 2,000 and a self-employment tax of 282 give 3,000 +
    // 2,000 - 141 = 4,859. A loss lowers the figure and can take it below zero, as nothing here
    // stops at 0.
    Slot(b::kDependentEarnedIncome) = Clamp(earned);
    trail::Rule(b::kDependentEarnedIncome,
                "wages {1} + business {2} + {3} + farm {4} + {5} - half the self-employment tax = {=}",
                {Shared(sum::kWages), Shared(sum::kScheduleCProfit.taxpayer), Shared(sum::kScheduleCProfit.spouse),
                 Shared(sum::kScheduleFProfit.taxpayer), Shared(sum::kScheduleFProfit.spouse)});
    // The page's other earned income joins in before the standard deduction is looked up, because
    // the deduction of a dependent depends on the total.
    Slot(b::kTotalEarnedIncome) = Add(Slot(b::kOtherEarnedIncome), Slot(b::kDependentEarnedIncome));
    trail::Set(b::kTotalEarnedIncome, Op::kSum, {Line(b::kOtherEarnedIncome), Line(b::kDependentEarnedIncome)});
    Slot(b::kStandardDeduction) = StandardDeductionFor(st.index, boxes, true, Slot(b::kTotalEarnedIncome));
    trail::Rule(b::kStandardDeduction,
                "a dependent's standard deduction: status {1}, {2} boxes, earned income {3}: {=}",
                {trail::Figure(number, "filing status"), Line(b::kBoxes33a), Line(b::kTotalEarnedIncome)});
  }

  const int32_t itemized = Slot(b::kItemized), standard = Slot(b::kStandardDeduction);
  // On a tie the standard deduction is taken. With itemized 4,000 and standard 5,700 the result is
  // 5,700; checking the box to itemize anyway makes it 4,000, even though that is the smaller.
  const bool itemize = (itemized > 0 && itemized > standard) || Checked(b::kItemizeAnyway);
  // The choice is kept in the taxpayer's text, where it outlasts this page's turn in the buffer,
  // and is copied to the page's own field below.
  TpText()[store::tp::kItemizing] = itemize ? 'Y' : 'N';
  Slot(b::kDeduction) = itemize ? itemized : standard;
  if (trail::On()) {
    if (itemize) {
      // Itemized is input {1} and standard {2} in each of these texts, whichever is named first.
      trail::Rule(b::kDeduction,
                  Checked(b::kItemizeAnyway) ? "itemized {1}, itemizing asked for (standard {2}): {=}"
                                             : "the larger: itemized {1} over standard {2}: {=}",
                  {Line(b::kItemized), Line(b::kStandardDeduction)});
    } else {
      trail::Rule(b::kDeduction, "the larger: standard {2}, itemized {1}: {=}",
                  {Line(b::kItemized), Line(b::kStandardDeduction)});
    }
  }
  *Field(b::kItemizing) = TpText()[store::tp::kItemizing];
  // The standard deduction goes to Summary even when the return itemizes.
  Sum(sum::kStandardDeduction) = standard;
  trail::SetShared(sum::kStandardDeduction, Op::kCopy, {Line(b::kStandardDeduction)});
}

// Lines 35 to 40: taxable income and the tax.
void Tax() {
  // May be negative; the floor at zero comes only with taxable income.
  Slot(b::kLine35) = Sub(Slot(b::kAgi), Slot(b::kDeduction));
  trail::Set(b::kLine35, Op::kDifference, {Line(b::kAgi), Line(b::kDeduction)}, "AGI {1} - deduction {2} = {=}");
  Sum(sum::kLine35) = Slot(b::kLine35);
  trail::ShareSlot(sum::kLine35, b::kLine35);
  // The call takes no arguments. Its trail entry names the exemptions and AGI in Summary as what
  // it rests on, and page 1 puts both there.
  Slot(b::kExemptionAmount) = ExemptionAmount();
  trail::Rule(b::kExemptionAmount, "$2,150 for each of {1} exemptions, less the phase-out over AGI {2}: {=}",
              {Shared(sum::kExemptions), Shared(sum::kAgi)});
  Slot(b::kTaxableIncome) = NonNeg(Sub(Slot(b::kLine35), Slot(b::kExemptionAmount)));
  trail::Set(b::kTaxableIncome, Op::kDifferenceNonNeg, {Line(b::kLine35), Line(b::kExemptionAmount)},
             "line 35 {1} - exemptions {2} = {=}, not below zero");
  Sum(sum::kTaxableIncome) = Sub(Slot(b::kLine35), Slot(b::kExemptionAmount));
  trail::SetShared(sum::kTaxableIncome, Op::kDifference, {Line(b::kLine35), Line(b::kExemptionAmount)},
                   "line 35 {1} - exemptions {2} = {=} (a loss kept as it is)");

  Slot(b::kTax) = 0;
  Slot(b::kForm8615Tax) = Sum(sum::kForm8615Tax);
  trail::Copy(b::kForm8615Tax, Shared(sum::kForm8615Tax), "Form 8615 line 18: {=}");
  // Just one of the four boxes is marked below. Clearing them all first keeps the box of a
  // previous method from staying checked beside the new one.
  for (int area : {b::kTaxTableBox, b::kRateScheduleBox, b::kScheduleDBox, b::kForm8615Box}) *Field(area) = ' ';
  // The order of the tests sets the precedence: a Form 8615 tax wins over the capital gains rate
  // tax, and the tax is computed here only if both are 0.
  if (Sum(sum::kForm8615Tax) != 0) {
    Slot(b::kTax) = Sum(sum::kForm8615Tax);
    trail::Copy(b::kTax, Shared(sum::kForm8615Tax), "the tax of Form 8615: {=}");
    *Field(b::kForm8615Box) = 'Y';
  } else if (Sum(sum::kCapitalGainsRateTax) != 0) {
    Slot(b::kTax) = Sum(sum::kCapitalGainsRateTax);
    trail::Copy(b::kTax, Shared(sum::kCapitalGainsRateTax), "the tax by the maximum capital gains rate (Schedule D): {=}");
    *Field(b::kScheduleDBox) = 'Y';
  } else {
    // Takes the filing status from 1, unlike StandardDeductionFor, and the taxable income already
    // held at zero.
    Slot(b::kTax) = ComputeTax(Slot(b::kTaxableIncome), Status().index + 1);
    // The text and the box marked below use the same test: an income equal to the limit belongs to
    // the rate schedule, not the table.
    trail::Rule(b::kTax,
                Slot(b::kTaxableIncome) < kTaxTableLimit ? "the tax table for taxable income {1}, filing status {2}: {=}"
                                                         : "the tax rate schedule for taxable income {1}, filing status {2}: {=}",
                {Line(b::kTaxableIncome), trail::Figure(Status().index + 1, "filing status")});
    *Field(Slot(b::kTaxableIncome) < kTaxTableLimit ? b::kTaxTableBox : b::kRateScheduleBox) = 'Y';
  }
  Sum(sum::kTaxPlus8814) = Add(Slot(b::kTax), Slot(b::kForm8814Tax));
  trail::SetShared(sum::kTaxPlus8814, Op::kSum, {Line(b::kTax), Line(b::kForm8814Tax)}, "tax {1} + Form 8814 tax {2} = {=}");
  Slot(b::kAdditionalTaxes) = Add(Slot(b::kForm4970Tax), Slot(b::kForm4972Tax));
  trail::Set(b::kAdditionalTaxes, Op::kSum, {Line(b::kForm4970Tax), Line(b::kForm4972Tax)},
             "Form 4970 {1} + Form 4972 {2} = {=}");
  // The Summary value already joins the tax and the Form 8814 tax, so it must be set first. Tax
  // 3,000, Form 8814 150 and Form 4970 200 give 3,150 + 200 = 3,350.
  Slot(b::kTaxBeforeCredits) = Add(Slot(b::kAdditionalTaxes), Sum(sum::kTaxPlus8814));
  trail::Set(b::kTaxBeforeCredits, Op::kSum, {Line(b::kTax), Line(b::kForm8814Tax), Line(b::kAdditionalTaxes)},
             "tax {1} + Form 8814 {2} + additional taxes {3} = {=}");
  Sum(sum::kLine40) = Slot(b::kTaxBeforeCredits);
  trail::ShareSlot(sum::kLine40, b::kTaxBeforeCredits);
}

// Lines 41 to 46: credits.
void Credits() {
  // The flag is read anew each time, so "AMT" disappears from the line once the limit no longer
  // applies.
  Mark(b::kLine41Amt, TpText()[store::tp::kChildCareAmtLimit] == 'Y', "AMT", b::kLine41AmtWidth);
  Slot(b::kChildCareCredit) = Sum(sum::kChildCareCredit);
  trail::Copy(b::kChildCareCredit, Shared(sum::kChildCareCredit), "Form 2441: {=}");
  Mark(b::kLine42Amt, TpText()[store::tp::kElderlyAmtLimit] == 'Y', "AMT", b::kLine42AmtWidth);
  Slot(b::kElderlyCredit) = Sum(sum::kElderlyCredit);
  trail::Copy(b::kElderlyCredit, Shared(sum::kElderlyCredit), "Schedule R: {=}");
  // Unlike the two credits above, this one is the page's own figure and is handed to Summary.
  Sum(sum::kForeignTaxCredit) = Slot(b::kForeignTaxCredit);
  trail::ShareSlot(sum::kForeignTaxCredit, b::kForeignTaxCredit);
  // Slots 24 to 27 are gathered into slot 23, the end of the range added next. That sum stops at
  // 23, so each of these credits counts once.
  Slot(b::kOtherCredits) = SumSlots(b::kForm3800Credit, b::kOtherFormCredit);
  trail::SumRange(b::kOtherCredits, b::kForm3800Credit, b::kOtherFormCredit);
  Slot(b::kTotalCredits) = SumSlots(b::kChildCareCredit, b::kOtherCredits);
  trail::SumRange(b::kTotalCredits, b::kChildCareCredit, b::kOtherCredits, "the credits of lines 41 to 44 added: {=}");
  // Credits beyond the tax are lost, not paid out: tax 500 less credits 800 leaves 0. An
  // overpayment can come only from the payments.
  Slot(b::kTaxAfterCredits) = NonNeg(Sub(Slot(b::kTaxBeforeCredits), Slot(b::kTotalCredits)));
  trail::Set(b::kTaxAfterCredits, Op::kDifferenceNonNeg, {Line(b::kTaxBeforeCredits), Line(b::kTotalCredits)},
             "tax {1} - credits {2} = {=}, not below zero");
  Sum(sum::kTaxAfterCredits) = Slot(b::kTaxAfterCredits);
  trail::ShareSlot(sum::kTaxAfterCredits, b::kTaxAfterCredits);
}

// Lines 47 to 53: other taxes and the total tax.
void OtherTaxes() {
  // The full tax of both spouses is charged here; page 1 deducts half of the same two amounts as
  // an adjustment.
  Slot(b::kSeTax) = Add(Sum(sum::kSeTax.taxpayer), Sum(sum::kSeTax.spouse));
  trail::Set(b::kSeTax, Op::kSum, {Shared(sum::kSeTax.taxpayer), Shared(sum::kSeTax.spouse)},
             "Schedule SE: yours {1} + spouse's {2} = {=}");
  Slot(b::kAmt) = Sum(sum::kAmt);
  trail::Copy(b::kAmt, Shared(sum::kAmt), "Form 6251 line 22: {=}");
  Slot(b::kRecaptureTaxes) = SumSlots(b::kForm4255Recapture, b::kForm8828Recapture);
  trail::SumRange(b::kRecaptureTaxes, b::kForm4255Recapture, b::kForm8828Recapture);
  Sum(sum::kRecaptureTaxes) = Slot(b::kRecaptureTaxes);
  trail::ShareSlot(sum::kRecaptureTaxes, b::kRecaptureTaxes);
  // The cast on the first term makes the whole addition 64 bits wide. Without it the four 32-bit
  // values could overflow before Clamp sees them.
  Slot(b::kTipTaxes) =
      Clamp(static_cast<int64_t>(Sum(sum::kMedicareTaxOnTips.taxpayer)) + Sum(sum::kSsTaxOnTips.taxpayer) +
            Sum(sum::kSsTaxOnTips.spouse) + Sum(sum::kMedicareTaxOnTips.spouse));
  trail::Set(b::kTipTaxes, Op::kSum,
             {Shared(sum::kSsTaxOnTips.taxpayer), Shared(sum::kMedicareTaxOnTips.taxpayer),
              Shared(sum::kSsTaxOnTips.spouse), Shared(sum::kMedicareTaxOnTips.spouse)},
             "Form 4137: yours {1} + {2}, spouse's {3} + {4} = {=}");
  Slot(b::kSsTaxes) = Add(Slot(b::kTipTaxes), Slot(b::kOtherSsTax));
  trail::Set(b::kSsTaxes, Op::kSum, {Line(b::kTipTaxes), Line(b::kOtherSsTax)}, "tips {1} + other {2} = {=}");
  Slot(b::kAdvanceEic) = Add(Sum(sum::kAdvanceEic.taxpayer), Sum(sum::kAdvanceEic.spouse));
  trail::Set(b::kAdvanceEic, Op::kSum, {Shared(sum::kAdvanceEic.taxpayer), Shared(sum::kAdvanceEic.spouse)},
             "advance EIC payments of the W-2 forms: yours {1} + spouse's {2} = {=}");
  // Replaces only the amount at the end of the description; the user's wording is kept, and an
  // other tax of 0 leaves it without an amount.
  AmountIntoDescription(Field(b::kOtherTaxDescription), b::kOtherTaxDescriptionWidth, Slot(b::kOtherTax));
  // The range starts with the tax after credits, so Credits must have run. Advance EIC and the
  // other tax are added separately, in 64 bits.
  Slot(b::kTotalTax) = Clamp(static_cast<int64_t>(SumSlots(b::kTaxAfterCredits, b::kIraTax)) + Slot(b::kAdvanceEic) +
                             Slot(b::kOtherTax));
  if (trail::On()) {
    std::vector<trail::Input> in;
    // Follows the sum above, its range first and then the two separate slots, and lists only the
    // lines that are not zero.
    for (int n = b::kTaxAfterCredits; n <= b::kIraTax; ++n) {
      if (Slot(n) != 0) in.push_back(Line(n));
    }
    for (int n : {b::kAdvanceEic, b::kOtherTax}) {
      if (Slot(n) != 0) in.push_back(Line(n));
    }
    trail::Set(b::kTotalTax, Op::kSum, in, "lines 46 to 52 added: {=}");
  }
  Sum(sum::kTotalTax) = Slot(b::kTotalTax);
  trail::ShareSlot(sum::kTotalTax, b::kTotalTax);
}

// Lines 54 to 60: payments.
void Payments() {
  Slot(b::kWithheldW2) = Add(Sum(sum::kFederalWithheld.spouse), Sum(sum::kFederalWithheld.taxpayer));
  trail::Set(b::kWithheldW2, Op::kSum, {Shared(sum::kFederalWithheld.taxpayer), Shared(sum::kFederalWithheld.spouse)},
             "federal tax withheld on the W-2 forms: yours {1} + spouse's {2} = {=}");
  // Tax withheld on 1099 forms has its source on this page and is passed on to Summary, while the
  // W-2 part comes from there.
  Sum(sum::kWithheld1099) = Slot(b::kWithheld1099);
  trail::ShareSlot(sum::kWithheld1099, b::kWithheld1099);
  Slot(b::kWithheld) = Add(Slot(b::kWithheldW2), Slot(b::kWithheld1099));
  trail::Set(b::kWithheld, Op::kSum, {Line(b::kWithheldW2), Line(b::kWithheld1099)}, "W-2 {1} + 1099 {2} = {=}");
  Slot(b::kEic) = Sum(sum::kEic);
  trail::Copy(b::kEic, Shared(sum::kEic), "Schedule EIC: {=}");
  Slot(b::kExcessSs) = Sum(sum::kExcessSsWithheld);
  trail::Copy(b::kExcessSs, Shared(sum::kExcessSsWithheld));
  Slot(b::kOtherPayments) = Add(Slot(b::kForm2439Payment), Slot(b::kForm4136Credit));
  trail::Set(b::kOtherPayments, Op::kSum, {Line(b::kForm2439Payment), Line(b::kForm4136Credit)},
             "Form 2439 {1} + Form 4136 {2} = {=}");
  Sum(sum::kForm4136Credit) = Slot(b::kForm4136Credit);
  trail::ShareSlot(sum::kForm4136Credit, b::kForm4136Credit);
  // Both ends of the range, withholding at slot 41 and other payments at 46, are totals made
  // above, so this sum has to come after them.
  Slot(b::kTotalPayments) = SumSlots(b::kWithheld, b::kOtherPayments);
  trail::SumRange(b::kTotalPayments, b::kWithheld, b::kOtherPayments, "the payments of lines 54 to 59 added: {=}");
  Sum(sum::kTotalPayments) = Slot(b::kTotalPayments);
  trail::ShareSlot(sum::kTotalPayments, b::kTotalPayments);
}

// Lines 61 to 65: the overpayment, refunded or applied to 1992, or the amount owed. The
// difference is taken in 64 bits and each result saturates.
void RefundOrOwed() {
  // Each branch below fills only its own results. Clearing all of them first keeps an old refund
  // from standing beside a new amount owed.
  ClearSlots(b::kOverpaid, b::kAmountOwed);
  Slot(b::kPenalty) = NonNeg(Sum(sum::kEstimatedTaxPenalty));
  trail::Set(b::kPenalty, Op::kMax, {Shared(sum::kEstimatedTaxPenalty), trail::Figure(0, "none below zero")},
             "Form 2210: {=}");
  // Below zero means overpaid. Tax 5,000, payments 6,000 and a penalty of 100 give -900, an
  // overpayment of 900 with the penalty already taken out.
  const int64_t d = static_cast<int64_t>(Slot(b::kTotalTax)) - Slot(b::kTotalPayments) + Slot(b::kPenalty);
  if (d < 0) {
    Slot(b::kOverpaid) = Clamp(-d);
    // The sign of the entry does not matter: -300 applies 300. It is widened before the minus,
    // since the lowest 32-bit value has no positive counterpart in 32 bits.
    const int64_t apply = Slot(b::kApplyTo1992) < 0 ? -static_cast<int64_t>(Slot(b::kApplyTo1992)) : Slot(b::kApplyTo1992);
    trail::Rule(b::kOverpaid, "payments {2} - total tax {1} - penalty {3} = {=}",
                {Line(b::kTotalTax), Line(b::kTotalPayments), Line(b::kPenalty)});
    // Of 900 overpaid, a request to apply 300 refunds 600. A request for 1,200 refunds 0, not a
    // negative amount.
    Slot(b::kRefund) = Clamp(Slot(b::kOverpaid) - apply < 0 ? 0 : Slot(b::kOverpaid) - apply);
    trail::Rule(b::kRefund, "overpaid {1} - applied to 1992 {2} = {=}, not below zero",
                {Line(b::kOverpaid), Line(b::kApplyTo1992)});
    // Worked back from the refund, not taken from the entry, so it cannot exceed the overpayment:
    // the request for 1,200 out of 900 applies 900.
    Slot(b::kAppliedTo1992) = Sub(Slot(b::kOverpaid), Slot(b::kRefund));
    trail::Set(b::kAppliedTo1992, Op::kDifference, {Line(b::kOverpaid), Line(b::kRefund)},
               "overpaid {1} - refunded {2} = {=}");
    Sum(sum::kAppliedTo1992) = Slot(b::kAppliedTo1992);
    trail::ShareSlot(sum::kAppliedTo1992, b::kAppliedTo1992);
    trail::Rule(b::kAmountOwed, "none: the payments {2} are more than the tax {1} and penalty {3}",
                {Line(b::kTotalTax), Line(b::kTotalPayments), Line(b::kPenalty)});
  } else {
    // Also reached when tax and penalty exactly equal the payments; the amount owed is then 0 like
    // the other results.
    for (int n : {b::kOverpaid, b::kRefund, b::kAppliedTo1992}) {
      trail::Rule(n, "none: the tax {1} and penalty {3} are not less than the payments {2}",
                  {Line(b::kTotalTax), Line(b::kTotalPayments), Line(b::kPenalty)});
    }
    Slot(b::kAmountOwed) = Clamp(d);
    trail::Rule(b::kAmountOwed, "total tax {1} - payments {2} + penalty {3} = {=}",
                {Line(b::kTotalTax), Line(b::kTotalPayments), Line(b::kPenalty)});
    // ClearSlots reaches only the page's slots, so the Summary value needs its own reset, or the
    // amount from an earlier overpayment would stay there.
    Sum(sum::kAppliedTo1992) = 0;
    trail::SetShared(sum::kAppliedTo1992, Op::kRule, {}, "nothing overpaid: {=}");
  }
  // At least one of the two is 0, so the sign tells the outcome: 400 owed gives 400, a refund of
  // 600 gives -600. An amount applied to 1992 is not part of it.
  Sum(sum::kOwedLessRefunded) = Sub(Slot(b::kAmountOwed), Slot(b::kRefund));
  trail::SetShared(sum::kOwedLessRefunded, Op::kDifference, {Line(b::kAmountOwed), Line(b::kRefund)},
                   "owed {1} - refunded {2} = {=}");
}

}  // namespace

int Form1040Page2Handler(int code) {
  if (code == console::kVisitStart) {
    store::Nav().erase_prompt = "ERASE BACK PAGE OF 1040";
    return 1;
  }
  if (code != console::kRecompute) return 1;
  // The order matters. Tax needs the deduction, Credits the tax before credits, OtherTaxes the tax
  // after credits, and RefundOrOwed the total tax and total payments. Run out of order, a step
  // would work with slots from the previous recompute.
  Deduction();
  Tax();
  Credits();
  OtherTaxes();
  Payments();
  RefundOrOwed();
  return 1;
}

}  // namespace calc
