// The Schedule EIC worksheet handler ("W030", screens EIC to EIC4): the earned income of the
// return, the three answers the return decides (earned income and AGI under $21,250, not a
// separate return), and with all five answers "Y" the basic credit (its table by the number
// of children named), the health insurance credit and the extra credit for a child born in
// 1991, each the smaller of the table amounts for earned income and, from $11,250 on, for
// AGI; the total goes to Form 1040 line 56 (sum::kEic).
#include <cstdint>
#include <cstring>

#include "calc/arith.h"
#include "calc/credits.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "screens/area_w030.h"

namespace calc {
namespace {
namespace w = screens::area_w030;
using trail::Line;
using trail::Op;
using trail::Shared;

// The answer of question 3 by filing status: "N" only for married filing separately.
constexpr char kNotSeparateAnswer[5] = {'Y', 'Y', 'N', 'Y', 'Y'};
// A child counts when the first characters of its name are not all blank.
constexpr int kNameCharsLooked = 10;
// The year of birth, after "19", of a child born in the tax year.
constexpr char kBornInTaxYear[] = "91";

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }
char Answer(int area) { return Text()[area - 1]; }
void SetAnswer(int area, bool yes) { Text()[area - 1] = yes ? 'Y' : 'N'; }

bool Named(int area) {
  for (int i = 0; i < kNameCharsLooked; ++i) {
    if (Text()[area - 1 + i] != ' ') return true;
  }
  return false;
}

bool BornInTaxYear(int area) { return std::memcmp(Text() + area - 1, kBornInTaxYear, 2) == 0; }

// The credit of a table: by earned income, and from $11,250 of AGI on at most by AGI; the
// rules name the table.
int32_t Credit(const EicTable& t, int by_earned, int by_agi, const char* earned_rule, const char* agi_rule) {
  Slot(by_earned) = EicAmount(t, Slot(w::kEarnedIncome));
  trail::Rule(by_earned, earned_rule, {Line(w::kEarnedIncome)});
  if (Slot(w::kAgi) < kEicPhaseOutFrom) return Slot(by_earned);
  Slot(by_agi) = EicAmount(t, Slot(w::kAgi));
  trail::Rule(by_agi, agi_rule, {Line(w::kAgi)});
  return Min(Slot(by_earned), Slot(by_agi));
}

// The trail of a credit Credit() made from the amounts by earned income and by AGI.
void CreditTrail(int slot, int by_earned, int by_agi) {
  if (!trail::On()) return;
  if (Slot(w::kAgi) < kEicPhaseOutFrom) {
    trail::Copy(slot, Line(by_earned), "by earned income, AGI under $11,250: {=}");
  } else {
    trail::Set(slot, Op::kMin, {Line(by_earned), Line(by_agi)},
               "the smaller of by earned income {1} and by AGI {2}: {=}");
  }
}

void Compute() {
  Sum(sum::kEic) = 0;
  ClearSlots(w::kWages, w::kEic);
  const int children = (Named(w::kChild1Name) ? 1 : 0) + (Named(w::kChild2Name) ? 1 : 0);

  Slot(w::kWages) = Sum(sum::kWages);
  trail::Copy(w::kWages, Shared(sum::kWages), "Form 1040 line 7: {=}");
  Slot(w::kWagesLessScholarships) = Sub(Slot(w::kWages), Slot(w::kScholarships));
  trail::Set(w::kWagesLessScholarships, Op::kDifference, {Line(w::kWages), Line(w::kScholarships)},
             "wages {1} - taxable scholarships {2} = {=}");
  Slot(w::kSelfEmployment) =
      Fit(int64_t{Sum(sum::kStatutoryReceipts.spouse)} -
          PerMille(500, Fit(int64_t{Sum(sum::kSeTax.taxpayer)} + Sum(sum::kSeTax.spouse))) +
          Sum(sum::kSeEicEarnings.taxpayer) + Sum(sum::kSeEicEarnings.spouse) + Sum(sum::kStatutoryReceipts.taxpayer));
  trail::Rule(w::kSelfEmployment, "earnings {1} + {2} + receipts {3} + {4} - half the SE tax ({5} + {6}) = {=}",
              {Shared(sum::kSeEicEarnings.taxpayer), Shared(sum::kSeEicEarnings.spouse),
               Shared(sum::kStatutoryReceipts.taxpayer), Shared(sum::kStatutoryReceipts.spouse),
               Shared(sum::kSeTax.taxpayer), Shared(sum::kSeTax.spouse)});
  Slot(w::kEarnedIncome) =
      Fit(int64_t{Slot(w::kSelfEmployment)} + Slot(w::kNontaxableEarned) + Slot(w::kWagesLessScholarships));
  trail::Set(w::kEarnedIncome, Op::kSum,
             {Line(w::kWagesLessScholarships), Line(w::kNontaxableEarned), Line(w::kSelfEmployment)},
             "wages {1} + nontaxable earned income {2} + self-employment {3} = {=}");
  Slot(w::kAgi) = Sum(sum::kAgi);
  trail::Copy(w::kAgi, Shared(sum::kAgi), "Form 1040 line 31: {=}");

  SetAnswer(w::kEarnedUnderLimit, Slot(w::kEarnedIncome) > 0 && Slot(w::kEarnedIncome) < kEicIncomeLimit);
  SetAnswer(w::kAgiUnderLimit, Slot(w::kAgi) < kEicIncomeLimit);
  const int row = Status().index >= 0 && Status().index < 5 ? Status().index : 0;
  Text()[w::kNotSeparate - 1] = kNotSeparateAnswer[row];

  const bool tests_pass =
      Answer(w::kEarnedUnderLimit) == 'Y' && Answer(w::kAgiUnderLimit) == 'Y' && Answer(w::kNotSeparate) == 'Y';
  if (tests_pass && Answer(w::kHasChild) == ' ' && Answer(w::kNoForm2555) == ' ') AddRemark(kRemarkMayQualifyForEic);
  if (!tests_pass || Answer(w::kHasChild) != 'Y' || Answer(w::kNoForm2555) != 'Y') {
    trail::SetShared(sum::kEic, Op::kRule, {}, "none: not every answer of questions 1 to 5 is yes");
    return;
  }

  Slot(w::kBasicCredit) = children == 2 ? Credit(kEicBasicTwoChildren, w::kBasicByEarned, w::kBasicByAgi,
                                                 "the basic credit table, two children, for {1}: {=}",
                                                 "the basic credit table, two children, for AGI {1}: {=}")
                                        : Credit(kEicBasicOneChild, w::kBasicByEarned, w::kBasicByAgi,
                                                 "the basic credit table, one child, for {1}: {=}",
                                                 "the basic credit table, one child, for AGI {1}: {=}");
  CreditTrail(w::kBasicCredit, w::kBasicByEarned, w::kBasicByAgi);

  // Line 14 takes what was paid, up to the table; a negative payment counts as none.
  Slot(w::kHealthByEarned) = EicAmount(kEicHealthInsurance, Slot(w::kEarnedIncome));
  trail::Rule(w::kHealthByEarned, "the health insurance credit table for {1}: {=}", {Line(w::kEarnedIncome)});
  Slot(w::kHealthLimited) = NonNeg(Min(Slot(w::kHealthInsurance), Slot(w::kHealthByEarned)));
  trail::Set(w::kHealthLimited, Slot(w::kHealthInsurance) < 0 ? Op::kRule : Op::kMin,
             {Line(w::kHealthInsurance), Line(w::kHealthByEarned)},
             "the smaller of insurance paid {1} and line 13 {2}, not below zero: {=}");
  Slot(w::kHealthCredit) = Slot(w::kHealthLimited);
  trail::Copy(w::kHealthCredit, Line(w::kHealthLimited), "line 14, AGI under $11,250: {=}");
  if (Slot(w::kAgi) >= kEicPhaseOutFrom) {
    Slot(w::kHealthByAgi) = EicAmount(kEicHealthInsurance, Slot(w::kAgi));
    trail::Rule(w::kHealthByAgi, "the health insurance credit table for AGI {1}: {=}", {Line(w::kAgi)});
    Slot(w::kHealthCredit) = Min(Slot(w::kHealthLimited), Slot(w::kHealthByAgi));
    trail::Set(w::kHealthCredit, Op::kMin, {Line(w::kHealthLimited), Line(w::kHealthByAgi)},
               "the smaller of line 14 {1} and by AGI {2}: {=}");
  }

  if (Answer(w::kCareCreditChild) != 'Y' && (BornInTaxYear(w::kChild1Year) || BornInTaxYear(w::kChild2Year))) {
    Slot(w::kExtraCredit) = Credit(kEicYoungChild, w::kExtraByEarned, w::kExtraByAgi,
                                   "the extra credit table (child born in 1991) for {1}: {=}",
                                   "the extra credit table (child born in 1991) for AGI {1}: {=}");
    CreditTrail(w::kExtraCredit, w::kExtraByEarned, w::kExtraByAgi);
  }

  Slot(w::kEic) = Slot(w::kExtraCredit) + Slot(w::kBasicCredit) + Slot(w::kHealthCredit);
  trail::Set(w::kEic, Op::kSum, {Line(w::kBasicCredit), Line(w::kHealthCredit), Line(w::kExtraCredit)},
             "basic {1} + health insurance {2} + extra {3} = {=}");
  Sum(sum::kEic) = Slot(w::kEic);
  trail::ShareSlot(sum::kEic, w::kEic);
}

// The worksheet and what it hands on; without a worksheet on file the credit is what the empty
// worksheet makes of it.
void ComputeAndRecord() {
  if (!ComputeWhereKept(Compute)) trail::SetShared(sum::kEic, Op::kRule, {}, "no Schedule EIC worksheet on file: {=}");
}

}  // namespace

int32_t EicAmount(const EicTable& t, int32_t income) {
  if (income <= 0 || income >= kEicIncomeLimit) return 0;
  const int32_t middle = income / kEicBand * kEicBand + kEicBand / 2;
  if (income < kEicMaximumFrom) return MulDiv(t.rate_up, middle, kEicRateScale);
  if (income < kEicPhaseOutFrom) return MulDiv(t.rate_up, kEicMaximumIncome, kEicRateScale);
  const int64_t scaled = int64_t{kEicMaximumIncome} * t.rate_up + int64_t{t.rate_down} * (kEicPhaseOutFrom - middle);
  return NonNeg(MulDiv(1, Clamp(scaled), kEicRateScale));
}

int ScheduleEicHandler(int code) { return SingleFormHandler(code, "ERASE ALL OF EIC WORKSHEET", ComputeAndRecord); }

}  // namespace calc
