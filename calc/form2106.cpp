// The Form 2106 handler ("2106A", one instance per owner, screens 2106 to 2106E): employee
// business expenses of the taxpayer or the spouse, the two vehicles by the standard mileage
// rate or by their actual expenses and depreciation, the reimbursements and the 20 % of meals
// and entertainment that is not deductible. The deduction goes to one of three places by the
// owner's answers (Form 1040 line 30, Schedule A line 25 or line 19); reimbursements above
// the expenses of column A join the owner's wages.
#include <cstdint>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/itemized.h"
#include "calc/summary.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_2106a.h"
#include "store/nav.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace f = screens::area_2106a;

// The slots of vehicle 2 are those of vehicle 1 plus 10; each vehicle has its own
// actual-expense answer.
constexpr int kVehicleStep = 10;
constexpr int kVehicles = 2;
constexpr int kPercentScale = 10000;  // percentages in hundredths: 10000 is 100 %
const int kActualAnswer[kVehicles] = {f::kActualExpenses1, f::kActualExpenses2};

static_assert(f::kTotalMiles2 == f::kTotalMiles1 + kVehicleStep && f::kAllowedDepreciation2 == f::kAllowedDepreciation1 + kVehicleStep &&
                  f::kActualTotal2 == f::kActualTotal1 + kVehicleStep && f::kNetRentals2 == f::kNetRentals1 + kVehicleStep &&
                  f::kEmployerVehicle2 == f::kEmployerVehicle1 + kVehicleStep,
              "vehicle 2 keeps the slots of vehicle 1 plus 10");

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }
bool Yes(int area) { return Text()[area - 1] == 'Y'; }

// Slot n of vehicle v (0 or 1), n being the vehicle-1 slot.
int32_t& V(int v, int n) { return Slot(n + kVehicleStep * v); }

// One vehicle: its business-use percentage and other personal miles; by its actual expenses
// (with depreciation) or by the mileage rate, which is added to line 22.
void Vehicle(int v, int64_t& mileage) {
  V(v, f::kBusinessPercent1) = MulDiv(kPercentScale, V(v, f::kBusinessMiles1), V(v, f::kTotalMiles1));
  V(v, f::kPersonalMiles1) =
      Fit(int64_t{V(v, f::kTotalMiles1)} - V(v, f::kCommutingMiles1) - V(v, f::kBusinessMiles1));
  const int32_t percent = V(v, f::kBusinessPercent1);
  if (Yes(kActualAnswer[v])) {
    V(v, f::kDepreciableBasis1) =
        Sub(MulDiv(percent, V(v, f::kCost1), kPercentScale), V(v, f::kSection1791));
    V(v, f::kDepreciationAmount1) = MulDiv(V(v, f::kDepreciableBasis1), V(v, f::kDepreciationRate1), kPercentScale);
    V(v, f::kDepreciationTotal1) = Add(V(v, f::kDepreciationAmount1), V(v, f::kSection1791));
    V(v, f::kBusinessLimitation1) = MulDiv(percent, V(v, f::kLimitation1), kPercentScale);
    V(v, f::kAllowedDepreciation1) = NonNeg(Min(V(v, f::kDepreciationTotal1), V(v, f::kBusinessLimitation1)));
    V(v, f::kNetRentals1) = Sub(V(v, f::kRentals1), V(v, f::kInclusion1));
    V(v, f::kVehicleTotal1) =
        Fit(int64_t{V(v, f::kEmployerVehicle1)} + V(v, f::kVehicleCosts1) + V(v, f::kNetRentals1));
    V(v, f::kBusinessPart1) = MulDiv(percent, V(v, f::kVehicleTotal1), kPercentScale);
    V(v, f::kDepreciation1) = V(v, f::kAllowedDepreciation1);
    V(v, f::kActualTotal1) = Add(V(v, f::kBusinessPart1), V(v, f::kDepreciation1));
  } else {
    mileage += PerMille(kMileageRatePerMille, V(v, f::kBusinessMiles1));
    for (int n : {f::kAllowedDepreciation1, f::kBusinessLimitation1, f::kDepreciationTotal1, f::kDepreciationAmount1,
                  f::kDepreciableBasis1, f::kActualTotal1, f::kDepreciation1, f::kBusinessPart1, f::kVehicleTotal1,
                  f::kNetRentals1}) {
      V(v, n) = 0;
    }
  }
}

void Compute() {
  const int o = OwnerIsSpouse(Text()[f::kOwner - 1]);
  int64_t mileage = 0;
  for (int v = 0; v < kVehicles; ++v) Vehicle(v, mileage);
  Slot(f::kStandardMileage) = Fit(mileage);
  // Part I, column A line 1 and line 6; column B is the meals of line 5.
  Slot(f::kVehicleExpense) =
      Fit(int64_t{Slot(f::kActualTotal1)} + Slot(f::kStandardMileage) + Slot(f::kActualTotal2));
  Slot(f::kTotalA) = Fit(int64_t{Slot(f::kVehicleExpense)} + Slot(f::kParkingFares) + Slot(f::kTravel) +
                         Slot(f::kOtherExpenses));
  Slot(f::kTotalB) = Slot(f::kMeals);
  // Steps 2 and 3: column A below zero is income; column B's meals are cut by 20 %.
  Slot(f::kLine8A) = Sub(Slot(f::kTotalA), Slot(f::kReimbursedA));
  Slot(f::kExcessReimbursements) = NonNeg(Sub(0, Slot(f::kLine8A)));
  Slot(f::kLine10A) = NonNeg(Slot(f::kLine8A));
  Slot(f::kLine8B) = NonNeg(Sub(Slot(f::kTotalB), Slot(f::kReimbursedB)));
  Slot(f::kMealsNotDeductible) = PerMille(kMealsCutPerMille, Slot(f::kLine8B));
  Slot(f::kLine10B) = Slot(f::kLine8B) - Slot(f::kMealsNotDeductible);
  Slot(f::kDeduction) = Add(Slot(f::kLine10B), Slot(f::kLine10A));
  // Summary: the excess reimbursements, and the deduction in exactly one of its three places.
  Sum(sum::kExcessReimbursements[o]) = Slot(f::kExcessReimbursements);
  Sum(sum::kPerformingArtist[o]) = Sum(sum::kHandicappedExpenses[o]) = Sum(sum::kForm2106ScheduleA[o]) = 0;
  if (Yes(f::kPerformingArtist)) Sum(sum::kPerformingArtist[o]) = Slot(f::kDeduction);
  else if (Yes(f::kHandicapped)) Sum(sum::kHandicappedExpenses[o]) = Slot(f::kDeduction);
  else Sum(sum::kForm2106ScheduleA[o]) = Slot(f::kDeduction);
}

}  // namespace

int Form2106Handler(int code) {
  switch (code) {
    case console::kVisitStart:
      store::Nav().erase_prompt = "ERASE ALL OF THIS FORM 2106";
      store::Lookup() = {0, 0};
      return InstanceDefault(code, true);
    case console::kPrepare: {
      const int answer = InstanceDefault(code, true);
      // On every page of the form, the owner letter in field 1 is the selector: the cursor
      // never stops there and an entry there never recomputes, whether the letter was asked
      // on this page or carried over from another.
      console::Fields().first_offset = 1;
      console::Fields().no_recalc_field = 1;
      return answer;
    }
    case console::kRecompute:
      Compute();
      return 1;
    default:
      return InstanceDefault(code, true);
  }
}

}  // namespace calc
