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
#include "screens/area_w030.h"

namespace calc {
namespace {
namespace w = screens::area_w030;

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

// The credit of a table: by earned income, and from $11,250 of AGI on at most by AGI.
int32_t Credit(const EicTable& t, int by_earned, int by_agi) {
  Slot(by_earned) = EicAmount(t, Slot(w::kEarnedIncome));
  if (Slot(w::kAgi) < kEicPhaseOutFrom) return Slot(by_earned);
  Slot(by_agi) = EicAmount(t, Slot(w::kAgi));
  return Min(Slot(by_earned), Slot(by_agi));
}

void Compute() {
  Sum(sum::kEic) = 0;
  ClearSlots(w::kWages, w::kEic);
  const int children = (Named(w::kChild1Name) ? 1 : 0) + (Named(w::kChild2Name) ? 1 : 0);

  Slot(w::kWages) = Sum(sum::kWages);
  Slot(w::kWagesLessScholarships) = Sub(Slot(w::kWages), Slot(w::kScholarships));
  Slot(w::kSelfEmployment) =
      Fit(int64_t{Sum(sum::kStatutoryReceipts.spouse)} -
          PerMille(500, Fit(int64_t{Sum(sum::kSeTax.taxpayer)} + Sum(sum::kSeTax.spouse))) +
          Sum(sum::kSeEicEarnings.taxpayer) + Sum(sum::kSeEicEarnings.spouse) + Sum(sum::kStatutoryReceipts.taxpayer));
  Slot(w::kEarnedIncome) =
      Fit(int64_t{Slot(w::kSelfEmployment)} + Slot(w::kNontaxableEarned) + Slot(w::kWagesLessScholarships));
  Slot(w::kAgi) = Sum(sum::kAgi);

  SetAnswer(w::kEarnedUnderLimit, Slot(w::kEarnedIncome) > 0 && Slot(w::kEarnedIncome) < kEicIncomeLimit);
  SetAnswer(w::kAgiUnderLimit, Slot(w::kAgi) < kEicIncomeLimit);
  const int row = Status().index >= 0 && Status().index < 5 ? Status().index : 0;
  Text()[w::kNotSeparate - 1] = kNotSeparateAnswer[row];

  const bool tests_pass =
      Answer(w::kEarnedUnderLimit) == 'Y' && Answer(w::kAgiUnderLimit) == 'Y' && Answer(w::kNotSeparate) == 'Y';
  if (tests_pass && Answer(w::kHasChild) == ' ' && Answer(w::kNoForm2555) == ' ') AddRemark(kRemarkMayQualifyForEic);
  if (!tests_pass || Answer(w::kHasChild) != 'Y' || Answer(w::kNoForm2555) != 'Y') return;

  Slot(w::kBasicCredit) =
      Credit(children == 2 ? kEicBasicTwoChildren : kEicBasicOneChild, w::kBasicByEarned, w::kBasicByAgi);

  // Line 14 takes what was paid, up to the table; a negative payment counts as none.
  Slot(w::kHealthByEarned) = EicAmount(kEicHealthInsurance, Slot(w::kEarnedIncome));
  Slot(w::kHealthLimited) = NonNeg(Min(Slot(w::kHealthInsurance), Slot(w::kHealthByEarned)));
  Slot(w::kHealthCredit) = Slot(w::kHealthLimited);
  if (Slot(w::kAgi) >= kEicPhaseOutFrom) {
    Slot(w::kHealthByAgi) = EicAmount(kEicHealthInsurance, Slot(w::kAgi));
    Slot(w::kHealthCredit) = Min(Slot(w::kHealthLimited), Slot(w::kHealthByAgi));
  }

  if (Answer(w::kCareCreditChild) != 'Y' && (BornInTaxYear(w::kChild1Year) || BornInTaxYear(w::kChild2Year))) {
    Slot(w::kExtraCredit) = Credit(kEicYoungChild, w::kExtraByEarned, w::kExtraByAgi);
  }

  Slot(w::kEic) = Slot(w::kExtraCredit) + Slot(w::kBasicCredit) + Slot(w::kHealthCredit);
  Sum(sum::kEic) = Slot(w::kEic);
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

int ScheduleEicHandler(int code) { return SingleFormHandler(code, "ERASE ALL OF EIC WORKSHEET", Compute); }

}  // namespace calc
