// The Schedule F handler ("F010" with a letter): gross income by the cash or the accrual
// method, the expenses, the net farm profit or the allowed loss, and the owner's totals in
// Summary (sum::kScheduleFGross, sum::kScheduleFProfit).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/arith.h"
#include "calc/farm.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_f010.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace f = screens::area_f010;
using trail::Line;
using trail::Op;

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

// The trail of the farm's figures in the current buffer, as Compute left them.
void RecordLines() {
  trail::Set(f::kResaleNet, Op::kDifference, {Line(f::kResaleSales), Line(f::kResaleCost)},
             "sales of items bought for resale {1} less their cost {2} = {=}");
  trail::SumRange(f::kCashGross, kCashFirst, kCashLast, "lines 3 to 10 added: {=}");
  trail::SumRange(f::kAccrualIncome, kAccrualFirst, kAccrualLast, "lines 37 to 43 added: {=}");
  trail::Set(f::kInventoryAvailable, Op::kSum, {Line(f::kInventoryStart), Line(f::kInventoryBought)},
             "inventory at the start {1} + bought {2} = {=}");
  trail::Set(f::kCostSold, Op::kDifference, {Line(f::kInventoryAvailable), Line(f::kInventoryEnd)},
             "available {1} less the inventory at the end {2} = {=}");
  trail::Set(f::kAccrualGross, Op::kDifference, {Line(f::kAccrualIncome), Line(f::kCostSold)},
             "accrual income {1} less the cost of items sold {2} = {=}");
  if (Text()[f::kAccrual - 1] == 'Y') {
    trail::Copy(f::kGrossIncome, Line(f::kAccrualGross), "by the accrual method, line 50: {=}");
  } else {
    trail::Copy(f::kGrossIncome, Line(f::kCashGross), "by the cash method, lines 3 to 10: {=}");
  }
  std::vector<trail::Input> in;
  for (int n = kExpenseFirst; n <= kExpenseLast; ++n) {
    if (Slot(n) != 0) in.push_back(Line(n));
  }
  if (Slot(f::kOtherExpense8) != 0) in.push_back(Line(f::kOtherExpense8));
  trail::Set(f::kTotalExpenses, Op::kSum, in, "lines 12 to 33 added: {=}");
  trail::Set(f::kNetBeforeLimit, Op::kDifference, {Line(f::kGrossIncome), Line(f::kTotalExpenses)},
             "gross income {1} less total expenses {2} = {=}");
  if (Slot(f::kNetBeforeLimit) < 0) {
    trail::Rule(f::kNetProfit, "the loss {1} less the part not allowed {2}, not above 0: {=}",
                {Line(f::kNetBeforeLimit), Line(f::kLossNotAllowed)});
  } else {
    trail::Copy(f::kNetProfit, Line(f::kNetBeforeLimit), "line 11 less line 34: {=}");
  }
}

// Adds (sign 1) or takes off (sign -1) the farm's gross income and net profit as the
// buffer holds them to or from the owner's totals.
void Count(int owner, int sign) {
  Sum(sum::kScheduleFGross[owner]) = Fit(int64_t{Sum(sum::kScheduleFGross[owner])} + sign * int64_t{Slot(f::kGrossIncome)});
  Sum(sum::kScheduleFProfit[owner]) = Fit(int64_t{Sum(sum::kScheduleFProfit[owner])} + sign * int64_t{Slot(f::kNetProfit)});
}

// While the trail is recorded: the farms' gross incomes and net profits counted so far by the
// complete calculation (those that are not 0), by owner.
std::vector<trail::Input> g_counted_gross[2], g_counted_profit[2];

// The name of an amount of farm letter whose stored figures are not what its entries make (the
// complete calculation works the farms out without writing them, so a farm stored without its
// figures, as an import leaves it, keeps them until it is saved on its screen).
const char* WorkedOutLabel(bool profit, char letter) {
  static const std::vector<std::string> labels = [] {
    std::vector<std::string> v;
    for (const char* what : {"gross income", "net profit"}) {
      for (char l = 'A'; l <= 'Z'; ++l) {
        v.push_back(std::string("Schedule F ") + l + " " + what + ", worked out (not on file)");
      }
    }
    return v;
  }();
  if (letter < 'A' || letter > 'Z') return "a Schedule F amount, worked out (not on file)";
  return labels[static_cast<size_t>((profit ? 26 : 0) + (letter - 'A'))].c_str();
}

void RecordTotals(int owner) {
  trail::SetShared(sum::kScheduleFGross[owner], Op::kSum, g_counted_gross[owner],
                   "the farms' gross incomes added: {=}");
  trail::SetShared(sum::kScheduleFProfit[owner], Op::kSum, g_counted_profit[owner],
                   "the farms' net profits added: {=}");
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
        if (trail::On()) {
          g_counted_gross[owner].clear();
          g_counted_profit[owner].clear();
          RecordTotals(owner);
        }
      }
      return 1;
    case console::kCalcEach: {
      const int owner = OwnerIsSpouse(Text()[f::kOwner - 1]);
      Compute();
      Count(owner, 1);
      if (trail::On()) {
        // The farm's figures by their place when they are what it holds on file (its saved
        // copies, as read), by name when its stored figures are out of date.
        const store::ScreenBuf& b = store::CurrentBuf();
        const bool on_file = b.numeric_saved != nullptr &&
                             std::equal(b.numeric, b.numeric + b.numeric_slots, b.numeric_saved);
        if (on_file) RecordLines();
        const char letter = b.key[10];
        if (Slot(f::kGrossIncome) != 0) {
          g_counted_gross[owner].push_back(
              on_file ? Line(f::kGrossIncome) : trail::Figure(Slot(f::kGrossIncome), WorkedOutLabel(false, letter)));
        }
        if (Slot(f::kNetProfit) != 0) {
          g_counted_profit[owner].push_back(
              on_file ? Line(f::kNetProfit) : trail::Figure(Slot(f::kNetProfit), WorkedOutLabel(true, letter)));
        }
        RecordTotals(owner);
      }
      return 1;
    }
    default:
      return InstanceDefault(code, false);
  }
}

}  // namespace calc
