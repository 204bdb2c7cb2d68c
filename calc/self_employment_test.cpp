// Tests of Schedule C and Schedule SE: one business's cost of goods, profit and allowed loss,
// the owner's totals on the screens and in the complete calculation (26 businesses, two
// owners, amounts at the 32-bit edges), and the 1991 self-employment tax with its two parts,
// the 400 minimum, church employee income and the optional methods.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "calc/arith.h"
#include "calc/calc_state.h"
#include "calc/framework.h"
#include "calc/self_employment.h"
#include "calc/summary.h"
#include "console/fields.h"
#include "console/handler.h"
#include "console/video.h"
#include "screens/area_c010.h"
#include "screens/area_s010.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace c = screens::area_c010;
namespace se = screens::area_s010;

// The five Schedule C totals of one owner.
struct Totals {
  int32_t gross, profit, se_gross, se_profit, statutory;
  bool operator==(const Totals&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Totals& t) {
  return os << "{gross " << t.gross << ", profit " << t.profit << ", se gross " << t.se_gross << ", se profit "
            << t.se_profit << ", statutory " << t.statutory << "}";
}

class SelfEmployment : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsole();
    store::ResetScreenRecords();
    store::ResetNavigation();
    ResetCalc();
    store::Nav().reference = 3;
    store::Status() = store::FilingStatus{1, true, false};
    store::UseRec(store::ScreenBuffer());
  }
  void TearDown() override {
    store::Status() = store::FilingStatus();
    ResetCalc();
  }
  // A cleared instance in the screen buffer with its owner and, for Schedule C, its letter.
  void NewScheduleC(char letter, char owner) {
    store::ClrRec(store::ScreenBuffer());
    Text()[c::kLetter - 1] = letter;
    Text()[c::kOwner - 1] = owner;
  }
  void NewScheduleSE(char owner) {
    store::ClrRec(store::ScreenBuffer());
    Text()[se::kOwner - 1] = owner;
  }
  std::string TextAt(int area, int width) { return std::string(Text() + area - 1, static_cast<size_t>(width)); }
  Totals OwnerTotals(int o) {
    return {Sum(sum::kScheduleCGross[o]), Sum(sum::kScheduleCProfit[o]), Sum(sum::kScheduleCSeGross[o]),
            Sum(sum::kScheduleCSeProfit[o]), Sum(sum::kStatutoryReceipts[o])};
  }
};

// Schedule C of 1991: Part III cost of goods sold goes to line 4; line 24c is 20 % of the
// meals and entertainment subject to the limit (the 1991 form: "Enter 20% of line 24b subject
// to limitations"); line 31 is line 29 less line 30, and a loss is limited by the amount not
// allowed (the at-risk and passive activity rules), never below 0 beyond the loss.
TEST_F(SelfEmployment, ScheduleCNetProfitOrLossWithCostOfGoods) {
  struct Case {
    const char* name;
    int32_t receipts, returns, other_income;
    int32_t opening, purchases, labor, materials, other_costs, closing;
    int32_t advertising, travel, meals_limited, meals_not_limited, other1, other2, home, not_allowed;
    // line 40, line 7, line 24c, line 28, line 29, line 31
    int32_t cost_of_goods, gross_income, meals_reduction, total_expenses, tentative, net;
  } kCases[] = {
      {"retail shop", 100000, 2000, 500, 5000, 20000, 3000, 1000, 500, 6000, 1000, 0, 1000, 200, 300, 200, 2500, 0,
       23500, 75000, 200, 2500, 72500, 70000},
      // 20 % of 1,234 is 246.8: rounded to 247.
      {"meals rounded", 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500, 1234, 0, 0, 0, 0, 0, 0, 10000, 247, 1487, 8513, 8513},
      // A loss of 5,000 with 3,000 not allowed: line 31 is -2,000; with 6,000 it is 0.
      {"loss partly allowed", 5000, 0, 0, 0, 0, 0, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0, 3000, 0, 5000, 0, 10000, -5000,
       -2000},
      {"loss not allowed", 5000, 0, 0, 0, 0, 0, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0, 6000, 0, 5000, 0, 10000, -5000, 0},
      // The amount not allowed counts as positive whatever its sign.
      {"not allowed typed negative", 5000, 0, 0, 0, 0, 0, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0, -3000, 0, 5000, 0, 10000,
       -5000, -2000},
      // A profit is not touched by the amount not allowed.
      {"profit", 5000, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0, 3000, 0, 5000, 0, 1000, 4000, 4000},
      // Home office turns a profit into a loss.
      {"home office", 5000, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 6000, 0, 0, 5000, 0, 1000, 4000, -2000},
      // Closing inventory above the goods available: a negative cost of goods raises the gross.
      {"inventory grew", 1000, 0, 0, 100, 200, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, -200, 1200, 0, 0, 1200, 1200},
  };
  for (const Case& k : kCases) {
    SetUp();
    NewScheduleC('A', 'T');
    Slot(c::kGrossReceipts) = k.receipts;
    Slot(c::kReturnsAllowances) = k.returns;
    Slot(c::kOtherIncome) = k.other_income;
    Slot(c::kOpeningInventory) = k.opening;
    Slot(c::kPurchases) = k.purchases;
    Slot(c::kLabor) = k.labor;
    Slot(c::kMaterials) = k.materials;
    Slot(c::kOtherCosts) = k.other_costs;
    Slot(c::kClosingInventory) = k.closing;
    Slot(c::kAdvertising) = k.advertising;
    Slot(c::kTravel) = k.travel;
    Slot(c::kMealsLimited) = k.meals_limited;
    Slot(c::kMealsNotLimited) = k.meals_not_limited;
    Slot(c::kOtherExpense1) = k.other1;
    Slot(c::kOtherExpense6) = k.other2;
    Slot(c::kHomeOffice) = k.home;
    Slot(c::kLossNotAllowed) = k.not_allowed;
    ScheduleCHandler(console::kCalcEach);
    EXPECT_EQ(Slot(c::kCostOfGoods), k.cost_of_goods) << k.name;
    EXPECT_EQ(Slot(c::kLine4), k.cost_of_goods) << k.name;
    EXPECT_EQ(Slot(c::kLine3), k.receipts - k.returns) << k.name;
    EXPECT_EQ(Slot(c::kGrossProfit), k.receipts - k.returns - k.cost_of_goods) << k.name;
    EXPECT_EQ(Slot(c::kGrossIncome), k.gross_income) << k.name;
    EXPECT_EQ(Slot(c::kMealsReduction), k.meals_reduction) << k.name;
    EXPECT_EQ(Slot(c::kMealsNet), k.meals_limited + k.meals_not_limited - k.meals_reduction) << k.name;
    EXPECT_EQ(Slot(c::kOtherExpenses), k.other1 + k.other2) << k.name;
    EXPECT_EQ(Slot(c::kTotalExpenses), k.total_expenses) << k.name;
    EXPECT_EQ(Slot(c::kTentativeProfit), k.tentative) << k.name;
    EXPECT_EQ(Slot(c::kNetProfit), k.net) << k.name;
    EXPECT_EQ(OwnerTotals(0), (Totals{k.gross_income, k.net, k.gross_income, k.net, 0})) << k.name;
    EXPECT_EQ(OwnerTotals(1), (Totals{0, 0, 0, 0, 0})) << k.name;
  }
}

// Every expense line of Part II counts once in line 28.
TEST_F(SelfEmployment, ScheduleCTotalExpensesTakeEveryLine) {
  const int kLines[] = {c::kAdvertising, c::kBadDebts, c::kCarTruck, c::kCommissions, c::kDepletion,
                        c::kDepreciation, c::kEmployeeBenefits, c::kInsurance, c::kMortgageInterest,
                        c::kOtherInterest, c::kLegalProfessional, c::kOfficeExpense, c::kPensionPlans,
                        c::kRentVehicles, c::kRentOther, c::kRepairs, c::kSupplies, c::kTaxesLicenses, c::kTravel,
                        c::kMealsNotLimited, c::kUtilities, c::kWages, c::kOtherExpense1, c::kOtherExpense2,
                        c::kOtherExpense3, c::kOtherExpense4, c::kOtherExpense5, c::kOtherExpense6};
  for (int line : kLines) {
    NewScheduleC('A', 'T');
    Slot(line) = 1000;
    ScheduleCHandler(console::kCalcEach);
    EXPECT_EQ(Slot(c::kTotalExpenses), 1000) << "slot " << line;
  }
}

// A statutory employee's receipts go to their own total and nothing to the amounts subject to
// self-employment tax; the net profit still reaches Form 1040 line 12.
TEST_F(SelfEmployment, StatutoryEmployeeIsNotSelfEmployed) {
  for (char owner : {'T', 'S'}) {
    SetUp();
    const int o = owner == 'S' ? 1 : 0;
    NewScheduleC('B', owner);
    Text()[c::kStatutoryEmployee - 1] = 'Y';
    Slot(c::kGrossReceipts) = 30000;
    Slot(c::kCarTruck) = 4000;
    ScheduleCHandler(console::kCalcEach);
    EXPECT_EQ(Slot(c::kSeGrossIncome), 0);
    EXPECT_EQ(Slot(c::kSeNetProfit), 0);
    EXPECT_EQ(OwnerTotals(o), (Totals{30000, 26000, 0, 0, 30000})) << owner;
    EXPECT_EQ(OwnerTotals(1 - o), (Totals{0, 0, 0, 0, 0})) << owner;
  }
}

// The complete calculation's codes: 11 clears every total of both owners, 12 adds each
// instance; 26 businesses of two owners at the edges of the range add up in 64 bits and stop
// at the ends of the range with the remark, never wrapped.
TEST_F(SelfEmployment, TwentySixBusinessesOfTwoOwnersAtTheEdgesOfTheRange) {
  struct Case {
    const char* name;
    int32_t receipts, expenses;
    int32_t gross_t, profit_t;  // the taxpayer's totals (letters A, C, E, ...: 13 businesses)
    bool remark;
  } kCases[] = {
      {"ordinary", 10000, 4000, 130000, 78000, false},
      {"largest receipts", INT32_MAX, 0, INT32_MAX, INT32_MAX, true},
      {"largest losses", 0, INT32_MAX, 0, INT32_MIN, true},
      {"empty instances", 0, 0, 0, 0, false},
  };
  for (const Case& k : kCases) {
    SetUp();
    for (const sum::OwnerPair& p : {sum::kScheduleCGross, sum::kScheduleCProfit}) Sum(p.taxpayer) = Sum(p.spouse) = 77;
    Remarks() = RemarkList();
    Remarks().collecting = true;
    ScheduleCHandler(console::kCalcBegin);
    EXPECT_EQ(OwnerTotals(0), (Totals{0, 0, 0, 0, 0})) << k.name;
    for (int i = 0; i < 26; ++i) {
      NewScheduleC(static_cast<char>('A' + i), i % 2 ? 'S' : 'T');
      Slot(c::kGrossReceipts) = k.receipts;
      Slot(c::kAdvertising) = k.expenses;
      ScheduleCHandler(console::kCalcEach);
    }
    ScheduleCHandler(console::kCalcEnd);
    EXPECT_EQ(OwnerTotals(0), (Totals{k.gross_t, k.profit_t, k.gross_t, k.profit_t, 0})) << k.name;
    EXPECT_EQ(OwnerTotals(1), OwnerTotals(0)) << k.name;
    EXPECT_EQ(Remarks().count, k.remark ? 1 : 0) << k.name;
    if (k.remark) {
      EXPECT_EQ(Remarks().numbers[0], kRemarkAmountTooLarge) << k.name;
    }
  }
  Remarks() = RemarkList();
}

// One instance whose own lines leave the range: each line stops at the end of the range.
TEST_F(SelfEmployment, ScheduleCLinesBeyondTheRangeStopAtItsEnds) {
  NewScheduleC('A', 'T');
  Remarks() = RemarkList();
  Remarks().collecting = true;
  Slot(c::kGrossReceipts) = INT32_MAX;
  Slot(c::kReturnsAllowances) = INT32_MIN;  // line 3 would be 2^32 - 1
  Slot(c::kLossNotAllowed) = INT32_MIN;     // its absolute value does not fit either
  Slot(c::kOtherExpense1) = INT32_MIN;
  Slot(c::kOtherExpense2) = INT32_MIN;
  ScheduleCHandler(console::kCalcEach);
  EXPECT_EQ(Slot(c::kLine3), INT32_MAX);
  EXPECT_EQ(Slot(c::kLossNotAllowed), INT32_MAX);
  EXPECT_EQ(Slot(c::kOtherExpenses), INT32_MIN);
  EXPECT_EQ(Slot(c::kTotalExpenses), INT32_MIN);
  EXPECT_EQ(Slot(c::kTentativeProfit), INT32_MAX);
  EXPECT_EQ(Remarks().count, 1);
  Remarks() = RemarkList();
}

// On the screens: the visit's code 2 notes what the stored instance adds, every code 3 swaps
// it for what the instance adds now. Editing twice keeps the totals the sum over the owner's
// instances; a change of owner or of the statutory-employee answer moves the amounts to
// where they now belong; an erase takes them out.
TEST_F(SelfEmployment, ScreenEditsKeepTheOwnersTotalsTheSumOfTheirInstances) {
  // Another business of the taxpayer is already counted.
  Sum(sum::kScheduleCGross.taxpayer) = Sum(sum::kScheduleCSeGross.taxpayer) = 1000;
  Sum(sum::kScheduleCProfit.taxpayer) = Sum(sum::kScheduleCSeProfit.taxpayer) = 400;
  // A new instance: nothing was counted for it.
  ScheduleCHandler(console::kVisitStart);
  NewScheduleC(' ', 'T');
  store::Nav().screen_id[5] = 'B';
  ScheduleCHandler(console::kPrepare);
  EXPECT_EQ(Text()[0], 'B');
  EXPECT_EQ(console::Fields().first_offset, 1);
  EXPECT_EQ(console::Fields().no_recalc_field, 1);
  ScheduleCHandler(console::kRecompute);
  EXPECT_EQ(OwnerTotals(0), (Totals{1000, 400, 1000, 400, 0}));
  Slot(c::kGrossReceipts) = 5000;
  ScheduleCHandler(console::kRecompute);
  Slot(c::kSupplies) = 1000;
  ScheduleCHandler(console::kRecompute);
  ScheduleCHandler(console::kRecompute);
  EXPECT_EQ(OwnerTotals(0), (Totals{6000, 4400, 6000, 4400, 0}));
  // The owner becomes the spouse: the taxpayer keeps only the other business.
  Text()[c::kOwner - 1] = 'S';
  ScheduleCHandler(console::kRecompute);
  EXPECT_EQ(OwnerTotals(0), (Totals{1000, 400, 1000, 400, 0}));
  EXPECT_EQ(OwnerTotals(1), (Totals{5000, 4000, 5000, 4000, 0}));
  // A statutory employee: receipts counted, self-employment amounts not.
  Text()[c::kStatutoryEmployee - 1] = 'Y';
  ScheduleCHandler(console::kRecompute);
  EXPECT_EQ(OwnerTotals(1), (Totals{5000, 4000, 0, 0, 5000}));
  Text()[c::kStatutoryEmployee - 1] = ' ';
  ScheduleCHandler(console::kRecompute);
  EXPECT_EQ(OwnerTotals(1), (Totals{5000, 4000, 5000, 4000, 0}));
  // The next visit of the same instance (as stored) changes nothing by itself.
  ScheduleCHandler(console::kVisitStart);
  ScheduleCHandler(console::kPrepare);
  ScheduleCHandler(console::kRecompute);
  EXPECT_EQ(OwnerTotals(1), (Totals{5000, 4000, 5000, 4000, 0}));
  // Erased: code 10, then the cleared instance is prepared and recomputed.
  EXPECT_EQ(ScheduleCHandler(console::kMayErase), 1);
  NewScheduleC('B', ' ');
  ScheduleCHandler(console::kPrepare);
  ScheduleCHandler(console::kRecompute);
  EXPECT_EQ(OwnerTotals(1), (Totals{0, 0, 0, 0, 0}));
  EXPECT_EQ(OwnerTotals(0), (Totals{1000, 400, 1000, 400, 0}));
}

// A stored instance whose derived slots are stale (an import brings only the entries) counts,
// when its visit starts, as the complete calculation counted it.
TEST_F(SelfEmployment, AVisitOfAStaleInstanceTakesOutWhatTheCalculationCounted) {
  NewScheduleC('A', 'T');
  Slot(c::kGrossReceipts) = 8000;
  ScheduleCHandler(console::kCalcBegin);
  ScheduleCHandler(console::kCalcEach);
  EXPECT_EQ(Sum(sum::kScheduleCProfit.taxpayer), 8000);
  // As stored: the entries alone.
  NewScheduleC('A', 'T');
  Slot(c::kGrossReceipts) = 8000;
  ScheduleCHandler(console::kVisitStart);
  store::Nav().screen_id[5] = 'A';
  ScheduleCHandler(console::kPrepare);
  EXPECT_EQ(Slot(c::kNetProfit), 0);  // the buffer keeps what was read
  ScheduleCHandler(console::kRecompute);
  EXPECT_EQ(Slot(c::kNetProfit), 8000);
  EXPECT_EQ(OwnerTotals(0), (Totals{8000, 8000, 8000, 8000, 0}));
}

TEST_F(SelfEmployment, ScheduleCAndSEAskForTheirLettersAndSetTheirPrompts) {
  EXPECT_EQ(ScheduleCHandler(console::kVisitStart), 2);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE ALL OF THIS SCHEDULE C");
  EXPECT_EQ(store::Lookup().area, c::kBusinessName);
  EXPECT_EQ(store::Lookup().width, 42);
  EXPECT_EQ(ScheduleSEHandler(console::kVisitStart), 2);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE ALL OF THIS SCHEDULE SE");
  EXPECT_EQ(store::Lookup().area, 0);
  EXPECT_EQ(ScheduleCHandler(console::kCalcEnd), 1);
  EXPECT_EQ(ScheduleSEHandler(console::kMaySave), 1);
}

// The 1991 self-employment tax (Schedule SE, Section B, 1991): net earnings are 92.35 % of
// the combined profit; 12.4 % of them up to the social security base of 53,400 less the
// owner's W-2 social security wages, railroad compensation and tips subject to social security
// tax; 2.9 % up to the Medicare base of 125,000 less the Medicare wages and tips; nothing when
// the earnings are under 400. The bases and rates are those of the Social Security
// Administration for 1991 (53,400 and 125,000; 12.4 % and 2.9 % for the self-employed).
TEST_F(SelfEmployment, SelfEmploymentTaxAtTheBasesAndEdges) {
  struct Case {
    const char* name;
    char owner;
    int32_t schedule_c, schedule_f, partnerships, ss_wages, medicare_wages, railroad, ss_tips, medicare_tips, church;
    // lines 3, 4a, 4c, 6, 9, 10, 13, 14, 15
    int32_t line3, line4a, line4c, line6, line9, line10, line13, line14, line15;
  } kCases[] = {
      // 390 before the factor: 4a 360, under 400, no tax.
      {"under 400", 'T', 390, 0, 0, 0, 0, 0, 0, 0, 0, 390, 360, 0, 0, 53400, 0, 125000, 0, 0},
      // 433 gives 399.88, rounded to 400: taxed; 432 gives 398.95, rounded to 399: not.
      {"just 400", 'T', 433, 0, 0, 0, 0, 0, 0, 0, 0, 433, 400, 400, 400, 53400, 50, 125000, 12, 62},
      {"just under 400", 'T', 432, 0, 0, 0, 0, 0, 0, 0, 0, 432, 399, 0, 0, 53400, 0, 125000, 0, 0},
      // 50,000: 4a 46,175; 5,725.70 and 1,339.08, each rounded.
      {"50000", 'T', 50000, 0, 0, 0, 0, 0, 0, 0, 0, 50000, 46175, 46175, 46175, 53400, 5726, 125000, 1339, 7065},
      {"50000 spouse", 'S', 50000, 0, 0, 0, 0, 0, 0, 0, 0, 50000, 46175, 46175, 46175, 53400, 5726, 125000, 1339, 7065},
      // Earnings above both bases: the 1991 maximum, 6,621.60 + 3,625.00.
      {"above both bases", 'T', 200000, 0, 0, 0, 0, 0, 0, 0, 0, 200000, 184700, 184700, 184700, 53400, 6622, 125000,
       3625, 10247},
      // W-2 wages of 60,000 above the social security base: Medicare part only.
      {"wages above the base", 'T', 20000, 0, 0, 60000, 60000, 0, 0, 0, 0, 20000, 18470, 18470, 18470, 0, 0, 65000,
       536, 536},
      // W-2 wages of 40,000: 13,400 left under the base.
      {"wages below the base", 'T', 20000, 0, 0, 40000, 40000, 0, 0, 0, 0, 20000, 18470, 18470, 18470, 13400, 1662,
       85000, 536, 2198},
      // Wages exactly at the base; Medicare wages above the Medicare base: no tax.
      {"wages at the base", 'T', 20000, 0, 0, 53400, 130000, 0, 0, 0, 0, 20000, 18470, 18470, 18470, 0, 0, 0, 0, 0},
      // Railroad compensation and tips count toward both bases.
      {"railroad and tips", 'T', 20000, 0, 0, 40000, 40000, 10000, 2000, 3000, 0, 20000, 18470, 18470, 18470, 1400,
       174, 72000, 536, 710},
      // A farm profit and partnership income combine with the business.
      {"farm and partnership", 'T', 3000, 2000, 1000, 0, 0, 0, 0, 0, 0, 6000, 5541, 5541, 5541, 53400, 687, 125000,
       161, 848},
      // A loss on line 3 is taken as it is on line 4a, and nothing is owed.
      {"loss", 'T', -5000, 3000, 0, 0, 0, 0, 0, 0, 0, -2000, -2000, 0, 0, 53400, 0, 125000, 0, 0},
      // Church employee income: 1,000 gives 923.50, rounded to 924, taxed without any
      // other earnings; 107 gives 98.8, rounded to 99, below 100: nothing.
      {"church income", 'T', 0, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 924, 53400, 115, 125000, 27, 142},
      {"church income under 100", 'T', 0, 0, 0, 0, 0, 0, 0, 0, 107, 0, 0, 0, 0, 53400, 0, 125000, 0, 0},
  };
  for (const Case& k : kCases) {
    SetUp();
    const int o = k.owner == 'S' ? 1 : 0;
    // The other owner's amounts must not be read.
    for (const sum::OwnerPair& p : {sum::kScheduleCSeProfit, sum::kScheduleFProfit, sum::kSsWages, sum::kMedicareWages})
      Sum(p[1 - o]) = 99999;
    Sum(sum::kScheduleCSeProfit[o]) = k.schedule_c;
    Sum(sum::kScheduleFProfit[o]) = k.schedule_f;
    Sum(sum::kSsWages[o]) = k.ss_wages;
    Sum(sum::kMedicareWages[o]) = k.medicare_wages;
    Sum(sum::kTipsSubjectToSs[o]) = k.ss_tips;
    Sum(sum::kTipsSubjectToMedicare[o]) = k.medicare_tips;
    Sum(sum::kChurchIncome[o]) = k.church;
    NewScheduleSE(k.owner);
    Slot(se::kNonfarmPartnerships) = k.partnerships;
    Slot(se::kRailroad) = k.railroad;
    ScheduleSEHandler(console::kRecompute);
    EXPECT_EQ(Slot(se::kLine3), k.line3) << k.name;
    EXPECT_EQ(Slot(se::kLine4a), k.line4a) << k.name;
    EXPECT_EQ(Slot(se::kLine4c), k.line4c) << k.name;
    EXPECT_EQ(Slot(se::kLine6), k.line6) << k.name;
    EXPECT_EQ(Slot(se::kSsMaximum), 53400) << k.name;
    EXPECT_EQ(Slot(se::kLine8a), k.ss_wages + k.railroad) << k.name;
    EXPECT_EQ(Slot(se::kLine9), k.line9) << k.name;
    EXPECT_EQ(Slot(se::kSsPart), k.line10) << k.name;
    EXPECT_EQ(Slot(se::kMedicareMaximum), 125000) << k.name;
    EXPECT_EQ(Slot(se::kLine12a), k.medicare_wages + k.railroad) << k.name;
    EXPECT_EQ(Slot(se::kLine13), k.line13) << k.name;
    EXPECT_EQ(Slot(se::kMedicarePart), k.line14) << k.name;
    EXPECT_EQ(Slot(se::kSeTax), k.line15) << k.name;
    EXPECT_EQ(Sum(sum::kSeTax[o]), k.line15) << k.name;
    EXPECT_EQ(Sum(sum::kHalfSeTax[o]), PerMille(500, k.line15)) << k.name;
    EXPECT_EQ(Sum(sum::kSeCombinedEarnings[o]), k.line3) << k.name;
    EXPECT_EQ(Sum(sum::kSeEarnings[o]), k.line3) << k.name;
    EXPECT_EQ(Sum(sum::kSeEicEarnings[o]), k.line15 != 0 ? k.line3 : k.partnerships) << k.name;
    EXPECT_EQ(Sum(sum::kSeTax[1 - o]), 0) << k.name;
    // A tax on an instance never stored marks it for storing.
    EXPECT_EQ(store::ScreenBuffer().changed, k.line15 != 0) << k.name;
  }
}

// Part II of 1991: the farm method when the gross farm income is at most 2,400, or above it
// with a net farm profit under 1,733; the nonfarm method when the net nonfarm profit is under
// 1,733 and under 72.189 % of the gross nonfarm income. Each gives two thirds of the gross
// income, together at most 1,600 (line 16).
TEST_F(SelfEmployment, OptionalMethods) {
  struct Case {
    const char* name;
    int32_t farm_gross, farm_net, nonfarm_gross, nonfarm_net;
    char use_farm, use_nonfarm;
    const char* farm_allowed;
    const char* nonfarm_allowed;
    int32_t line17, line18, line19, line3, line4c, line15;
  } kCases[] = {
      // Gross 3,000 and net 1,500: allowed, two thirds is 2,000, limited to 1,600.
      {"farm capped", 3000, 1500, 0, 0, 'Y', ' ', "YES", "NO ", 1600, 0, 0, 0, 1600, 244},
      // Gross 1,500: 1,000.
      {"farm two thirds", 1500, 1500, 0, 0, 'Y', ' ', "YES", "NO ", 1000, 0, 0, 0, 1000, 153},
      // Allowed but not chosen: the actual profit counts.
      {"farm not chosen", 1500, 1500, 0, 0, ' ', ' ', "YES", "NO ", 0, 0, 0, 1500, 1385, 212},
      // Gross above 2,400 and net 1,733 or more: not allowed, the answer is ignored.
      {"farm not allowed", 3000, 1733, 0, 0, 'Y', ' ', "NO ", "NO ", 0, 0, 0, 1733, 1600, 244},
      // Net 1,000 and gross 2,000 (72.189 % is 1,443.78): allowed; two thirds 1,333.
      {"nonfarm", 0, 0, 2000, 1000, ' ', 'Y', "YES", "YES", 0, 1600, 1333, 0, 1333, 204},
      // Gross 1,300: 72.189 % is 938.46, not above the net of 1,000.
      {"nonfarm not allowed", 0, 0, 1300, 1000, ' ', 'Y', "YES", "NO ", 0, 0, 0, 1000, 924, 142},
      // Both: the farm method takes 1,600 and leaves nothing for the nonfarm method.
      {"both", 2400, 1000, 3000, 1000, 'Y', 'Y', "YES", "YES", 1600, 0, 0, 0, 1600, 244},
      // Both: 1,000 and then at most 600.
      {"both shared", 1500, 1000, 3000, 1000, 'Y', 'Y', "YES", "YES", 1000, 600, 600, 0, 1600, 244},
      // A gross farm loss gives no optional amount rather than a negative one.
      {"farm gross loss", -600, -900, 0, 0, 'Y', ' ', "YES", "NO ", 0, 0, 0, 0, 0, 0},
  };
  for (const Case& k : kCases) {
    SetUp();
    Sum(sum::kScheduleFGross.taxpayer) = k.farm_gross;
    Sum(sum::kScheduleFProfit.taxpayer) = k.farm_net;
    Sum(sum::kScheduleCSeGross.taxpayer) = k.nonfarm_gross;
    Sum(sum::kScheduleCSeProfit.taxpayer) = k.nonfarm_net;
    NewScheduleSE('T');
    Text()[se::kUseFarmMethod - 1] = k.use_farm;
    Text()[se::kUseNonfarmMethod - 1] = k.use_nonfarm;
    ScheduleSEHandler(console::kRecompute);
    EXPECT_EQ(TextAt(se::kFarmAllowed, 3), k.farm_allowed) << k.name;
    EXPECT_EQ(TextAt(se::kNonfarmAllowed, 3), k.nonfarm_allowed) << k.name;
    EXPECT_EQ(Slot(se::kLine16), 1600) << k.name;
    EXPECT_EQ(Slot(se::kFarmOptional), k.line17) << k.name;
    EXPECT_EQ(Slot(se::kLine18), k.line18) << k.name;
    EXPECT_EQ(Slot(se::kNonfarmOptional), k.line19) << k.name;
    EXPECT_LE(Slot(se::kFarmOptional) + Slot(se::kNonfarmOptional), 1600) << k.name;
    EXPECT_EQ(Slot(se::kLine4b), k.line17 + k.line19) << k.name;
    EXPECT_EQ(Slot(se::kLine3), k.line3) << k.name;
    EXPECT_EQ(Slot(se::kLine4c), k.line4c) << k.name;
    EXPECT_EQ(Slot(se::kSeTax), k.line15) << k.name;
    EXPECT_EQ(Sum(sum::kSeEarnings.taxpayer), k.line3 + k.line17 + k.line19) << k.name;
    // Line 3 before the methods is what the IRA worksheets read.
    EXPECT_EQ(Sum(sum::kSeCombinedEarnings.taxpayer), k.farm_net + k.nonfarm_net) << k.name;
  }
}

// Amounts at the edges of the range: every line stops at the end of the range with the
// remark, the tax is the 1991 maximum.
TEST_F(SelfEmployment, SelfEmploymentTaxAtTheEdgesOfTheRange) {
  Remarks() = RemarkList();
  Remarks().collecting = true;
  Sum(sum::kScheduleCSeProfit.taxpayer) = INT32_MAX;
  Sum(sum::kScheduleFProfit.taxpayer) = INT32_MAX;
  Sum(sum::kChurchIncome.taxpayer) = INT32_MAX;
  NewScheduleSE('T');
  Slot(se::kFarmPartnerships) = INT32_MAX;
  Slot(se::kNonfarmPartnerships) = INT32_MAX;
  ScheduleSEHandler(console::kRecompute);
  EXPECT_EQ(Slot(se::kLine3), INT32_MAX);
  EXPECT_EQ(Slot(se::kLine6), INT32_MAX);
  EXPECT_EQ(Slot(se::kSeTax), 10247);
  EXPECT_EQ(Remarks().count, 1);
  EXPECT_EQ(Remarks().numbers[0], kRemarkAmountTooLarge);
  // The other end: wages and losses at the smallest amounts leave no tax and nothing wrapped.
  SetUp();
  Sum(sum::kScheduleCSeProfit.taxpayer) = INT32_MIN;
  Sum(sum::kSsWages.taxpayer) = INT32_MIN;
  Sum(sum::kMedicareWages.taxpayer) = INT32_MIN;
  NewScheduleSE('T');
  Slot(se::kRailroad) = INT32_MIN;
  ScheduleSEHandler(console::kRecompute);
  EXPECT_EQ(Slot(se::kLine3), INT32_MIN);
  EXPECT_EQ(Slot(se::kLine8a), INT32_MIN);
  EXPECT_EQ(Slot(se::kLine9), INT32_MAX);
  EXPECT_EQ(Slot(se::kSeTax), 0);
  Remarks() = RemarkList();
}

}  // namespace
}  // namespace calc
