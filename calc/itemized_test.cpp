// Tests of the itemized deductions: Schedule A with its floors, its charity limits and its
// limitation worksheet, Form 2106 with the mileage rate, depreciation, reimbursements and the
// meals limit, Form 3903 with its dollar limits; each at the edges of the 32-bit range; and
// the three forms through the complete calculation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/calculated_return_testing.h"
#include "calc/framework.h"
#include "calc/itemized.h"
#include "calc/summary.h"
#include "console/fields.h"
#include "console/handler.h"
#include "console/video.h"
#include "screens/area_1040b.h"
#include "screens/area_2106a.h"
#include "screens/area_3903a.h"
#include "screens/area_a010.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace a = screens::area_a010;
namespace e = screens::area_2106a;
namespace m = screens::area_3903a;

using Slots = std::vector<std::pair<int, int32_t>>;

class Itemized : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsole();
    store::ResetScreenRecords();
    store::ResetNavigation();
    store::Nav().reference = 3;
    store::Status() = store::FilingStatus{1, true, false};
    store::UseRec(store::ScreenBuffer());
    Remarks() = RemarkList();
    Remarks().collecting = true;
  }
  void TearDown() override {
    store::Status() = store::FilingStatus();
    Remarks() = RemarkList();
  }
  void Separate() { store::Status() = store::FilingStatus{2, false, true}; }
  void Single() { store::Status() = store::FilingStatus{0, false, false}; }
  void Set(const Slots& slots) {
    for (auto [n, v] : slots) Slot(n) = v;
  }
  void PutText(int area, const std::string& s) { std::memcpy(Text() + area - 1, s.data(), s.size()); }
  bool Raised(int n) const {
    for (int i = 0; i < Remarks().count; ++i) {
      if (Remarks().numbers[i] == n) return true;
    }
    return false;
  }
};

// The medical floor of 7.5 % of AGI (1991 Schedule A line 3) and the 2 % floor of the job and
// miscellaneous expenses (line 23); a floor needs something to take it from, and a negative
// AGI counts as 0.
TEST_F(Itemized, TheMedicalAndMiscellaneousFloors) {
  struct Case {
    int32_t agi, medical, misc;
    int32_t medical_floor, medical_deduction, misc_floor, misc_deduction;
  } kCases[] = {
      {40000, 3500, 0, 3000, 500, 0, 0},
      {40000, 0, 0, 0, 0, 0, 0},          // no expenses: no floor of 3,000
      {40000, 2000, 500, 3000, 0, 800, 0},  // under the floors: nothing, never negative
      {40000, 0, 1000, 0, 0, 800, 200},
      {-25000, 1200, 300, 0, 1200, 0, 300},  // a loss: floors on 0
      {33333, 100, 100, 2500, 0, 667, 0},    // 2,499.975 and 666.66 rounded half up
      {INT32_MAX, 1, 1, PerMille(75, INT32_MAX), 0, PerMille(20, INT32_MAX), 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    Sum(sum::kAgi) = c.agi;
    Set({{a::kMedical1, c.medical}, {a::kOtherExpense1, c.misc}});
    ScheduleAHandler(console::kRecompute);
    EXPECT_EQ(Slot(a::kAgi), c.agi);
    EXPECT_EQ(Slot(a::kMedicalFloor), c.medical_floor) << c.agi << " " << c.medical;
    EXPECT_EQ(Slot(a::kMedicalDeduction), c.medical_deduction) << c.agi << " " << c.medical;
    EXPECT_EQ(Sum(sum::kMedical), c.medical_deduction);
    EXPECT_EQ(Slot(a::kMiscellaneousFloor), c.misc_floor) << c.agi << " " << c.misc;
    EXPECT_EQ(Slot(a::kMiscellaneousDeduction), c.misc_deduction) << c.agi << " " << c.misc;
    EXPECT_EQ(Sum(sum::kScheduleALine24), c.misc_deduction);
    EXPECT_EQ(Sum(sum::kItemizedDeductions), c.medical_deduction + c.misc_deduction);
  }
}

// Each line adds its parts and the published amounts of the other forms: the W-2 state and
// local withholding of both owners (line 5), moving expenses (line 18), Form 2106 (lines 19
// and 25); line 26 adds lines 4, 8, 12, 16, 17, 18, 24 and 25.
TEST_F(Itemized, TheLinesTakeTheirPartsAndTheOtherForms) {
  Sum(sum::kAgi) = 50000;
  Sum(sum::kStateWithheld.taxpayer) = 1000;
  Sum(sum::kStateWithheld.spouse) = 200;
  Sum(sum::kLocalWithheld.taxpayer) = 30;
  Sum(sum::kLocalWithheld.spouse) = 4;
  Sum(sum::kMovingExpenses) = 700;
  Sum(sum::kForm2106ScheduleA.taxpayer) = 1500;
  Sum(sum::kForm2106ScheduleA.spouse) = 600;
  Sum(sum::kHandicappedExpenses.taxpayer) = 70;
  Sum(sum::kHandicappedExpenses.spouse) = 8;
  Set({{a::kMedical1, 3000}, {a::kMedical2, 1000}, {a::kMedical3, 500}, {a::kMedical4, 250},  // 4,750 - 3,750
       {a::kStateOther, 66}, {a::kRealEstateTaxes, 2000}, {a::kOtherTaxes, 100},
       {a::kMortgage1098, 8000}, {a::kMortgageOther, 400}, {a::kPoints, 300}, {a::kInvestmentInterest, 20},
       {a::kGiftKind1, 1}, {a::kGiftLimit1, 50}, {a::kGiftAmount1, 900},
       {a::kCasualtyLosses, 5},
       {a::kEmployeeExpense1, 100}, {a::kEmployeeExpense2, 50}, {a::kOtherExpense1, 40}, {a::kOtherExpense2, 10},
       {a::kOtherMiscellaneous, 2}, {a::kGamblingLosses, 1}});
  ScheduleAHandler(console::kRecompute);
  EXPECT_EQ(Slot(a::kMedicalTotal), 4750);
  EXPECT_EQ(Slot(a::kMedicalDeduction), 1000);
  EXPECT_EQ(Slot(a::kStateWithheld), 1234);
  EXPECT_EQ(Slot(a::kIncomeTaxes), 1300);
  EXPECT_EQ(Slot(a::kTotalTaxes), 3400);
  EXPECT_EQ(Sum(sum::kScheduleATaxes), 3400);
  EXPECT_EQ(Slot(a::kTotalInterest), 8720);
  EXPECT_EQ(Slot(a::kTotalGifts), 900);
  EXPECT_EQ(Slot(a::kMovingExpenses), 700);
  EXPECT_EQ(Slot(a::kForm2106Expenses), 2100);
  EXPECT_EQ(Slot(a::kEmployeeExpenses), 2250);
  EXPECT_EQ(Slot(a::kOtherExpenses), 50);
  EXPECT_EQ(Slot(a::kMiscellaneousTotal), 2300);
  EXPECT_EQ(Slot(a::kMiscellaneousFloor), 1000);
  EXPECT_EQ(Slot(a::kMiscellaneousDeduction), 1300);
  EXPECT_EQ(Slot(a::kForm2106Handicapped), 78);
  EXPECT_EQ(Slot(a::kOtherMiscTotal), 81);
  const int32_t line26 = 1000 + 3400 + 8720 + 900 + 5 + 700 + 1300 + 81;
  EXPECT_EQ(Slot(a::kItemizedBeforeLimit), line26);
  EXPECT_EQ(Slot(a::kItemizedDeductions), line26);
  EXPECT_EQ(Sum(sum::kItemizedDeductions), line26);
  EXPECT_EQ(Sum(sum::kItemizedLimitation), 0);
}

// The charity limits of 1991: 50 % of AGI for gifts to most charities, 30 % and 20 % for the
// others (1991 Publication 526). A 30 % gift has the smaller of 30 % of AGI and what the 50 %
// gifts left of 50 % of AGI; a 20 % gift also what the 30 % gifts left of 30 %, and what both
// left of 50 %. Rows: {kind, limit, amount}.
TEST_F(Itemized, TheCharityLimitsAsATable) {
  struct Row {
    int32_t kind, limit, amount;
  };
  struct Case {
    const char* name;
    int32_t agi;
    std::vector<Row> rows;
    std::vector<int32_t> allowed;
    int32_t cash, other, carryover, cut;
  } kCases[] = {
      {"all within the limits", 10000, {{1, 50, 1000}, {2, 30, 2000}, {3, 20, 500}}, {1000, 2000, 500}, 1000, 2000, 500, 0},
      {"50 % gifts over half the AGI, then nothing at 30 %", 10000, {{1, 50, 6000}, {2, 30, 2000}}, {5000, 0}, 5000, 0, 0, 3000},
      // A literal charge of the 50 % gifts against the 30 % cap would allow 2,000 here.
      {"a 30 % gift is capped at 30 % when the 50 % gifts leave more", 10000, {{1, 50, 1000}, {1, 30, 4000}}, {1000, 3000}, 4000, 0, 0, 1000},
      {"a 30 % gift gets what the 50 % gifts left of half", 10000, {{1, 50, 4000}, {2, 30, 4000}}, {4000, 1000}, 4000, 1000, 0, 3000},
      {"a 20 % gift within 30 % less the 30 % gifts", 10000, {{1, 30, 2500}, {2, 20, 2000}}, {2500, 500}, 2500, 500, 0, 1500},
      {"a 20 % gift within half less both", 10000, {{1, 50, 3500}, {1, 30, 1000}, {2, 20, 2000}}, {3500, 1000, 500}, 4500, 500, 0, 1500},
      {"a 20 % gift alone", 10000, {{2, 20, 3000}}, {2000}, 0, 2000, 0, 1000},
      {"cash before property before carryover within a limit", 10000, {{3, 50, 3000}, {2, 50, 2000}, {1, 50, 1000}}, {2000, 2000, 1000}, 1000, 2000, 2000, 1000},
      {"rows of one kind take the cap in row order", 10000, {{1, 30, 2000}, {1, 30, 2000}}, {2000, 1000}, 3000, 0, 0, 1000},
      {"limits 0 and 40 count as 50 %, kind 0 as cash", 10000, {{0, 0, 3000}, {2, 40, 3000}}, {3000, 2000}, 3000, 2000, 0, 1000},
      {"a negative AGI allows nothing", -5000, {{1, 50, 100}}, {0}, 0, 0, 0, 100},
      {"a negative amount is allowed as nothing", 10000, {{1, 50, -100}, {1, 50, 200}}, {0, 200}, 200, 0, 0, -100},
      {"six rows at the top of the range", INT32_MAX,
       {{1, 50, INT32_MAX}, {2, 50, INT32_MAX}, {3, 30, INT32_MAX}, {1, 20, INT32_MAX}, {2, 30, INT32_MAX}, {3, 50, INT32_MAX}},
       {PerMille(500, INT32_MAX), 0, 0, 0, 0, 0}, PerMille(500, INT32_MAX), 0, 0, INT32_MAX - PerMille(500, INT32_MAX)},
  };
  for (const Case& c : kCases) {
    SetUp();
    Sum(sum::kAgi) = c.agi;
    for (size_t j = 0; j < c.rows.size(); ++j) {
      const int k = static_cast<int>(j);
      Set({{a::kGiftKind1 + k, c.rows[j].kind}, {a::kGiftLimit1 + k, c.rows[j].limit}, {a::kGiftAmount1 + k, c.rows[j].amount}});
    }
    ScheduleAHandler(console::kRecompute);
    for (size_t j = 0; j < c.allowed.size(); ++j) {
      EXPECT_EQ(Slot(a::kGiftAllowed1 + static_cast<int>(j)), c.allowed[j]) << c.name << ", row " << j + 1;
    }
    EXPECT_EQ(Slot(a::kGiftsCash), c.cash) << c.name;
    EXPECT_EQ(Slot(a::kGiftsOther), c.other) << c.name;
    EXPECT_EQ(Slot(a::kGiftsCarryover), c.carryover) << c.name;
    EXPECT_EQ(Slot(a::kTotalGifts), c.cash + c.other + c.carryover) << c.name;
    EXPECT_EQ(Slot(a::kGiftsCut), c.cut) << c.name;
    EXPECT_EQ(Raised(25), c.cut > 0) << c.name;
    EXPECT_EQ(Raised(kRemarkAmountTooLarge), c.agi == INT32_MAX) << c.name;  // the entered total does not fit
  }
}

TEST_F(Itemized, TheGiftRowsAreNormalisedAndLine14Over500AsksForForm8283) {
  struct Case {
    int32_t other;
    bool remark;
  } kCases[] = {{500, false}, {501, true}, {0, false}};
  for (const Case& c : kCases) {
    SetUp();
    Sum(sum::kAgi) = 100000;
    Set({{a::kGiftKind1, 2}, {a::kGiftLimit1, 50}, {a::kGiftAmount1, c.other}, {a::kGiftKind2, 7}, {a::kGiftLimit2, 40}});
    ScheduleAHandler(console::kRecompute);
    EXPECT_EQ(Raised(24), c.remark) << c.other;
    EXPECT_EQ(Slot(a::kGiftKind2), 1);
    EXPECT_EQ(Slot(a::kGiftLimit2), 50);
    EXPECT_EQ(Slot(a::kGiftLimit1), 50);
  }
}

// The itemized deductions worksheet of the 1991 Schedule A instructions (line 26): above an
// AGI of $100,000 ($50,000 married filing separately) the deductions other than medical,
// investment interest, casualty and gambling losses are cut by 3 % of the excess, but by at
// most 80 % of them.
TEST_F(Itemized, TheLimitationWorksheet) {
  struct Case {
    const char* name;
    bool separate;
    int32_t agi;
    Slots slots;
    int32_t line2, line4, line7, line9, line26;
  } kCases[] = {
      // 30,000 of which medical 5,000: 80 % of 25,000 is 20,000, 3 % of 10,000 is 300.
      {"the Part's example", false, 110000, {{a::kMedical1, 13250}, {a::kRealEstateTaxes, 25000}}, 5000, 20000, 10000, 300, 29700},
      {"at the threshold", false, 100000, {{a::kRealEstateTaxes, 25000}}, 0, 20000, 0, 0, 25000},
      {"separate: threshold 50,000", true, 60000, {{a::kRealEstateTaxes, 10000}}, 0, 8000, 10000, 300, 9700},
      {"the 80 % cap", false, 1000000, {{a::kRealEstateTaxes, 20000}}, 0, 16000, 900000, 16000, 4000},
      {"only unlimited deductions", false, 500000,
       {{a::kInvestmentInterest, 700}, {a::kCasualtyLosses, 600}, {a::kGamblingLosses, 500}}, 1800, 0, 0, 0, 1800},
      {"one dollar over", false, 100001, {{a::kRealEstateTaxes, 1000}}, 0, 800, 1, 0, 1000},
      {"a loss", false, -1000000, {{a::kRealEstateTaxes, 1000}}, 0, 800, 0, 0, 1000},
      {"the top of the range", false, INT32_MAX, {{a::kRealEstateTaxes, INT32_MAX}, {a::kMortgage1098, INT32_MAX}},
       0, PerMille(800, INT32_MAX), INT32_MAX - 100000, PerMille(30, INT32_MAX - 100000), INT32_MAX - PerMille(30, INT32_MAX - 100000)},
  };
  for (const Case& c : kCases) {
    SetUp();
    if (c.separate) Separate();
    Sum(sum::kAgi) = c.agi;
    Set(c.slots);
    ScheduleAHandler(console::kRecompute);
    EXPECT_EQ(Slot(a::kWorksheetLine1), Slot(a::kItemizedBeforeLimit)) << c.name;
    EXPECT_EQ(Slot(a::kWorksheetLine2), c.line2) << c.name;
    EXPECT_EQ(Slot(a::kWorksheetLine3), Slot(a::kWorksheetLine1) - c.line2) << c.name;
    EXPECT_EQ(Slot(a::kWorksheetLine4), c.line4) << c.name;
    EXPECT_EQ(Slot(a::kWorksheetLine7), c.line7) << c.name;
    EXPECT_EQ(Slot(a::kWorksheetLine9), c.line9) << c.name;
    EXPECT_EQ(Slot(a::kItemizedDeductions), c.line26) << c.name;
    EXPECT_EQ(Sum(sum::kItemizedDeductions), c.line26) << c.name;
    EXPECT_EQ(Sum(sum::kItemizedLimitation), c.line9) << c.name;
  }
}

// Every line of Schedule A at both ends of the 32-bit range: the sums stop at the ends with
// the remark, never wrapped.
TEST_F(Itemized, ScheduleAAtTheEdgesOfTheRange) {
  for (int32_t v : {INT32_MAX, INT32_MIN}) {
    SetUp();
    Sum(sum::kAgi) = v;
    for (int s : {sum::kStateWithheld.taxpayer, sum::kStateWithheld.spouse, sum::kLocalWithheld.taxpayer,
                  sum::kLocalWithheld.spouse, sum::kMovingExpenses, sum::kForm2106ScheduleA.taxpayer,
                  sum::kForm2106ScheduleA.spouse, sum::kHandicappedExpenses.taxpayer, sum::kHandicappedExpenses.spouse}) {
      Sum(s) = v;
    }
    for (int n : {a::kMedical1, a::kMedical2, a::kMedical3, a::kMedical4, a::kStateOther, a::kRealEstateTaxes,
                  a::kOtherTaxes, a::kMortgage1098, a::kMortgageOther, a::kPoints, a::kInvestmentInterest,
                  a::kCasualtyLosses, a::kEmployeeExpense1, a::kEmployeeExpense2, a::kOtherExpense1,
                  a::kOtherExpense2, a::kOtherMiscellaneous, a::kGamblingLosses}) {
      Slot(n) = v;
    }
    for (int j = 0; j < 6; ++j) Set({{a::kGiftKind1 + j, 1 + j % 3}, {a::kGiftAmount1 + j, v}});
    ScheduleAHandler(console::kRecompute);
    EXPECT_TRUE(Raised(kRemarkAmountTooLarge)) << v;
    const int32_t end = v;
    EXPECT_EQ(Slot(a::kMedicalTotal), end);
    EXPECT_EQ(Slot(a::kStateWithheld), end);
    EXPECT_EQ(Slot(a::kTotalTaxes), end);
    EXPECT_EQ(Slot(a::kTotalInterest), end);
    EXPECT_EQ(Slot(a::kGiftsEntered), end);
    EXPECT_EQ(Slot(a::kMiscellaneousTotal), end);
    EXPECT_EQ(Slot(a::kItemizedBeforeLimit), end) << v;
    EXPECT_GE(Slot(a::kMedicalDeduction), 0);
    EXPECT_GE(Slot(a::kTotalGifts), 0);
  }
}

TEST_F(Itemized, TheGiftKindAndLimitFieldChecks) {
  struct Case {
    int special;
    int32_t value;
    const char* error;
  } kCases[] = {
      {1, 1, ""}, {1, 3, ""}, {1, 0, "MUST BE 1, 2 or 3"}, {1, 4, "MUST BE 1, 2 or 3"}, {1, -1, "MUST BE 1, 2 or 3"},
      {2, 20, ""}, {2, 30, ""}, {2, 50, ""}, {2, 40, "MUST BE 20%, 30% or 50%"}, {2, 0, "MUST BE 20%, 30% or 50%"},
  };
  for (const Case& c : kCases) {
    console::FieldState& f = console::Fields();
    f.error_message.clear();
    f.cur.special = c.special;
    f.new_value = c.value;
    ScheduleAHandler(console::kCheckField);
    EXPECT_EQ(f.error_message, c.error) << c.special << " " << c.value;
  }
  console::ResetFields();
}

TEST_F(Itemized, ErasePromptsOfTheThreeForms) {
  ScheduleAHandler(console::kVisitStart);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE ALL OF SCHEDULE A");
  EXPECT_EQ(Form2106Handler(console::kVisitStart), 2);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE ALL OF THIS FORM 2106");
  EXPECT_EQ(Form3903Handler(console::kVisitStart), 1);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE ALL OF FORM 3903");
}

// Form 2106 vehicles (1991 Form 2106 Part II): 27.5 cents a business mile; an actual-expense
// vehicle with its depreciation limited by the table amount times the business use.
TEST_F(Itemized, Form2106Vehicles) {
  PutText(e::kOwner, "T");
  // Vehicle 1 by the mileage rate; vehicle 2 by actual expenses (the Part's example).
  Set({{e::kTotalMiles1, 12000}, {e::kBusinessMiles1, 9000}, {e::kCommutingMiles1, 1000},
       {e::kTotalMiles2, 12000}, {e::kBusinessMiles2, 9000}, {e::kCost2, 20000}, {e::kDepreciationRate2, 2000},
       {e::kLimitation2, 2660}, {e::kVehicleCosts2, 3000}, {e::kRentals2, 500}, {e::kInclusion2, 100},
       {e::kEmployerVehicle2, 0},
       // Left over from when vehicle 1 used actual expenses: cleared.
       {e::kActualTotal1, 999}, {e::kDepreciation1, 99}});
  PutText(e::kActualExpenses2, "Y");
  Form2106Handler(console::kRecompute);
  EXPECT_EQ(Slot(e::kBusinessPercent1), 7500);
  EXPECT_EQ(Slot(e::kPersonalMiles1), 2000);
  EXPECT_EQ(Slot(e::kStandardMileage), 2475);
  EXPECT_EQ(Slot(e::kActualTotal1), 0);
  EXPECT_EQ(Slot(e::kDepreciation1), 0);
  EXPECT_EQ(Slot(e::kDepreciableBasis2), 15000);
  EXPECT_EQ(Slot(e::kDepreciationAmount2), 3000);
  EXPECT_EQ(Slot(e::kDepreciationTotal2), 3000);
  EXPECT_EQ(Slot(e::kBusinessLimitation2), 1995);
  EXPECT_EQ(Slot(e::kAllowedDepreciation2), 1995);
  EXPECT_EQ(Slot(e::kNetRentals2), 400);
  EXPECT_EQ(Slot(e::kVehicleTotal2), 3400);
  EXPECT_EQ(Slot(e::kBusinessPart2), 2550);
  EXPECT_EQ(Slot(e::kDepreciation2), 1995);
  EXPECT_EQ(Slot(e::kActualTotal2), 4545);
  EXPECT_EQ(Slot(e::kVehicleExpense), 2475 + 4545);
  // No miles: no percentage, no division by zero.
  SetUp();
  PutText(e::kActualExpenses1, "Y");
  Set({{e::kCost1, 10000}, {e::kLimitation1, 2660}});
  Form2106Handler(console::kRecompute);
  EXPECT_EQ(Slot(e::kBusinessPercent1), 0);
  EXPECT_EQ(Slot(e::kAllowedDepreciation1), 0);
}

// Part I of Form 2106: reimbursements against each column, 80 % of the meals deductible, the
// excess reimbursements of column A reported with the wages, and the deduction in one of three
// places by the owner's answers.
TEST_F(Itemized, Form2106ReimbursementsMealsAndWhereTheDeductionGoes) {
  struct Case {
    const char* name;
    char owner, artist, handicapped;
    int32_t expenses, meals, reimbursed_a, reimbursed_b;
    int32_t excess, line10a, line10b;
  } kCases[] = {
      {"meals cut by 20 %", 'T', ' ', ' ', 1000, 1000, 0, 0, 0, 1000, 800},
      {"reimbursed in part", 'T', ' ', ' ', 1000, 1000, 400, 500, 0, 600, 400},
      {"reimbursed above column A: wages, nothing deducted", 'S', ' ', ' ', 1000, 0, 1600, 0, 600, 0, 0},
      {"meals reimbursed above their cost", 'T', ' ', ' ', 0, 500, 0, 800, 0, 0, 0},
      {"performing artist", 'T', 'Y', ' ', 2000, 100, 0, 0, 0, 2000, 80},
      {"handicapped employee", 's', ' ', 'Y', 2000, 0, 0, 0, 0, 2000, 0},
      {"artist before handicapped", 'S', 'Y', 'Y', 2000, 0, 0, 0, 0, 2000, 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    const int o = c.owner == 'S' || c.owner == 's' ? 1 : 0;
    // What another answer left in Summary is cleared.
    Sum(sum::kForm2106ScheduleA[o]) = Sum(sum::kPerformingArtist[o]) = Sum(sum::kHandicappedExpenses[o]) = 77;
    Sum(sum::kForm2106ScheduleA[1 - o]) = 55;
    Text()[e::kOwner - 1] = c.owner;
    Text()[e::kPerformingArtist - 1] = c.artist;
    Text()[e::kHandicapped - 1] = c.handicapped;
    Set({{e::kTravel, c.expenses}, {e::kMeals, c.meals}, {e::kReimbursedA, c.reimbursed_a}, {e::kReimbursedB, c.reimbursed_b}});
    Form2106Handler(console::kRecompute);
    EXPECT_EQ(Slot(e::kTotalA), c.expenses) << c.name;
    EXPECT_EQ(Slot(e::kTotalB), c.meals) << c.name;
    EXPECT_EQ(Slot(e::kExcessReimbursements), c.excess) << c.name;
    EXPECT_EQ(Sum(sum::kExcessReimbursements[o]), c.excess) << c.name;
    EXPECT_EQ(Slot(e::kLine10A), c.line10a) << c.name;
    EXPECT_EQ(Slot(e::kLine10B), c.line10b) << c.name;
    const int32_t deduction = c.line10a + c.line10b;
    EXPECT_EQ(Slot(e::kDeduction), deduction) << c.name;
    EXPECT_EQ(Sum(sum::kPerformingArtist[o]), c.artist == 'Y' ? deduction : 0) << c.name;
    EXPECT_EQ(Sum(sum::kHandicappedExpenses[o]), c.artist != 'Y' && c.handicapped == 'Y' ? deduction : 0) << c.name;
    EXPECT_EQ(Sum(sum::kForm2106ScheduleA[o]), c.artist != 'Y' && c.handicapped != 'Y' ? deduction : 0) << c.name;
    EXPECT_EQ(Sum(sum::kForm2106ScheduleA[1 - o]), 55) << c.name;  // the other owner's stays
  }
}

TEST_F(Itemized, Form2106AtTheEdgesOfTheRange) {
  for (int32_t v : {INT32_MAX, INT32_MIN}) {
    SetUp();
    PutText(e::kOwner, "T");
    PutText(e::kActualExpenses1, "Y");
    for (int n : {e::kParkingFares, e::kTravel, e::kOtherExpenses, e::kMeals, e::kReimbursedA, e::kReimbursedB,
                  e::kTotalMiles1, e::kBusinessMiles1, e::kCommutingMiles1, e::kTotalMiles2, e::kBusinessMiles2,
                  e::kCost1, e::kSection1791, e::kDepreciationRate1, e::kLimitation1, e::kVehicleCosts1,
                  e::kRentals1, e::kInclusion1, e::kEmployerVehicle1}) {
      Slot(n) = v;
    }
    Form2106Handler(console::kRecompute);
    EXPECT_TRUE(Raised(kRemarkAmountTooLarge)) << v;
    EXPECT_GE(Slot(e::kLine10A), 0) << v;
    EXPECT_GE(Slot(e::kLine10B), 0) << v;
    EXPECT_GE(Slot(e::kExcessReimbursements), 0) << v;
    EXPECT_GE(Slot(e::kAllowedDepreciation1), 0) << v;
  }
}

// Every page of Form 2106, asked or not for the owner letter, keeps the cursor off field 1.
TEST_F(Itemized, Form2106KeepsTheOwnerFieldOutOfTheEntryOnEveryPage) {
  console::FieldState& f = console::Fields();
  f.first_offset = 0;
  f.no_recalc_field = 0;
  store::Nav().screen_id[5] = 'S';
  Form2106Handler(console::kPrepare);
  EXPECT_EQ(f.first_offset, 1);
  EXPECT_EQ(f.no_recalc_field, 1);
  EXPECT_EQ(f.cursor_field, 1);
  console::ResetFields();
}

// Form 3903 (1991): 80 % of the meals; house hunting and temporary quarters up to $1,500 and,
// with the real estate expenses, up to $3,000; $750 and $1,500 for a separate return of a
// spouse living with a spouse who also moved.
TEST_F(Itemized, Form3903LimitsAsATable) {
  struct Case {
    const char* name;
    bool separate;
    char halve;
    int32_t premove, sale, purchase;
    int32_t premove_allowed, real_estate_allowed;
  } kCases[] = {
      {"within the limits", false, ' ', 1000, 1000, 500, 1000, 2500},
      {"over both", false, ' ', 2000, 2000, 500, 1500, 3000},
      {"separate and halved", true, 'Y', 2000, 2000, 500, 750, 1500},
      {"separate, not halved", true, 'N', 2000, 2000, 500, 1500, 3000},
      {"halved answer on a joint return", false, 'Y', 2000, 2000, 500, 1500, 3000},
  };
  for (const Case& c : kCases) {
    SetUp();
    if (c.separate) Separate();
    Text()[m::kHalvedLimits - 1] = c.halve;
    Set({{m::kDistanceNew, 60}, {m::kDistanceOld, 10}, {m::kHouseholdGoods, 4000}, {m::kTravelLodging, 300},
         {m::kTravelMeals, 101}, {m::kHouseHunting, c.premove}, {m::kSaleExpenses, c.sale},
         {m::kPurchaseExpenses, c.purchase}});
    Form3903Handler(console::kRecompute);
    EXPECT_EQ(Slot(m::kDistanceTest), 50) << c.name;
    EXPECT_EQ(Slot(m::kTravelMealsAllowed), 81) << c.name;  // 80.8 rounded
    EXPECT_EQ(Slot(m::kTravelTotal), 381) << c.name;
    EXPECT_EQ(Slot(m::kPremoveTotal), c.premove) << c.name;
    EXPECT_EQ(Slot(m::kPremoveAllowed), c.premove_allowed) << c.name;
    EXPECT_EQ(Slot(m::kRealEstateTotal), c.premove_allowed + c.sale + c.purchase) << c.name;
    EXPECT_EQ(Slot(m::kRealEstateAllowed), c.real_estate_allowed) << c.name;
    EXPECT_EQ(Slot(m::kMovingDeduction), 4000 + 381 + c.real_estate_allowed) << c.name;
    EXPECT_EQ(Sum(sum::kMovingExpenses), Slot(m::kMovingDeduction)) << c.name;
  }
}

TEST_F(Itemized, Form3903AtTheEdgesOfTheRange) {
  for (int32_t v : {INT32_MAX, INT32_MIN}) {
    SetUp();
    for (int n : {m::kDistanceNew, m::kHouseholdGoods, m::kTravelLodging, m::kTravelMeals, m::kHouseHunting,
                  m::kTemporaryQuarters, m::kTemporaryMeals, m::kSaleExpenses, m::kPurchaseExpenses}) {
      Slot(n) = v;
    }
    Slot(m::kDistanceOld) = v > 0 ? INT32_MIN : INT32_MAX;
    Form3903Handler(console::kRecompute);
    EXPECT_TRUE(Raised(kRemarkAmountTooLarge)) << v;
    EXPECT_LE(Slot(m::kPremoveAllowed), kPremoveLimit);
    EXPECT_LE(Slot(m::kRealEstateAllowed), kRealEstateLimit);
    EXPECT_EQ(Slot(m::kDistanceTest), v > 0 ? INT32_MAX : 0);
  }
}


// The three forms through the complete calculation, on a return in a data directory.
class ItemizedCalc : public CalculatedReturnTest {};

// A joint return with wages of 120,000: Form 2106 of the spouse (meals 1,000: 800 deducted),
// moving expenses and Schedule A; the AGI over 100,000 brings in the limitation, and page 2
// deducts the itemized deductions.
TEST_F(ItemizedCalc, TheCompleteCalculationCarriesTheFormsToPage2) {
  Taxpayer('2');
  Put(InstanceId(form::kW2, 'A'), {{12, 12000000}, {18, 300000}}, {{1, "A"}, {2, "T"}});  // wages, state tax in cents
  Put(InstanceId(form::k2106, 'S'), {{e::kTravel, 2200}, {e::kMeals, 1000}}, {{e::kOwner, "S"}});
  Put(InstanceId(form::k3903), {{m::kHouseholdGoods, 1000}, {m::kHouseHunting, 2000}});
  Put(InstanceId(form::kScheduleA), {{a::kMedical1, 100}, {a::kRealEstateTaxes, 4000}, {a::kMortgage1098, 9000}});
  CalculateReturn();
  EXPECT_TRUE(LastCalcReport().not_calculated.empty());
  EXPECT_EQ(StoredSum(sum::kAgi), 120000);
  EXPECT_EQ(StoredSum(sum::kForm2106ScheduleA.spouse), 3000);
  EXPECT_EQ(StoredSum(sum::kMovingExpenses), 2500);
  // Line 8: 3,000 + 4,000; line 12: 9,000; line 18: 2,500; line 24: 3,000 - 2,400 = 600.
  const int32_t before = 7000 + 9000 + 2500 + 600;
  EXPECT_EQ(Stored(InstanceId(form::kScheduleA), a::kItemizedBeforeLimit), before);
  // 3 % of 20,000 = 600, under 80 % of the whole.
  EXPECT_EQ(StoredSum(sum::kItemizedLimitation), 600);
  EXPECT_EQ(StoredSum(sum::kItemizedDeductions), before - 600);
  EXPECT_EQ(Stored(InstanceId(form::kScheduleA), a::kItemizedDeductions), before - 600);
  EXPECT_EQ(Stored(InstanceId(form::kScheduleA), a::kWorksheetLine10), before - 600);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), screens::area_1040b::kDeduction), before - 600);
  EXPECT_EQ(Stored(InstanceId(form::k2106, 'S'), e::kLine10B), 800);
  // A second calculation writes nothing.
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
  EXPECT_TRUE(Check().ok());
}

// Form 3903's halved limits follow the filing status of each calculation: the stored form is
// computed again after the status changes, and Schedule A takes the new deduction.
TEST_F(ItemizedCalc, AChangeOfFilingStatusRecomputesTheMovingExpenses) {
  Taxpayer('2');
  Put(InstanceId(form::k3903), {{m::kHouseHunting, 2000}}, {{m::kHalvedLimits, "Y"}});
  Put(InstanceId(form::kScheduleA), {{a::kRealEstateTaxes, 10}});
  CalculateReturn();
  EXPECT_EQ(StoredSum(sum::kMovingExpenses), 1500);
  EXPECT_EQ(Stored(InstanceId(form::kScheduleA), a::kMovingExpenses), 1500);
  Taxpayer('3');
  CalculateReturn();
  EXPECT_EQ(StoredSum(sum::kMovingExpenses), 750);
  EXPECT_EQ(Stored(InstanceId(form::k3903), m::kPremoveAllowed), 750);
  EXPECT_EQ(Stored(InstanceId(form::kScheduleA), a::kMovingExpenses), 750);
  EXPECT_EQ(StoredSum(sum::kItemizedDeductions), 760);
  Taxpayer('2');
  CalculateReturn();
  EXPECT_EQ(StoredSum(sum::kMovingExpenses), 1500);
}

// Excess reimbursements of Form 2106 join the owner's wages on Form 1040 line 7; a spouse's
// Form 2106 on a return that is not joint raises remark 16.
TEST_F(ItemizedCalc, ExcessReimbursementsReachTheWagesAndASeparateSpouseIsNamed) {
  Taxpayer('1');
  Put(InstanceId(form::kW2, 'A'), {{12, 2000000}}, {{1, "A"}, {2, "T"}});
  Put(InstanceId(form::k2106, 'T'), {{e::kTravel, 1000}, {e::kReimbursedA, 1500}}, {{e::kOwner, "T"}});
  Put(InstanceId(form::k2106, 'S'), {{e::kTravel, 400}}, {{e::kOwner, "S"}});
  CalculateReturn();
  EXPECT_EQ(StoredSum(sum::kExcessReimbursements.taxpayer), 500);
  EXPECT_EQ(StoredSum(sum::kLine7Wages.taxpayer), 20500);
  EXPECT_EQ(StoredSum(sum::kForm2106ScheduleA.taxpayer), 0);
  bool remark16 = false;
  for (int i = 0; i < 20; ++i) remark16 |= Stored(kCalcScreenId, i) == 16;
  EXPECT_TRUE(remark16);
}

}  // namespace
}  // namespace calc
