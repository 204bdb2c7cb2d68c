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
#include "calc/trail.h"
#include "console/handler.h"
#include "screens/area_w060.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace w = screens::area_w060;
using trail::Line;
using trail::Op;
using trail::Shared;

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
// The slot of a person's line, for the trail.
int S(int person, int line) { return line + kPersonStride * person; }
bool Answer(int area) { return Text()[area - 1] == 'Y'; }

int32_t ReducedLimit(int32_t per_mille, int32_t room) {
  return Max(RoundUpToMultiple(PerMille(per_mille, room), kIraReducedStep), kIraReducedMinimum);
}

// The trail of slots set to 0 before the worksheets are made: a slot the first run of the
// group made and this run leaves 0 (the other worksheet is used now) is recorded as 0.
void ClearedTrail(int first, int last) {
  if (!trail::On()) return;
  const char* id6 = store::CurrentBuf().key + 5;
  for (int n = first; n <= last; ++n) {
    if (trail::Recorded().Find(trail::SlotPlace(id6, n))) trail::Rule(n, "not on the worksheet used: {=}");
  }
}

// The trail of contributions at most 2,000: the contributions of both periods, a return of
// more than was made counting as none.
void ContributionsLimitedTrail(int slot, int made, int later) {
  trail::Rule(slot, "contributions {1} + {2}, not below zero, at most the 1991 limit {3}: {=}",
              {Line(made), Line(later), trail::Figure(kIraLimit, "the 1991 limit")});
}

// The trail of what the taxpayer's compensation leaves of the spousal limit.
void SpousalRoomTrail(int slot) {
  trail::Rule(slot, "compensation {1}, at most {2}, less your contributions {3}; at most {4}: {=}",
              {Line(w::kCompensation), trail::Figure(kIraSpousalLimit, "the 1991 spousal limit"),
               Line(w::kContributionsAllowed), Line(w::kSpouseContributionsLimited)});
}

// The trail of a limit reduced over the phase-out range.
void ReducedLimitTrail(int slot, int room_slot, const char* rule) {
  trail::Rule(slot, rule, {Line(room_slot), trail::Figure(kIraReducedMinimum, "the smallest reduced limit")});
}

// Contributions, compensation and their smaller amount of one person.
void Person(int p) {
  // Contributions returned beyond those made count as none.
  P(p, w::kContributionsLimited) =
      Min(NonNeg(Fit(int64_t{P(p, w::kLaterContributions)} + P(p, w::kContributions))), kIraLimit);
  ContributionsLimitedTrail(S(p, w::kContributionsLimited), S(p, w::kContributions), S(p, w::kLaterContributions));
  // Wages and self-employment earnings (a loss counts as none) less the Keogh/SEP deduction
  // and half the self-employment tax; compensation is never below zero.
  const int64_t earnings = int64_t{NonNeg(Sum(sum::kSeCombinedEarnings[p]))} + Sum(sum::kLine7Wages[p]) -
                           Sum(sum::kKeogh[p]) - Sum(sum::kHalfSeTax[p]);
  P(p, w::kEarnings) = NonNeg(Clamp(earnings));
  if (trail::On()) {
    const trail::Input se = Sum(sum::kSeCombinedEarnings[p]) >= 0 ? Shared(sum::kSeCombinedEarnings[p])
                                                                 : trail::Figure(0, "a self-employment loss counts as none");
    trail::Rule(S(p, w::kEarnings), "wages {1} + SE earnings {2} - Keogh/SEP {3} - half SE tax {4}: {=}",
                {Shared(sum::kLine7Wages[p]), se, Shared(sum::kKeogh[p]), Shared(sum::kHalfSeTax[p])});
  }
  P(p, w::kCompensation) = Add(P(p, w::kEarnings), P(p, w::kOtherCompensation));
  trail::Set(S(p, w::kCompensation), Op::kSum, {Line(S(p, w::kEarnings)), Line(S(p, w::kOtherCompensation))},
             "earnings {1} + other compensation {2} = {=}");
  P(p, w::kContributionsAllowed) = Min(P(p, w::kContributionsLimited), P(p, w::kCompensation));
  trail::Set(S(p, w::kContributionsAllowed), Op::kMin,
             {Line(S(p, w::kContributionsLimited)), Line(S(p, w::kCompensation))},
             "contributions {1}, at most the compensation {2}: {=}");
}

// What the taxpayer's compensation leaves of the spousal limit, at most the spouse's
// contributions.
int32_t SpousalRoom() {
  return Min(Sub(Min(Slot(w::kCompensation), kIraSpousalLimit), Slot(w::kContributionsAllowed)),
             Slot(w::kSpouseContributionsLimited));
}

void Compute() {
  const trail::OnlyIfKept kept(HasData(store::ScreenBuffer()));
  const store::FilingStatus& st = Status();
  const int s = ClampStatus(st.index);
  // 1. Computed slots cleared; modified AGI; the range of the filing status.
  ClearSlots(kWorksheetFirst, kWorksheetLast);
  ClearedTrail(kWorksheetFirst, kWorksheetLast);
  Slot(w::kSpouseContributionsLimited) = 0;
  Slot(w::kSpouseEarnings) = 0;
  Slot(w::kSpouseCompensation) = 0;
  Slot(w::kSpouseLimitTaken) = 0;
  Slot(w::kSpouseIraDeduction) = 0;
  Slot(w::kSpouseNondeductible) = 0;
  Slot(w::kSpouseContributionsAllowed) = 0;
  for (int n : {w::kSpouseContributionsLimited, w::kSpouseEarnings, w::kSpouseCompensation, w::kSpouseLimitTaken,
                w::kSpouseIraDeduction, w::kSpouseNondeductible, w::kSpouseContributionsAllowed}) {
    ClearedTrail(n, n);
  }
  ClearSlots(kSpouseWorksheetFirst, kComputedLast);
  ClearedTrail(kSpouseWorksheetFirst, kComputedLast);
  // Amounts built on Form 1040's totals stop at the ends of the range without a remark: the
  // remark of an amount too large is for the sums of this form's entries.
  const int32_t magi = Sub(Sum(sum::kTotalIncome), Sum(sum::kAdjustmentsWithoutIra));
  Slot(kMagi) = magi;
  trail::Set(kMagi, Op::kDifference, {Shared(sum::kTotalIncome), Shared(sum::kAdjustmentsWithoutIra)},
             "modified AGI: total income {1} - adjustments but the IRA's {2} = {=}");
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
    ContributionsLimitedTrail(w::kSpouseContributionsLimited, w::kSpouseContributions, w::kSpouseLaterContributions);
    Slot(w::kSpouseContributionsAllowed) = SpousalRoom();
    SpousalRoomTrail(w::kSpouseContributionsAllowed);
  }

  // 4. The kind of worksheet.
  int kind;
  if (!Answer(w::kCovered) || magi <= start) kind = 1;
  else if (magi < end) kind = 2;
  else kind = 0;
  // Why the kind is what it is, for the trail.
  const char* why = !Answer(w::kCovered) ? "not covered by a retirement plan: worksheet {=}"
                    : kind == 1          ? "modified AGI {1} not above the start {2}: worksheet {=}"
                    : kind == 2          ? "modified AGI {1} within the phase-out range {2} to {3}: worksheet {=}"
                                         : "modified AGI {1} at the end {3} or above: {=} (no deduction)";

  // 5. Worksheet 2: the limit reduced over the phase-out range.
  if (kind == 2) {
    for (int p = 0; p < persons && kind == 2; ++p) {
      P(p, w::kW2End) = end;
      trail::Copy(S(p, w::kW2End), trail::Figure(end, "the 1991 end of the range for the filing status"),
                  "the end of the phase-out range for the filing status: {=}");
      P(p, w::kW2TotalIncome) = Sum(sum::kTotalIncome);
      trail::Copy(S(p, w::kW2TotalIncome), Shared(sum::kTotalIncome), "Form 1040 line 23: {=}");
      P(p, w::kW2Adjustments) = Sub(Sum(sum::kTotalIncome), magi);
      trail::Set(S(p, w::kW2Adjustments), Op::kDifference, {Shared(sum::kTotalIncome), Line(kMagi)},
                 "total income {1} - modified AGI {2} = {=}");
      P(p, w::kW2Magi) = magi;
      trail::Copy(S(p, w::kW2Magi), Line(kMagi), "modified AGI: {=}");
      P(p, w::kW2Room) = Sub(end, magi);
      trail::Set(S(p, w::kW2Room), Op::kDifference, {Line(S(p, w::kW2End)), Line(S(p, w::kW2Magi))},
                 "end of the range {1} - modified AGI {2} = {=}");
      // A whole range still ahead (the separate filer who lived apart, below the single
      // start) keeps the whole limit.
      if (P(p, w::kW2Room) >= kPhaseOutWidth) {
        kind = 1;
        why = "the end {3} less modified AGI {1} leaves the whole range {4}: worksheet {=}";
        break;
      }
      P(p, w::kW2Limit) = ReducedLimit(kIraReducedPerMille, P(p, w::kW2Room));
      ReducedLimitTrail(S(p, w::kW2Limit), S(p, w::kW2Room), "20 % of line 5 {1}, rounded up to 10s, at least {2}: {=}");
      P(p, w::kW2Compensation) = P(p, w::kCompensation);
      trail::Copy(S(p, w::kW2Compensation), Line(S(p, w::kCompensation)), "compensation: {=}");
      P(p, w::kW2Contributions) = P(p, w::kContributionsLimited);
      trail::Copy(S(p, w::kW2Contributions), Line(S(p, w::kContributionsLimited)), "contributions, at most 2,000: {=}");
      P(p, w::kW2Smallest) = Min(Min(P(p, w::kW2Limit), P(p, w::kW2Compensation)), P(p, w::kW2Contributions));
      trail::Set(S(p, w::kW2Smallest), Op::kMin,
                 {Line(S(p, w::kW2Limit)), Line(S(p, w::kW2Compensation)), Line(S(p, w::kW2Contributions))},
                 "the smallest of the limit {1}, compensation {2}, contributions {3}: {=}");
      P(p, w::kW2Deduction) = NonNeg(Sub(P(p, w::kW2Smallest), P(p, w::kDesignatedNondeductible)));
      trail::Set(S(p, w::kW2Deduction), Op::kDifferenceNonNeg,
                 {Line(S(p, w::kW2Smallest)), Line(S(p, w::kDesignatedNondeductible))},
                 "line 9 {1} - chosen nondeductible {2} = {=}, not below zero");
      P(p, w::kW2Nondeductible) =
          Sub(Min(P(p, w::kW2Compensation), P(p, w::kW2Contributions)), P(p, w::kW2Deduction));
      trail::Rule(S(p, w::kW2Nondeductible), "the smaller of {1} and {2}, less the deduction {3}: {=}",
                  {Line(S(p, w::kW2Compensation)), Line(S(p, w::kW2Contributions)), Line(S(p, w::kW2Deduction))});
      P(p, w::kLimitTaken) = P(p, w::kW2Smallest);
      trail::Copy(S(p, w::kLimitTaken), Line(S(p, w::kW2Smallest)), "worksheet 2 line 9: {=}");
      P(p, w::kIraDeduction) = P(p, w::kW2Deduction);
      trail::Copy(S(p, w::kIraDeduction), Line(S(p, w::kW2Deduction)), "worksheet 2 line 10: {=}");
      P(p, w::kNondeductible) = P(p, w::kW2Nondeductible);
      trail::Copy(S(p, w::kNondeductible), Line(S(p, w::kW2Nondeductible)), "worksheet 2 line 11: {=}");
    }
    if (kind == 2 && nonworking) {
      Slot(w::kW2nCompensation) = Min(Slot(w::kW2Compensation), kIraSpousalLimit);
      trail::Set(w::kW2nCompensation, Op::kMin,
                 {Line(w::kW2Compensation), trail::Figure(kIraSpousalLimit, "the 1991 spousal limit")},
                 "your compensation {1}, at most {2}: {=}");
      Slot(w::kW2nTaken) = Add(Slot(w::kW2Deduction), Slot(w::kW2Nondeductible));
      trail::Set(w::kW2nTaken, Op::kSum, {Line(w::kW2Deduction), Line(w::kW2Nondeductible)},
                 "your deduction {1} + nondeductible {2} = {=}");
      Slot(w::kW2nRoom) = NonNeg(Sub(Slot(w::kW2nCompensation), Slot(w::kW2nTaken)));
      trail::Set(w::kW2nRoom, Op::kDifferenceNonNeg, {Line(w::kW2nCompensation), Line(w::kW2nTaken)},
                 "line 1 {1} - line 2 {2} = {=}, not below zero");
      Slot(w::kW2nContributions) = Min(Slot(w::kSpouseContributionsLimited), Slot(w::kW2nRoom));
      trail::Set(w::kW2nContributions, Op::kMin, {Line(w::kSpouseContributionsLimited), Line(w::kW2nRoom)},
                 "spouse's contributions {1}, at most line 3 {2}: {=}");
      Slot(w::kW2nLimit) = ReducedLimit(kIraSpousalReducedPerMille, Slot(w::kW2Room));
      ReducedLimitTrail(w::kW2nLimit, w::kW2Room, "22.5 % of WI2 line 5 {1}, rounded up to 10s, at least {2}: {=}");
      Slot(w::kW2nYourDeduction) = Slot(w::kW2Deduction);
      trail::Copy(w::kW2nYourDeduction, Line(w::kW2Deduction), "your IRA deduction: {=}");
      Slot(w::kW2nLimitLeft) = NonNeg(Sub(Slot(w::kW2nLimit), Slot(w::kW2nYourDeduction)));
      trail::Set(w::kW2nLimitLeft, Op::kDifferenceNonNeg, {Line(w::kW2nLimit), Line(w::kW2nYourDeduction)},
                 "line 5 {1} - line 6 {2} = {=}, not below zero");
      Slot(w::kW2nSmaller) = Min(Slot(w::kW2nContributions), Slot(w::kW2nLimitLeft));
      trail::Set(w::kW2nSmaller, Op::kMin, {Line(w::kW2nContributions), Line(w::kW2nLimitLeft)},
                 "the smaller of line 4 {1} and line 7 {2}: {=}");
      Slot(w::kW2nSmallest) = Min(Min(Slot(w::kW2Limit), Slot(w::kW2Compensation)), Slot(w::kW2nSmaller));
      trail::Set(w::kW2nSmallest, Op::kMin, {Line(w::kW2Limit), Line(w::kW2Compensation), Line(w::kW2nSmaller)},
                 "the smallest of the limit {1}, compensation {2}, line 8 {3}: {=}");
      Slot(w::kW2nDeduction) = NonNeg(Sub(Slot(w::kW2nSmallest), Slot(w::kSpouseDesignatedNondeductible)));
      trail::Set(w::kW2nDeduction, Op::kDifferenceNonNeg, {Line(w::kW2nSmallest), Line(w::kSpouseDesignatedNondeductible)},
                 "line 9 {1} - chosen nondeductible {2} = {=}, not below zero");
      Slot(w::kW2nNondeductible) = NonNeg(Sub(Slot(w::kW2nContributions), Slot(w::kW2nDeduction)));
      trail::Set(w::kW2nNondeductible, Op::kDifferenceNonNeg, {Line(w::kW2nContributions), Line(w::kW2nDeduction)},
                 "line 4 {1} - the deduction {2} = {=}, not below zero");
      Slot(w::kSpouseLimitTaken) = Slot(w::kW2nSmallest);
      trail::Copy(w::kSpouseLimitTaken, Line(w::kW2nSmallest), "spousal worksheet line 9: {=}");
      Slot(w::kSpouseIraDeduction) = Slot(w::kW2nDeduction);
      trail::Copy(w::kSpouseIraDeduction, Line(w::kW2nDeduction), "spousal worksheet line 10: {=}");
      Slot(w::kSpouseNondeductible) = Slot(w::kW2nNondeductible);
      trail::Copy(w::kSpouseNondeductible, Line(w::kW2nNondeductible), "spousal worksheet line 11: {=}");
    }
  }

  // 6. Worksheet 1: the whole limit.
  if (kind == 1) {
    for (int p = 0; p < persons; ++p) {
      P(p, w::kW1Contributions) = P(p, w::kContributionsLimited);
      trail::Copy(S(p, w::kW1Contributions), Line(S(p, w::kContributionsLimited)), "contributions, at most 2,000: {=}");
      P(p, w::kW1Compensation) = P(p, w::kCompensation);
      trail::Copy(S(p, w::kW1Compensation), Line(S(p, w::kCompensation)), "compensation: {=}");
      P(p, w::kW1Smaller) = Min(P(p, w::kW1Contributions), P(p, w::kW1Compensation));
      trail::Set(S(p, w::kW1Smaller), Op::kMin, {Line(S(p, w::kW1Contributions)), Line(S(p, w::kW1Compensation))},
                 "the smaller of line 1 {1} and line 2 {2}: {=}");
      P(p, w::kW1Deduction) = NonNeg(Sub(P(p, w::kW1Smaller), P(p, w::kDesignatedNondeductible)));
      trail::Set(S(p, w::kW1Deduction), Op::kDifferenceNonNeg,
                 {Line(S(p, w::kW1Smaller)), Line(S(p, w::kDesignatedNondeductible))},
                 "line 3 {1} - chosen nondeductible {2} = {=}, not below zero");
      P(p, w::kLimitTaken) = P(p, w::kW1Smaller);
      trail::Copy(S(p, w::kLimitTaken), Line(S(p, w::kW1Smaller)), "worksheet 1 line 3: {=}");
      P(p, w::kIraDeduction) = P(p, w::kW1Deduction);
      trail::Copy(S(p, w::kIraDeduction), Line(S(p, w::kW1Deduction)), "worksheet 1 line 4: {=}");
      P(p, w::kNondeductible) = NonNeg(Sub(P(p, w::kW1Smaller), P(p, w::kW1Deduction)));
      trail::Set(S(p, w::kNondeductible), Op::kDifferenceNonNeg, {Line(S(p, w::kW1Smaller)), Line(S(p, w::kW1Deduction))},
                 "line 3 {1} - the deduction {2} = {=}, not below zero");
    }
    if (nonworking) {
      Slot(w::kW1SpousalCompensation) = Min(Slot(w::kW1Compensation), kIraSpousalLimit);
      trail::Set(w::kW1SpousalCompensation, Op::kMin,
                 {Line(w::kW1Compensation), trail::Figure(kIraSpousalLimit, "the 1991 spousal limit")},
                 "your compensation {1}, at most {2}: {=}");
      Slot(w::kW1LimitTaken) = Slot(w::kW1Smaller);
      trail::Copy(w::kW1LimitTaken, Line(w::kW1Smaller), "your deduction limit (line 3): {=}");
      Slot(w::kW1SpousalRoom) = Sub(Slot(w::kW1SpousalCompensation), Slot(w::kW1LimitTaken));
      trail::Set(w::kW1SpousalRoom, Op::kDifference, {Line(w::kW1SpousalCompensation), Line(w::kW1LimitTaken)},
                 "line 5 {1} - line 6 {2} = {=}");
      Slot(w::kW1SpousalContributions) = Slot(w::kSpouseContributionsLimited);
      trail::Copy(w::kW1SpousalContributions, Line(w::kSpouseContributionsLimited),
                  "spouse's contributions, at most 2,000: {=}");
      Slot(w::kW1SpousalSmaller) = Min(Slot(w::kW1SpousalRoom), Slot(w::kW1SpousalContributions));
      trail::Set(w::kW1SpousalSmaller, Op::kMin, {Line(w::kW1SpousalRoom), Line(w::kW1SpousalContributions)},
                 "the smaller of line 7 {1} and line 8 {2}: {=}");
      Slot(w::kW1SpousalDeduction) =
          NonNeg(Sub(Slot(w::kW1SpousalSmaller), Slot(w::kSpouseDesignatedNondeductible)));
      trail::Set(w::kW1SpousalDeduction, Op::kDifferenceNonNeg,
                 {Line(w::kW1SpousalSmaller), Line(w::kSpouseDesignatedNondeductible)},
                 "line 9 {1} - chosen nondeductible {2} = {=}, not below zero");
      Slot(w::kSpouseLimitTaken) = Slot(w::kW1SpousalSmaller);
      trail::Copy(w::kSpouseLimitTaken, Line(w::kW1SpousalSmaller), "worksheet 1 line 9: {=}");
      Slot(w::kSpouseIraDeduction) = Slot(w::kW1SpousalDeduction);
      trail::Copy(w::kSpouseIraDeduction, Line(w::kW1SpousalDeduction), "worksheet 1 line 10: {=}");
      Slot(w::kSpouseNondeductible) = NonNeg(Sub(Slot(w::kW1SpousalSmaller), Slot(w::kW1SpousalDeduction)));
      trail::Set(w::kSpouseNondeductible, Op::kDifferenceNonNeg,
                 {Line(w::kW1SpousalSmaller), Line(w::kW1SpousalDeduction)},
                 "line 9 {1} - the deduction {2} = {=}, not below zero");
    }
  }

  // 7. No deduction: every contribution up to the limits is nondeductible.
  if (kind == 0) {
    for (int p = 0; p < persons; ++p) {
      P(p, w::kIraDeduction) = 0;
      trail::Rule(S(p, w::kIraDeduction), "none: modified AGI {1} at the end of the range or above, {=}", {Line(kMagi)});
      P(p, w::kLimitTaken) = 0;
      trail::Rule(S(p, w::kLimitTaken), "none: modified AGI {1} at the end of the range or above, {=}", {Line(kMagi)});
      P(p, w::kNondeductible) = Min(P(p, w::kContributionsLimited), P(p, w::kCompensation));
      trail::Set(S(p, w::kNondeductible), Op::kMin, {Line(S(p, w::kContributionsLimited)), Line(S(p, w::kCompensation))},
                 "no deduction: contributions {1}, at most the compensation {2}: {=}");
    }
    if (nonworking) {
      Slot(w::kSpouseIraDeduction) = 0;
      trail::Rule(w::kSpouseIraDeduction, "none: modified AGI {1} at the end of the range or above, {=}", {Line(kMagi)});
      Slot(w::kSpouseLimitTaken) = 0;
      trail::Rule(w::kSpouseLimitTaken, "none: modified AGI {1} at the end of the range or above, {=}", {Line(kMagi)});
      Slot(w::kSpouseNondeductible) = SpousalRoom();
      SpousalRoomTrail(w::kSpouseNondeductible);
    }
  }

  // 8. The kind and the amounts for Form 1040 and Form 8606.
  Slot(w::kWorksheetKind) = kind;
  trail::Rule(w::kWorksheetKind, why,
              {Line(kMagi), trail::Figure(start, "the start of the phase-out range"),
               trail::Figure(end, "the end of the phase-out range"),
               trail::Figure(kPhaseOutWidth, "the width of the phase-out range")});
  store::TaxpayerBuf().text[store::tp::kIraWorksheetKind] = static_cast<char>('0' + kind);
  Sum(sum::kIraDeduction.taxpayer) = Slot(w::kIraDeduction);
  trail::ShareSlot(sum::kIraDeduction.taxpayer, w::kIraDeduction);
  Sum(sum::kIraDeduction.spouse) = Slot(w::kSpouseIraDeduction);
  trail::ShareSlot(sum::kIraDeduction.spouse, w::kSpouseIraDeduction);
  Sum(sum::kNondeductibleIra.taxpayer) = Slot(w::kNondeductible);
  trail::ShareSlot(sum::kNondeductibleIra.taxpayer, w::kNondeductible);
  Sum(sum::kNondeductibleIra.spouse) = Slot(w::kSpouseNondeductible);
  trail::ShareSlot(sum::kNondeductibleIra.spouse, w::kSpouseNondeductible);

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
