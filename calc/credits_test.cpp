// Tests of the credits: the decimal of Form 2441 line 13, Form 2441's Parts II and III and its
// credit limit worksheet, the boxes and Part III of Schedule R with its worksheet, the earned
// income credit tables and the Schedule EIC worksheet; each at the edges of the 32-bit range;
// and the three forms through the complete calculation. The figures come from the 1991 forms
// and their instructions, as each case says.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calc/arith.h"
#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "calc/calculated_return_testing.h"
#include "calc/credits.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "calc/trail_testing.h"
#include "console/handler.h"
#include "console/video.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "screens/area_2441a.h"
#include "screens/area_6251a.h"
#include "screens/area_c010.h"
#include "screens/area_r010.h"
#include "screens/area_w030.h"
#include "store/export_named.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace c = screens::area_2441a;
namespace r = screens::area_r010;
namespace w = screens::area_w030;

using Slots = std::vector<std::pair<int, int32_t>>;
using Sums = std::vector<std::pair<int, int32_t>>;

// Status index 0..4: single, joint, separate, head of household, widow(er).
store::FilingStatus StatusOf(int index) { return store::FilingStatus{index, index == 1, index == 2}; }

class Credits : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsole();
    store::ResetScreenRecords();
    store::ResetNavigation();
    store::Nav().reference = 3;
    store::Status() = StatusOf(0);
    store::UseRec(store::ScreenBuffer());
    Remarks() = RemarkList();
    Remarks().collecting = true;
  }
  void TearDown() override {
    store::Status() = store::FilingStatus();
    Remarks() = RemarkList();
  }
  void Set(const Slots& slots) {
    for (auto [n, v] : slots) Slot(n) = v;
  }
  void SetSums(const Sums& sums) {
    for (auto [k, v] : sums) Sum(k) = v;
  }
  void PutText(int area, const std::string& s) { std::memcpy(Text() + area - 1, s.data(), s.size()); }
  std::string GetText(int area, int width) const { return std::string(Text() + area - 1, width); }
  bool Raised(int n) const {
    for (int i = 0; i < Remarks().count; ++i) {
      if (Remarks().numbers[i] == n) return true;
    }
    return false;
  }
  char TpText(int k) const { return store::TaxpayerBuf().text[k]; }
};

// The decimal amount of Form 2441 line 13 (1991 instructions' table: .30 for AGI up to
// $10,000, .29 for $10,001 to $12,000, ... .21 for $26,001 to $28,000, .20 over $28,000).
TEST_F(Credits, CareRateByAgi) {
  struct Case {
    int32_t agi, rate;
  } kCases[] = {
      {1, 30},     {9999, 30},  {10000, 30}, {10001, 29}, {12000, 29},      {12001, 28},
      {14000, 28}, {14001, 27}, {20000, 25}, {26001, 21}, {28000, 21},      {28001, 20},
      {30000, 20}, {50000, 20}, {0, 0},      {-1, 0},     {INT32_MAX, 20},  {INT32_MIN, 0},
  };
  for (const Case& k : kCases) EXPECT_EQ(CareRate(k.agi), k.rate) << k.agi;
}

// Form 2441 Part II: line 5 by the number of persons, line 8, the earned income of lines 9 and
// 10 (wages less half the self-employment tax plus self-employment earnings, then the
// adjustment), line 11, the decimal of line 13 and line 14; line 15 for 1990 expenses.
TEST_F(Credits, Form2441PartTwo) {
  struct Case {
    const char* name;
    int status;
    int32_t persons, paid, wages, half_se, se, adjustment, spouse_wages, agi, prior, prior_rate;
    int32_t line5, line8, line9, line10, line11, line13, line14, line15, credit;
  } kCases[] = {
      // One person, $3,000 paid, earned income and AGI $20,000: $2,400 at .25 = $600.
      {"one person", 0, 1, 3000, 20000, 0, 0, 0, 0, 20000, 0, 0, 2400, 2400, 20000, 0, 2400, 25, 600, 0, 600},
      // Two persons: the $4,800 limit; $3,000 paid at .25.
      {"two persons", 0, 2, 3000, 20000, 0, 0, 0, 0, 20000, 0, 0, 4800, 3000, 20000, 0, 3000, 25, 750, 0, 750},
      {"three persons", 0, 3, 9000, 20000, 0, 0, 0, 0, 9000, 0, 0, 4800, 4800, 20000, 0, 4800, 30, 1440, 0, 1440},
      // No qualifying person: nothing allowed, no credit.
      {"no person", 0, 0, 3000, 20000, 0, 0, 0, 0, 20000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"a negative count", 0, -4, 3000, 20000, 0, 0, 0, 0, 20000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      // Joint: the spouse's smaller earned income limits line 11.
      {"joint spouse", 1, 1, 3000, 20000, 0, 0, 0, 1000, 21000, 0, 0, 2400, 2400, 20000, 1000, 1000, 24, 240, 0, 240},
      // Separate: the spouse's income does not enter line 11.
      {"separate", 2, 1, 3000, 20000, 0, 0, 0, 1000, 20000, 0, 0, 2400, 2400, 20000, 0, 2400, 25, 600, 0, 600},
      // Self-employed: 15,000 wages - 353 half SE tax + 5,000 earnings, adjusted by -10,000.
      {"self-employed", 0, 1, 3000, 15000, 353, 5000, -10000, 0, 19647, 0, 0, 2400, 2400, 9647, 0, 2400, 25, 600, 0, 600},
      {"earned below 0", 0, 1, 3000, 0, 0, 0, -500, 0, 0, 0, 0, 2400, 2400, -500, 0, 0, 0, 0, 0, 0},
      // 1990 expenses of $1,000 paid in 1991 at the 1990 rate of .28: $280 on line 15.
      {"prior year", 0, 1, 1000, 20000, 0, 0, 0, 0, 9000, 1000, 28, 2400, 1000, 20000, 0, 1000, 30, 300, 280, 580},
      // 33.333 rounded: 111 at .30.
      {"rounding", 0, 1, 111, 20000, 0, 0, 0, 0, 9000, 0, 0, 2400, 111, 20000, 0, 111, 30, 33, 0, 33},
  };
  for (const Case& k : kCases) {
    SetUp();
    store::Status() = StatusOf(k.status);
    SetSums({{sum::kLine7Wages.taxpayer, k.wages}, {sum::kHalfSeTax.taxpayer, k.half_se},
             {sum::kSeEarnings.taxpayer, k.se}, {sum::kLine7Wages.spouse, k.spouse_wages}, {sum::kAgi, k.agi},
             {sum::kLine40, 100000}});
    Set({{c::kQualifyingPersons, k.persons}, {c::kProvider1Paid, k.paid}, {c::kPaidExpenses, k.paid},
         {c::kEarnedAdjustment, k.adjustment}, {c::kPriorExpenses, k.prior}, {c::kPriorRate, k.prior_rate}});
    Form2441Handler(console::kRecompute);
    EXPECT_EQ(Slot(c::kDollarLimit), k.line5) << k.name;
    EXPECT_EQ(Slot(c::kLine8), k.line8) << k.name;
    EXPECT_EQ(Slot(c::kEarnedTotal), k.line9) << k.name;
    EXPECT_EQ(Slot(c::kSpouseEarnedTotal), k.line10) << k.name;
    EXPECT_EQ(Slot(c::kSmallest), k.line11) << k.name;
    EXPECT_EQ(Slot(c::kCareRate), k.line13) << k.name;
    EXPECT_EQ(Slot(c::kCurrentCredit), k.line14) << k.name;
    EXPECT_EQ(Slot(c::kPriorCredit), k.line15) << k.name;
    EXPECT_EQ(Slot(c::kTentativeCredit), k.credit) << k.name;
    EXPECT_EQ(Slot(c::kCredit), k.credit) << k.name;
    EXPECT_EQ(Sum(sum::kChildCareCredit), k.credit) << k.name;
    EXPECT_EQ(Slot(c::kDisallowed), 0) << k.name;
  }
}

// Part I: the four providers' amounts (slot 11 is none of them), the part that does not
// qualify, and the qualified expenses that Part III compares with the benefits.
TEST_F(Credits, Form2441PartOne) {
  Set({{c::kProvider1Paid, 1000}, {c::kProvider1Paid + 1, 77}, {c::kProvider2Paid, 200},
       {c::kProvider3Paid, 30}, {c::kProvider4Paid, 4}, {c::kNotQualified, 34}});
  Form2441Handler(console::kRecompute);
  EXPECT_EQ(Slot(c::kPaidTotal), 1234);
  EXPECT_EQ(Slot(c::kProvider1Paid + 1), 0);
  EXPECT_EQ(Slot(c::kQualifiedExpenses), 1200);
  EXPECT_EQ(Slot(c::kBenefitExpenses), 1200);
  Slot(c::kNotQualified) = 5000;
  Form2441Handler(console::kRecompute);
  EXPECT_EQ(Slot(c::kQualifiedExpenses), 0);
}

// Part III: the excluded benefits (line 25) are the smallest of the benefits less the
// forfeited part up to the qualified expenses, the earned income (of both when married) and
// $5,000 ($2,500 married filing separately); the rest is taxable (line 26, Form 1040 line 7),
// and line 25 lowers the $2,400 / $4,800 of Part II (line 6).
TEST_F(Credits, Form2441PartThree) {
  struct Case {
    const char* name;
    int status;
    int32_t benefits, forfeited, expenses, wages, spouse_wages;
    int32_t line19, line21, line24, line25, line26, line7;
  } kCases[] = {
      // The Part's case: 6,000 of benefits, 4,000 of expenses, single with 30,000.
      {"expenses limit", 0, 6000, 0, 4000, 30000, 0, 6000, 4000, 30000, 4000, 2000, 0},
      {"no expenses", 0, 3000, 0, 0, 30000, 0, 3000, 0, 0, 0, 3000, 2400},
      {"the 5,000 cap", 1, 7000, 0, 9000, 30000, 30000, 7000, 7000, 30000, 5000, 2000, 0},
      {"the spouse's income", 1, 7000, 0, 9000, 30000, 1500, 7000, 7000, 1500, 1500, 5500, 900},
      {"separate: 2,500", 2, 6000, 0, 6000, 30000, 10000, 6000, 6000, 10000, 2500, 3500, 0},
      {"separate: spouse", 2, 6000, 0, 6000, 30000, 1000, 6000, 6000, 1000, 1000, 5000, 1400},
      {"forfeited", 0, 6000, 1000, 9000, 30000, 0, 5000, 5000, 30000, 5000, 0, 0},
      {"more forfeited", 0, 1000, 3000, 9000, 30000, 0, 0, 0, 0, 0, 0, 2400},
      {"single ignores spouse", 0, 2000, 0, 9000, 30000, 10, 2000, 2000, 30000, 2000, 0, 400},
      {"earned below 0", 0, 2000, 0, 9000, -100, 0, 2000, 2000, -100, 0, 2000, 2400},
  };
  for (const Case& k : kCases) {
    SetUp();
    store::Status() = StatusOf(k.status);
    SetSums({{sum::kLine7Wages.taxpayer, k.wages}, {sum::kLine7Wages.spouse, k.spouse_wages},
             {sum::kAgi, 30000}, {sum::kLine40, 100000}});
    Set({{c::kBenefits, k.benefits}, {c::kForfeited, k.forfeited}, {c::kProvider1Paid, k.expenses},
         {c::kQualifyingPersons, 1}, {c::kPaidExpenses, k.expenses}});
    Form2441Handler(console::kRecompute);
    EXPECT_EQ(Slot(c::kNetBenefits), k.line19) << k.name;
    EXPECT_EQ(Slot(c::kLine21), k.line21) << k.name;
    EXPECT_EQ(Slot(c::kLine24), k.line24) << k.name;
    EXPECT_EQ(Slot(c::kExcludedBenefits), k.line25) << k.name;
    EXPECT_EQ(Slot(c::kTaxableBenefits), k.line26) << k.name;
    EXPECT_EQ(Sum(sum::kDependentCareBenefits), k.line26) << k.name;
    EXPECT_EQ(Slot(c::kLimitLessBenefits), k.line7) << k.name;
  }
}

// The credit limit worksheet of Form 2441: a return with business schedules, or with line W1
// above the status's threshold, goes straight to lines WA to WC; otherwise it is limited only
// when line W6 (line 40 less 24 % of what W1 exceeds W2 by) is below line 16. The limit
// disallows what line 16 exceeds WC by and marks line 41 "AMT".
TEST_F(Credits, Form2441CreditLimitWorksheet) {
  struct Case {
    const char* name;
    int status;
    Sums sums;
    const char* business;
    int32_t w3, w6, wc, disallowed, credit;
    char amt_mark;
  } kCases[] = {
      // Line 16 is $600 throughout (one person, $3,000, AGI $20,000).
      {"no test fails", 0, {{sum::kTotalIncome, 20000}, {sum::kLine40, 1500}}, "NO ", -10000, 0, 0, 0, 600, ' '},
      // W1 60,000 - 30,000 = 30,000; 24 % = 7,200; line 40 7,800: W6 600 equals line 16.
      {"W6 equal to line 16", 0, {{sum::kTotalIncome, 60000}, {sum::kLine40, 7800}}, "NO ", 30000, 600, 0, 0, 600,
       ' '},
      {"W6 below line 16", 0, {{sum::kTotalIncome, 60000}, {sum::kLine40, 7799}, {sum::kAmt24Percent, 7400}}, "NO ",
       30000, 599, 399, 201, 399, 'Y'},
      // Joint: W2 is 40,000 and the threshold 150,000; bond interest and the loss deduction count.
      {"joint", 1,
       {{sum::kTotalIncome, 40000}, {sum::kAmtBondInterest, 5000}, {sum::kAmtNol, 5000}, {sum::kLine40, 2000},
        {sum::kAmt24Percent, 1700}},
       "NO ", 10000, 0, 300, 300, 300, 'Y'},
      {"above the threshold", 0, {{sum::kTotalIncome, 112501}, {sum::kLine40, 30000}, {sum::kAmt24Percent, 29700}},
       "NO ", 0, 0, 300, 300, 300, 'Y'},
      {"at the threshold", 0, {{sum::kTotalIncome, 112500}, {sum::kLine40, 30000}}, "NO ", 82500, 10200, 0, 0, 600,
       ' '},
      {"separate threshold", 2, {{sum::kTotalIncome, 75001}, {sum::kLine40, 20000}, {sum::kAmt24Percent, 19900}},
       "NO ", 0, 0, 100, 500, 100, 'Y'},
      // Schedule C data: straight to WA .. WC, even with a small income.
      {"Schedule C", 0, {{sum::kScheduleCGross.spouse, 1}, {sum::kLine40, 500}, {sum::kAmt24Percent, 300}}, "YES", 0,
       0, 200, 400, 200, 'Y'},
      {"Schedule D", 0, {{sum::kFormData, sum::kScheduleDLongData}, {sum::kLine40, 900}}, "YES", 0, 0, 900, 0, 600,
       ' '},
      {"Schedule E", 0, {{sum::kScheduleETotal, -5}, {sum::kLine40, 1000}}, "YES", 0, 0, 1000, 0, 600, ' '},
      {"Schedule F", 0, {{sum::kScheduleFProfit.taxpayer, 9}, {sum::kLine40, 100}, {sum::kAmt24Percent, 100}}, "YES",
       0, 0, 0, 600, 0, ' '},
  };
  for (const Case& k : kCases) {
    SetUp();
    store::Status() = StatusOf(k.status);
    SetSums({{sum::kLine7Wages.taxpayer, 20000}, {sum::kLine7Wages.spouse, 20000}, {sum::kAgi, 20000}});
    SetSums(k.sums);
    Set({{c::kQualifyingPersons, 1}, {c::kProvider1Paid, 3000}, {c::kPaidExpenses, 3000}});
    Form2441Handler(console::kRecompute);
    EXPECT_EQ(GetText(c::kBusinessSchedules, 3), k.business) << k.name;
    EXPECT_EQ(Slot(c::kTentativeCredit), 600) << k.name;
    EXPECT_EQ(Slot(c::kIncomeOver), k.w3) << k.name;
    EXPECT_EQ(Slot(c::kTaxW6), k.w6) << k.name;
    EXPECT_EQ(Slot(c::kCreditAllowed), k.wc) << k.name;
    EXPECT_EQ(Slot(c::kDisallowed), k.disallowed) << k.name;
    EXPECT_EQ(Slot(c::kCredit), k.credit) << k.name;
    EXPECT_EQ(Sum(sum::kChildCareCredit), k.credit) << k.name;
    EXPECT_EQ(TpText(store::tp::kChildCareAmtLimit), k.amt_mark) << k.name;
  }
}

// Remark 8 asks for Form 6251 when the worksheet limits a Form 2441 that has data and Form
// 6251 has none.
TEST_F(Credits, Form2441AsksForForm6251) {
  struct Case {
    bool has_data;
    int32_t form_data;
    bool limited, remark;
  } kCases[] = {
      {true, 0, true, true},
      {true, sum::kForm6251Data, true, false},
      {false, 0, true, false},
      {true, 0, false, false},
  };
  for (const Case& k : kCases) {
    SetUp();
    store::ScreenBuffer().changed = k.has_data;
    SetSums({{sum::kFormData, k.form_data}, {sum::kLine7Wages.taxpayer, 20000}, {sum::kAgi, 20000},
             {sum::kLine40, 5000}, {sum::kTotalIncome, k.limited ? 200000 : 20000}});
    Set({{c::kQualifyingPersons, 1}, {c::kProvider1Paid, 3000}, {c::kPaidExpenses, 3000}});
    // The first run of a calculation is provisional and asks for nothing; the second asks.
    Calc().report = CalcReport();
    Form2441Handler(console::kRecompute);
    EXPECT_FALSE(Raised(kRemarkForm6251For2441));
    Form2441Handler(console::kRecompute);
    EXPECT_EQ(Raised(kRemarkForm6251For2441), k.remark) << k.has_data << " " << k.form_data << " " << k.limited;
    EXPECT_EQ(Calc().report.form2441_runs, 2);
  }
}

TEST_F(Credits, Form2441AtTheEdgesOfTheRange) {
  for (int32_t v : {INT32_MAX, INT32_MIN}) {
    for (int status = 0; status < 5; ++status) {
      SetUp();
      store::Status() = StatusOf(status);
      for (int n : {c::kProvider1Paid, c::kProvider2Paid, c::kProvider3Paid, c::kProvider4Paid, c::kQualifyingPersons,
                    c::kPaidExpenses, c::kEarnedAdjustment, c::kSpouseAdjustment, c::kPriorExpenses, c::kPriorRate,
                    c::kBenefits}) {
        Slot(n) = v;
      }
      Slot(c::kNotQualified) = Slot(c::kForfeited) = v > 0 ? INT32_MIN : INT32_MAX;
      for (int k : {sum::kLine7Wages.taxpayer, sum::kLine7Wages.spouse, sum::kSeEarnings.taxpayer,
                    sum::kSeEarnings.spouse, sum::kAgi, sum::kTotalIncome, sum::kAmtBondInterest, sum::kAmtNol,
                    sum::kLine40}) {
        Sum(k) = v;
      }
      Sum(sum::kHalfSeTax.taxpayer) = Sum(sum::kHalfSeTax.spouse) = Sum(sum::kAmt24Percent) = v > 0 ? INT32_MIN : INT32_MAX;
      Form2441Handler(console::kRecompute);
      EXPECT_TRUE(Raised(kRemarkAmountTooLarge)) << v;
      EXPECT_GE(Slot(c::kExcludedBenefits), 0) << v;
      EXPECT_LE(Slot(c::kExcludedBenefits), kBenefitExclusion) << v;
      EXPECT_GE(Slot(c::kTaxableBenefits), 0) << v;
      EXPECT_GE(Slot(c::kCredit), 0) << v;
      EXPECT_LE(Slot(c::kCredit), Slot(c::kTentativeCredit)) << v;
      EXPECT_EQ(Sum(sum::kChildCareCredit), Slot(c::kCredit)) << v;
    }
  }
}

// The business schedules that bring in the credit limit worksheets: any Schedule C amount
// (Summary[120] .. [127]) or Schedule F amount ([130] .. [133]) of either owner, Schedule D
// data (flags 10h, 20h, 40h of Summary[45]) or a Schedule E total ([65]); nothing else.
TEST_F(Credits, HasBusinessSchedules) {
  struct Case {
    int index;
    int32_t value;
    bool business;
  } kCases[] = {
      {119, 1, false}, {120, 1, true},  {121, -1, true}, {122, 5, true},       {125, 1, true},
      {127, 1, true},  {128, 9, false}, {129, 9, false}, {130, 1, true},       {133, -7, true},
      {134, 1, false}, {65, -1, true},  {64, 5, false},  {sum::kFormData, 0x10, true},
      {sum::kFormData, 0x20, true},     {sum::kFormData, 0x40, true},          {sum::kFormData, 0x1000000, false},
      {sum::kFormData, 0x10000, false}, {sum::kFormData, 0x8, false},          {sum::kAgi, 100000, false},
  };
  EXPECT_FALSE(HasBusinessSchedules());
  for (const Case& k : kCases) {
    SetUp();
    Sum(k.index) = k.value;
    EXPECT_EQ(HasBusinessSchedules(), k.business) << k.index << " " << k.value;
  }
}

// The box of Schedule R Part I by filing status and answers (you 65, you disabled, spouse
// 65, spouse disabled, lived apart), with the box's line 10 and line 15 amounts of the 1991
// Schedule R: $5,000 / $7,500 / $3,750 and $7,500 / $10,000 / $5,000.
TEST_F(Credits, ScheduleRBoxes) {
  struct Case {
    int status;
    const char* answers;
    int box;
    int32_t line10, line15;
  } kCases[] = {
      {0, "YNNNN", 1, 5000, 7500},  {0, "NYNNN", 2, 5000, 7500},  {0, "YYNNN", 1, 5000, 7500},
      {3, "YNNNN", 1, 5000, 7500},  {4, "NYNNN", 2, 5000, 7500},  {0, "NNYYY", 0, 0, 0},
      {0, "NNNNN", 0, 0, 0},        {1, "YNYNN", 3, 7500, 10000}, {1, "NYNNN", 4, 5000, 10000},
      {1, "NNNYN", 4, 5000, 10000}, {1, "NYNYN", 5, 7500, 10000}, {1, "YNNYN", 6, 7500, 10000},
      {1, "NYYNN", 6, 7500, 10000}, {1, "YNNNN", 7, 5000, 10000}, {1, "NNYYN", 7, 5000, 10000},
      {1, "NNNNN", 0, 0, 0},        {1, "YYYYN", 3, 7500, 10000}, {2, "YNNNY", 8, 3750, 5000},
      {2, "NYNNY", 9, 3750, 5000},  {2, "YNNNN", 0, 0, 0},        {2, "NNYYY", 0, 0, 0},
      {2, "YNNN ", 0, 0, 0},
  };
  for (const Case& k : kCases) {
    SetUp();
    store::Status() = StatusOf(k.status);
    PutText(r::kYou65, k.answers);
    Sum(sum::kAgi) = 1;
    Slot(r::kDisabilityIncome) = 100000;
    Slot(r::kSpouseDisabilityIncome) = 100000;
    ScheduleRHandler(console::kRecompute);
    EXPECT_EQ(Slot(r::kBox), k.box) << k.status << k.answers;
    EXPECT_EQ(Slot(r::kInitialAmount), k.line10) << k.status << k.answers;
    EXPECT_EQ(Slot(r::kIncomeBase), k.line15) << k.status << k.answers;
    // Nothing reduces line 12 here: the credit is 15 % of the initial amount.
    EXPECT_EQ(Sum(sum::kElderlyCredit), PerMille(150, k.line10)) << k.status << k.answers;
  }
}

// Schedule R Part III: line 11 for the boxes with disability income (box 6 adds $5,000 for
// the spouse 65 or over), the nontaxable benefits, half the AGI over the income base, and
// 15 % of line 19 rounded half up.
TEST_F(Credits, ScheduleRPartThree) {
  struct Case {
    const char* name;
    int status;
    const char* answers;
    int32_t income, spouse_income, ss, ss_taxable, other, agi;
    int32_t line11, line12, line13c, line16, line17, line19, line21;
  } kCases[] = {
      // The Part's case: single, 65, AGI 9,000: 5,000 - 750 = 4,250; 15 % is 637.5, so 638.
      {"box 1", 0, "YNNNN", 0, 0, 0, 0, 0, 9000, 0, 5000, 0, 1500, 750, 4250, 638},
      {"half truncates", 0, "YNNNN", 0, 0, 0, 0, 0, 9001, 0, 5000, 0, 1501, 750, 4250, 638},
      {"below the base", 0, "YNNNN", 0, 0, 0, 0, 0, 7000, 0, 5000, 0, 0, 0, 5000, 750},
      {"a loss", 0, "YNNNN", 0, 0, 0, 0, 0, -4000, 0, 5000, 0, 0, 0, 5000, 750},
      {"benefits", 0, "YNNNN", 0, 0, 6000, 1000, 500, 8000, 0, 5000, 5500, 500, 250, 0, 0},
      {"box 2 income", 0, "NYNNN", 3000, 999, 0, 0, 0, 0, 3000, 3000, 0, 0, 0, 3000, 450},
      {"box 2 over", 0, "NYNNN", 6000, 0, 0, 0, 0, 0, 6000, 5000, 0, 0, 0, 5000, 750},
      {"box 4 yours", 1, "NYNNN", 1000, 2000, 0, 0, 0, 12000, 1000, 1000, 0, 2000, 1000, 0, 0},
      {"box 5 both", 1, "NYNYN", 3000, 2000, 0, 0, 0, 10000, 5000, 5000, 0, 0, 0, 5000, 750},
      {"box 6 plus 5,000", 1, "YNNYN", 0, 1000, 0, 0, 0, 10000, 6000, 6000, 0, 0, 0, 6000, 900},
      {"box 6 limited", 1, "YNNYN", 1000, 3000, 0, 0, 0, 10000, 9000, 7500, 0, 0, 0, 7500, 1125},
      {"box 3", 1, "YNYNN", 0, 0, 0, 0, 0, 15000, 0, 7500, 0, 5000, 2500, 5000, 750},
      {"box 8", 2, "YNNNY", 0, 0, 0, 0, 0, 6001, 0, 3750, 0, 1001, 500, 3250, 488},
      {"box 9", 2, "NYNNY", 2000, 0, 0, 0, 0, 5000, 2000, 2000, 0, 0, 0, 2000, 300},
  };
  for (const Case& k : kCases) {
    SetUp();
    store::Status() = StatusOf(k.status);
    PutText(r::kYou65, k.answers);
    SetSums({{sum::kSocialSecurity, k.ss}, {sum::kSocialSecurityTaxable, k.ss_taxable}, {sum::kAgi, k.agi}});
    Set({{r::kDisabilityIncome, k.income}, {r::kSpouseDisabilityIncome, k.spouse_income},
         {r::kOtherNontaxable, k.other}});
    ScheduleRHandler(console::kRecompute);
    EXPECT_EQ(Slot(r::kLine11), k.line11) << k.name;
    EXPECT_EQ(Slot(r::kLine12), k.line12) << k.name;
    EXPECT_EQ(Slot(r::kNontaxableTotal), k.line13c) << k.name;
    EXPECT_EQ(Slot(r::kIncomeOver), k.line16) << k.name;
    EXPECT_EQ(Slot(r::kHalfOver), k.line17) << k.name;
    EXPECT_EQ(Slot(r::kLine19), k.line19) << k.name;
    EXPECT_EQ(Slot(r::kLine21), k.line21) << k.name;
    EXPECT_EQ(Slot(r::kCredit), k.line21) << k.name;
    EXPECT_EQ(Sum(sum::kElderlyCredit), k.line21) << k.name;
  }
}

// The worksheet of Schedule R limits the credit only when there are business schedules and
// line W2c is above the threshold, both; then to line 40 less line 41 less Form 6251 line 18.
TEST_F(Credits, ScheduleRCreditLimitWorksheet) {
  struct Case {
    const char* name;
    int status;
    Sums sums;
    const char* business;
    int32_t w3, w5, credit;
    char amt_mark;
    bool remark;
  } kCases[] = {
      // Line 21 is 638 throughout (box 1, AGI 9,000).
      {"both tests", 0,
       {{sum::kScheduleCGross.taxpayer, 1}, {sum::kTotalIncome, 30001}, {sum::kLine40, 1000},
        {sum::kChildCareCredit, 200}, {sum::kAmt24Percent, 500}},
       "YES", 800, 300, 300, 'Y', true},
      {"W5 above line 21", 0,
       {{sum::kScheduleCGross.taxpayer, 1}, {sum::kTotalIncome, 30001}, {sum::kLine40, 2000}},
       "YES", 2000, 2000, 638, ' ', true},
      {"W5 nothing", 0,
       {{sum::kScheduleCGross.taxpayer, 1}, {sum::kTotalIncome, 30001}, {sum::kLine40, 100},
        {sum::kChildCareCredit, 200}},
       "YES", 0, 0, 0, ' ', true},
      {"at the threshold", 0,
       {{sum::kScheduleCGross.taxpayer, 1}, {sum::kTotalIncome, 30000}, {sum::kLine40, 100}}, "YES", 0, 0, 638, ' ',
       false},
      {"no business", 0, {{sum::kTotalIncome, 90000}, {sum::kLine40, 100}}, "NO ", 0, 0, 638, ' ', false},
      {"joint threshold", 1,
       {{sum::kFormData, sum::kScheduleDShortData}, {sum::kTotalIncome, 30000}, {sum::kAmtBondInterest, 5000},
        {sum::kAmtNol, 5001}, {sum::kLine40, 400}},
       "YES", 400, 400, 400, 'Y', true},
  };
  for (const Case& k : kCases) {
    SetUp();
    store::Status() = StatusOf(k.status);
    store::ScreenBuffer().changed = true;
    PutText(r::kYou65, k.status == 1 ? "YNYNN" : "YNNNN");
    SetSums(k.sums);
    Sum(sum::kAgi) = k.status == 1 ? 11500 : 9000;  // box 3: 7,500 - 750 = 6,750, 15 % 1,013
    ScheduleRHandler(console::kRecompute);
    const int32_t line21 = k.status == 1 ? 1013 : 638;
    EXPECT_EQ(Slot(r::kLine21), line21) << k.name;
    EXPECT_EQ(GetText(r::kBusinessSchedules, 3), k.business) << k.name;
    EXPECT_EQ(Slot(r::kTaxLessCare), k.w3) << k.name;
    EXPECT_EQ(Slot(r::kCreditAllowed), k.w5) << k.name;
    EXPECT_EQ(Slot(r::kCredit), k.credit) << k.name;
    EXPECT_EQ(Sum(sum::kElderlyCredit), k.credit) << k.name;
    EXPECT_EQ(TpText(store::tp::kElderlyAmtLimit), k.amt_mark) << k.name;
    EXPECT_EQ(Raised(kRemarkForm6251ForScheduleR), k.remark) << k.name;
  }
  // With Form 6251 on the return the worksheet asks for nothing.
  SetUp();
  store::ScreenBuffer().changed = true;
  PutText(r::kYou65, "Y");
  SetSums({{sum::kScheduleCGross.taxpayer, 1}, {sum::kTotalIncome, 30001}, {sum::kFormData, sum::kForm6251Data},
           {sum::kAgi, 9000}});
  ScheduleRHandler(console::kRecompute);
  EXPECT_FALSE(Raised(kRemarkForm6251ForScheduleR));
}

TEST_F(Credits, ScheduleRWithoutABoxClearsWhatItLeft) {
  PutText(r::kYou65, "Y");
  Sum(sum::kAgi) = 9000;
  ScheduleRHandler(console::kRecompute);
  ASSERT_EQ(Sum(sum::kElderlyCredit), 638);
  store::TaxpayerBuf().text[store::tp::kElderlyAmtLimit] = 'Y';
  PutText(r::kYou65, "N");
  ScheduleRHandler(console::kRecompute);
  EXPECT_EQ(Slot(r::kBox), 0);
  EXPECT_EQ(Sum(sum::kElderlyCredit), 0);
  for (int n = r::kNontaxableTotal; n <= r::kCredit; ++n) EXPECT_EQ(Slot(n), 0) << n;
  EXPECT_EQ(Slot(r::kLine12), 0);
  EXPECT_EQ(TpText(store::tp::kElderlyAmtLimit), ' ');
}

TEST_F(Credits, ScheduleRAtTheEdgesOfTheRange) {
  for (int32_t v : {INT32_MAX, INT32_MIN}) {
    for (const char* answers : {"YNNNY", "NYNYY", "YNNYY"}) {
      for (int status = 0; status < 5; ++status) {
        SetUp();
        store::Status() = StatusOf(status);
        PutText(r::kYou65, answers);
        Set({{r::kDisabilityIncome, v}, {r::kSpouseDisabilityIncome, v}, {r::kOtherNontaxable, v}});
        SetSums({{sum::kSocialSecurity, v}, {sum::kSocialSecurityTaxable, v > 0 ? INT32_MIN : INT32_MAX},
                 {sum::kAgi, v}, {sum::kTotalIncome, v}, {sum::kAmtBondInterest, v}, {sum::kAmtNol, v},
                 {sum::kLine40, v}, {sum::kChildCareCredit, v > 0 ? INT32_MIN : INT32_MAX}, {sum::kScheduleETotal, 1}});
        ScheduleRHandler(console::kRecompute);
        EXPECT_GE(Slot(r::kCredit), 0) << v << answers << status;
        EXPECT_LE(Slot(r::kCredit), PerMille(150, 7500)) << v << answers << status;
        EXPECT_EQ(Sum(sum::kElderlyCredit), Slot(r::kCredit));
        if (Slot(r::kBox) != 0) {
          EXPECT_TRUE(Raised(kRemarkAmountTooLarge)) << v << answers << status;
        }
      }
    }
  }
}

// The earned income credit tables at the band edges, against the 1991 Schedule EIC figures:
// the basic credit's maximum of $1,192 with one child and $1,235 with two, the health
// insurance credit's $428 and the extra credit's $357, reached from $7,100 and kept up to
// $11,250, and the last band below $21,250.
TEST_F(Credits, EicTables) {
  struct Case {
    const char* table;
    const EicTable& t;
    int32_t income, credit;
  } kCases[] = {
      {"one child", kEicBasicOneChild, 1, 4},            // 16.7 % of 25
      {"one child", kEicBasicOneChild, 49, 4},
      {"one child", kEicBasicOneChild, 50, 13},          // of 75
      {"one child", kEicBasicOneChild, 5000, 839},       // of 5,025: 839.18
      {"one child", kEicBasicOneChild, 7099, 1182},      // of 7,075: 1,181.53
      {"one child", kEicBasicOneChild, 7100, 1192},      // the maximum
      {"one child", kEicBasicOneChild, 11249, 1192},
      {"one child", kEicBasicOneChild, 11250, 1189},     // 1,192.38 - 11.93 % of 25
      {"one child", kEicBasicOneChild, 21249, 2},
      {"one child", kEicBasicOneChild, 21250, 0},
      {"one child", kEicBasicOneChild, 0, 0},
      {"one child", kEicBasicOneChild, -7100, 0},
      {"one child", kEicBasicOneChild, INT32_MAX, 0},
      {"two children", kEicBasicTwoChildren, 5000, 869},  // 17.3 % of 5,025: 869.33
      {"two children", kEicBasicTwoChildren, 7099, 1224},
      {"two children", kEicBasicTwoChildren, 7100, 1235},
      {"two children", kEicBasicTwoChildren, 11249, 1235},
      {"two children", kEicBasicTwoChildren, 11250, 1232},
      {"two children", kEicBasicTwoChildren, 15000, 769},  // 1,235.22 - 12.36 % of 3,775
      {"two children", kEicBasicTwoChildren, 21249, 2},
      {"two children", kEicBasicTwoChildren, 21250, 0},
      {"health insurance", kEicHealthInsurance, 5000, 302},
      {"health insurance", kEicHealthInsurance, 7099, 425},
      {"health insurance", kEicHealthInsurance, 7100, 428},
      {"health insurance", kEicHealthInsurance, 11250, 427},
      {"health insurance", kEicHealthInsurance, 21249, 1},
      {"health insurance", kEicHealthInsurance, 21250, 0},
      {"young child", kEicYoungChild, 5000, 251},
      {"young child", kEicYoungChild, 7100, 357},
      {"young child", kEicYoungChild, 11249, 357},
      {"young child", kEicYoungChild, 11250, 356},
      {"young child", kEicYoungChild, 21249, 1},
      {"young child", kEicYoungChild, 21250, 0},
  };
  for (const Case& k : kCases) EXPECT_EQ(EicAmount(k.t, k.income), k.credit) << k.table << " " << k.income;
}

// The worksheet: earned income (wages less scholarships, nontaxable earned income, and
// self-employment earnings less half the self-employment tax plus statutory-employee
// receipts), the three computed answers, and the three credits with the AGI test from
// $11,250 on.
TEST_F(Credits, EicWorksheet) {
  struct Case {
    const char* name;
    int status;
    int32_t wages, agi, insurance;
    bool two_children;
    const char* born;  // year of birth of the second child
    char care_child;
    int32_t basic, health, extra, total;
    const char* answers;
  } kCases[] = {
      {"one child 5,000", 0, 5000, 5000, 0, false, "85", ' ', 839, 0, 0, 839, "YYY"},
      {"insurance 300", 0, 5000, 5000, 300, false, "85", ' ', 839, 300, 0, 1139, "YYY"},
      {"insurance over", 0, 5000, 5000, 900, false, "85", ' ', 839, 302, 0, 1141, "YYY"},
      {"born in 1991", 0, 5000, 5000, 0, true, "91", ' ', 869, 0, 251, 1120, "YYY"},
      {"born, care credit", 0, 5000, 5000, 0, true, "91", 'Y', 869, 0, 0, 869, "YYY"},
      {"two at 15,000", 3, 15000, 15000, 0, true, "80", ' ', 769, 0, 0, 769, "YYY"},
      // AGI below 11,250 takes the line-7 amount whatever the AGI.
      {"AGI below 11,250", 0, 9000, 11249, 500, true, "91", ' ', 1235, 428, 357, 2020, "YYY"},
      // From 11,250 the smaller: AGI 12,000 (band middle 12,025) gives 1,100 one child.
      {"AGI 12,000", 0, 9000, 12000, 500, false, "91", ' ', 1100, 395, 329, 1824, "YYY"},
      {"earned 21,249", 0, 21249, 21249, 0, false, "85", ' ', 2, 0, 0, 2, "YYY"},
      {"earned 21,250", 0, 21250, 100, 0, false, "85", ' ', 0, 0, 0, 0, "NYY"},
      {"AGI 21,250", 0, 100, 21250, 0, false, "85", ' ', 0, 0, 0, 0, "YNY"},
      {"separate", 2, 5000, 5000, 0, false, "85", ' ', 0, 0, 0, 0, "YYN"},
      {"no earned income", 1, 0, 0, 0, false, "85", ' ', 0, 0, 0, 0, "NYY"},
  };
  for (const Case& k : kCases) {
    SetUp();
    store::Status() = StatusOf(k.status);
    SetSums({{sum::kWages, k.wages}, {sum::kAgi, k.agi}});
    PutText(w::kHasChild, "YY");
    PutText(w::kChild1Name, "FIRST CHILD");
    PutText(w::kChild1Year, "84");
    if (k.two_children) PutText(w::kChild2Name, "SECOND CHILD");
    PutText(w::kChild2Year, k.born);
    PutText(w::kCareCreditChild, std::string(1, k.care_child));
    Slot(w::kHealthInsurance) = k.insurance;
    ScheduleEicHandler(console::kRecompute);
    EXPECT_EQ(GetText(w::kEarnedUnderLimit, 3), k.answers) << k.name;
    EXPECT_EQ(Slot(w::kBasicCredit), k.basic) << k.name;
    EXPECT_EQ(Slot(w::kHealthCredit), k.health) << k.name;
    EXPECT_EQ(Slot(w::kExtraCredit), k.extra) << k.name;
    EXPECT_EQ(Slot(w::kEic), k.total) << k.name;
    EXPECT_EQ(Sum(sum::kEic), k.total) << k.name;
    EXPECT_FALSE(Raised(kRemarkMayQualifyForEic)) << k.name;
  }
}

TEST_F(Credits, EicEarnedIncome) {
  struct Case {
    Sums sums;
    int32_t scholarships, nontaxable;
    int32_t self_employment, earned;
  } kCases[] = {
      {{{sum::kWages, 8000}}, 1000, 500, 0, 7500},
      // Schedule SE earnings of both, less half the tax of both (600 + 400 = 1,000: 500).
      {{{sum::kSeEicEarnings.taxpayer, 4000}, {sum::kSeEicEarnings.spouse, 1000}, {sum::kSeTax.taxpayer, 600},
        {sum::kSeTax.spouse, 400}},
       0, 0, 4500, 4500},
      {{{sum::kStatutoryReceipts.taxpayer, 300}, {sum::kStatutoryReceipts.spouse, 20}, {sum::kSeTax.taxpayer, 1}},
       0, 0, 319, 319},  // half of 1 rounds up to 1
      {{{sum::kWages, 100}}, 300, 0, 0, -200},
  };
  for (const Case& k : kCases) {
    SetUp();
    SetSums(k.sums);
    Set({{w::kScholarships, k.scholarships}, {w::kNontaxableEarned, k.nontaxable}});
    ScheduleEicHandler(console::kRecompute);
    EXPECT_EQ(Slot(w::kSelfEmployment), k.self_employment);
    EXPECT_EQ(Slot(w::kEarnedIncome), k.earned);
  }
}

// Remark 1: the three computed tests pass and questions 4 and 5 are unanswered. Any other
// answer to them gives neither the remark nor, unless both are "Y", a credit.
TEST_F(Credits, EicRemarkAndTheTwoQuestions) {
  struct Case {
    const char* questions;
    int32_t wages;
    bool remark;
    int32_t credit;
  } kCases[] = {
      {"  ", 5000, true, 0}, {"N ", 5000, false, 0}, {" N", 5000, false, 0}, {"NN", 5000, false, 0},
      {"YN", 5000, false, 0}, {"Y ", 5000, false, 0}, {"YY", 5000, false, 839},
      {"  ", 25000, false, 0},  // the tests fail: no remark
  };
  for (const Case& k : kCases) {
    SetUp();
    SetSums({{sum::kWages, k.wages}, {sum::kAgi, k.wages}});
    PutText(w::kHasChild, k.questions);
    PutText(w::kChild1Name, "CHILD");
    ScheduleEicHandler(console::kRecompute);
    EXPECT_EQ(Raised(kRemarkMayQualifyForEic), k.remark) << "[" << k.questions << "] " << k.wages;
    EXPECT_EQ(Sum(sum::kEic), k.credit) << "[" << k.questions << "] " << k.wages;
  }
}

// A child counts when the first ten characters of its name hold something; a name that
// starts past them leaves the credit of one child.
TEST_F(Credits, EicChildrenNamed) {
  struct Case {
    const char* first;
    const char* second;
    int32_t credit;
  } kCases[] = {
      {"ANN", "BOB", 1235}, {"ANN", "", 1192}, {"", "BOB", 1192}, {"", "", 1192}, {"ANN", "          BOB", 1192},
      {"         A", "BOB", 1235},
  };
  for (const Case& k : kCases) {
    SetUp();
    SetSums({{sum::kWages, 8000}, {sum::kAgi, 8000}});
    PutText(w::kHasChild, "YY");
    PutText(w::kChild1Name, k.first);
    PutText(w::kChild2Name, k.second);
    ScheduleEicHandler(console::kRecompute);
    EXPECT_EQ(Slot(w::kBasicCredit), k.credit) << "[" << k.first << "] [" << k.second << "]";
  }
}

TEST_F(Credits, EicAtTheEdgesOfTheRange) {
  for (int32_t v : {INT32_MAX, INT32_MIN}) {
    SetUp();
    SetSums({{sum::kWages, v}, {sum::kAgi, v > 0 ? 5000 : v}, {sum::kSeEicEarnings.taxpayer, v},
             {sum::kSeEicEarnings.spouse, v}, {sum::kStatutoryReceipts.taxpayer, v}, {sum::kSeTax.taxpayer, v > 0 ? INT32_MIN : INT32_MAX}});
    Set({{w::kScholarships, v > 0 ? INT32_MIN : INT32_MAX}, {w::kNontaxableEarned, v}, {w::kHealthInsurance, v}});
    PutText(w::kHasChild, "YY");
    PutText(w::kChild1Year, "91");
    ScheduleEicHandler(console::kRecompute);
    EXPECT_TRUE(Raised(kRemarkAmountTooLarge)) << v;
    EXPECT_GE(Sum(sum::kEic), 0) << v;
    EXPECT_EQ(Sum(sum::kEic), Slot(w::kEic)) << v;
  }
  // A negative premium gives no health insurance credit, never a negative one.
  SetUp();
  SetSums({{sum::kWages, 5000}, {sum::kAgi, 5000}});
  PutText(w::kHasChild, "YY");
  Slot(w::kHealthInsurance) = INT32_MIN;
  ScheduleEicHandler(console::kRecompute);
  EXPECT_EQ(Slot(w::kHealthCredit), 0);
  EXPECT_EQ(Sum(sum::kEic), 839);
}

// A status index outside 0..4 (one the program variables were never set from) reads the
// tables by status as a single return's, never past their ends.
TEST_F(Credits, AStatusOutOfRangeReadsTheSingleRow) {
  for (int index : {-1, 5, 99}) {
    SetUp();
    store::Status() = store::FilingStatus{index, false, false};
    SetSums({{sum::kLine7Wages.taxpayer, 20000}, {sum::kAgi, 20000}, {sum::kTotalIncome, 60000},
             {sum::kLine40, 7800}, {sum::kWages, 5000}});
    Set({{c::kQualifyingPersons, 1}, {c::kProvider1Paid, 3000}, {c::kPaidExpenses, 3000}});
    Form2441Handler(console::kRecompute);
    EXPECT_EQ(Slot(c::kWorksheetThreshold), 112500) << index;
    EXPECT_EQ(Slot(c::kStatusAmount), 30000) << index;
    SetUp();
    store::Status() = store::FilingStatus{index, false, false};
    Sum(sum::kAgi) = 9000;
    PutText(r::kYou65, "Y");
    ScheduleRHandler(console::kRecompute);
    EXPECT_EQ(Slot(r::kWorksheetThreshold), 30000) << index;
    EXPECT_EQ(Slot(r::kCredit), 638) << index;
    SetUp();
    store::Status() = store::FilingStatus{index, false, false};
    SetSums({{sum::kWages, 5000}, {sum::kAgi, 5000}});
    ScheduleEicHandler(console::kRecompute);
    EXPECT_EQ(GetText(w::kEarnedUnderLimit, 3), "YYY") << index;
  }
}

TEST_F(Credits, ErasePromptsOfTheThreeForms) {
  struct Case {
    int (*handler)(int);
    const char* prompt;
  } kCases[] = {
      {Form2441Handler, "ERASE ALL OF FORM 2441"},
      {ScheduleRHandler, "ERASE ALL OF SCHEDULE R"},
      {ScheduleEicHandler, "ERASE ALL OF EIC WORKSHEET"},
  };
  for (const Case& k : kCases) {
    store::Nav().erase_prompt = "";
    EXPECT_EQ(k.handler(console::kVisitStart), 1);
    EXPECT_EQ(store::Nav().erase_prompt, k.prompt);
    for (int code : {1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13}) EXPECT_EQ(k.handler(code), 1) << code;
  }
}

// What the three forms record for the explanation of their lines, over a case of each branch:
// every step's amount is what its rule makes of its inputs and what the buffer (or Summary)
// holds when the form is done, every input is what its place holds then, every amount the
// form's pages show that is not 0 has its step, and so has every Summary entry the form hands
// on. Form 2441 runs twice in a calculation, the first time on the amounts the previous
// calculation left: each of its cases runs after a run on other amounts, whose steps the
// second run must replace also where it takes the other branch.
class CreditsTrail : public Credits {
 protected:
  using Texts = std::vector<std::pair<int, std::string>>;
  struct Case {
    const char* name;
    int status;
    Texts texts;
    Slots slots;
    Sums sums;
  };

  void SetUp() override {
    Credits::SetUp();
    store::ScreenBuffer().changed = true;  // the instance holds data: its lines are recorded
  }
  static trail::Place Here(int slot) { return trail::SlotPlace(store::ScreenBuffer().key + 5, slot); }
  int32_t ValueAt(const trail::Place& p, const std::string& name) {
    if (p.kind == trail::Place::kSummary) return Sum(p.slot);
    EXPECT_TRUE(p == Here(p.slot)) << name << ": slot " << p.slot << " of another instance";
    return Slot(p.slot);
  }

  // Records the case's run (after a run on the amounts before, when given).
  void Run(int (*handler)(int), const Case& k, const Sums& before = {}) {
    SetUp();
    store::Status() = StatusOf(k.status);
    for (const auto& [area, text] : k.texts) PutText(area, text);
    Set(k.slots);
    const trail::Recording recording;
    if (!before.empty()) {
      SetSums(before);
      handler(console::kRecompute);
      for (auto [key, value] : before) Sum(key) = 0;
    }
    SetSums(k.sums);
    handler(console::kRecompute);
  }

  void ExpectExplained(const char* id5, std::initializer_list<int> handed, const std::string& name) {
    const trail::Trail& t = trail::Recorded();
    const auto value_at = [&](const trail::Place& p) { return ValueAt(p, name); };
    trail::ExpectStepsAgree(t, [](const trail::Place&) { return true; }, value_at, name);
    trail::ExpectShownAmountsExplained(t, id5, Here(0).IdText(), value_at, name);
    for (int k : handed) EXPECT_NE(t.Find(trail::SummaryPlace(k)), nullptr) << name << ": Summary " << k;
  }
};

TEST_F(CreditsTrail, Form2441) {
  const Slots one_person = {{c::kQualifyingPersons, 1}, {c::kProvider1Paid, 3000}, {c::kPaidExpenses, 3000}};
  const Sums single = {{sum::kLine7Wages.taxpayer, 20000}, {sum::kAgi, 20000}};
  auto with = [](Sums a, const Sums& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case kCases[] = {
      {"no test fails", 0, {}, one_person, with(single, {{sum::kTotalIncome, 20000}, {sum::kLine40, 1500}})},
      {"W6 below line 16", 0, {}, one_person,
       with(single, {{sum::kTotalIncome, 60000}, {sum::kLine40, 7799}, {sum::kAmt24Percent, 7400}})},
      {"W6 above line 16", 0, {}, one_person, with(single, {{sum::kTotalIncome, 60000}, {sum::kLine40, 9000}})},
      {"Schedule C", 0, {}, one_person,
       with(single, {{sum::kScheduleCGross.spouse, 1}, {sum::kLine40, 500}, {sum::kAmt24Percent, 300}})},
      {"benefits, joint", 1, {},
       {{c::kQualifyingPersons, 2}, {c::kProvider1Paid, 9000}, {c::kPaidExpenses, 9000}, {c::kBenefits, 7000}},
       {{sum::kLine7Wages.taxpayer, 30000}, {sum::kLine7Wages.spouse, 1500}, {sum::kAgi, 31500},
        {sum::kTotalIncome, 31500}, {sum::kLine40, 3000}}},
      {"benefits, separate, self-employed", 2, {},
       {{c::kQualifyingPersons, 1}, {c::kProvider1Paid, 3000}, {c::kPaidExpenses, 3000}, {c::kBenefits, 500},
        {c::kEarnedAdjustment, -10000}},
       {{sum::kLine7Wages.taxpayer, 15000}, {sum::kHalfSeTax.taxpayer, 353}, {sum::kSeEarnings.taxpayer, 5000},
        {sum::kLine7Wages.spouse, 1000}, {sum::kHalfSeTax.spouse, 10}, {sum::kSeEarnings.spouse, 20},
        {sum::kAgi, 19647}, {sum::kTotalIncome, 19647}, {sum::kLine40, 2000}}},
      {"earned income below 0", 0, {},
       {{c::kQualifyingPersons, 1}, {c::kProvider1Paid, 9000}, {c::kPaidExpenses, 9000}, {c::kBenefits, 2000}},
       {{sum::kLine7Wages.taxpayer, -100}, {sum::kAgi, 1000}, {sum::kLine40, 100}}},
      {"1990 expenses at a rate below 0", 0, {}, {{c::kPriorExpenses, 1000}, {c::kPriorRate, -28}},
       with(single, {{sum::kTotalIncome, 20000}, {sum::kLine40, 1500}})},
      {"nothing typed", 0, {}, {}, {}},
  };
  const Sums kBefore[] = {
      {{sum::kTotalIncome, 200000}, {sum::kLine40, 5000}, {sum::kAmt24Percent, 4000}, {sum::kAgi, 50000}},
      {{sum::kTotalIncome, 20000}, {sum::kLine40, 1500}, {sum::kAgi, 20000}},
  };
  for (const Case& k : kCases) {
    for (const Sums& before : kBefore) {
      Run(Form2441Handler, k, before);
      ExpectExplained("2441A", {sum::kDependentCareBenefits, sum::kChildCareCredit},
                      std::string(k.name) + (before.size() == 4 ? " after a limited run" : " after an unlimited run"));
    }
  }
}

TEST_F(CreditsTrail, ScheduleR) {
  const Case kCases[] = {
      {"no box", 0, {{r::kYou65, "NNNNN"}}, {}, {{sum::kAgi, 9000}}},
      {"box 1 with benefits", 0, {{r::kYou65, "YNNNN"}}, {{r::kOtherNontaxable, 500}},
       {{sum::kAgi, 9001}, {sum::kSocialSecurity, 6000}, {sum::kSocialSecurityTaxable, 1000}}},
      {"box 2", 0, {{r::kYou65, "NYNNN"}}, {{r::kDisabilityIncome, 3000}}, {}},
      {"box 5", 1, {{r::kYou65, "NYNYN"}}, {{r::kDisabilityIncome, 3000}, {r::kSpouseDisabilityIncome, 2000}},
       {{sum::kAgi, 10000}}},
      {"box 6", 1, {{r::kYou65, "YNNYN"}}, {{r::kDisabilityIncome, 1000}, {r::kSpouseDisabilityIncome, 3000}},
       {{sum::kAgi, 12000}}},
      {"a loss, benefits below 0", 0, {{r::kYou65, "YNNNN"}}, {{r::kOtherNontaxable, 200}},
       {{sum::kAgi, -4000}, {sum::kSocialSecurityTaxable, 1000}}},
      {"limited", 0, {{r::kYou65, "YNNNN"}}, {},
       {{sum::kScheduleCGross.taxpayer, 1}, {sum::kTotalIncome, 30001}, {sum::kLine40, 1000},
        {sum::kChildCareCredit, 200}, {sum::kAmt24Percent, 500}, {sum::kAgi, 9000}}},
      {"within the limit", 0, {{r::kYou65, "YNNNN"}}, {},
       {{sum::kScheduleCGross.taxpayer, 1}, {sum::kTotalIncome, 30001}, {sum::kLine40, 2000}, {sum::kAgi, 9000}}},
      {"business, at the threshold", 0, {{r::kYou65, "YNNNN"}}, {},
       {{sum::kScheduleCGross.taxpayer, 1}, {sum::kTotalIncome, 30000}, {sum::kLine40, 100}, {sum::kAgi, 9000}}},
  };
  for (const Case& k : kCases) {
    Run(ScheduleRHandler, k);
    ExpectExplained("R010 ", {sum::kElderlyCredit}, k.name);
  }
}

TEST_F(CreditsTrail, ScheduleEic) {
  const Texts one_child = {{w::kHasChild, "YY"}, {w::kChild1Name, "FIRST CHILD"}, {w::kChild1Year, "84"}};
  const Case kCases[] = {
      {"the tests fail", 0, one_child, {}, {{sum::kWages, 25000}, {sum::kAgi, 25000}}},
      {"question 4 unanswered", 0, {{w::kChild1Name, "FIRST CHILD"}}, {}, {{sum::kWages, 5000}, {sum::kAgi, 5000}}},
      {"one child, insurance", 0, one_child, {{w::kHealthInsurance, 300}}, {{sum::kWages, 5000}, {sum::kAgi, 5000}}},
      {"AGI 12,000, born in 1991", 0,
       {{w::kHasChild, "YY"}, {w::kChild1Name, "FIRST CHILD"}, {w::kChild1Year, "91"}}, {{w::kHealthInsurance, 500}},
       {{sum::kWages, 9000}, {sum::kAgi, 12000}}},
      {"two children at 15,000", 3,
       {{w::kHasChild, "YY"}, {w::kChild1Name, "ANN"}, {w::kChild2Name, "BOB"}, {w::kChild2Year, "80"}}, {},
       {{sum::kWages, 15000}, {sum::kAgi, 15000}}},
      {"self-employed, insurance below 0", 0, one_child,
       {{w::kScholarships, 100}, {w::kNontaxableEarned, 200}, {w::kHealthInsurance, -5}},
       {{sum::kWages, 1000}, {sum::kSeEicEarnings.taxpayer, 4000}, {sum::kSeTax.taxpayer, 600},
        {sum::kStatutoryReceipts.taxpayer, 300}, {sum::kAgi, 5000}}},
  };
  for (const Case& k : kCases) {
    Run(ScheduleEicHandler, k);
    ExpectExplained("W030 ", {sum::kEic}, k.name);
  }
}

// A form not on file is computed and kept nowhere: none of its lines is recorded, only what it
// hands on, as the empty form makes it.
TEST_F(CreditsTrail, AFormNotOnFileRecordsOnlyWhatItHandsOn) {
  struct Form {
    int (*handler)(int);
    std::vector<int> handed;
  } kForms[] = {
      {Form2441Handler, {sum::kDependentCareBenefits, sum::kChildCareCredit}},
      {ScheduleRHandler, {sum::kElderlyCredit}},
      {ScheduleEicHandler, {sum::kEic}},
  };
  for (const Form& f : kForms) {
    SetUp();
    store::ScreenBuffer().changed = false;
    SetSums({{sum::kLine7Wages.taxpayer, 5000}, {sum::kWages, 5000}, {sum::kAgi, 5000}, {sum::kTotalIncome, 5000}});
    {
      const trail::Recording recording;
      f.handler(console::kRecompute);
      EXPECT_TRUE(trail::On());
    }
    const trail::Trail& t = trail::Recorded();
    ASSERT_EQ(t.Latest().size(), f.handed.size()) << f.handed[0];
    for (int k : f.handed) {
      const trail::Step* s = t.Find(trail::SummaryPlace(k));
      ASSERT_NE(s, nullptr) << k;
      EXPECT_EQ(s->value, Sum(k)) << k;
      EXPECT_EQ(s->value, 0) << k;
    }
  }
}

// The three forms through the complete calculation, on a return in a data directory.
class CreditsCalc : public CalculatedReturnTest {};

// A joint return: W-2 wages of 14,000 and 3,000, two persons in care (4,000 paid), 4,000 of
// dependent care benefits, two children of whom one born in 1991, health insurance 200.
TEST_F(CreditsCalc, TheCompleteCalculationCarriesTheCreditsToForm1040) {
  Taxpayer('2');
  Put(InstanceId(form::kW2, 'A'), {{12, 1400000}}, {{1, "A"}, {2, "T"}});  // wages in cents
  Put(InstanceId(form::kW2, 'B'), {{12, 300000}}, {{1, "B"}, {2, "S"}});
  Put(InstanceId(form::k2441), {{c::kQualifyingPersons, 2}, {c::kProvider1Paid, 4000}, {c::kPaidExpenses, 4000},
                                {c::kBenefits, 4000}});
  Put(InstanceId(form::kEic), {{w::kHealthInsurance, 200}},
      {{w::kHasChild, "YY"}, {w::kChild1Name, "OLDER"}, {w::kChild1Year, "86"}, {w::kChild2Name, "BABY"},
       {w::kChild2Year, "91"}});
  CalculateReturn();
  EXPECT_TRUE(LastCalcReport().not_calculated.empty());
  // Part III: line 21 4,000, line 24 the spouse's 3,000, line 25 3,000, line 26 1,000 taxable.
  EXPECT_EQ(Stored(InstanceId(form::k2441), c::kExcludedBenefits), 3000);
  EXPECT_EQ(StoredSum(sum::kDependentCareBenefits), 1000);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page1), screens::area_1040a::kDependentCareBenefits), 1000);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page1), screens::area_1040a::kWages), 18000);
  EXPECT_EQ(StoredSum(sum::kAgi), 18000);
  // Part II: 4,800 - 3,000 = 1,800 on line 8, under both earned incomes; AGI 18,000 gives .26
  // (16,001 .. 18,000): 468.
  EXPECT_EQ(Stored(InstanceId(form::k2441), c::kSmallest), 1800);
  EXPECT_EQ(Stored(InstanceId(form::k2441), c::kCareRate), 26);
  EXPECT_EQ(StoredSum(sum::kChildCareCredit), 468);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), screens::area_1040b::kChildCareCredit), 468);
  // Tax: 18,000 less the joint standard deduction of 5,700 (no exemptions entered) = 12,300,
  // table middle 12,325 at 15 % = 1,848.75: 1,849; line 46 1,849 - 468 = 1,381.
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), screens::area_1040b::kTaxBeforeCredits), 1849);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), screens::area_1040b::kTaxAfterCredits), 1381);
  // EIC on 18,000 (band middle 18,025, 6,775 above 11,250) with two children: 1,235.22 -
  // 837.39 = 397.83: 398; health insurance 428.40 - 290.31 = 138.09: 138 (under the 200
  // paid); extra credit 357 - 241.87 = 115.13: 115.
  EXPECT_EQ(Stored(InstanceId(form::kEic), w::kBasicCredit), 398);
  EXPECT_EQ(Stored(InstanceId(form::kEic), w::kHealthCredit), 138);
  EXPECT_EQ(Stored(InstanceId(form::kEic), w::kExtraCredit), 115);
  EXPECT_EQ(StoredSum(sum::kEic), 651);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), screens::area_1040b::kEic), 651);
  // Owed: 1,381 of tax less 651 of payments.
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), screens::area_1040b::kAmountOwed), 730);
  // A second calculation writes nothing.
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
  EXPECT_TRUE(Check().ok());
}

// A single filer of 65 with 9,000 of wages: Schedule R's credit reaches line 42 and lowers
// the tax of line 46.
TEST_F(CreditsCalc, ScheduleRReachesLine42) {
  Taxpayer('1');
  Put(InstanceId(form::kW2, 'A'), {{12, 900000}}, {{1, "A"}, {2, "T"}});
  Put(InstanceId(form::kScheduleR), {}, {{r::kYou65, "YNNNN"}});
  CalculateReturn();
  // AGI 9,000: 5,000 - 750 = 4,250, 15 % = 638 (637.5 rounded up).
  EXPECT_EQ(Stored(InstanceId(form::kScheduleR), r::kLine21), 638);
  EXPECT_EQ(StoredSum(sum::kElderlyCredit), 638);
  // Tax: 9,000 - 3,400 = 5,600, table middle 5,625 at 15 % = 843.75: 844.
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), screens::area_1040b::kTaxBeforeCredits), 844);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), screens::area_1040b::kElderlyCredit), 638);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), screens::area_1040b::kTaxAfterCredits), 206);
  EXPECT_FALSE(StoredRemark(kRemarkForm6251ForScheduleR));
  EXPECT_TRUE(Check().ok());
}

// Form 2441's limit through the calculation. A Schedule C makes the worksheet apply. Without
// a Form 6251 on file the minimum tax is worked from a cleared form (line 18 0 here): the full
// credit is allowed and remark 8 asks for Form 6251. With incentive stock options of 17,400
// on Form 6251, its line 18 limits the credit and the taxpayer record marks line 41 "AMT".
TEST_F(CreditsCalc, TheCreditLimitWithScheduleCData) {
  Taxpayer('1');
  Put(InstanceId(form::kW2, 'A'), {{12, 2500000}}, {{1, "A"}, {2, "T"}});
  Put(InstanceId(form::k2441), {{c::kQualifyingPersons, 1}, {c::kProvider1Paid, 3000}, {c::kPaidExpenses, 3000}});
  Put(InstanceId(form::kScheduleC, 'A'), {{screens::area_c010::kGrossReceipts, 100}},
      {{screens::area_c010::kLetter, "A"}, {screens::area_c010::kOwner, "T"}});
  CalculateReturn();
  // AGI 25,100: .22 of 2,400 = 528. Tax (line 6a is not checked: no exemption): 25,100 -
  // 3,400 = 21,700, middle 21,725: 3,052.50 + 28 % of 1,375 = 3,437.50: 3,438. Form 6251 from
  // a cleared form: line 1 21,700 + 3,400 = 25,100, under the 30,000 exemption: line 18 0, so
  // WC is the whole of line 40.
  EXPECT_EQ(StoredSum(sum::kAgi), 25100);
  EXPECT_EQ(StoredSum(sum::kLine40), 3438);
  EXPECT_EQ(StoredSum(sum::kAmt24Percent), 0);
  EXPECT_EQ(Stored(InstanceId(form::k2441), c::kTentativeCredit), 528);
  EXPECT_EQ(Stored(InstanceId(form::k2441), c::kDisallowed), 0);
  EXPECT_EQ(StoredSum(sum::kChildCareCredit), 528);
  EXPECT_TRUE(StoredRemark(kRemarkForm6251For2441));
  // Form 6251 with 17,400 of incentive stock options: line 11 42,500, line 17 12,500, line 18
  // 3,000. WC: 3,438 - 3,000 = 438, so 90 is disallowed.
  Put(InstanceId(form::k6251), {{screens::area_6251a::kIncentiveStockOptions, 17400}});
  CalculateReturn();
  EXPECT_EQ(StoredSum(sum::kAmt24Percent), 3000);
  EXPECT_EQ(Stored(InstanceId(form::k2441), c::kCreditAllowed), 438);
  EXPECT_EQ(Stored(InstanceId(form::k2441), c::kDisallowed), 90);
  EXPECT_EQ(StoredSum(sum::kChildCareCredit), 438);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), screens::area_1040b::kChildCareCredit), 438);
  EXPECT_FALSE(StoredRemark(kRemarkForm6251For2441));
  store::GetTp();
  EXPECT_EQ(store::TaxpayerBuf().text[store::tp::kChildCareAmtLimit], 'Y');
  // A second calculation writes nothing.
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
  EXPECT_TRUE(Check().ok());
}

// Without business schedules the limit comes from line W6: 25,000 of private activity bond
// interest on Form 6251 lifts W1 over W2. The first run of Form 2441 sees the minimum tax of
// the previous calculation, its second run this one's; a second calculation writes nothing.
TEST_F(CreditsCalc, TheShortTestsLimitKeepsTheRemarksInOrder) {
  Taxpayer('1');
  Put(InstanceId(form::kW2, 'A'), {{12, 2000000}}, {{1, "A"}, {2, "T"}});
  Put(InstanceId(form::k2441), {{c::kQualifyingPersons, 2}, {c::kProvider1Paid, 4800}, {c::kPaidExpenses, 4800}});
  Put(InstanceId(form::k6251), {{screens::area_6251a::kPrivateBondInterest, 25000}});
  for (int calculation = 1; calculation <= 2; ++calculation) {
    CalculateReturn();
    // W1 20,000 + 25,000 = 45,000; W3 15,000; W5 3,600. Line 40 (no exemption): 20,000 -
    // 3,400 = 16,600, table middle 16,625 at 15 % = 2,493.75: 2,494; W6 0, under line 16 (.25
    // of 4,800 = 1,200). Form 6251: 16,600 + 3,400 + 25,000 = 45,000 less 30,000: line 18
    // 3,600. WA 2,494 - WB 3,600 is below 0: nothing is allowed.
    EXPECT_EQ(StoredSum(sum::kLine40), 2494) << calculation;
    EXPECT_EQ(StoredSum(sum::kAmt24Percent), 3600) << calculation;
    EXPECT_EQ(Stored(InstanceId(form::k2441), c::kWorksheetIncome), 45000) << calculation;
    EXPECT_EQ(Stored(InstanceId(form::k2441), c::kTaxW6), 0) << calculation;
    EXPECT_EQ(Stored(InstanceId(form::k2441), c::kTentativeCredit), 1200) << calculation;
    EXPECT_EQ(StoredSum(sum::kChildCareCredit), 0) << calculation;
    EXPECT_EQ(LastCalcReport().form2441_runs, 2);
    EXPECT_EQ(Stored(kCalcScreenId, 0), 27) << calculation;
    EXPECT_FALSE(StoredRemark(kRemarkForm6251For2441)) << calculation;
  }
  EXPECT_EQ(LastCalcReport().instances_written, 0);
}

}  // namespace
}  // namespace calc
