// The Form 3903 handler ("3903A", screens 3903 to 3903C): moving expenses, with 80 % of the
// meals, the $1,500 and $3,000 limits of house hunting, temporary quarters and real estate
// expenses (halved for a separate return when the answer asks it), and the deduction for
// Schedule A line 18 (sum::kMovingExpenses).
#include <cstdint>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/itemized.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "screens/area_3903a.h"

namespace calc {
namespace {
namespace m = screens::area_3903a;
using trail::Line;
using trail::Op;

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }

void Compute() {
  Slot(m::kDistanceTest) = NonNeg(Sub(Slot(m::kDistanceNew), Slot(m::kDistanceOld)));
  trail::Set(m::kDistanceTest, Op::kDifferenceNonNeg, {Line(m::kDistanceNew), Line(m::kDistanceOld)},
             "new workplace {1} - old workplace {2} miles = {=}, not below zero");
  Slot(m::kTravelMealsAllowed) = PerMille(kMovingMealsPerMille, Slot(m::kTravelMeals));
  trail::Set(m::kTravelMealsAllowed, Op::kPerMille, {Line(m::kTravelMeals)}, "{p} of the meals {1} = {=}",
             kMovingMealsPerMille);
  Slot(m::kTravelTotal) = Add(Slot(m::kTravelMealsAllowed), Slot(m::kTravelLodging));
  trail::Set(m::kTravelTotal, Op::kSum, {Line(m::kTravelLodging), Line(m::kTravelMealsAllowed)},
             "travel and lodging {1} + meals allowed {2} = {=}");
  Slot(m::kTemporaryMealsAllowed) = PerMille(kMovingMealsPerMille, Slot(m::kTemporaryMeals));
  trail::Set(m::kTemporaryMealsAllowed, Op::kPerMille, {Line(m::kTemporaryMeals)}, "{p} of the meals {1} = {=}",
             kMovingMealsPerMille);
  Slot(m::kPremoveTotal) =
      Fit(int64_t{Slot(m::kHouseHunting)} + Slot(m::kTemporaryQuarters) + Slot(m::kTemporaryMealsAllowed));
  trail::Set(m::kPremoveTotal, Op::kSum,
             {Line(m::kHouseHunting), Line(m::kTemporaryQuarters), Line(m::kTemporaryMealsAllowed)},
             "house hunting {1} + temporary quarters {2} + meals allowed {3} = {=}");
  // The halved limits need both the answer and a separate return: the answer left from an
  // earlier filing status does not halve a joint return's limits.
  const int halve = Text()[m::kHalvedLimits - 1] == 'Y' && Status().separate ? 1 : 0;
  Slot(m::kPremoveAllowed) = Min(Slot(m::kPremoveTotal), kPremoveLimit >> halve);
  trail::Set(m::kPremoveAllowed, Op::kMin,
             {Line(m::kPremoveTotal), trail::Figure(kPremoveLimit >> halve, halve ? "the $1,500 limit, halved" : "the $1,500 limit")},
             halve ? "the smaller of {1} and the halved limit {2}: {=}" : "the smaller of {1} and the limit {2}: {=}");
  Slot(m::kRealEstateTotal) =
      Fit(int64_t{Slot(m::kPremoveAllowed)} + Slot(m::kPurchaseExpenses) + Slot(m::kSaleExpenses));
  trail::Set(m::kRealEstateTotal, Op::kSum,
             {Line(m::kSaleExpenses), Line(m::kPurchaseExpenses), Line(m::kPremoveAllowed)},
             "sale {1} + purchase {2} + house hunting and quarters {3} = {=}");
  Slot(m::kRealEstateAllowed) = Min(Slot(m::kRealEstateTotal), kRealEstateLimit >> halve);
  trail::Set(m::kRealEstateAllowed, Op::kMin,
             {Line(m::kRealEstateTotal), trail::Figure(kRealEstateLimit >> halve, halve ? "the $3,000 limit, halved" : "the $3,000 limit")},
             halve ? "the smaller of {1} and the halved limit {2}: {=}" : "the smaller of {1} and the limit {2}: {=}");
  Slot(m::kMovingDeduction) =
      Fit(int64_t{Slot(m::kHouseholdGoods)} + Slot(m::kTravelTotal) + Slot(m::kRealEstateAllowed));
  trail::Set(m::kMovingDeduction, Op::kSum,
             {Line(m::kHouseholdGoods), Line(m::kTravelTotal), Line(m::kRealEstateAllowed)},
             "household goods {1} + travel {2} + real estate and pre-move {3} = {=}");
  Sum(sum::kMovingExpenses) = Slot(m::kMovingDeduction);
  trail::ShareSlot(sum::kMovingExpenses, m::kMovingDeduction);
}

}  // namespace

int Form3903Handler(int code) { return SingleFormHandler(code, "ERASE ALL OF FORM 3903", Compute); }

}  // namespace calc
