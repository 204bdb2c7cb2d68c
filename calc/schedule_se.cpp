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
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_s010.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace se = screens::area_s010;

static_assert(se::kOwner == 1, "text 0 holds the owner letter");
static_assert(se::kLine16 == 10 && se::kNonfarmOptional == 13, "lines 16 to 19 are slots 10 to 13");

int32_t Fit(int64_t v) { return FitAmount(v, kRemarkAmountTooLarge); }
int32_t Plus(int32_t a, int32_t b) { return Fit(int64_t{a} + b); }
int32_t Minus(int32_t a, int32_t b) { return Fit(int64_t{a} - b); }

bool IsYes(char answer) { return answer == 'Y' || answer == 'y'; }

void PutAllowed(int area, bool allowed) { std::memcpy(Text() + area - 1, allowed ? "YES" : "NO ", 3); }

// Two thirds of a gross income, as the optional methods take it.
int32_t TwoThirds(int32_t gross) { return MulDiv(20, gross, 30); }

void Compute() {
  const int o = OwnerIsSpouse(Text()[se::kOwner - 1]);
  // 1. Lines 1 and 2 from the owner's farms and businesses; the gross incomes.
  Slot(se::kFarmScheduleF) = Sum(sum::kScheduleFProfit[o]);
  Slot(se::kLine1) = Plus(Slot(se::kFarmPartnerships), Slot(se::kFarmScheduleF));
  Slot(se::kNonfarmScheduleC) = Sum(sum::kScheduleCSeProfit[o]);
  Slot(se::kLine2) = Plus(Slot(se::kNonfarmScheduleC), Slot(se::kNonfarmPartnerships));
  Sum(sum::kSeCombinedEarnings[o]) = Plus(Slot(se::kLine1), Slot(se::kLine2));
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
  }
  if (nonfarm_allowed && IsYes(Text()[se::kUseNonfarmMethod - 1])) {
    Slot(se::kLine18) = Slot(se::kLine16) - Slot(se::kFarmOptional);
    Slot(se::kNonfarmOptional) = Min(Slot(se::kLine18), TwoThirds(nonfarm_gross));
    Slot(se::kLine2) = 0;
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
