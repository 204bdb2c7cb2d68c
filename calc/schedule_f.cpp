// The Schedule F handler ("F010" with a letter): gross income by the cash or the accrual
// method, the expenses, the net farm profit or the allowed loss, and the owner's totals in
// Summary (sum::kScheduleFGross, sum::kScheduleFProfit).
#include <cstdint>

#include "calc/arith.h"
#include "calc/farm.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/summary.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_f010.h"
#include "store/nav.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace f = screens::area_f010;

// The first and last slots of the sums of the form: the cash income items (lines 3 to 10),
// the accrual income items (lines 37 to 43) and the expenses (lines 12 to 33, the eighth
// other expense apart).
constexpr int kCashFirst = f::kResaleNet, kCashLast = f::kOtherIncome;
constexpr int kAccrualFirst = f::kAccrualSales, kAccrualLast = f::kAccrualOtherIncome;
constexpr int kExpenseFirst = f::kCarTruck, kExpenseLast = f::kOtherExpense7;
static_assert(kCashFirst == 1 && kCashLast == 10 && f::kCashGross == 11 && f::kGrossIncome == 12 &&
                  f::kResaleSales == 13 && f::kResaleCost == 14,
              "the cash income of the stored farms");
static_assert(kAccrualFirst == 60 && kAccrualLast == 67 && f::kAccrualIncome == 68 && f::kCostSold == 69 &&
                  f::kAccrualGross == 70 && f::kInventoryStart == 75 && f::kInventoryAvailable == 77,
              "the accrual income of the stored farms");
static_assert(kExpenseFirst == 19 && kExpenseLast == 48 && f::kOtherExpense8 == 80 && f::kTotalExpenses == 49 &&
                  f::kNetBeforeLimit == 52 && f::kLossNotAllowed == 53 && f::kNetProfit == 54,
              "the expenses and net profit of the stored farms");

int32_t Fit(int64_t v) { return FitAmount(v, kRemarkAmountTooLarge); }

int64_t Sum64(int first, int last) {
  int64_t s = 0;
  for (int i = first; i <= last; ++i) s += Slot(i);
  return s;
}

// The owner whose totals hold the farm's figures as they stand in the buffer: the owner
// letter the instance had when it was read (its stored figures were counted for that owner),
// then the owner each recomputation added them for. -1 before a visit has read an instance.
int g_counted_owner = -1;

bool IsSpouse(char c) { return c == 'S' || c == 's'; }

// The farm's figures, in the order of the form.
void Compute() {
  Slot(f::kResaleNet) = Fit(int64_t{Slot(f::kResaleSales)} - Slot(f::kResaleCost));
  Slot(f::kCashGross) = Fit(Sum64(kCashFirst, kCashLast));
  Slot(f::kGrossIncome) = Slot(f::kCashGross);
  Slot(f::kAccrualIncome) = Fit(Sum64(kAccrualFirst, kAccrualLast));
  Slot(f::kInventoryAvailable) = Fit(int64_t{Slot(f::kInventoryStart)} + Slot(f::kInventoryBought));
  Slot(f::kCostSold) = Fit(int64_t{Slot(f::kInventoryAvailable)} - Slot(f::kInventoryEnd));
  Slot(f::kAccrualGross) = Fit(int64_t{Slot(f::kAccrualIncome)} - Slot(f::kCostSold));
  if (Text()[f::kAccrual - 1] == 'Y') Slot(f::kGrossIncome) = Slot(f::kAccrualGross);
  Slot(f::kTotalExpenses) = Fit(Sum64(kExpenseFirst, kExpenseLast) + Slot(f::kOtherExpense8));
  Slot(f::kNetBeforeLimit) = Fit(int64_t{Slot(f::kGrossIncome)} - Slot(f::kTotalExpenses));
  // The part of a loss not allowed is taken as its size, whatever sign it was typed with.
  const int64_t not_allowed = Slot(f::kLossNotAllowed);
  Slot(f::kLossNotAllowed) = Clamp(not_allowed < 0 ? -not_allowed : not_allowed);
  Slot(f::kNetProfit) = Slot(f::kNetBeforeLimit);
  if (Slot(f::kNetBeforeLimit) < 0) {
    Slot(f::kNetProfit) = Min(Clamp(int64_t{Slot(f::kNetBeforeLimit)} + Slot(f::kLossNotAllowed)), 0);
  }
}

// Adds (sign 1) or takes off (sign -1) the farm's gross income and net profit as the
// buffer holds them to or from the owner's totals.
void Count(int owner, int sign) {
  Sum(sum::kScheduleFGross[owner]) = Fit(int64_t{Sum(sum::kScheduleFGross[owner])} + sign * int64_t{Slot(f::kGrossIncome)});
  Sum(sum::kScheduleFProfit[owner]) = Fit(int64_t{Sum(sum::kScheduleFProfit[owner])} + sign * int64_t{Slot(f::kNetProfit)});
}

}  // namespace

void ComputeScheduleF() { Compute(); }

int ScheduleFHandler(int code) {
  switch (code) {
    case console::kVisitStart: {
      store::Nav().erase_prompt = "ERASE ALL OF THIS SCHEDULE F";
      store::Lookup() = {f::kFarmName, f::kFarmNameWidth};
      // Field 1 holds the farm's letter on every page: it is never an entry field, and a
      // change there is no reason to recompute.
      console::FieldState& fields = console::Fields();
      fields.first_offset = 1;
      fields.no_recalc_field = 1;
      g_counted_owner = -1;
      return InstanceDefault(code, false);
    }
    case console::kPrepare:
      g_counted_owner = IsSpouse(Text()[f::kOwner - 1]) ? 1 : 0;
      return InstanceDefault(code, false);
    case console::kRecompute: {
      const int before = g_counted_owner >= 0 ? g_counted_owner : (IsSpouse(Text()[f::kOwner - 1]) ? 1 : 0);
      Count(before, -1);
      const int owner = OwnerIsSpouse(Text()[f::kOwner - 1]);
      Compute();
      Count(owner, 1);
      g_counted_owner = owner;
      return 1;
    }
    case console::kMayErase:
      // The erase is confirmed: the farm leaves the totals before the cleared instance is
      // prepared again.
      Count(g_counted_owner >= 0 ? g_counted_owner : (IsSpouse(Text()[f::kOwner - 1]) ? 1 : 0), -1);
      g_counted_owner = -1;
      return 1;
    case console::kCalcBegin:
      for (int owner = 0; owner < 2; ++owner) {
        Sum(sum::kScheduleFGross[owner]) = 0;
        Sum(sum::kScheduleFProfit[owner]) = 0;
      }
      return 1;
    case console::kCalcEach: {
      const int owner = OwnerIsSpouse(Text()[f::kOwner - 1]);
      Compute();
      Count(owner, 1);
      return 1;
    }
    default:
      return InstanceDefault(code, false);
  }
}

}  // namespace calc
