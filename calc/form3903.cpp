// The Form 3903 handler ("3903A", screens 3903 to 3903C): moving expenses, with 80 % of the
// meals, the $1,500 and $3,000 limits of house hunting, temporary quarters and real estate
// expenses (halved for a separate return when the answer asks it), and the deduction for
// Schedule A line 18 (sum::kMovingExpenses).
#include <cstdint>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/itemized.h"
#include "calc/summary.h"
#include "screens/area_3903a.h"

namespace calc {
namespace {
namespace m = screens::area_3903a;

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }

void Compute() {
  Slot(m::kDistanceTest) = NonNeg(Sub(Slot(m::kDistanceNew), Slot(m::kDistanceOld)));
  Slot(m::kTravelMealsAllowed) = PerMille(kMovingMealsPerMille, Slot(m::kTravelMeals));
  Slot(m::kTravelTotal) = Add(Slot(m::kTravelMealsAllowed), Slot(m::kTravelLodging));
  Slot(m::kTemporaryMealsAllowed) = PerMille(kMovingMealsPerMille, Slot(m::kTemporaryMeals));
  Slot(m::kPremoveTotal) =
      Fit(int64_t{Slot(m::kHouseHunting)} + Slot(m::kTemporaryQuarters) + Slot(m::kTemporaryMealsAllowed));
  // The halved limits need both the answer and a separate return: the answer left from an
  // earlier filing status does not halve a joint return's limits.
  const int halve = Text()[m::kHalvedLimits - 1] == 'Y' && Status().separate ? 1 : 0;
  Slot(m::kPremoveAllowed) = Min(Slot(m::kPremoveTotal), kPremoveLimit >> halve);
  Slot(m::kRealEstateTotal) =
      Fit(int64_t{Slot(m::kPremoveAllowed)} + Slot(m::kPurchaseExpenses) + Slot(m::kSaleExpenses));
  Slot(m::kRealEstateAllowed) = Min(Slot(m::kRealEstateTotal), kRealEstateLimit >> halve);
  Slot(m::kMovingDeduction) =
      Fit(int64_t{Slot(m::kHouseholdGoods)} + Slot(m::kTravelTotal) + Slot(m::kRealEstateAllowed));
  Sum(sum::kMovingExpenses) = Slot(m::kMovingDeduction);
}

}  // namespace

int Form3903Handler(int code) { return SingleFormHandler(code, "ERASE ALL OF FORM 3903", Compute); }

}  // namespace calc
