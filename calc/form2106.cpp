// The Form 2106 handler ("2106A", one instance per owner, screens 2106 to 2106E): employee
// business expenses of the taxpayer or the spouse, the two vehicles by the standard mileage
// rate or by their actual expenses and depreciation, the reimbursements and the 20 % of meals
// and entertainment that is not deductible. The deduction goes to one of three places by the
// owner's answers (Form 1040 line 30, Schedule A line 25 or line 19); reimbursements above
// the expenses of column A join the owner's wages.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/itemized.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_2106a.h"
#include "store/nav.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace f = screens::area_2106a;
using trail::Line;
using trail::Op;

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

// The trail of vehicle v's slot n (the vehicle-1 slot): its step and its value as an input.
void SetV(int v, int n, Op op, std::initializer_list<trail::Input> in, const char* rule) {
  trail::Set(n + kVehicleStep * v, op, in, rule);
}
trail::Input LineV(int v, int n) { return Line(n + kVehicleStep * v); }
trail::Input Hundred() { return trail::Figure(kPercentScale, "100 %, in hundredths"); }

// One vehicle: its business-use percentage and other personal miles; by its actual expenses
// (with depreciation) or by the mileage rate, which is added to line 22.
void Vehicle(int v, int64_t& mileage) {
  V(v, f::kBusinessPercent1) = MulDiv(kPercentScale, V(v, f::kBusinessMiles1), V(v, f::kTotalMiles1));
  SetV(v, f::kBusinessPercent1, Op::kMulDiv, {Hundred(), LineV(v, f::kBusinessMiles1), LineV(v, f::kTotalMiles1)},
       "business miles {2} of the {3} driven, in per cent: {=}");
  V(v, f::kPersonalMiles1) =
      Fit(int64_t{V(v, f::kTotalMiles1)} - V(v, f::kCommutingMiles1) - V(v, f::kBusinessMiles1));
  SetV(v, f::kPersonalMiles1, Op::kDifference,
       {LineV(v, f::kTotalMiles1), LineV(v, f::kCommutingMiles1), LineV(v, f::kBusinessMiles1)},
       "miles {1} - commuting {2} - business {3} = {=}");
  const int32_t percent = V(v, f::kBusinessPercent1);
  if (Yes(kActualAnswer[v])) {
    V(v, f::kDepreciableBasis1) =
        Sub(MulDiv(percent, V(v, f::kCost1), kPercentScale), V(v, f::kSection1791));
    trail::Rule(f::kDepreciableBasis1 + kVehicleStep * v, "cost {1} x business use {2} % - section 179 {3} = {=}",
                {LineV(v, f::kCost1), LineV(v, f::kBusinessPercent1), LineV(v, f::kSection1791)});
    V(v, f::kDepreciationAmount1) = MulDiv(V(v, f::kDepreciableBasis1), V(v, f::kDepreciationRate1), kPercentScale);
    SetV(v, f::kDepreciationAmount1, Op::kMulDiv,
         {LineV(v, f::kDepreciableBasis1), LineV(v, f::kDepreciationRate1), Hundred()},
         "basis {1} x the rate {2} % = {=}");
    V(v, f::kDepreciationTotal1) = Add(V(v, f::kDepreciationAmount1), V(v, f::kSection1791));
    SetV(v, f::kDepreciationTotal1, Op::kSum, {LineV(v, f::kSection1791), LineV(v, f::kDepreciationAmount1)},
         "section 179 {1} + depreciation {2} = {=}");
    V(v, f::kBusinessLimitation1) = MulDiv(percent, V(v, f::kLimitation1), kPercentScale);
    SetV(v, f::kBusinessLimitation1, Op::kMulDiv,
         {LineV(v, f::kBusinessPercent1), LineV(v, f::kLimitation1), Hundred()},
         "business use {1} % of the limitation {2} = {=}");
    V(v, f::kAllowedDepreciation1) = NonNeg(Min(V(v, f::kDepreciationTotal1), V(v, f::kBusinessLimitation1)));
    if (trail::On()) {
      const bool negative = Min(V(v, f::kDepreciationTotal1), V(v, f::kBusinessLimitation1)) < 0;
      SetV(v, f::kAllowedDepreciation1, negative ? Op::kRule : Op::kMin,
           {LineV(v, f::kDepreciationTotal1), LineV(v, f::kBusinessLimitation1)},
           negative ? "the smaller of {1} and the limit {2}, not below zero: {=}"
                    : "the smaller of {1} and the limit {2}: {=}");
    }
    V(v, f::kNetRentals1) = Sub(V(v, f::kRentals1), V(v, f::kInclusion1));
    SetV(v, f::kNetRentals1, Op::kDifference, {LineV(v, f::kRentals1), LineV(v, f::kInclusion1)},
         "rentals {1} - inclusion amount {2} = {=}");
    V(v, f::kVehicleTotal1) =
        Fit(int64_t{V(v, f::kEmployerVehicle1)} + V(v, f::kVehicleCosts1) + V(v, f::kNetRentals1));
    SetV(v, f::kVehicleTotal1, Op::kSum,
         {LineV(v, f::kVehicleCosts1), LineV(v, f::kNetRentals1), LineV(v, f::kEmployerVehicle1)},
         "costs {1} + net rentals {2} + employer's vehicle {3} = {=}");
    V(v, f::kBusinessPart1) = MulDiv(percent, V(v, f::kVehicleTotal1), kPercentScale);
    SetV(v, f::kBusinessPart1, Op::kMulDiv, {LineV(v, f::kBusinessPercent1), LineV(v, f::kVehicleTotal1), Hundred()},
         "business use {1} % of {2} = {=}");
    V(v, f::kDepreciation1) = V(v, f::kAllowedDepreciation1);
    SetV(v, f::kDepreciation1, Op::kCopy, {LineV(v, f::kAllowedDepreciation1)}, "allowed depreciation: {=}");
    V(v, f::kActualTotal1) = Add(V(v, f::kBusinessPart1), V(v, f::kDepreciation1));
    SetV(v, f::kActualTotal1, Op::kSum, {LineV(v, f::kBusinessPart1), LineV(v, f::kDepreciation1)},
         "business part {1} + depreciation {2} = {=}");
  } else {
    mileage += PerMille(kMileageRatePerMille, V(v, f::kBusinessMiles1));
    for (int n : {f::kAllowedDepreciation1, f::kBusinessLimitation1, f::kDepreciationTotal1, f::kDepreciationAmount1,
                  f::kDepreciableBasis1, f::kActualTotal1, f::kDepreciation1, f::kBusinessPart1, f::kVehicleTotal1,
                  f::kNetRentals1}) {
      V(v, n) = 0;
      trail::Rule(n + kVehicleStep * v, "none: this vehicle goes by the mileage rate");
    }
  }
}

void Compute() {
  const int o = OwnerIsSpouse(Text()[f::kOwner - 1]);
  int64_t mileage = 0;
  for (int v = 0; v < kVehicles; ++v) Vehicle(v, mileage);
  Slot(f::kStandardMileage) = Fit(mileage);
  if (trail::On()) {
    // The business miles of the vehicles by the mileage rate, each at 27.5 cents.
    std::vector<trail::Input> in;
    for (int v = 0; v < kVehicles; ++v) {
      if (!Yes(kActualAnswer[v])) in.push_back(LineV(v, f::kBusinessMiles1));
    }
    trail::Set(f::kStandardMileage, Op::kRule, in,
               in.empty()       ? "no vehicle by the mileage rate: {=}"
               : in.size() == 1 ? "business miles {1} x 27.5 cents = {=}"
                                : "business miles {1} and {2}, each x 27.5 cents: {=}");
  }
  // Part I, column A line 1 and line 6; column B is the meals of line 5.
  Slot(f::kVehicleExpense) =
      Fit(int64_t{Slot(f::kActualTotal1)} + Slot(f::kStandardMileage) + Slot(f::kActualTotal2));
  trail::Set(f::kVehicleExpense, Op::kSum, {Line(f::kStandardMileage), Line(f::kActualTotal1), Line(f::kActualTotal2)},
             "mileage rate {1} + actual expenses of vehicle 1 {2} and 2 {3} = {=}");
  Slot(f::kTotalA) = Fit(int64_t{Slot(f::kVehicleExpense)} + Slot(f::kParkingFares) + Slot(f::kTravel) +
                         Slot(f::kOtherExpenses));
  trail::Set(f::kTotalA, Op::kSum,
             {Line(f::kVehicleExpense), Line(f::kParkingFares), Line(f::kTravel), Line(f::kOtherExpenses)},
             "vehicle {1} + parking, fares {2} + travel {3} + other {4} = {=}");
  Slot(f::kTotalB) = Slot(f::kMeals);
  trail::Copy(f::kTotalB, Line(f::kMeals), "meals and entertainment of line 5: {=}");
  // Steps 2 and 3: column A below zero is income; column B's meals are cut by 20 %.
  Slot(f::kLine8A) = Sub(Slot(f::kTotalA), Slot(f::kReimbursedA));
  trail::Set(f::kLine8A, Op::kDifference, {Line(f::kTotalA), Line(f::kReimbursedA)},
             "expenses {1} - reimbursed {2} = {=}");
  Slot(f::kExcessReimbursements) = NonNeg(Sub(0, Slot(f::kLine8A)));
  trail::Set(f::kExcessReimbursements, Op::kDifferenceNonNeg, {Line(f::kReimbursedA), Line(f::kTotalA)},
             "reimbursed {1} - expenses {2} = {=}, not below zero");
  Slot(f::kLine10A) = NonNeg(Slot(f::kLine8A));
  trail::Set(f::kLine10A, Op::kDifferenceNonNeg, {Line(f::kLine8A)}, "line 8 {1}, not below zero: {=}");
  Slot(f::kLine8B) = NonNeg(Sub(Slot(f::kTotalB), Slot(f::kReimbursedB)));
  trail::Set(f::kLine8B, Op::kDifferenceNonNeg, {Line(f::kTotalB), Line(f::kReimbursedB)},
             "meals {1} - reimbursed {2} = {=}, not below zero");
  Slot(f::kMealsNotDeductible) = PerMille(kMealsCutPerMille, Slot(f::kLine8B));
  trail::Set(f::kMealsNotDeductible, Op::kPerMille, {Line(f::kLine8B)}, "{p} of meals {1} = {=}", kMealsCutPerMille);
  Slot(f::kLine10B) = Slot(f::kLine8B) - Slot(f::kMealsNotDeductible);
  trail::Set(f::kLine10B, Op::kDifference, {Line(f::kLine8B), Line(f::kMealsNotDeductible)},
             "meals {1} - not deductible {2} = {=}");
  Slot(f::kDeduction) = Add(Slot(f::kLine10B), Slot(f::kLine10A));
  trail::Set(f::kDeduction, Op::kSum, {Line(f::kLine10A), Line(f::kLine10B)},
             "column A {1} + column B {2} = {=}");
  // Summary: the excess reimbursements, and the deduction in exactly one of its three places.
  Sum(sum::kExcessReimbursements[o]) = Slot(f::kExcessReimbursements);
  trail::ShareSlot(sum::kExcessReimbursements[o], f::kExcessReimbursements);
  Sum(sum::kPerformingArtist[o]) = Sum(sum::kHandicappedExpenses[o]) = Sum(sum::kForm2106ScheduleA[o]) = 0;
  if (Yes(f::kPerformingArtist)) Sum(sum::kPerformingArtist[o]) = Slot(f::kDeduction);
  else if (Yes(f::kHandicapped)) Sum(sum::kHandicappedExpenses[o]) = Slot(f::kDeduction);
  else Sum(sum::kForm2106ScheduleA[o]) = Slot(f::kDeduction);
  if (trail::On()) {
    const char* none = Yes(f::kPerformingArtist) ? "none: a performing artist's go to Form 1040 line 30"
                       : Yes(f::kHandicapped)    ? "none: a handicapped employee's go to Schedule A line 25"
                                                 : "none: the expenses go to Schedule A line 19";
    const int chosen = Yes(f::kPerformingArtist) ? sum::kPerformingArtist[o]
                       : Yes(f::kHandicapped)    ? sum::kHandicappedExpenses[o]
                                                 : sum::kForm2106ScheduleA[o];
    for (int k : {sum::kPerformingArtist[o], sum::kHandicappedExpenses[o], sum::kForm2106ScheduleA[o]}) {
      if (k == chosen) trail::ShareSlot(k, f::kDeduction);
      else trail::SetShared(k, Op::kRule, {}, none);
    }
  }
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
