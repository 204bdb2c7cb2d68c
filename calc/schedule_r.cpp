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
#include "screens/area_r010.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace r = screens::area_r010;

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
  Slot(r::kInitialAmount) = Slot(r::kLine11) = Slot(r::kLine12) = Slot(r::kNontaxableSs) = 0;
  Slot(r::kBox6Amount) = 0;
  ClearSlots(r::kNontaxableTotal, r::kCredit);
  ClearSlots(r::kWorksheetThreshold, r::kLossDeduction);
  store::TaxpayerBuf().text[store::tp::kElderlyAmtLimit] = ' ';
  if (box == 0) {
    Sum(sum::kElderlyCredit) = 0;
    return;
  }
  const Box& b = kBoxes[box];
  Slot(r::kInitialAmount) = b.initial_amount;
  if (b.line11 != Line11::kNone) {
    int64_t line11 = Slot(r::kDisabilityIncome);
    if (b.line11 == Line11::kBothAndSpouseAmount) Slot(r::kBox6Amount) = kBox6SpouseAmount;
    if (b.line11 != Line11::kYours) line11 += int64_t{Slot(r::kSpouseDisabilityIncome)} + Slot(r::kBox6Amount);
    Slot(r::kLine11) = Fit(line11);
    Slot(r::kLine12) = Min(Slot(r::kInitialAmount), Slot(r::kLine11));
  } else {
    Slot(r::kLine12) = Slot(r::kInitialAmount);
  }
  Slot(r::kNontaxableSs) = Fit(int64_t{Sum(sum::kSocialSecurity)} - Sum(sum::kSocialSecurityTaxable));
  // Benefits below 0 reduce nothing: they must not raise line 19 above line 12.
  Slot(r::kNontaxableTotal) = NonNeg(Fit(int64_t{Slot(r::kNontaxableSs)} + Slot(r::kOtherNontaxable)));
  Slot(r::kAgi) = NonNeg(Sum(sum::kAgi));
  Slot(r::kIncomeBase) = b.income_base;
  Slot(r::kIncomeOver) = NonNeg(Sub(Slot(r::kAgi), Slot(r::kIncomeBase)));
  Slot(r::kHalfOver) = Slot(r::kIncomeOver) / 2;
  Slot(r::kReductions) = Fit(int64_t{Slot(r::kHalfOver)} + Slot(r::kNontaxableTotal));
  Slot(r::kLine19) = NonNeg(Sub(Slot(r::kLine12), Slot(r::kReductions)));
  Slot(r::kLine21) = PerMille(kElderlyCreditPerMille, Slot(r::kLine19));

  // The credit limit worksheet: only with business schedules and an income above the
  // threshold, both.
  const bool business = HasBusinessSchedules();
  std::memcpy(Text() + r::kBusinessSchedules - 1, business ? "YES" : "NO ", r::kBusinessSchedulesWidth);
  const int row = Status().index >= 0 && Status().index < 5 ? Status().index : 0;
  Slot(r::kWorksheetThreshold) = kWorksheetThreshold[row];
  Slot(r::kTotalIncome) = Sum(sum::kTotalIncome);
  Slot(r::kBondInterest) = Sum(sum::kAmtBondInterest);
  Slot(r::kLossDeduction) = Sum(sum::kAmtNol);
  // Line W2c only decides whether the limit applies, as on Form 2441: it stops at the end of
  // the range without a remark of its own.
  Slot(r::kWorksheetIncome) = Clamp(int64_t{Slot(r::kTotalIncome)} + Slot(r::kBondInterest) + Slot(r::kLossDeduction));
  Slot(r::kCredit) = Slot(r::kLine21);
  if (business && Slot(r::kWorksheetIncome) > Slot(r::kWorksheetThreshold)) {
    if (HasData(store::ScreenBuffer()) && (Sum(sum::kFormData) & sum::kForm6251Data) == 0) {
      AddRemark(kRemarkForm6251ForScheduleR);
    }
    Slot(r::kTaxLessCare) = NonNeg(Sub(Sum(sum::kLine40), Sum(sum::kChildCareCredit)));
    Slot(r::kMinimumTax) = Sum(sum::kAmt24Percent);
    Slot(r::kCreditAllowed) = NonNeg(Sub(Slot(r::kTaxLessCare), Slot(r::kMinimumTax)));
    if (Slot(r::kLine21) > Slot(r::kCreditAllowed)) {
      Slot(r::kCredit) = Slot(r::kCreditAllowed);
      if (Slot(r::kCreditAllowed) > 0) store::TaxpayerBuf().text[store::tp::kElderlyAmtLimit] = 'Y';
    }
  }
  Sum(sum::kElderlyCredit) = Slot(r::kCredit);
}

}  // namespace

int ScheduleRHandler(int code) { return SingleFormHandler(code, "ERASE ALL OF SCHEDULE R", Compute); }

}  // namespace calc
