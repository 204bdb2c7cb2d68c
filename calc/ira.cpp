// The IRA worksheets ("W060", screens WI, WI1, WI2 and WI2N): each person's contributions
// (at most 2,000) and compensation, the kind of worksheet (1: the whole limit; 2: the
// limit reduced over the 1991 phase-out range for a person covered by a retirement plan; 0:
// nothing deductible), the deductions of Form 1040 lines 24a and 24b, the contributions
// left nondeductible for Form 8606, and the spousal IRA of a non-working spouse (2,250 for
// both, the spouse's part reduced at 22.5 %).
#include <cstdint>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/retirement.h"
#include "calc/summary.h"
#include "console/handler.h"
#include "screens/area_w060.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace w = screens::area_w060;

// The spouse's amount of a line is 30 slots after the taxpayer's.
constexpr int kPersonStride = w::kSpouseContributions - w::kContributions;
static_assert(w::kSpouseW2Nondeductible - w::kW2Nondeductible == kPersonStride &&
                  w::kSpouseW1Deduction - w::kW1Deduction == kPersonStride &&
                  w::kSpouseLaterContributions - w::kLaterContributions == kPersonStride,
              "every line of the spouse follows the taxpayer's by one stride");
// Modified AGI: total income less the adjustments other than the IRA deductions. Kept in the
// instance for the printed worksheet; no screen field shows it (WI2 line 4 does).
constexpr int kMagi = 60;
static_assert(kMagi > w::kSpouseW2Nondeductible && kMagi < w::kW1SpousalCompensation,
              "the modified AGI has a slot no field of the worksheets uses");
// The computed slots cleared before each computation: the worksheets of both persons and of
// the non-working spouse, and the spouse's computed lines of the data entry.
constexpr int kWorksheetFirst = w::kW1Contributions;
constexpr int kWorksheetLast = 29;
constexpr int kSpouseWorksheetFirst = w::kSpouseW1Contributions;
constexpr int kComputedLast = 89;
static_assert(kWorksheetFirst == 12 && kSpouseWorksheetFirst == 42 && w::kW2nNondeductible < kComputedLast,
              "the cleared ranges hold every worksheet line");

constexpr int32_t kPhaseOutStart[5] = {25000, 40000, 0, 25000, 40000};
constexpr int32_t kPhaseOutEnd[5] = {35000, 50000, 10000, 35000, 50000};
constexpr int32_t kPhaseOutWidth = 10000;
constexpr int kSeparateIndex = 2;

int ClampStatus(int index) { return index >= 0 && index <= 4 ? index : 0; }
int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }
int32_t& P(int person, int line) { return Slot(line + kPersonStride * person); }
bool Answer(int area) { return Text()[area - 1] == 'Y'; }

int32_t ReducedLimit(int32_t per_mille, int32_t room) {
  return Max(RoundUpToMultiple(PerMille(per_mille, room), kIraReducedStep), kIraReducedMinimum);
}

// Contributions, compensation and their smaller amount of one person.
void Person(int p) {
  // Contributions returned beyond those made count as none.
  P(p, w::kContributionsLimited) =
      Min(NonNeg(Fit(int64_t{P(p, w::kLaterContributions)} + P(p, w::kContributions))), kIraLimit);
  // Wages and self-employment earnings (a loss counts as none) less the Keogh/SEP deduction
  // and half the self-employment tax; compensation is never below zero.
  const int64_t earnings = int64_t{NonNeg(Sum(sum::kSeCombinedEarnings[p]))} + Sum(sum::kLine7Wages[p]) -
                           Sum(sum::kKeogh[p]) - Sum(sum::kHalfSeTax[p]);
  P(p, w::kEarnings) = NonNeg(Clamp(earnings));
  P(p, w::kCompensation) = Add(P(p, w::kEarnings), P(p, w::kOtherCompensation));
  P(p, w::kContributionsAllowed) = Min(P(p, w::kContributionsLimited), P(p, w::kCompensation));
}

// What the taxpayer's compensation leaves of the spousal limit, at most the spouse's
// contributions.
int32_t SpousalRoom() {
  return Min(Sub(Min(Slot(w::kCompensation), kIraSpousalLimit), Slot(w::kContributionsAllowed)),
             Slot(w::kSpouseContributionsLimited));
}

void Compute() {
  const store::FilingStatus& st = Status();
  const int s = ClampStatus(st.index);
  // 1. Computed slots cleared; modified AGI; the range of the filing status.
  ClearSlots(kWorksheetFirst, kWorksheetLast);
  Slot(w::kSpouseContributionsLimited) = 0;
  Slot(w::kSpouseEarnings) = 0;
  Slot(w::kSpouseCompensation) = 0;
  Slot(w::kSpouseLimitTaken) = 0;
  Slot(w::kSpouseIraDeduction) = 0;
  Slot(w::kSpouseNondeductible) = 0;
  Slot(w::kSpouseContributionsAllowed) = 0;
  ClearSlots(kSpouseWorksheetFirst, kComputedLast);
  // Amounts built on Form 1040's totals stop at the ends of the range without a remark: the
  // remark of an amount too large is for the sums of this form's entries.
  const int32_t magi = Sub(Sum(sum::kTotalIncome), Sum(sum::kAdjustmentsWithoutIra));
  Slot(kMagi) = magi;
  const bool lived_apart = Answer(w::kLivedApart);
  const int32_t start = IraPhaseOutStart(s);
  const int32_t end = IraPhaseOutEnd(s, lived_apart && st.separate);

  // 2. The persons: both spouses of a joint return unless the spouse had no compensation.
  const bool nonworking = st.joint && Answer(w::kNonworkingSpouse);
  const int persons = st.joint && !nonworking ? 2 : 1;
  for (int p = 0; p < persons; ++p) Person(p);

  // 3. The non-working spouse's contributions against what is left of the 2,250.
  if (nonworking) {
    Slot(w::kSpouseContributionsLimited) =
        Min(NonNeg(Fit(int64_t{Slot(w::kSpouseContributions)} + Slot(w::kSpouseLaterContributions))), kIraLimit);
    Slot(w::kSpouseContributionsAllowed) = SpousalRoom();
  }

  // 4. The kind of worksheet.
  int kind;
  if (!Answer(w::kCovered) || magi <= start) kind = 1;
  else if (magi < end) kind = 2;
  else kind = 0;

  // 5. Worksheet 2: the limit reduced over the phase-out range.
  if (kind == 2) {
    for (int p = 0; p < persons && kind == 2; ++p) {
      P(p, w::kW2End) = end;
      P(p, w::kW2TotalIncome) = Sum(sum::kTotalIncome);
      P(p, w::kW2Adjustments) = Sub(Sum(sum::kTotalIncome), magi);
      P(p, w::kW2Magi) = magi;
      P(p, w::kW2Room) = Sub(end, magi);
      // A whole range still ahead (the separate filer who lived apart, below the single
      // start) keeps the whole limit.
      if (P(p, w::kW2Room) >= kPhaseOutWidth) {
        kind = 1;
        break;
      }
      P(p, w::kW2Limit) = ReducedLimit(kIraReducedPerMille, P(p, w::kW2Room));
      P(p, w::kW2Compensation) = P(p, w::kCompensation);
      P(p, w::kW2Contributions) = P(p, w::kContributionsLimited);
      P(p, w::kW2Smallest) = Min(Min(P(p, w::kW2Limit), P(p, w::kW2Compensation)), P(p, w::kW2Contributions));
      P(p, w::kW2Deduction) = NonNeg(Sub(P(p, w::kW2Smallest), P(p, w::kDesignatedNondeductible)));
      P(p, w::kW2Nondeductible) =
          Sub(Min(P(p, w::kW2Compensation), P(p, w::kW2Contributions)), P(p, w::kW2Deduction));
      P(p, w::kLimitTaken) = P(p, w::kW2Smallest);
      P(p, w::kIraDeduction) = P(p, w::kW2Deduction);
      P(p, w::kNondeductible) = P(p, w::kW2Nondeductible);
    }
    if (kind == 2 && nonworking) {
      Slot(w::kW2nCompensation) = Min(Slot(w::kW2Compensation), kIraSpousalLimit);
      Slot(w::kW2nTaken) = Add(Slot(w::kW2Deduction), Slot(w::kW2Nondeductible));
      Slot(w::kW2nRoom) = NonNeg(Sub(Slot(w::kW2nCompensation), Slot(w::kW2nTaken)));
      Slot(w::kW2nContributions) = Min(Slot(w::kSpouseContributionsLimited), Slot(w::kW2nRoom));
      Slot(w::kW2nLimit) = ReducedLimit(kIraSpousalReducedPerMille, Slot(w::kW2Room));
      Slot(w::kW2nYourDeduction) = Slot(w::kW2Deduction);
      Slot(w::kW2nLimitLeft) = NonNeg(Sub(Slot(w::kW2nLimit), Slot(w::kW2nYourDeduction)));
      Slot(w::kW2nSmaller) = Min(Slot(w::kW2nContributions), Slot(w::kW2nLimitLeft));
      Slot(w::kW2nSmallest) = Min(Min(Slot(w::kW2Limit), Slot(w::kW2Compensation)), Slot(w::kW2nSmaller));
      Slot(w::kW2nDeduction) = NonNeg(Sub(Slot(w::kW2nSmallest), Slot(w::kSpouseDesignatedNondeductible)));
      Slot(w::kW2nNondeductible) = NonNeg(Sub(Slot(w::kW2nContributions), Slot(w::kW2nDeduction)));
      Slot(w::kSpouseLimitTaken) = Slot(w::kW2nSmallest);
      Slot(w::kSpouseIraDeduction) = Slot(w::kW2nDeduction);
      Slot(w::kSpouseNondeductible) = Slot(w::kW2nNondeductible);
    }
  }

  // 6. Worksheet 1: the whole limit.
  if (kind == 1) {
    for (int p = 0; p < persons; ++p) {
      P(p, w::kW1Contributions) = P(p, w::kContributionsLimited);
      P(p, w::kW1Compensation) = P(p, w::kCompensation);
      P(p, w::kW1Smaller) = Min(P(p, w::kW1Contributions), P(p, w::kW1Compensation));
      P(p, w::kW1Deduction) = NonNeg(Sub(P(p, w::kW1Smaller), P(p, w::kDesignatedNondeductible)));
      P(p, w::kLimitTaken) = P(p, w::kW1Smaller);
      P(p, w::kIraDeduction) = P(p, w::kW1Deduction);
      P(p, w::kNondeductible) = NonNeg(Sub(P(p, w::kW1Smaller), P(p, w::kW1Deduction)));
    }
    if (nonworking) {
      Slot(w::kW1SpousalCompensation) = Min(Slot(w::kW1Compensation), kIraSpousalLimit);
      Slot(w::kW1LimitTaken) = Slot(w::kW1Smaller);
      Slot(w::kW1SpousalRoom) = Sub(Slot(w::kW1SpousalCompensation), Slot(w::kW1LimitTaken));
      Slot(w::kW1SpousalContributions) = Slot(w::kSpouseContributionsLimited);
      Slot(w::kW1SpousalSmaller) = Min(Slot(w::kW1SpousalRoom), Slot(w::kW1SpousalContributions));
      Slot(w::kW1SpousalDeduction) =
          NonNeg(Sub(Slot(w::kW1SpousalSmaller), Slot(w::kSpouseDesignatedNondeductible)));
      Slot(w::kSpouseLimitTaken) = Slot(w::kW1SpousalSmaller);
      Slot(w::kSpouseIraDeduction) = Slot(w::kW1SpousalDeduction);
      Slot(w::kSpouseNondeductible) = NonNeg(Sub(Slot(w::kW1SpousalSmaller), Slot(w::kW1SpousalDeduction)));
    }
  }

  // 7. No deduction: every contribution up to the limits is nondeductible.
  if (kind == 0) {
    for (int p = 0; p < persons; ++p) {
      P(p, w::kIraDeduction) = 0;
      P(p, w::kLimitTaken) = 0;
      P(p, w::kNondeductible) = Min(P(p, w::kContributionsLimited), P(p, w::kCompensation));
    }
    if (nonworking) {
      Slot(w::kSpouseIraDeduction) = 0;
      Slot(w::kSpouseLimitTaken) = 0;
      Slot(w::kSpouseNondeductible) = SpousalRoom();
    }
  }

  // 8. The kind and the amounts for Form 1040 and Form 8606.
  Slot(w::kWorksheetKind) = kind;
  store::TaxpayerBuf().text[store::tp::kIraWorksheetKind] = static_cast<char>('0' + kind);
  Sum(sum::kIraDeduction.taxpayer) = Slot(w::kIraDeduction);
  Sum(sum::kIraDeduction.spouse) = Slot(w::kSpouseIraDeduction);
  Sum(sum::kNondeductibleIra.taxpayer) = Slot(w::kNondeductible);
  Sum(sum::kNondeductibleIra.spouse) = Slot(w::kSpouseNondeductible);

  // 9. Nondeductible contributions belong on Form 8606.
  if ((Sum(sum::kNondeductibleIra.taxpayer) != 0 || Sum(sum::kNondeductibleIra.spouse) != 0) &&
      (Sum(sum::kFormData) & sum::kForm8606Data) == 0) {
    AddRemark(kRemarkNeedForm8606);
  }
}

}  // namespace

int32_t IraPhaseOutStart(int status_index) { return kPhaseOutStart[ClampStatus(status_index)]; }

int32_t IraPhaseOutEnd(int status_index, bool lived_apart) {
  const int s = ClampStatus(status_index);
  if (s == kSeparateIndex && lived_apart) return kPhaseOutEnd[0];
  return kPhaseOutEnd[s];
}

int IraHandler(int code) {
  if (code == console::kRecompute) Compute();
  return 1;
}

}  // namespace calc
