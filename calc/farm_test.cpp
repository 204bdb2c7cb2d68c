// Tests of Schedule F and Form 4562: the net farm profit or loss by the cash and the accrual
// method, the owners' totals kept on the screens and rebuilt by the complete calculation, the
// section 179 election against the 1991 limits, the depreciation summary, the vehicles and the
// amortization, and the listed property carried to page A.
#include "calc/farm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_1040a.h"
#include "screens/area_4562a.h"
#include "screens/area_4562b.h"
#include "screens/area_4562c.h"
#include "screens/area_f010.h"
#include "store/nav.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

namespace f = screens::area_f010;
namespace pa = screens::area_4562a;
namespace pb = screens::area_4562b;
namespace pc = screens::area_4562c;
using store::ScreenBuf;
using Entries = std::vector<std::pair<int, int32_t>>;

constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;

ScreenBuf& Scr() { return store::ScreenBuffer(); }

class Farm : public store::testing::RecordsDir {
 protected:
  void SetUp() override {
    RecordsDir::SetUp();
    SetTaxpayer('2');
    store::UseRec(Scr());
  }
  void TearDown() override {
    Remarks() = RemarkList();
    store::Status() = store::FilingStatus();
    RecordsDir::TearDown();
  }

  // The taxpayer record of return 42 with this filing status digit, stored and selected.
  void SetTaxpayer(char status) {
    store::GetTp();
    std::memcpy(store::TaxpayerBuf().text, "FARMER", 6);
    store::TaxpayerBuf().text[store::tp::kFilingStatus] = status;
    store::PutTp();
    store::GetTp();
    const int index = status - '1';
    store::Status() = store::FilingStatus{index, index == 1, index == 2};
  }

  // A visit of screen index for the letter, as the screen loop makes it: code 0, the
  // instance read, codes 2 and 3.
  void Visit(Handler h, int index, char letter) {
    store::Navigation& nav = store::Nav();
    std::memcpy(nav.screen_id, InstanceId(index, letter).s, 7);
    nav.selector = letter;
    store::UseRec(Scr());
    ASSERT_EQ(h(console::kVisitStart), 2);
    store::GetRec(Scr(), nav.screen_id, 0);
    h(console::kPrepare);
    h(console::kRecompute);
  }
  // One field typed: the value stored, the instance changed, code 3.
  void Enter(Handler h, int slot, int32_t value) {
    Slot(slot) = value;
    store::CurrentBuf().changed = true;
    h(console::kRecompute);
  }
  void EnterText(Handler h, int area, char c) {
    Text()[area - 1] = c;
    store::CurrentBuf().changed = true;
    h(console::kRecompute);
  }
  // Leaving the screen: codes 5 and 9, the save of the current buffer, code 8.
  void Leave(Handler h) {
    ASSERT_NE(h(console::kMayLeave), 0);
    if (h(console::kMaySave) != 0) {
      store::PutRec(store::CurrentBuf(), false);
      h(console::kAfterSave);
    }
  }
  // An instance stored as an import would bring it: the given slots and texts, nothing derived.
  void Store(const char* id, const Entries& slots, const std::string& text = "") {
    ScreenBuf& b = Scr();
    store::UseRec(b);
    store::GetRec(b, id, 0);
    for (auto [slot, value] : slots) b.numeric[slot] = value;
    std::memcpy(b.text, text.data(), text.size());
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  int32_t StoredSlot(const char* id, int slot) {
    EXPECT_EQ(store::GetRec(store::ThirdBuf(), id, 0), 1) << id;
    return store::ThirdBuf().numeric[slot];
  }
  bool Stored(const char* id) { return store::GetRec(store::ThirdBuf(), id, 0) == 1; }
  int32_t GrossT() { return Sum(sum::kScheduleFGross.taxpayer); }
  int32_t GrossS() { return Sum(sum::kScheduleFGross.spouse); }
  int32_t ProfitT() { return Sum(sum::kScheduleFProfit.taxpayer); }
  int32_t ProfitS() { return Sum(sum::kScheduleFProfit.spouse); }
  bool Raised(int n) {
    for (int i = 0; i < Remarks().count; ++i) {
      if (Remarks().numbers[i] == n) return true;
    }
    return false;
  }
};

const char* FarmId(char letter) {
  static InstanceId ids[26] = {
      InstanceId(form::kScheduleF, 'A'), InstanceId(form::kScheduleF, 'B'), InstanceId(form::kScheduleF, 'C'),
      InstanceId(form::kScheduleF, 'D'), InstanceId(form::kScheduleF, 'E'), InstanceId(form::kScheduleF, 'F'),
      InstanceId(form::kScheduleF, 'G'), InstanceId(form::kScheduleF, 'H'), InstanceId(form::kScheduleF, 'I'),
      InstanceId(form::kScheduleF, 'J'), InstanceId(form::kScheduleF, 'K'), InstanceId(form::kScheduleF, 'L'),
      InstanceId(form::kScheduleF, 'M'), InstanceId(form::kScheduleF, 'N'), InstanceId(form::kScheduleF, 'O'),
      InstanceId(form::kScheduleF, 'P'), InstanceId(form::kScheduleF, 'Q'), InstanceId(form::kScheduleF, 'R'),
      InstanceId(form::kScheduleF, 'S'), InstanceId(form::kScheduleF, 'T'), InstanceId(form::kScheduleF, 'U'),
      InstanceId(form::kScheduleF, 'V'), InstanceId(form::kScheduleF, 'W'), InstanceId(form::kScheduleF, 'X'),
      InstanceId(form::kScheduleF, 'Y'), InstanceId(form::kScheduleF, 'Z')};
  return ids[letter - 'A'];
}

// ---------------------------------------------------------------- Schedule F

// One farm computed by code 12 from its entries: gross income (line 11), line 11 less line 34,
// and the net farm profit or allowed loss (line 35).
TEST_F(Farm, NetFarmProfitOrLossByTheCashAndTheAccrualMethod) {
  struct Case {
    const char* what;
    Entries entries;
    char accrual;
    int32_t gross, net, profit;
  };
  const Case kCases[] = {
      {"cash: resale 10,000 less cost 4,000, raised 20,000, taxable 5b 500; expenses 15,000",
       {{f::kResaleSales, 10000}, {f::kResaleCost, 4000}, {f::kRaisedSales, 20000}, {f::kCoopTaxable, 500},
        {f::kCarTruck, 9000}, {f::kVeterinary, 6000}},
       ' ', 26500, 11500, 11500},
      {"the totals of 5a, 6a, 7b and 8a are not income, only their taxable parts",
       {{f::kCoopTotal, 900}, {f::kProgramTotal, 800}, {f::kCccForfeited, 700}, {f::kCropReceived, 600},
        {f::kProgramTaxable, 80}, {f::kCccTaxable, 70}, {f::kCropTaxable, 60}, {f::kCccElected, 5},
        {f::kCropDeferred1990, 4}, {f::kMachineWork, 3}, {f::kOtherIncome, 2}},
       ' ', 224, 224, 224},
      {"every expense line counts, the eighth other expense too",
       {{f::kRaisedSales, 100000}, {f::kCarTruck, 1}, {f::kOtherInterest, 2}, {f::kLabor, 4}, {f::kVeterinary, 8},
        {f::kOtherExpense1, 16}, {f::kOtherExpense7, 32}, {f::kOtherExpense8, 64}},
       'N', 100000, 99873, 99873},
      {"a loss of 5,000 with 3,000 not allowed: line 35 is -2,000",
       {{f::kRaisedSales, 1000}, {f::kFeed, 6000}, {f::kLossNotAllowed, 3000}}, ' ', 1000, -5000, -2000},
      {"the part not allowed typed as -3,000 counts as 3,000",
       {{f::kRaisedSales, 1000}, {f::kFeed, 6000}, {f::kLossNotAllowed, -3000}}, ' ', 1000, -5000, -2000},
      {"a loss of 5,000 with 6,000 not allowed: line 35 is 0",
       {{f::kRaisedSales, 1000}, {f::kFeed, 6000}, {f::kLossNotAllowed, 6000}}, ' ', 1000, -5000, 0},
      {"a profit keeps its amount whatever is typed as not allowed",
       {{f::kRaisedSales, 1000}, {f::kLossNotAllowed, 600}}, ' ', 1000, 1000, 1000},
      {"accrual: Part III 30,000 less the cost of the items sold (5,000 + 2,000 - 4,000); the cash items "
       "and the totals of 38a left out",
       {{f::kAccrualSales, 30000}, {f::kInventoryStart, 5000}, {f::kInventoryBought, 2000}, {f::kInventoryEnd, 4000},
        {f::kAccrualCoopTotal, 777}, {f::kRaisedSales, 99999}, {f::kAccrualOtherIncome, 1}, {f::kTaxes, 27001}},
       'Y', 27001, 0, 0},
      {"accrual: a closing inventory above what was available makes the cost negative and adds to income",
       {{f::kAccrualSales, 100}, {f::kInventoryEnd, 50}}, 'Y', 150, 150, 150},
      {"gross income at the top of the range stops there",
       {{f::kRaisedSales, kMax}, {f::kOtherIncome, kMax}}, ' ', kMax, kMax, kMax},
      {"expenses beyond the range: the loss stops at the bottom, the part not allowed at the top",
       {{f::kFeed, kMax}, {f::kSeeds, kMax}, {f::kResaleCost, kMax}, {f::kLossNotAllowed, kMin}}, ' ', -kMax, kMin,
       -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    store::ClrRec(Scr());
    store::UseRec(Scr());
    for (auto [slot, value] : c.entries) Slot(slot) = value;
    Text()[f::kAccrual - 1] = c.accrual;
    Text()[f::kOwner - 1] = 'T';
    ScheduleFHandler(console::kCalcBegin);
    ScheduleFHandler(console::kCalcEach);
    EXPECT_EQ(Slot(f::kGrossIncome), c.gross);
    EXPECT_EQ(Slot(f::kNetBeforeLimit), c.net);
    EXPECT_EQ(Slot(f::kNetProfit), c.profit);
    EXPECT_EQ(GrossT(), c.gross);
    EXPECT_EQ(ProfitT(), c.profit);
    EXPECT_EQ(GrossS(), 0);
    EXPECT_EQ(ProfitS(), 0);
  }
}

// Sums that leave the 32-bit range stop at its ends and, during a complete calculation, raise
// the remark of an amount too large; sums inside it raise nothing.
TEST_F(Farm, AmountsBeyondTheRangeRaiseTheRemarkWhileCalculating) {
  Remarks() = RemarkList();
  Remarks().collecting = true;
  store::ClrRec(Scr());
  store::UseRec(Scr());
  Slot(f::kRaisedSales) = kMax;
  Slot(f::kFeed) = 1;
  ScheduleFHandler(console::kCalcBegin);
  ScheduleFHandler(console::kCalcEach);
  EXPECT_EQ(Slot(f::kNetProfit), kMax - 1);
  EXPECT_FALSE(Raised(kRemarkAmountTooLarge));
  Slot(f::kFeed) = 0;
  Slot(f::kOtherIncome) = 1;
  ScheduleFHandler(console::kCalcEach);
  EXPECT_EQ(Slot(f::kCashGross), kMax);
  EXPECT_TRUE(Raised(kRemarkAmountTooLarge));
  EXPECT_EQ(GrossT(), kMax);  // two farms of the largest amount
}

// 26 farms, each at the top of the range, and one empty farm: the owners' totals stop at the
// largest amount; losses at the bottom likewise.
TEST_F(Farm, TwentySixFarmsAtTheEdgesOfTheRange) {
  for (int32_t edge : {kMax, kMin}) {
    SCOPED_TRACE(edge);
    Fresh();
    SetTaxpayer('2');
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      if (letter == 'M') {
        Store(FarmId(letter), {}, "M");  // on file, nothing entered
        continue;
      }
      if (edge > 0) {
        Store(FarmId(letter), {{f::kRaisedSales, kMax}}, std::string(1, letter) + (letter % 2 ? "T" : "S"));
      } else {
        Store(FarmId(letter), {{f::kFeed, kMax}, {f::kSeeds, kMax}}, std::string(1, letter) + (letter % 2 ? "T" : "S"));
      }
    }
    ASSERT_EQ(store::ListSel(InstanceId(form::kScheduleF, ' ')).size(), 26u);
    CalculateReturn();
    store::GetTp();
    EXPECT_EQ(GrossT(), edge > 0 ? kMax : 0);
    EXPECT_EQ(GrossS(), edge > 0 ? kMax : 0);
    EXPECT_EQ(ProfitT(), edge);
    EXPECT_EQ(ProfitS(), edge);
    EXPECT_EQ(StoredSlot(InstanceId(form::kCalc), 0), kRemarkAmountTooLarge);
    EXPECT_TRUE(Check().ok());
  }
}

// On the screens the owners' totals follow every change without reading the other farms:
// edited twice, they still equal the sum over the farms; a farm given the other owner moves
// its figures to that owner; an erased farm leaves them; the complete calculation then finds
// the same totals.
TEST_F(Farm, OwnersTotalsFollowEditsOwnerChangesAndErasesOnTheScreens) {
  const int fi = form::kScheduleF;
  Visit(ScheduleFHandler, screens::kScreenFN, 'A');
  EXPECT_EQ(console::Fields().first_offset, 1);
  EXPECT_EQ(console::Fields().no_recalc_field, 1);
  EXPECT_EQ(std::string(Text(), 1), "A");
  EnterText(ScheduleFHandler, f::kOwner, 'T');
  Leave(ScheduleFHandler);
  Visit(ScheduleFHandler, screens::kScreenFI, 'A');
  Enter(ScheduleFHandler, f::kRaisedSales, 8000);
  Enter(ScheduleFHandler, f::kRaisedSales, 9000);
  Leave(ScheduleFHandler);
  Visit(ScheduleFHandler, screens::kScreenFE, 'A');
  Enter(ScheduleFHandler, f::kFeed, 2500);
  Leave(ScheduleFHandler);
  EXPECT_EQ(GrossT(), 9000);
  EXPECT_EQ(ProfitT(), 6500);

  Visit(ScheduleFHandler, screens::kScreenFN, 'B');
  EnterText(ScheduleFHandler, f::kOwner, 'S');
  Enter(ScheduleFHandler, f::kFeed, 4000);  // a loss of 4,000
  Leave(ScheduleFHandler);
  Visit(ScheduleFHandler, screens::kScreenFT, 'B');
  Enter(ScheduleFHandler, f::kLossNotAllowed, 1000);
  Leave(ScheduleFHandler);
  EXPECT_EQ(GrossS(), 0);
  EXPECT_EQ(ProfitS(), -3000);
  EXPECT_EQ(ProfitT(), 6500);

  // Revisited without a change, nothing moves.
  Visit(ScheduleFHandler, screens::kScreenFE, 'A');
  Leave(ScheduleFHandler);
  EXPECT_EQ(ProfitT(), 6500);

  // Farm A becomes the spouse's.
  Visit(ScheduleFHandler, screens::kScreenFN, 'A');
  EnterText(ScheduleFHandler, f::kOwner, 'S');
  Leave(ScheduleFHandler);
  EXPECT_EQ(GrossT(), 0);
  EXPECT_EQ(ProfitT(), 0);
  EXPECT_EQ(GrossS(), 9000);
  EXPECT_EQ(ProfitS(), 3500);

  // Farm B erased.
  Visit(ScheduleFHandler, screens::kScreenFE, 'B');
  ASSERT_NE(ScheduleFHandler(console::kMayErase), 0);
  store::EraRec(Scr());
  ScheduleFHandler(console::kPrepare);
  ScheduleFHandler(console::kRecompute);
  EXPECT_EQ(GrossS(), 9000);
  EXPECT_EQ(ProfitS(), 6500);
  EXPECT_FALSE(Stored(InstanceId(fi, 'B')));

  const int32_t gross = GrossS(), profit = ProfitS();
  CalculateReturn();
  store::GetTp();
  EXPECT_EQ(GrossS(), gross);
  EXPECT_EQ(ProfitS(), profit);
  EXPECT_EQ(GrossT(), 0);
  EXPECT_EQ(StoredSlot(InstanceId(form::k1040Page1), screens::area_1040a::kFarmIncome), 6500);
}

// The complete calculation rebuilds the totals from the stored farms (whatever Summary held)
// and takes the net farm profit to Form 1040 line 19; a spouse's farm on a return that is not
// joint raises its remark.
TEST_F(Farm, TheCompleteCalculationRebuildsTheTotalsAndReachesForm1040) {
  struct Case {
    char status;
    bool remark;
  } kCases[] = {{'2', false}, {'1', true}, {'3', true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.status);
    Fresh();
    SetTaxpayer(c.status);
    Sum(sum::kScheduleFProfit.taxpayer) = 123456;  // left by an earlier visit: replaced
    store::PutTp();
    Store(FarmId('A'), {{f::kRaisedSales, 20000}, {f::kFuel, 5000}}, "AT");
    Store(FarmId('C'), {{f::kAccrualSales, 7000}, {f::kInventoryEnd, 1000}, {f::kRepairs, 500}}, "CS Y");
    CalculateReturn();
    EXPECT_TRUE(LastCalcReport().not_calculated.empty());
    store::GetTp();
    EXPECT_EQ(GrossT(), 20000);
    EXPECT_EQ(ProfitT(), 15000);
    EXPECT_EQ(GrossS(), 8000);
    EXPECT_EQ(ProfitS(), 7500);
    EXPECT_EQ(StoredSlot(InstanceId(form::k1040Page1), screens::area_1040a::kFarmIncome), 22500);
    bool remark = false;
    for (int i = 0; i < 20; ++i) remark |= StoredSlot(InstanceId(form::kCalc), i) == 14;
    EXPECT_EQ(remark, c.remark);
    // The farms themselves are not written by the calculation.
    EXPECT_EQ(StoredSlot(FarmId('A'), f::kNetProfit), 0);
    EXPECT_TRUE(Check().ok());
  }
}

// ---------------------------------------------------------------- Form 4562

// Part I against the 1991 limits: a dollar limitation of 10,000 reduced by the cost of
// section 179 property above 200,000 (1991 Form 4562, lines 1 and 3, and its instructions).
TEST_F(Farm, Section179ElectionWithinThe1991Limits) {
  EXPECT_EQ(kSection179Limit, 10000);
  EXPECT_EQ(kSection179Threshold, 200000);
  struct Case {
    const char* what;
    int32_t cost, elected1, elected2, listed, carry_in, income;
    int32_t reduction, limit, total_elected, tentative, income_limit, deduction, carry_out;
  } kCases[] = {
      {"205,000 of property, 6,000 elected, taxable income 3,000, no carryover", 205000, 6000, 0, 0, 0, 3000,
       5000, 5000, 6000, 5000, 3000, 3000, 2000},
      {"under the threshold: the whole 10,000; the elected cost above it is not carried", 150000, 8000, 4000, 0,
       0, 50000, 0, 10000, 12000, 10000, 10000, 10000, 0},
      {"exactly at the threshold", 200000, 10000, 0, 0, 0, 10000, 0, 10000, 10000, 10000, 10000, 10000, 0},
      {"210,000 or more leaves no limitation; the carryover waits", 210000, 3000, 0, 0, 1500, 50000, 10000, 0,
       3000, 0, 0, 0, 1500},
      {"listed property and the carryover from 1990 within the limit", 60000, 2000, 0, 3000, 4000, 100000, 0,
       10000, 5000, 5000, 10000, 9000, 0},
      {"a business loss allows no deduction this year", 20000, 5000, 0, 0, 0, -5000, 0, 10000, 5000, 5000, 0, 0,
       5000},
      {"nothing elected", 0, 0, 0, 0, 0, 40000, 0, 10000, 0, 0, 10000, 0, 0},
      {"costs at the top of the range", kMax, kMax, kMax, kMax, kMax, kMax, kMax - 200000, 0, kMax, 0, 0, 0, kMax},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    store::ClrRec(Scr());
    store::UseRec(Scr());
    Slot(pa::kTotalCost) = c.cost;
    Slot(pa::kProperty1Cost) = c.cost;
    Slot(pa::kProperty1Elected) = c.elected1;
    Slot(pa::kProperty2Elected) = c.elected2;
    Slot(pa::kListedElected) = c.listed;
    Slot(pa::kCarryover1990) = c.carry_in;
    Slot(pa::kTaxableIncome) = c.income;
    Form4562AHandler(console::kRecompute);
    EXPECT_EQ(Slot(pa::kMaxLimit), 10000);
    EXPECT_EQ(Slot(pa::kThreshold), 200000);
    EXPECT_EQ(Slot(pa::kReduction), c.reduction);
    EXPECT_EQ(Slot(pa::kDollarLimit), c.limit);
    EXPECT_EQ(Slot(pa::kTotalElected), c.total_elected);
    EXPECT_EQ(Slot(pa::kTentative), c.tentative);
    EXPECT_EQ(Slot(pa::kIncomeLimit), c.income_limit);
    EXPECT_EQ(Slot(pa::kSec179Deduction), c.deduction);
    EXPECT_EQ(Slot(pa::kCarryover1992), c.carry_out);
    EXPECT_EQ(Slot(pa::kTotalDepreciation), c.deduction);
  }
}

// Line 20 adds the deductions of every MACRS row of lines 14a to 15c, lines 16 to 19 and the
// section 179 deduction of line 12; the bases typed beside the rows are not deductions.
TEST_F(Farm, Line20AddsEveryMacrsRowAndTheOtherDepreciation) {
  const int kRows[] = {pa::kGds3,         pa::kGds5,           pa::kGds7,          pa::kGds10,
                       pa::kGds15,        pa::kGds20,          pa::kResidential1,  pa::kResidential2,
                       pa::kNonresidential1, pa::kNonresidential2, pa::kAdsClass,    pa::kAds12,
                       pa::kAds40};
  store::ClrRec(Scr());
  store::UseRec(Scr());
  int64_t want = 0;
  for (size_t k = 0; k < std::size(kRows); ++k) {
    Slot(kRows[k]) = int32_t{1} << k;  // each row its own bit
    want += int32_t{1} << k;
  }
  // 5-year property of 10,000 placed in service in 1991, half-year convention, 200 %
  // declining balance: the first-year rate 20.00 % of the 1991 instructions' table.
  Slot(pa::kGds5Basis) = 10000;
  Slot(pa::kGds5) = 2000;
  want += 2000 - 2;
  Slot(pa::kGdsBefore1991) = 1 << 14;
  Slot(pa::kElection168f1) = 1 << 15;
  Slot(pa::kAcrsOther) = 1 << 16;
  Slot(pa::kListedDepreciation) = 1 << 17;
  want += (1 << 14) + (1 << 15) + (1 << 16) + (1 << 17);
  // Line 12: 4,000 elected, taxable income 100,000.
  Slot(pa::kProperty1Elected) = 4000;
  Slot(pa::kTaxableIncome) = 100000;
  want += 4000;
  Form4562AHandler(console::kRecompute);
  EXPECT_EQ(Slot(pa::kSec179Deduction), 4000);
  EXPECT_EQ(Slot(pa::kTotalDepreciation), want);
  // At the top of the range line 20 stops there.
  Slot(pa::kAds40) = kMax;
  Remarks() = RemarkList();
  Remarks().collecting = true;
  Form4562AHandler(console::kRecompute);
  EXPECT_EQ(Slot(pa::kTotalDepreciation), kMax);
  EXPECT_TRUE(Raised(kRemarkAmountTooLarge));
}

// Page C: each vehicle's total miles (line 30) from its business, commuting and other personal
// miles, and the amortization total of line 41; page B its two totals.
TEST_F(Farm, VehicleMilesAmortizationAndListedTotals) {
  store::ClrRec(Scr());
  store::UseRec(Scr());
  const int kStride = pc::kVehicleBTotal - pc::kVehicleATotal;
  for (int k = 0; k < 6; ++k) {
    Slot(pc::kVehicleABusiness + kStride * k) = 1000 * (k + 1);
    Slot(pc::kVehicleACommuting + kStride * k) = 100 * (k + 1);
    Slot(pc::kVehicleAPersonal + kStride * k) = k == 5 ? kMax : 10 * (k + 1);
  }
  Slot(pc::kCost1Amount) = 90000;  // an amortizable amount is not amortization
  Slot(pc::kCost1Amortization) = 600;
  Slot(pc::kCost2Amortization) = 50;
  Slot(pc::kAmortizationBefore) = 7;
  Form4562CHandler(console::kRecompute);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Slot(pc::kVehicleATotal + kStride * k), 1110 * (k + 1)) << k;
  EXPECT_EQ(Slot(pc::kVehicleFTotal), kMax);
  EXPECT_EQ(Slot(pc::kTotalAmortization), 657);

  store::ClrRec(Scr());
  store::UseRec(Scr());
  const int kDepreciation[] = {pb::kProperty1Depreciation, pb::kProperty2Depreciation, pb::kProperty3Depreciation,
                               pb::kProperty4Depreciation, pb::kProperty5Depreciation, pb::kProperty6Depreciation};
  for (int k = 0; k < 6; ++k) Slot(kDepreciation[k]) = 1 << k;
  Slot(pb::kProperty1Elected) = 100;
  Slot(pb::kProperty3Elected) = 20;
  Slot(pb::kProperty1Cost) = 5555;  // cost and basis are not deductions
  Slot(pb::kProperty1Basis) = 4444;
  Form4562BHandler(console::kRecompute);
  EXPECT_EQ(Slot(pb::kTotalDepreciation), 63);
  EXPECT_EQ(Slot(pb::kTotalElected), 120);
}

// The listed property page carries its totals to lines 7 and 19 of page A when it is saved.
// Page A is worked out again and saved from the second buffer: the screen's buffer still holds
// page B afterwards, so what is typed on page B after the save (a stay on the screen after F1
// and ESC) is saved into page B and never into page A.
TEST_F(Farm, ListedPropertyIsCarriedToPageAAndPageBKeepsItsBuffer) {
  const InstanceId page_a(form::k4562, 'A'), page_b(form::k4562Listed, 'A');
  Visit(Form4562AHandler, screens::kScreen4562, 'A');
  std::memcpy(Text() + pa::kActivity - 1, "DAIRY FARM", 10);
  Enter(Form4562AHandler, pa::kTotalCost, 50000);
  Enter(Form4562AHandler, pa::kProperty1Elected, 4000);
  Enter(Form4562AHandler, pa::kTaxableIncome, 20000);
  Leave(Form4562AHandler);

  Visit(Form4562BHandler, screens::kScreen4562D, 'A');
  EXPECT_EQ(store::Lookup().area, 0);
  // A later page of the letter, visited without the selector prompt: field 1 is still the
  // letter, never an entry field.
  EXPECT_EQ(console::Fields().first_offset, 1);
  EXPECT_EQ(console::Fields().no_recalc_field, 1);
  Enter(Form4562BHandler, pb::kProperty1Depreciation, 1200);
  Enter(Form4562BHandler, pb::kProperty4Depreciation, 800);
  Enter(Form4562BHandler, pb::kProperty1Elected, 3000);
  Leave(Form4562BHandler);
  EXPECT_EQ(&store::CurrentBuf(), &Scr());
  EXPECT_EQ(std::string(Scr().key + 5, 6), page_b.s);
  EXPECT_EQ(Slot(pb::kTotalDepreciation), 2000);
  EXPECT_EQ(StoredSlot(page_a, pa::kListedElected), 3000);
  EXPECT_EQ(StoredSlot(page_a, pa::kListedDepreciation), 2000);
  EXPECT_EQ(StoredSlot(page_a, pa::kTotalElected), 7000);
  EXPECT_EQ(StoredSlot(page_a, pa::kSec179Deduction), 7000);
  EXPECT_EQ(StoredSlot(page_a, pa::kTotalDepreciation), 9000);
  EXPECT_EQ(std::string(store::ThirdBuf().text + pa::kActivity - 1, 10), "DAIRY FARM");

  // Still on page B: another entry, then leaving.
  Enter(Form4562BHandler, pb::kProperty2Depreciation, 500);
  Leave(Form4562BHandler);
  EXPECT_EQ(StoredSlot(page_b, pb::kProperty2Depreciation), 500);
  EXPECT_EQ(StoredSlot(page_b, pb::kProperty1Elected), 3000);
  EXPECT_EQ(StoredSlot(page_a, pb::kProperty2Depreciation), 0);
  EXPECT_EQ(StoredSlot(page_a, pa::kListedDepreciation), 2500);
  EXPECT_EQ(StoredSlot(page_a, pa::kTotalDepreciation), 9500);
  EXPECT_EQ(std::string(store::ThirdBuf().text + pa::kActivity - 1, 10), "DAIRY FARM");

  // Emptied, page B takes its amounts off page A too.
  for (int slot : {pb::kProperty1Depreciation, pb::kProperty2Depreciation, pb::kProperty4Depreciation,
                   pb::kProperty1Elected}) {
    Enter(Form4562BHandler, slot, 0);
  }
  Leave(Form4562BHandler);
  EXPECT_EQ(StoredSlot(page_a, pa::kListedElected), 0);
  EXPECT_EQ(StoredSlot(page_a, pa::kListedDepreciation), 0);
  EXPECT_EQ(StoredSlot(page_a, pa::kTotalDepreciation), 4000);
  EXPECT_TRUE(Check().ok());
}

// Page B of a letter without page A: nothing to carry stores no page A; amounts to carry
// store one with its letter.
TEST_F(Farm, ListedPropertyWithoutPageA) {
  const InstanceId page_a(form::k4562, 'B');
  Visit(Form4562BHandler, screens::kScreen4562D, 'B');
  EnterText(Form4562BHandler, pb::kEvidence, 'Y');
  Leave(Form4562BHandler);
  EXPECT_FALSE(Stored(page_a));
  EXPECT_TRUE(Stored(InstanceId(form::k4562Listed, 'B')));
  Enter(Form4562BHandler, pb::kProperty5Depreciation, 300);
  Leave(Form4562BHandler);
  ASSERT_TRUE(Stored(page_a));
  EXPECT_EQ(std::string(store::ThirdBuf().text, 1), "B");
  EXPECT_EQ(StoredSlot(page_a, pa::kListedDepreciation), 300);
  EXPECT_EQ(StoredSlot(page_a, pa::kMaxLimit), 10000);
  EXPECT_EQ(StoredSlot(page_a, pa::kTotalDepreciation), 300);
  EXPECT_EQ(&store::CurrentBuf(), &Scr());
}

// An imported Form 4562 holds the typed amounts only: the complete calculation visits its
// pages (listed property first) and stores what the screens would have.
TEST_F(Farm, TheCompleteCalculationWorksOutAnImportedForm4562) {
  const InstanceId page_a(form::k4562, 'C'), page_b(form::k4562Listed, 'C'), page_c(form::k4562Vehicles, 'C');
  Store(page_a, {{pa::kTotalCost, 8000}, {pa::kProperty1Elected, 8000}, {pa::kTaxableIncome, 30000},
                 {pa::kGds7, 1429}}, "C");
  Store(page_b, {{pb::kProperty2Depreciation, 700}, {pb::kProperty2Elected, 1500}}, "C");
  Store(page_c, {{pc::kVehicleBBusiness, 9000}, {pc::kVehicleBPersonal, 1000}, {pc::kCost2Amortization, 40}}, "C");
  CalculateReturn();
  EXPECT_TRUE(LastCalcReport().not_calculated.empty());
  EXPECT_EQ(StoredSlot(page_b, pb::kTotalElected), 1500);
  EXPECT_EQ(StoredSlot(page_a, pa::kListedElected), 1500);
  EXPECT_EQ(StoredSlot(page_a, pa::kTentative), 9500);
  EXPECT_EQ(StoredSlot(page_a, pa::kSec179Deduction), 9500);
  EXPECT_EQ(StoredSlot(page_a, pa::kTotalDepreciation), 1429 + 700 + 9500);
  EXPECT_EQ(StoredSlot(page_c, pc::kVehicleBTotal), 10000);
  EXPECT_EQ(StoredSlot(page_c, pc::kTotalAmortization), 40);
  // Nothing of the form reaches Summary.
  store::GetTp();
  EXPECT_EQ(Sum(sum::kScheduleFProfit.taxpayer), 0);
  // Calculated again, nothing is written.
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_TRUE(Check().ok());
}

// 26 businesses, each listed property page at the top of the range and one empty: the
// calculation carries every total to its page A (creating it), where the sums stop at the
// largest amount and raise the remark; the empty page creates nothing.
TEST_F(Farm, TwentySixForm4562AtTheTopOfTheRange) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const InstanceId page_b(form::k4562Listed, letter);
    if (letter == 'Q') {
      Store(page_b, {}, "Q");
      continue;
    }
    Store(page_b, {{pb::kProperty1Depreciation, kMax}, {pb::kProperty6Depreciation, kMax},
                   {pb::kProperty1Elected, kMax}, {pb::kProperty2Elected, kMin}},
          std::string(1, letter));
  }
  CalculateReturn();
  EXPECT_EQ(StoredSlot(InstanceId(form::kCalc), 0), kRemarkAmountTooLarge);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    SCOPED_TRACE(letter);
    const InstanceId page_a(form::k4562, letter);
    if (letter == 'Q') {
      EXPECT_FALSE(Stored(page_a));
      continue;
    }
    EXPECT_EQ(StoredSlot(InstanceId(form::k4562Listed, letter), pb::kTotalDepreciation), kMax);
    EXPECT_EQ(StoredSlot(InstanceId(form::k4562Listed, letter), pb::kTotalElected), -1);
    EXPECT_EQ(StoredSlot(page_a, pa::kListedDepreciation), kMax);
    EXPECT_EQ(StoredSlot(page_a, pa::kListedElected), -1);
    EXPECT_EQ(StoredSlot(page_a, pa::kTentative), -1);
    // Line 20: the listed depreciation and the section 179 deduction of -1 (the typed
    // elected costs add up to -1).
    EXPECT_EQ(StoredSlot(page_a, pa::kSec179Deduction), -1);
    EXPECT_EQ(StoredSlot(page_a, pa::kTotalDepreciation), kMax - 1);
  }
  EXPECT_TRUE(Check().ok());
}

}  // namespace
}  // namespace calc
