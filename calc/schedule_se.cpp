// The Schedule SE handler ("S010" with the owner letter, screens SE, ST, SO): the 1991
// self-employment tax of one owner from the owner's Schedule C and F totals, with its social
// security part (12.4 % up to the 53,400 base less the W-2 social security wages and the tips
// subject to social security tax) and its Medicare part (2.9 % up to the 125,000 base less the
// Medicare wages and tips), the 92.35 % factor, the 400 minimum and the farm and nonfarm
// optional methods. Publishes the tax, its half for Form 1040 line 25 and the owner's earnings.
#include <cstring>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/self_employment.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_s010.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace se = screens::area_s010;
using trail::Figure;
using trail::Line;
using trail::Op;
using trail::Shared;

static_assert(se::kOwner == 1, "text 0 holds the owner letter");
static_assert(se::kLine16 == 10 && se::kNonfarmOptional == 13, "lines 16 to 19 are slots 10 to 13");

int32_t Fit(int64_t v) { return FitAmount(v, kRemarkAmountTooLarge); }
int32_t Plus(int32_t a, int32_t b) { return Fit(int64_t{a} + b); }
int32_t Minus(int32_t a, int32_t b) { return Fit(int64_t{a} - b); }

bool IsYes(char answer) { return answer == 'Y' || answer == 'y'; }

void PutAllowed(int area, bool allowed) { std::memcpy(Text() + area - 1, allowed ? "YES" : "NO ", 3); }

// Two thirds of a gross income, as the optional methods take it.
int32_t TwoThirds(int32_t gross) { return MulDiv(20, gross, 30); }

// What the trail of one owner's computation needs besides the slots as they end: lines 1 and 2
// before an optional method set them to 0, and which methods were used.
struct Moments {
  int32_t line1 = 0, line2 = 0;
  bool farm_method = false, nonfarm_method = false;
};

// The lines of the instance in the current buffer, as the computation left them.
void RecordLines(int o, const Moments& m) {
  trail::Copy(se::kFarmScheduleF, Shared(sum::kScheduleFProfit[o]), "the owner's Schedule F net profits: {=}");
  trail::Copy(se::kNonfarmScheduleC, Shared(sum::kScheduleCSeProfit[o]), "the owner's Schedule C net profits: {=}");
  trail::Copy(se::kFarmGrossScheduleF, Shared(sum::kScheduleFGross[o]), "the owner's Schedule F gross incomes: {=}");
  trail::Copy(se::kNonfarmGrossScheduleC, Shared(sum::kScheduleCSeGross[o]),
              "the owner's Schedule C gross incomes: {=}");
  trail::SumLines(se::kFarmGross, {se::kFarmGrossPartnerships, se::kFarmGrossScheduleF},
                  "gross farm income, partnerships and Schedule F: {=}");
  trail::SumLines(se::kNonfarmGross, {se::kNonfarmGrossScheduleC, se::kNonfarmGrossPartnerships},
                  "gross nonfarm income, Schedule C and partnerships: {=}");
  trail::Copy(se::kLine16, Figure(kOptionalMethodMaximum, "the 1991 maximum"),
              "the most the optional methods give: {=}");
  if (m.farm_method) {
    trail::Rule(se::kFarmOptional, "2/3 of the gross farm income {1} (not below 0), at most {2}: {=}",
                {Line(se::kFarmGross), Line(se::kLine16)});
    trail::Rule(se::kLine1, "0: the farm optional method takes its place (line 17 {1})", {Line(se::kFarmOptional)});
  } else {
    trail::SumLines(se::kLine1, {se::kFarmPartnerships, se::kFarmScheduleF}, "Schedule F and farm partnerships: {=}");
  }
  if (m.nonfarm_method) {
    trail::Set(se::kLine18, Op::kDifference, {Line(se::kLine16), Line(se::kFarmOptional)},
               "line 16 {1} less the farm optional method {2} = {=}");
    trail::Rule(se::kNonfarmOptional, "the smaller of line 18 {1} and 2/3 of the gross nonfarm income {2}: {=}",
                {Line(se::kLine18), Line(se::kNonfarmGross)});
    trail::Rule(se::kLine2, "0: the nonfarm optional method takes its place (line 19 {1})",
                {Line(se::kNonfarmOptional)});
  } else {
    trail::SumLines(se::kLine2, {se::kNonfarmScheduleC, se::kNonfarmPartnerships},
                    "Schedule C and other partnerships: {=}");
  }
  trail::Set(se::kLine3, Op::kSum, {Line(se::kLine1), Line(se::kLine2)}, "line 1 {1} + line 2 {2} = {=}");
  if (Slot(se::kLine3) > 0) {
    trail::Set(se::kLine4a, Op::kMulDiv,
               {Figure(kSeEarningsFactor, "92.35 %, in 1/10000"), Line(se::kLine3), Figure(10000, "10000")},
               "92.35 % of line 3 {2} = {=}");
  } else {
    trail::Copy(se::kLine4a, Line(se::kLine3), "line 3 {1}, not above 0, as it is: {=}");
  }
  trail::Set(se::kLine4b, Op::kSum, {Line(se::kFarmOptional), Line(se::kNonfarmOptional)},
             "line 17 {1} + line 19 {2} = {=}");
  if (Slot(se::kLine4c) == 0 && (Slot(se::kLine4a) != 0 || Slot(se::kLine4b) != 0)) {
    trail::Rule(se::kLine4c, "line 4a {1} + line 4b {2} is less than $400: {=}",
                {Line(se::kLine4a), Line(se::kLine4b)});
  } else {
    trail::Set(se::kLine4c, Op::kSum, {Line(se::kLine4a), Line(se::kLine4b)}, "line 4a {1} + line 4b {2} = {=}");
  }
  trail::Copy(se::kChurchIncome, Shared(sum::kChurchIncome[o]), "church employee income on the W-2 forms: {=}");
  if (Slot(se::kChurchEarnings) == 0 && Slot(se::kChurchIncome) != 0) {
    trail::Rule(se::kChurchEarnings, "92.35 % of line 5a {1} is less than $100: {=}", {Line(se::kChurchIncome)});
  } else {
    trail::Set(se::kChurchEarnings, Op::kMulDiv,
               {Figure(kSeEarningsFactor, "92.35 %, in 1/10000"), Line(se::kChurchIncome), Figure(10000, "10000")},
               "92.35 % of line 5a {2} = {=}");
  }
  trail::Set(se::kLine6, Op::kSum, {Line(se::kLine4c), Line(se::kChurchEarnings)}, "line 4c {1} + line 5b {2} = {=}");
  // Social security part.
  trail::Copy(se::kSsMaximum, Figure(kSeSocialSecurityBase, "the 1991 social security base"),
              "the 1991 social security wage base: {=}");
  trail::Copy(se::kSsWages, Shared(sum::kSsWages[o]), "social security wages and tips on the W-2 forms: {=}");
  trail::Set(se::kLine8a, Op::kSum, {Line(se::kSsWages), Line(se::kRailroad)},
             "W-2 {1} + railroad retirement {2} = {=}");
  trail::Copy(se::kSsTips, Shared(sum::kTipsSubjectToSs[o]), "tips subject to social security tax, Form 4137: {=}");
  trail::Set(se::kLine8c, Op::kSum, {Line(se::kLine8a), Line(se::kSsTips)}, "line 8a {1} + line 8b {2} = {=}");
  trail::Set(se::kLine9, Op::kDifferenceNonNeg, {Line(se::kSsMaximum), Line(se::kLine8c)},
             "line 7 {1} less line 8c {2}, not below 0: {=}");
  trail::Rule(se::kSsPart, "12.4 % of the smaller of line 6 {1} and line 9 {2}: {=}",
              {Line(se::kLine6), Line(se::kLine9)});
  // Medicare part.
  trail::Copy(se::kMedicareMaximum, Figure(kSeMedicareBase, "the 1991 Medicare base"),
              "the 1991 Medicare wage base: {=}");
  trail::Copy(se::kMedicareWages, Shared(sum::kMedicareWages[o]), "Medicare wages and tips on the W-2 forms: {=}");
  trail::Copy(se::kMedicareRailroad, Line(se::kRailroad), "railroad retirement, as on line 8a: {=}");
  trail::Set(se::kLine12a, Op::kSum, {Line(se::kMedicareWages), Line(se::kMedicareRailroad)},
             "W-2 {1} + railroad retirement {2} = {=}");
  trail::Copy(se::kMedicareTips, Shared(sum::kTipsSubjectToMedicare[o]),
              "tips subject to Medicare tax, Form 4137: {=}");
  trail::Set(se::kLine12c, Op::kSum, {Line(se::kLine12a), Line(se::kMedicareTips)},
             "line 12a {1} + line 12b {2} = {=}");
  trail::Set(se::kLine13, Op::kDifferenceNonNeg, {Line(se::kMedicareMaximum), Line(se::kLine12c)},
             "line 11 {1} less line 12c {2}, not below 0: {=}");
  trail::Rule(se::kMedicarePart, "2.9 % of the smaller of line 6 {1} and line 13 {2}: {=}",
              {Line(se::kLine6), Line(se::kLine13)});
  trail::Set(se::kSeTax, Op::kSum, {Line(se::kSsPart), Line(se::kMedicarePart)}, "line 10 {1} + line 14 {2} = {=}");
  // Lines 1 and 2 as the combined earnings took them, before an optional method.
  const trail::Input line1 = m.farm_method ? Figure(m.line1, "line 1 before the farm method") : Line(se::kLine1);
  const trail::Input line2 = m.nonfarm_method ? Figure(m.line2, "line 2 before the nonfarm method") : Line(se::kLine2);
  trail::SetShared(sum::kSeCombinedEarnings[o], Op::kSum, {line1, line2}, "Schedule SE line 1 {1} + line 2 {2} = {=}");
  trail::ShareSlot(sum::kSeTax[o], se::kSeTax);
  trail::SetShared(sum::kHalfSeTax[o], Op::kPerMille, {Line(se::kSeTax)}, "half of the self-employment tax {1} = {=}",
                   500);
  if (Slot(se::kSeTax) != 0) {
    trail::SetShared(sum::kSeEicEarnings[o], Op::kSum, {Line(se::kLine3), Line(se::kLine4b)},
                     "line 3 {1} + the optional methods {2} = {=}");
  } else {
    trail::SetShared(sum::kSeEicEarnings[o], Op::kSum, {Line(se::kFarmPartnerships), Line(se::kNonfarmPartnerships)},
                     "no self-employment tax: the partnerships {1} + {2} = {=}");
  }
  trail::SetShared(sum::kSeEarnings[o], Op::kSum, {Line(se::kLine3), Line(se::kLine4b)},
                   "line 3 {1} + the optional methods {2} = {=}");
}

// An owner whose Schedule SE is not on file and owes no tax keeps no instance (the complete
// calculation does not write it): what the other forms read comes straight from the owner's
// Schedule F and C totals (an instance not on file has no partnerships, no optional method).
void RecordWithoutInstance(int o) {
  const std::initializer_list<trail::Input> earnings = {Shared(sum::kScheduleFProfit[o]),
                                                        Shared(sum::kScheduleCSeProfit[o])};
  trail::SetShared(sum::kSeCombinedEarnings[o], Op::kSum, earnings, "Schedule F {1} + Schedule C {2} = {=}");
  trail::SetShared(sum::kSeTax[o], Op::kSum, {}, "no self-employment tax: {=}");
  trail::SetShared(sum::kHalfSeTax[o], Op::kSum, {}, "no self-employment tax: {=}");
  trail::SetShared(sum::kSeEicEarnings[o], Op::kSum, {}, "no self-employment tax: {=}");
  trail::SetShared(sum::kSeEarnings[o], Op::kSum, earnings, "Schedule F {1} + Schedule C {2} = {=}");
}

void Compute() {
  const int o = OwnerIsSpouse(Text()[se::kOwner - 1]);
  // 1. Lines 1 and 2 from the owner's farms and businesses; the gross incomes.
  Slot(se::kFarmScheduleF) = Sum(sum::kScheduleFProfit[o]);
  Slot(se::kLine1) = Plus(Slot(se::kFarmPartnerships), Slot(se::kFarmScheduleF));
  Slot(se::kNonfarmScheduleC) = Sum(sum::kScheduleCSeProfit[o]);
  Slot(se::kLine2) = Plus(Slot(se::kNonfarmScheduleC), Slot(se::kNonfarmPartnerships));
  Sum(sum::kSeCombinedEarnings[o]) = Plus(Slot(se::kLine1), Slot(se::kLine2));
  Moments moments;
  moments.line1 = Slot(se::kLine1);
  moments.line2 = Slot(se::kLine2);
  const int32_t farm_net = NonNeg(Slot(se::kLine1));
  const int32_t nonfarm_net = NonNeg(Slot(se::kLine2));
  Slot(se::kFarmGrossScheduleF) = Sum(sum::kScheduleFGross[o]);
  Slot(se::kFarmGross) = Plus(Slot(se::kFarmGrossPartnerships), Slot(se::kFarmGrossScheduleF));
  Slot(se::kNonfarmGrossScheduleC) = Sum(sum::kScheduleCSeGross[o]);
  Slot(se::kNonfarmGross) = Plus(Slot(se::kNonfarmGrossScheduleC), Slot(se::kNonfarmGrossPartnerships));

  // 2, 3. Which optional methods the owner may use.
  const int32_t farm_gross = Slot(se::kFarmGross);
  const bool farm_allowed =
      farm_gross <= kFarmMethodGrossLimit || (farm_gross > kFarmMethodGrossLimit && farm_net < kOptionalMethodNetLimit);
  PutAllowed(se::kFarmAllowed, farm_allowed);
  const int32_t nonfarm_gross = Slot(se::kNonfarmGross);
  const bool nonfarm_allowed = nonfarm_net < kOptionalMethodNetLimit &&
                               MulDiv(kNonfarmMethodRatio, nonfarm_gross, 100000) > nonfarm_net;
  PutAllowed(se::kNonfarmAllowed, nonfarm_allowed);

  // 4. Lines 16 to 19. Two thirds of a gross farm loss is no optional amount: the form takes
  // the gross income not below zero.
  ClearSlots(se::kLine16, se::kNonfarmOptional);
  Slot(se::kLine16) = kOptionalMethodMaximum;
  if (farm_allowed && IsYes(Text()[se::kUseFarmMethod - 1])) {
    Slot(se::kFarmOptional) = Min(TwoThirds(NonNeg(farm_gross)), kOptionalMethodMaximum);
    Slot(se::kLine1) = 0;
    moments.farm_method = true;
  }
  if (nonfarm_allowed && IsYes(Text()[se::kUseNonfarmMethod - 1])) {
    Slot(se::kLine18) = Slot(se::kLine16) - Slot(se::kFarmOptional);
    Slot(se::kNonfarmOptional) = Min(Slot(se::kLine18), TwoThirds(nonfarm_gross));
    Slot(se::kLine2) = 0;
    moments.nonfarm_method = true;
  }

  // 5. Part I in the order of the form.
  Slot(se::kLine3) = Plus(Slot(se::kLine2), Slot(se::kLine1));
  const int32_t line3 = Slot(se::kLine3);
  Slot(se::kLine4a) = line3 > 0 ? MulDiv(kSeEarningsFactor, line3, 10000) : line3;
  Slot(se::kLine4b) = Plus(Slot(se::kFarmOptional), Slot(se::kNonfarmOptional));
  Slot(se::kLine4c) = Plus(Slot(se::kLine4b), Slot(se::kLine4a));
  if (Slot(se::kLine4c) < kSeMinimumEarnings) Slot(se::kLine4c) = 0;
  Slot(se::kChurchIncome) = Sum(sum::kChurchIncome[o]);
  Slot(se::kChurchEarnings) = MulDiv(kSeEarningsFactor, Slot(se::kChurchIncome), 10000);
  if (Slot(se::kChurchEarnings) < kChurchMinimumEarnings) Slot(se::kChurchEarnings) = 0;
  Slot(se::kLine6) = Plus(Slot(se::kLine4c), Slot(se::kChurchEarnings));
  // Social security part.
  Slot(se::kSsMaximum) = kSeSocialSecurityBase;
  Slot(se::kSsWages) = Sum(sum::kSsWages[o]);
  Slot(se::kLine8a) = Plus(Slot(se::kRailroad), Slot(se::kSsWages));
  Slot(se::kSsTips) = Sum(sum::kTipsSubjectToSs[o]);
  Slot(se::kLine8c) = Plus(Slot(se::kLine8a), Slot(se::kSsTips));
  Slot(se::kLine9) = NonNeg(Minus(kSeSocialSecurityBase, Slot(se::kLine8c)));
  Slot(se::kSsPart) = PerMille(kSeSocialSecurityPerMille, Min(Slot(se::kLine6), Slot(se::kLine9)));
  // Medicare part.
  Slot(se::kMedicareMaximum) = kSeMedicareBase;
  Slot(se::kMedicareWages) = Sum(sum::kMedicareWages[o]);
  Slot(se::kMedicareRailroad) = Slot(se::kRailroad);
  Slot(se::kLine12a) = Plus(Slot(se::kMedicareRailroad), Slot(se::kMedicareWages));
  Slot(se::kMedicareTips) = Sum(sum::kTipsSubjectToMedicare[o]);
  Slot(se::kLine12c) = Plus(Slot(se::kLine12a), Slot(se::kMedicareTips));
  Slot(se::kLine13) = NonNeg(Minus(kSeMedicareBase, Slot(se::kLine12c)));
  Slot(se::kMedicarePart) = PerMille(kSeMedicarePerMille, Min(Slot(se::kLine6), Slot(se::kLine13)));
  Slot(se::kSeTax) = Plus(Slot(se::kMedicarePart), Slot(se::kSsPart));

  // 6..8. What the other forms read.
  Sum(sum::kSeTax[o]) = Slot(se::kSeTax);
  Sum(sum::kHalfSeTax[o]) = PerMille(500, Slot(se::kSeTax));
  const int32_t earnings = Plus(Slot(se::kLine3), Slot(se::kLine4b));
  if (Slot(se::kSeTax) != 0) {
    // A tax owed on an instance never stored: the complete calculation stores it.
    store::ScreenBuf& b = store::CurrentBuf();
    if (!b.exists) b.changed = true;
    Sum(sum::kSeEicEarnings[o]) = earnings;
  } else {
    Sum(sum::kSeEicEarnings[o]) = Plus(Slot(se::kFarmPartnerships), Slot(se::kNonfarmPartnerships));
  }
  Sum(sum::kSeEarnings[o]) = earnings;
  if (trail::On()) {
    // The trail is recorded as the computation ended, for an instance the calculation keeps:
    // on file, or owing a tax (changed above).
    const store::ScreenBuf& kept = store::CurrentBuf();
    if (kept.exists || kept.changed) {
      RecordLines(o, moments);
    } else {
      RecordWithoutInstance(o);
    }
  }
}

}  // namespace

int ScheduleSEHandler(int code) {
  switch (code) {
    case console::kVisitStart:
      store::Nav().erase_prompt = "ERASE ALL OF THIS SCHEDULE SE";
      store::Lookup() = {0, 0};
      return InstanceDefault(code, true);
    case console::kPrepare: {
      const int r = InstanceDefault(code, true);
      // Field 1 shows the owner letter on every page of the visit.
      console::Fields().first_offset = 1;
      console::Fields().no_recalc_field = 1;
      return r;
    }
    case console::kRecompute:
      Compute();
      return 1;
    default:
      return InstanceDefault(code, true);
  }
}

}  // namespace calc
