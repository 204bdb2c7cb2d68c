// The Schedule R handler ("R010", screens RQ, RC, RW): the box of Part I from the answers
// about age and disability (the spouse's answers only on a joint return, living apart only on
// a separate one), the credit of Part III at 15 % of what the box's initial amount leaves
// after the nontaxable benefits and half the AGI above the box's income base, and the credit
// limit worksheet against Form 6251's tentative minimum tax; the credit goes to Form 1040
// line 42 (sum::kElderlyCredit).
#include <cstdint>
#include <cstring>

#include "calc/arith.h"
#include "calc/credits.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "screens/area_r010.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace r = screens::area_r010;
using trail::Line;
using trail::Op;
using trail::Shared;

// The boxes of Part I, 1..9: the initial amount of line 10, the income base of line 15, and
// which disability incomes line 11 takes (none: line 10 alone counts).
enum class Line11 { kNone, kYours, kBoth, kBothAndSpouseAmount };
struct Box {
  int32_t initial_amount;
  int32_t income_base;
  Line11 line11;
};
constexpr Box kBoxes[10] = {
    {0, 0, Line11::kNone},                       // 0: no box applies
    {5000, 7500, Line11::kNone},                 // 1: single etc., 65 or over
    {5000, 7500, Line11::kYours},                // 2: single etc., under 65 and disabled
    {7500, 10000, Line11::kNone},                // 3: joint, both 65 or over
    {5000, 10000, Line11::kYours},               // 4: joint, both under 65, one disabled
    {7500, 10000, Line11::kBoth},                // 5: joint, both under 65 and disabled
    {7500, 10000, Line11::kBothAndSpouseAmount},  // 6: joint, one 65 or over, the other disabled
    {5000, 10000, Line11::kNone},                // 7: joint, one 65 or over, the other not disabled
    {3750, 5000, Line11::kNone},                 // 8: separate, 65 or over, lived apart
    {3750, 5000, Line11::kYours},                // 9: separate, under 65 and disabled, lived apart
};

// By filing status: the income of worksheet line W2c above which the limit applies.
constexpr int32_t kWorksheetThreshold[5] = {30000, 40000, 20000, 30000, 40000};

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }
bool Yes(int area) { return Text()[area - 1] == 'Y'; }

int BoxOfPartOne() {
  const bool you65 = Yes(r::kYou65);
  const bool you_disabled = Yes(r::kYouDisabled) && !you65;
  if (Status().joint) {
    const bool spouse65 = Yes(r::kSpouse65);
    const int aged = (you65 ? 1 : 0) + (spouse65 ? 1 : 0);
    const int disabled = (you_disabled ? 1 : 0) + (Yes(r::kSpouseDisabled) && !spouse65 ? 1 : 0);
    if (aged == 2) return 3;
    if (aged == 0 && disabled == 1) return 4;
    if (aged == 0 && disabled == 2) return 5;
    if (aged == 1 && disabled == 1) return 6;
    if (aged == 1 && disabled == 0) return 7;
    return 0;
  }
  if (Status().separate) {
    if (!Yes(r::kLivedApart)) return 0;
    return you65 ? 8 : you_disabled ? 9 : 0;
  }
  return you65 ? 1 : you_disabled ? 2 : 0;
}

void Compute() {
  const int box = BoxOfPartOne();
  Slot(r::kBox) = box;
  trail::Rule(r::kBox, "the box of Part I for filing status {1} and the answers on RQ: {=}",
              {trail::Figure(Status().index + 1, "filing status")});
  Slot(r::kInitialAmount) = Slot(r::kLine11) = Slot(r::kLine12) = Slot(r::kNontaxableSs) = 0;
  Slot(r::kBox6Amount) = 0;
  ClearSlots(r::kNontaxableTotal, r::kCredit);
  ClearSlots(r::kWorksheetThreshold, r::kLossDeduction);
  store::TaxpayerBuf().text[store::tp::kElderlyAmtLimit] = ' ';
  if (box == 0) {
    Sum(sum::kElderlyCredit) = 0;
    trail::SetShared(sum::kElderlyCredit, Op::kRule, {}, "none: no box of Part I applies");
    return;
  }
  const Box& b = kBoxes[box];
  Slot(r::kInitialAmount) = b.initial_amount;
  trail::Rule(r::kInitialAmount, "the initial amount for box {1}: {=}", {Line(r::kBox)});
  if (b.line11 != Line11::kNone) {
    int64_t line11 = Slot(r::kDisabilityIncome);
    if (b.line11 == Line11::kBothAndSpouseAmount) {
      Slot(r::kBox6Amount) = kBox6SpouseAmount;
      trail::Copy(r::kBox6Amount, trail::Figure(kBox6SpouseAmount, "the box 6 amount"),
                  "box 6: the spouse 65 or over counts {=}");
    }
    if (b.line11 != Line11::kYours) line11 += int64_t{Slot(r::kSpouseDisabilityIncome)} + Slot(r::kBox6Amount);
    Slot(r::kLine11) = Fit(line11);
    if (b.line11 == Line11::kYours) {
      trail::Copy(r::kLine11, Line(r::kDisabilityIncome), "your taxable disability income: {=}");
    } else {
      trail::Set(r::kLine11, Op::kSum,
                 {Line(r::kDisabilityIncome), Line(r::kSpouseDisabilityIncome), Line(r::kBox6Amount)},
                 "yours {1} + the spouse's {2} + box 6 amount {3} = {=}");
    }
    Slot(r::kLine12) = Min(Slot(r::kInitialAmount), Slot(r::kLine11));
    trail::Set(r::kLine12, Op::kMin, {Line(r::kInitialAmount), Line(r::kLine11)},
               "the smaller of line 10 {1} and line 11 {2}: {=}");
  } else {
    Slot(r::kLine12) = Slot(r::kInitialAmount);
    trail::Copy(r::kLine12, Line(r::kInitialAmount), "line 10: {=}");
  }
  Slot(r::kNontaxableSs) = Fit(int64_t{Sum(sum::kSocialSecurity)} - Sum(sum::kSocialSecurityTaxable));
  trail::Set(r::kNontaxableSs, Op::kDifference, {Shared(sum::kSocialSecurity), Shared(sum::kSocialSecurityTaxable)},
             "benefits {1} - the taxable part {2} = {=}");
  // Benefits below 0 reduce nothing: they must not raise line 19 above line 12.
  Slot(r::kNontaxableTotal) = NonNeg(Fit(int64_t{Slot(r::kNontaxableSs)} + Slot(r::kOtherNontaxable)));
  trail::Set(r::kNontaxableTotal,
             int64_t{Slot(r::kNontaxableSs)} + Slot(r::kOtherNontaxable) < 0 ? Op::kRule : Op::kSum,
             {Line(r::kNontaxableSs), Line(r::kOtherNontaxable)},
             "social security {1} + other {2} = {=}, not below zero");
  Slot(r::kAgi) = NonNeg(Sum(sum::kAgi));
  trail::Set(r::kAgi, Op::kMax, {Shared(sum::kAgi), trail::Figure(0, "none below zero")},
             "Form 1040 line 31 {1}, not below zero: {=}");
  Slot(r::kIncomeBase) = b.income_base;
  trail::Rule(r::kIncomeBase, "the income base for box {1}: {=}", {Line(r::kBox)});
  Slot(r::kIncomeOver) = NonNeg(Sub(Slot(r::kAgi), Slot(r::kIncomeBase)));
  trail::Set(r::kIncomeOver, Op::kDifferenceNonNeg, {Line(r::kAgi), Line(r::kIncomeBase)},
             "AGI {1} - income base {2} = {=}, not below zero");
  Slot(r::kHalfOver) = Slot(r::kIncomeOver) / 2;
  trail::Rule(r::kHalfOver, "one half of line 16 {1}, rounded down: {=}", {Line(r::kIncomeOver)});
  Slot(r::kReductions) = Fit(int64_t{Slot(r::kHalfOver)} + Slot(r::kNontaxableTotal));
  trail::Set(r::kReductions, Op::kSum, {Line(r::kNontaxableTotal), Line(r::kHalfOver)},
             "nontaxable benefits {1} + half the AGI over the base {2} = {=}");
  Slot(r::kLine19) = NonNeg(Sub(Slot(r::kLine12), Slot(r::kReductions)));
  trail::Set(r::kLine19, Op::kDifferenceNonNeg, {Line(r::kLine12), Line(r::kReductions)},
             "line 12 {1} - line 18 {2} = {=}, not below zero");
  Slot(r::kLine21) = PerMille(kElderlyCreditPerMille, Slot(r::kLine19));
  trail::Set(r::kLine21, Op::kPerMille, {Line(r::kLine19)}, "{p} of line 19 {1} = {=}", kElderlyCreditPerMille);

  // The credit limit worksheet: only with business schedules and an income above the
  // threshold, both.
  const bool business = HasBusinessSchedules();
  std::memcpy(Text() + r::kBusinessSchedules - 1, business ? "YES" : "NO ", r::kBusinessSchedulesWidth);
  const int row = Status().index >= 0 && Status().index < 5 ? Status().index : 0;
  Slot(r::kWorksheetThreshold) = kWorksheetThreshold[row];
  trail::Rule(r::kWorksheetThreshold, "the 1991 threshold for filing status {1}: {=}",
              {trail::Figure(row + 1, "filing status")});
  Slot(r::kTotalIncome) = Sum(sum::kTotalIncome);
  trail::Copy(r::kTotalIncome, Shared(sum::kTotalIncome), "Form 1040 line 23: {=}");
  Slot(r::kBondInterest) = Sum(sum::kAmtBondInterest);
  trail::Copy(r::kBondInterest, Shared(sum::kAmtBondInterest), "Form 6251 private activity bond interest: {=}");
  Slot(r::kLossDeduction) = Sum(sum::kAmtNol);
  trail::Copy(r::kLossDeduction, Shared(sum::kAmtNol), "Form 6251 net operating loss deduction: {=}");
  // Line W2c only decides whether the limit applies, as on Form 2441: it stops at the end of
  // the range without a remark of its own.
  Slot(r::kWorksheetIncome) = Clamp(int64_t{Slot(r::kTotalIncome)} + Slot(r::kBondInterest) + Slot(r::kLossDeduction));
  trail::Set(r::kWorksheetIncome, Op::kSum, {Line(r::kTotalIncome), Line(r::kBondInterest), Line(r::kLossDeduction)},
             "income {1} + bond interest {2} + loss deduction {3} = {=}");
  Slot(r::kCredit) = Slot(r::kLine21);
  trail::Copy(r::kCredit, Line(r::kLine21),
              business ? "line 21, the income not over the threshold: {=}" : "line 21, no business schedules: {=}");
  if (business && Slot(r::kWorksheetIncome) > Slot(r::kWorksheetThreshold)) {
    if (HasData(store::ScreenBuffer()) && (Sum(sum::kFormData) & sum::kForm6251Data) == 0) {
      AddRemark(kRemarkForm6251ForScheduleR);
    }
    Slot(r::kTaxLessCare) = NonNeg(Sub(Sum(sum::kLine40), Sum(sum::kChildCareCredit)));
    trail::Set(r::kTaxLessCare, Op::kDifferenceNonNeg, {Shared(sum::kLine40), Shared(sum::kChildCareCredit)},
               "tax {1} - child care credit {2} = {=}, not below zero");
    Slot(r::kMinimumTax) = Sum(sum::kAmt24Percent);
    trail::Copy(r::kMinimumTax, Shared(sum::kAmt24Percent), "Form 6251 line 18: {=}");
    Slot(r::kCreditAllowed) = NonNeg(Sub(Slot(r::kTaxLessCare), Slot(r::kMinimumTax)));
    trail::Set(r::kCreditAllowed, Op::kDifferenceNonNeg, {Line(r::kTaxLessCare), Line(r::kMinimumTax)},
               "line W3 {1} - tentative minimum tax {2} = {=}, not below zero");
    if (Slot(r::kLine21) > Slot(r::kCreditAllowed)) {
      Slot(r::kCredit) = Slot(r::kCreditAllowed);
      if (Slot(r::kCreditAllowed) > 0) store::TaxpayerBuf().text[store::tp::kElderlyAmtLimit] = 'Y';
    }
    trail::Set(r::kCredit, Op::kMin, {Line(r::kLine21), Line(r::kCreditAllowed)},
               "line 21 {1}, at most line W5 {2}: {=}");
  }
  Sum(sum::kElderlyCredit) = Slot(r::kCredit);
  trail::ShareSlot(sum::kElderlyCredit, r::kCredit);
}

// The schedule and what it hands on; without a Schedule R on file the credit is what the empty
// schedule makes of it.
void ComputeAndRecord() {
  if (!ComputeWhereKept(Compute)) trail::SetShared(sum::kElderlyCredit, Op::kRule, {}, "no Schedule R on file: {=}");
}

}  // namespace

int ScheduleRHandler(int code) { return SingleFormHandler(code, "ERASE ALL OF SCHEDULE R", ComputeAndRecord); }

}  // namespace calc
