// Tests of Form 6251 (the exemption and its phase-out, the 24 % rate, lines 5a to 5d with and
// without Schedule A, the energy preference limit, the minimum tax over the regular tax and
// the remarks), Form 8615 (the $1,100 allowance, itemizing, the share of line 12b, the three
// taxes and the remarks) and the tax at the maximum capital gains rate they share with
// Schedule D; each at the edges of the 32-bit range; and both forms through the complete
// calculation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/calculated_return_testing.h"
#include "calc/framework.h"
#include "calc/minimum_tax.h"
#include "calc/summary.h"
#include "calc/tax.h"
#include "console/fields.h"
#include "console/handler.h"
#include "console/video.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "screens/area_6251a.h"
#include "screens/area_8615a.h"
#include "screens/area_b010.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace a = screens::area_6251a;
namespace k = screens::area_8615a;

using Slots = std::vector<std::pair<int, int32_t>>;

class MinimumTax : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsole();
    store::ResetScreenRecords();
    store::ResetNavigation();
    store::Nav().reference = 3;
    StatusNumber(1);
    store::UseRec(store::ScreenBuffer());
    Remarks() = RemarkList();
    Remarks().collecting = true;
    Itemizing('Y');
  }
  void TearDown() override {
    store::Status() = store::FilingStatus();
    Remarks() = RemarkList();
  }
  // The return's filing status number 1..5, as the taxpayer screen sets it.
  void StatusNumber(int n) {
    store::Status() = store::FilingStatus{n - 1, n == 2, n == 3};
    Sum(sum::kFilingStatus) = n;
  }
  void Itemizing(char c) { store::TaxpayerBuf().text[store::tp::kItemizing] = c; }
  // The instance was typed on its screen (or is on file).
  void Entered() { store::CurrentBuf().changed = true; }
  void Set(const Slots& slots) {
    for (auto [n, v] : slots) Slot(n) = v;
  }
  bool Raised(int n) const {
    for (int i = 0; i < Remarks().count; ++i) {
      if (Remarks().numbers[i] == n) return true;
    }
    return false;
  }
};

// The exemption of 1991 Form 6251 lines 12 and 13 (30,000 single or head of household, 40,000
// joint or widow(er), 20,000 separate; less 25 % of the income over 112,500, 150,000 or 75,000)
// and the 24 % of line 18, with the minimum taxable income on line 11 taken from line 1 alone.
TEST_F(MinimumTax, TheExemptionItsPhaseOutAndThe24PercentRate) {
  struct Case {
    int status;
    int32_t amti;
    int32_t excess, reduction, exemption, line17, line18;
  } kCases[] = {
      // The example of the form's arithmetic: 150,000 single.
      {1, 150000, 37500, 9375, 20625, 129375, 31050},
      {1, 112500, 0, 0, 30000, 82500, 19800},           // at the threshold: the whole exemption
      {1, 112501, 1, 0, 30000, 82501, 19800},           // 0.25 rounds to 0
      {1, 112502, 2, 1, 29999, 82503, 19801},           // 0.50 rounds up; 19,800.72
      {1, 232500, 120000, 30000, 0, 232500, 55800},     // phased out exactly
      {1, 400000, 287500, 71875, 0, 400000, 96000},     // never below 0
      {1, 20000, 0, 0, 30000, 0, 0},                    // under the exemption: no tax
      {2, 150000, 0, 0, 40000, 110000, 26400},
      {2, 200000, 50000, 12500, 27500, 172500, 41400},
      {3, 75000, 0, 0, 20000, 55000, 13200},
      {3, 100000, 25000, 6250, 13750, 86250, 20700},
      {4, 150000, 37500, 9375, 20625, 129375, 31050},  // head of household as single
      {5, 200000, 50000, 12500, 27500, 172500, 41400},  // widow(er) as joint
      {1, -50000, 0, 0, 30000, 0, 0},                   // a loss
  };
  for (const Case& c : kCases) {
    SetUp();
    StatusNumber(c.status);
    Sum(sum::kLine35) = c.amti;
    Form6251Handler(console::kRecompute);
    const std::string what = std::to_string(c.status) + " " + std::to_string(c.amti);
    EXPECT_EQ(Slot(a::kAmti), c.amti) << what;
    EXPECT_EQ(Slot(a::kPhaseOutExcess), c.excess) << what;
    EXPECT_EQ(Slot(a::kPhaseOutReduction), c.reduction) << what;
    EXPECT_EQ(Slot(a::kExemption), c.exemption) << what;
    EXPECT_EQ(Slot(a::kAmtiLessExemption), c.line17) << what;
    EXPECT_EQ(Slot(a::kTentativeBeforeCredit), c.line18) << what;
    EXPECT_EQ(Sum(sum::kAmt24Percent), c.line18) << what;
  }
}

// Line 8, the energy preference, is limited to 40 % of line 7; a line 7 below zero allows
// none of it (40 % of a loss would add to the income).
TEST_F(MinimumTax, TheEnergyPreferenceIsLimitedTo40PercentOfLine7) {
  struct Case {
    int32_t line7, energy;
    int32_t allowed, line9;
  } kCases[] = {
      {100000, 50000, 40000, 60000},  // the Part's example
      {100000, 30000, 30000, 70000},
      {100000, 40000, 40000, 60000},
      {100001, 50000, 40000, 60001},  // 40,000.4 rounds down
      {100000, 0, 0, 100000},
      {-10000, 0, 0, -10000},
      {-10000, 5000, 0, -10000},
  };
  for (const Case& c : kCases) {
    SetUp();
    Sum(sum::kLine35) = c.line7;
    Slot(a::kEnergyPreference) = c.energy;
    Form6251Handler(console::kRecompute);
    EXPECT_EQ(Slot(a::kLine7Total), c.line7) << c.line7 << " " << c.energy;
    EXPECT_EQ(Slot(a::kEnergyAllowed), c.allowed) << c.line7 << " " << c.energy;
    EXPECT_EQ(Slot(a::kLine9Income), c.line9) << c.line7 << " " << c.energy;
    EXPECT_EQ(Slot(a::kEnergyPreference), c.energy) << "the typed amount stays";
  }
}

// Lines 5a to 5d: the standard deduction when not itemizing; when itemizing, medical expenses
// up to 2.5 % of the adjusted gross income, Schedule A line 24 and line 8. Remark 19 says
// that Schedule A's deductions are not used, only for a form the user entered.
TEST_F(MinimumTax, Lines5aTo5dWithAndWithoutScheduleA) {
  struct Case {
    const char* name;
    char itemizing;
    bool entered;
    int32_t agi, medical, itemized;
    int32_t line5a, line5b, line5c, line5d;
    bool remark19;
  } kCases[] = {
      {"itemizing, medical over 2.5 %", 'Y', true, 80000, 5000, 20000, 0, 2000, 1200, 4500, false},
      {"itemizing, medical under 2.5 %", 'Y', true, 80000, 1500, 20000, 0, 1500, 1200, 4500, false},
      {"itemizing with a loss", 'Y', true, -20000, 1500, 20000, 0, 0, 1200, 4500, false},
      {"standard deduction, Schedule A filled", 'N', true, 80000, 5000, 20000, 3400, 0, 0, 0, true},
      {"standard deduction, Schedule A empty", 'N', true, 80000, 0, 0, 3400, 0, 0, 0, false},
      {"standard deduction, form not entered", 'N', false, 80000, 5000, 20000, 3400, 0, 0, 0, false},
      {"not calculated yet (blank)", ' ', true, 80000, 5000, 20000, 3400, 0, 0, 0, true},
  };
  for (const Case& c : kCases) {
    SetUp();
    Itemizing(c.itemizing);
    if (c.entered) Entered();
    Sum(sum::kAgi) = c.agi;
    Sum(sum::kMedical) = c.medical;
    Sum(sum::kScheduleALine24) = 1200;
    Sum(sum::kScheduleATaxes) = 4500;
    Sum(sum::kItemizedDeductions) = c.itemized;
    Sum(sum::kStandardDeduction) = 3400;
    Set({{a::kStandardDeduction, 99}, {a::kMedical, 99}, {a::kMiscellaneous, 99}, {a::kTaxes, 99}});  // stale
    Sum(sum::kLine35) = 50000;
    Form6251Handler(console::kRecompute);
    EXPECT_EQ(Slot(a::kStandardDeduction), c.line5a) << c.name;
    EXPECT_EQ(Slot(a::kMedical), c.line5b) << c.name;
    EXPECT_EQ(Slot(a::kMiscellaneous), c.line5c) << c.name;
    EXPECT_EQ(Slot(a::kTaxes), c.line5d) << c.name;
    EXPECT_EQ(Slot(a::kAdjustmentsTotal), c.line5a + c.line5b + c.line5c + c.line5d) << c.name;
    EXPECT_EQ(Raised(kRemarkForm6251NoScheduleA), c.remark19) << c.name;
  }
}

// Lines 1 to 7 and the amounts published: the net operating loss is added back whatever its
// sign, the itemized deductions limitation is taken away again, the adjustments and the
// preference items (6b for the credit limits) join them.
TEST_F(MinimumTax, Lines1To7AndTheAmountsOtherFormsRead) {
  Entered();
  Sum(sum::kLine35) = 90000;
  Sum(sum::kItemizedLimitation) = 1500;
  Set({{a::kNolDeduction, -4000}, {a::kTaxRefund, -300}, {a::kIncentiveStockOptions, 25000},
       {a::kOtherAdjustments, 700}, {a::kAppreciatedProperty, 100}, {a::kPrivateBondInterest, 6000},
       {a::kDepletion, 200}, {a::kRealPropertyPre1987, 300}, {a::kIntangibleDrilling, 400}});
  Sum(sum::kMedical) = 0;
  Sum(sum::kScheduleALine24) = 800;
  Sum(sum::kScheduleATaxes) = 5000;
  Form6251Handler(console::kRecompute);
  EXPECT_EQ(Slot(a::kTaxableIncome), 90000);
  EXPECT_EQ(Slot(a::kNolDeduction), 4000);
  EXPECT_EQ(Sum(sum::kAmtNol), 4000);
  EXPECT_EQ(Slot(a::kItemizedLimitation), -1500);
  EXPECT_EQ(Slot(a::kCombinedIncome), 92500);
  // 800 + 5,000 - 300 + 25,000 + 700.
  EXPECT_EQ(Slot(a::kAdjustmentsTotal), 31200);
  EXPECT_EQ(Slot(a::kPreferencesTotal), 7000);
  EXPECT_EQ(Sum(sum::kAmtBondInterest), 6000);
  EXPECT_EQ(Slot(a::kLine7Total), 92500 + 31200 + 7000);
  EXPECT_NE(Sum(sum::kFormData) & sum::kForm6251Data, 0);
  // A stored limitation that is negative already stays negative.
  Sum(sum::kItemizedLimitation) = -1500;
  Form6251Handler(console::kRecompute);
  EXPECT_EQ(Slot(a::kItemizedLimitation), -1500);
}

// Lines 19 to 22 and Form 1040 line 48: the tentative minimum tax over the regular tax less
// the foreign tax credit, each line with its typed adjustment; a form that was not entered
// carries nothing and raises remark 7 when it would have carried a tax.
TEST_F(MinimumTax, TheMinimumTaxOverTheRegularTax) {
  struct Case {
    const char* name;
    bool entered;
    int32_t amt_credit, regular, foreign, regular_adjust, amt_adjust;
    int32_t tentative, line21, line22, carried;
    bool remark7;
  } kCases[] = {
      // Line 18 is 31,050 (150,000 single).
      {"over the regular tax", true, 0, 25000, 0, 0, 0, 31050, 25000, 6050, 6050, false},
      {"with the foreign tax credits", true, 1050, 25000, 2000, 0, 0, 30000, 23000, 7000, 7000, false},
      {"under the regular tax", true, 0, 40000, 0, 0, 0, 31050, 40000, 0, 0, false},
      {"a credit over the regular tax", true, 0, 1000, 5000, 0, 0, 31050, 0, 31050, 31050, false},
      {"adjusted lines", true, 0, 25000, 0, 50, -30, 31050, 25050, 6000, 5970, false},
      {"not entered", false, 0, 25000, 0, 0, 0, 31050, 25000, 6050, 0, true},
      {"not entered, no tax", false, 0, 40000, 0, 0, 0, 31050, 40000, 0, 0, false},
  };
  for (const Case& c : kCases) {
    SetUp();
    if (c.entered) Entered();
    Sum(sum::kLine35) = 150000;
    Sum(sum::kTaxPlus8814) = c.regular;
    Sum(sum::kForeignTaxCredit) = c.foreign;
    Sum(sum::kAmt) = 12345;  // stale
    Set({{a::kAmtForeignCredit, c.amt_credit}, {a::kRegularTaxAdjustment, c.regular_adjust},
         {a::kAmtAdjustment, c.amt_adjust}});
    Form6251Handler(console::kRecompute);
    EXPECT_EQ(Slot(a::kTentativeMinimumTax), c.tentative) << c.name;
    EXPECT_EQ(Slot(a::kRegularTax), c.line21) << c.name;
    EXPECT_EQ(Slot(a::kAmtFigured), c.line22) << c.name;
    EXPECT_EQ(Slot(a::kMinimumTax), c.line22 + c.amt_adjust) << c.name;
    EXPECT_EQ(Sum(sum::kAmt), c.carried) << c.name;
    EXPECT_EQ(Raised(kRemarkFileForm6251), c.remark7) << c.name;
    EXPECT_EQ((Sum(sum::kFormData) & sum::kForm6251Data) != 0, c.entered) << c.name;
  }
}

TEST_F(MinimumTax, Form6251AtTheEdgesOfTheRange) {
  for (int32_t v : {INT32_MAX, INT32_MIN}) {
    for (char itemizing : {'Y', 'N'}) {
      SetUp();
      Entered();
      Itemizing(itemizing);
      for (int n : {a::kNolDeduction, a::kTaxRefund, a::kHomeMortgageInterest, a::kInvestmentInterest,
                    a::kDepreciation, a::kCirculationResearch, a::kMiningCosts, a::kLongTermContracts,
                    a::kPollutionControl, a::kInstallmentSales, a::kAdjustedGain, a::kIncentiveStockOptions,
                    a::kPassiveActivities, a::kEstatesTrusts, a::kOtherAdjustments, a::kAppreciatedProperty,
                    a::kPrivateBondInterest, a::kDepletion, a::kRealPropertyPre1987, a::kLeasedPropertyPre1987,
                    a::kPollutionAmortization, a::kIntangibleDrilling, a::kEnergyPreference, a::kAmtNolDeduction,
                    a::kAmtiAdjustment, a::kExemptionAdjustment, a::kAmtForeignCredit, a::kRegularTaxAdjustment,
                    a::kAmtAdjustment}) {
        Slot(n) = v;
      }
      for (int s : {sum::kLine35, sum::kItemizedLimitation, sum::kAgi, sum::kMedical, sum::kScheduleALine24,
                    sum::kScheduleATaxes, sum::kStandardDeduction, sum::kTaxPlus8814, sum::kForeignTaxCredit}) {
        Sum(s) = v;
      }
      Form6251Handler(console::kRecompute);
      EXPECT_TRUE(Raised(kRemarkAmountTooLarge)) << v << itemizing;
      // The loss deduction is added back as a positive amount even from the lowest entry;
      // line 7 stops at the end of the range the entries point to.
      EXPECT_EQ(Slot(a::kNolDeduction), INT32_MAX) << v;
      EXPECT_EQ(Sum(sum::kAmtNol), INT32_MAX) << v;
      EXPECT_EQ(Slot(a::kItemizedLimitation), v > 0 ? -INT32_MAX : INT32_MIN) << v;
      EXPECT_EQ(Slot(a::kLine7Total), v) << v << itemizing;
      if (v > 0) {
        EXPECT_EQ(Slot(a::kExemption), INT32_MAX);
      }
      EXPECT_GE(Slot(a::kAmtiLessExemption), 0) << v;
      EXPECT_GE(Slot(a::kAmtFigured), 0) << v;
      EXPECT_EQ(Sum(sum::kAmt), Slot(a::kMinimumTax)) << v;
    }
  }
}

// The tax at the maximum capital gains rate of 1991 (Schedule D Part IV): the figures by the
// rate schedules. Single 60,000 with a long-term gain of 10,000: ComputeTax (50,000) =
// 11,158.50 + 31 % of 700 = 11,376, plus 28 % of 10,000 = 14,176 (against 14,476 without
// the rate); at the threshold 49,300 the tax table's 11,166.
TEST(CapitalGainTax, TheMaximumRateAtItsThresholds) {
  struct Case {
    const char* name;
    int32_t income;
    int status;
    int32_t short_gain, long_gain;
    int32_t tax, taxed_at_28;
  } kCases[] = {
      {"single over the threshold", 60000, 1, 0, 10000, 14176, 10000},
      {"single at the threshold", 49300, 1, 0, 10000, 11166, 0},
      // 49,301: ComputeTax (39,301), the table's 8,366, plus 2,800.
      {"single just over", 49301, 1, 0, 10000, 11166, 10000},
      // The short-term loss takes 4,000 off: ComputeTax (54,000) = 12,616, plus 1,680.
      {"a short-term loss", 60000, 1, -4000, 10000, 14296, 6000},
      {"the net is a loss", 60000, 1, -10000, 10000, 14476, 0},
      {"no long-term gain", 60000, 1, 10000, 0, 14476, 0},
      {"a long-term loss", 60000, 1, 20000, -5000, 14476, 0},
      // The gain past the 15 % bracket: ComputeTax (20,350) = 3,060, plus 28 % of 79,650.
      {"a gain larger than the income", 100000, 1, 0, 200000, 3060 + 22302, 200000},
      // Joint at 82,150: 5,100 + 28 % of 48,150 = 18,582; 82,151 with 20,000 of gain:
      // ComputeTax (62,151) = 12,982.28 -> 12,982, plus 5,600.
      {"joint at the threshold", 82150, 2, 0, 20000, 18582, 0},
      {"joint just over", 82151, 2, 0, 20000, 12982 + 5600, 20000},
      {"widow(er) as joint", 82151, 5, 0, 20000, 12982 + 5600, 20000},
      // Separate 50,000: ComputeTax (40,000), the table's 2,550 + 28 % of 23,025 (the row's
      // middle 40,025 less 17,000) = 8,997; plus 2,800.
      {"separate", 50000, 3, 0, 10000, 8997 + 2800, 10000},
      // Head of household 80,000: ComputeTax (70,000) = 4,095 + 28 % of 42,700 = 16,051;
      // 70,450 is its threshold.
      {"head of household", 80000, 4, 0, 10000, 16051 + 2800, 10000},
  };
  for (const Case& c : kCases) {
    int32_t at28 = -1;
    EXPECT_EQ(CapitalGainTax(c.income, c.status, c.short_gain, c.long_gain, at28), c.tax) << c.name;
    EXPECT_EQ(at28, c.taxed_at_28) << c.name;
    const MaximumRateTax m = MaximumRateTaxFor(c.income, c.status, c.short_gain, c.long_gain);
    EXPECT_EQ(m.tax, c.tax) << c.name;
    EXPECT_EQ(m.applies, c.taxed_at_28 != 0) << c.name;
    if (m.applies) {
      EXPECT_EQ(m.regular_part + m.gain_part, c.income) << c.name;
      EXPECT_EQ(m.regular_tax, ComputeTax(m.regular_part, c.status)) << c.name;
    } else {
      EXPECT_EQ(c.tax, ComputeTax(c.income, c.status)) << c.name;
    }
  }
}

TEST(CapitalGainTax, AStatusOutsideOneToFiveGivesNoTaxAndLeavesTheGain) {
  for (int status : {0, 6, -1, 65535}) {
    int32_t at28 = 1234;
    EXPECT_EQ(CapitalGainTax(60000, status, 0, 10000, at28), 0) << status;
    EXPECT_EQ(at28, 1234) << status;
    EXPECT_FALSE(MaximumRateTaxFor(60000, status, 0, 10000).applies) << status;
  }
}

TEST(CapitalGainTax, AtTheEdgesOfTheRange) {
  for (int32_t income : {INT32_MAX, INT32_MIN, 0}) {
    for (int32_t gain : {INT32_MAX, INT32_MIN, 1}) {
      int32_t at28 = 0;
      const int32_t tax = CapitalGainTax(income, 1, gain, gain, at28);
      EXPECT_GE(tax, 0) << income << " " << gain;
      EXPECT_LE(tax, ComputeTax(income, 1)) << "the rate never adds tax: " << income << " " << gain;
      EXPECT_LE(at28, NonNeg(gain));
    }
  }
}

// Form 8615 lines 1 to 3: the investment income over $1,100, or over the child's itemized
// deductions connected with it plus $550 when that is larger.
TEST_F(MinimumTax, Form8615TheAllowanceOfLine2) {
  struct Case {
    const char* name;
    int32_t total, wages;
    char itemizing;
    int32_t connected;
    int32_t line1, standard, itemized, line2, line3;
  } kCases[] = {
      {"1,100 or less", 1100, 0, 'N', 0, 1100, 0, 0, 0, 0},
      {"1,101", 1101, 0, 'N', 0, 1101, 1100, 0, 1100, 1},
      {"3,000", 3000, 0, 'N', 0, 3000, 1100, 0, 1100, 1900},
      {"wages are not investment income", 5000, 2000, 'N', 0, 3000, 1100, 0, 1100, 1900},
      {"itemizing 200", 3000, 0, 'Y', 200, 3000, 0, 550, 1100, 1900},
      {"itemizing 800", 3000, 0, 'Y', 800, 3000, 0, 550, 1350, 1650},
      {"itemizing over the income", 3000, 0, 'Y', 5000, 3000, 0, 550, 5550, 0},
      {"itemizing, 1,100 or less", 1000, 0, 'Y', 800, 1000, 0, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    Entered();
    Itemizing(c.itemizing);
    Slot(k::kParentStatus) = 2;
    Slot(k::kConnectedDeductions) = c.connected;
    Sum(sum::kTotalIncome) = c.total;
    Sum(sum::kLine7Wages.taxpayer) = c.wages;
    Sum(sum::kTaxableIncome) = c.total - 550;
    Sum(sum::kForm8615Tax) = 777;  // stale
    Form8615Handler(console::kRecompute);
    EXPECT_EQ(Slot(k::kInvestmentIncome), c.line1) << c.name;
    EXPECT_EQ(Slot(k::kStandardAllowance), c.standard) << c.name;
    EXPECT_EQ(Slot(k::kItemizedAllowance), c.itemized) << c.name;
    EXPECT_EQ(Slot(k::kLine2Allowance), c.line2) << c.name;
    EXPECT_EQ(Slot(k::kNetInvestmentIncome), c.line3) << c.name;
    if (c.line3 == 0) {
      EXPECT_EQ(Slot(k::kCombinedIncome), 0) << c.name;
      EXPECT_EQ(Slot(k::kChildTax), 0) << c.name;
      EXPECT_EQ(Sum(sum::kForm8615Tax), 0) << c.name;
    } else {
      EXPECT_GT(Sum(sum::kForm8615Tax), 0) << c.name;
    }
  }
}

// The whole form by the 1991 rate schedules and tax table: a single child with 3,000 of
// interest, taxable income 2,450 (the dependent's standard deduction of 550, no exemption),
// parents filing jointly with taxable income 60,000 and a tax of 12,380 (5,100 + 28 % of
// 26,000). Line 8 61,900: 5,100 + 28 % of 27,900 = 12,912; line 11 532. Line 14 550: the
// table's 84 (15 % of 562.50); line 16 616; line 17: the table's 369 on 2,450 (15 % of
// 2,462.50); line 18 616.
TEST_F(MinimumTax, Form8615ByTheRateSchedules) {
  Entered();
  Itemizing('N');
  Sum(sum::kTotalIncome) = 3000;
  Sum(sum::kTaxableIncome) = 2450;
  Set({{k::kParentStatus, 2}, {k::kParentIncome, 60000}, {k::kParentTax, 12380}});
  Form8615Handler(console::kRecompute);
  const Slots want = {{k::kNetInvestmentIncome, 1900}, {k::kTaxableIncome, 2450}, {k::kLine5Smaller, 1900},
                      {k::kCombinedIncome, 61900},     {k::kParentRateTax, 12912}, {k::kParentRateExcess, 532},
                      {k::kLine12aTotal, 0},           {k::kLine12bShare, 0},      {k::kChildShare, 532},
                      {k::kLine14Income, 550},         {k::kLine14Tax, 84},        {k::kLine16Total, 616},
                      {k::kChildOwnTax, 369},          {k::kChildTax, 616}};
  for (auto [n, v] : want) EXPECT_EQ(Slot(n), v) << "slot " << n;
  EXPECT_EQ(Sum(sum::kForm8615Tax), 616);
  EXPECT_FALSE(Raised(kRemarkChildNotSingle));
  EXPECT_FALSE(Raised(kRemarkParentStatus));
}

// Line 12b, the child's share in hundredths of the net investment income of the parent's
// children, and line 13, that share of line 11.
TEST_F(MinimumTax, Form8615TheShareOfLine12b) {
  struct Case {
    int32_t line5, others;
    int32_t line12a, share, line13;
  } kCases[] = {
      {1900, 1900, 3800, 50, 266},  // 0.50 of 532
      {1000, 2000, 3000, 33, 176},  // 0.33 of 532 = 175.56
      {1900, 0, 0, 0, 532},         // no other children: all of line 11
      {1900, -500, 0, 0, 532},      // a negative entry counts as none
      {1, 1000000, 1000001, 0, 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    Entered();
    Itemizing('N');
    // Line 11 is 532 as in the full example whatever line 5 is: the parent's tax is typed
    // 532 below the tax on line 8.
    Sum(sum::kTotalIncome) = c.line5 + 1100;
    Sum(sum::kTaxableIncome) = c.line5;
    Set({{k::kParentStatus, 2}, {k::kParentIncome, 60000}, {k::kOtherChildrenIncome, c.others}});
    int32_t at28 = 0;
    Slot(k::kParentTax) = CapitalGainTax(60000 + c.line5 + NonNeg(c.others), 2, 0, 0, at28) - 532;
    Form8615Handler(console::kRecompute);
    EXPECT_EQ(Slot(k::kLine5Smaller), c.line5) << c.line5 << " " << c.others;
    EXPECT_EQ(Slot(k::kParentRateExcess), 532) << c.line5 << " " << c.others;
    EXPECT_EQ(Slot(k::kLine12aTotal), c.line12a) << c.line5 << " " << c.others;
    EXPECT_EQ(Slot(k::kLine12bShare), c.share) << c.line5 << " " << c.others;
    EXPECT_EQ(Slot(k::kChildShare), c.line13) << c.line5 << " " << c.others;
  }
}

// The parent's filing status: left at 0 (or a stored value outside 1..5) raises remark 22 and
// line 9 is 0; a child's return not filed as Single raises remark 10 and the child's own taxes
// take its status. A form without data raises nothing and carries nothing.
TEST_F(MinimumTax, Form8615TheFilingStatusesAndTheirRemarks) {
  struct Case {
    const char* name;
    bool entered;
    int32_t parent;
    int child;
    bool remark22, remark10;
    int32_t line9, line17;
  } kCases[] = {
      {"both given", true, 2, 1, false, false, 12912, 369},
      {"parent's status 0", true, 0, 1, true, false, 0, 369},
      {"parent's status stored as 7", true, 7, 1, true, false, 0, 369},
      {"parent single", true, 1, 1, false, false, 15065, 369},  // 11,158.50 + 31 % of 12,600 = 15,064.50
      {"child married filing separately", true, 2, 3, false, true, 12912, 369},
      {"child's status out of range", true, 2, 0, false, true, 12912, 0},
      {"not entered", false, 0, 2, false, false, 0, 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    if (c.entered) Entered();
    Itemizing('N');
    StatusNumber(1);
    Sum(sum::kFilingStatus) = c.child;
    Sum(sum::kTotalIncome) = 3000;
    Sum(sum::kTaxableIncome) = 2450;
    Sum(sum::kForm8615Tax) = 999;  // stale
    Set({{k::kParentStatus, c.parent}, {k::kParentIncome, 60000}});
    Form8615Handler(console::kRecompute);
    EXPECT_EQ(Raised(kRemarkParentStatus), c.remark22) << c.name;
    EXPECT_EQ(Raised(kRemarkChildNotSingle), c.remark10) << c.name;
    EXPECT_EQ(Slot(k::kParentRateTax), c.line9) << c.name;
    EXPECT_EQ(Slot(k::kChildOwnTax), c.line17) << c.name;
    if (!c.entered) {
      EXPECT_EQ(Sum(sum::kForm8615Tax), 0) << c.name;
    }
  }
}

// The long-term gains typed for lines 8 and 14 and the child's own gains for line 17 take
// the maximum capital gains rate; the gains taxed at 28 % are shown on lines 9 and 15.
TEST_F(MinimumTax, Form8615GainsAtTheMaximumRate) {
  Entered();
  Itemizing('N');
  Sum(sum::kTotalIncome) = 41100;
  Sum(sum::kTaxableIncome) = 40550;
  Sum(sum::kShortTermGain) = 0;
  Sum(sum::kLongTermGain) = 30000;
  Set({{k::kParentStatus, 2}, {k::kParentIncome, 100000}, {k::kLine8LongGain, 30000},
       {k::kLine14LongGain, 550}});
  Form8615Handler(console::kRecompute);
  // Line 8 140,000 joint: ComputeTax (110,000) = 18,582 + 31 % of 27,850 = 27,216 (by the
  // third row: 18,582 + 8,633.50), plus 28 % of 30,000 = 8,400.
  EXPECT_EQ(Slot(k::kCombinedIncome), 140000);
  EXPECT_EQ(Slot(k::kParentRateTax), 27216 + 8400);
  EXPECT_EQ(Slot(k::kLine9GainAt28), 30000);
  // Line 14 is 550, under the single threshold: the gain is not taxed apart.
  EXPECT_EQ(Slot(k::kLine14Income), 550);
  EXPECT_EQ(Slot(k::kLine15GainAt28), 0);
  // Line 17 on 40,550 single: under 49,300, the ordinary tax.
  EXPECT_EQ(Slot(k::kChildOwnTax), ComputeTax(40550, 1));
}

TEST_F(MinimumTax, Form8615AtTheEdgesOfTheRange) {
  for (int32_t v : {INT32_MAX, INT32_MIN}) {
    for (char itemizing : {'Y', 'N'}) {
      SetUp();
      Entered();
      Itemizing(itemizing);
      for (int n : {k::kEarnedAdjustment, k::kConnectedDeductions, k::kParentIncome, k::kOtherChildrenIncome,
                    k::kLine8ShortGain, k::kLine8LongGain, k::kParentTax, k::kLine14ShortGain, k::kLine14LongGain}) {
        Slot(n) = v;
      }
      Slot(k::kParentStatus) = 2;
      // The largest income less the lowest earned income: an investment income past the range.
      for (int s : {sum::kLine7Wages.taxpayer, sum::kScheduleCProfit.taxpayer, sum::kScheduleFProfit.taxpayer,
                    sum::kEarlyWithdrawalPenalty}) {
        Sum(s) = INT32_MIN;
      }
      Sum(sum::kTotalIncome) = INT32_MAX;
      Sum(sum::kTaxableIncome) = INT32_MAX;
      Sum(sum::kShortTermGain) = Sum(sum::kLongTermGain) = v;
      Form8615Handler(console::kRecompute);
      EXPECT_TRUE(Raised(kRemarkAmountTooLarge)) << v << itemizing;
      EXPECT_EQ(Slot(k::kInvestmentIncome), INT32_MAX) << v;
      EXPECT_EQ(Slot(k::kParentIncome), NonNeg(v)) << v;
      EXPECT_EQ(Slot(k::kOtherChildrenIncome), NonNeg(v)) << v;
      EXPECT_GE(Sum(sum::kForm8615Tax), 0) << v << itemizing;
      EXPECT_EQ(Sum(sum::kForm8615Tax), Slot(k::kChildTax)) << v;
      EXPECT_GE(Slot(k::kLine12bShare), 0) << v;
      EXPECT_LE(Slot(k::kLine12bShare), 100) << v;
    }
  }
}

TEST_F(MinimumTax, TheParentsFilingStatusFieldCheckAndTheErasePrompts) {
  struct Case {
    int32_t value;
    const char* error;
  } kCases[] = {{1, ""}, {3, ""}, {5, ""}, {0, "MUST BE 1 thru 5"}, {6, "MUST BE 1 thru 5"}, {-1, "MUST BE 1 thru 5"}};
  for (const Case& c : kCases) {
    console::FieldState& f = console::Fields();
    f.error_message.clear();
    f.cur.special = 1;
    f.new_value = c.value;
    EXPECT_EQ(Form8615Handler(console::kCheckField), 1);
    EXPECT_EQ(f.error_message, c.error) << c.value;
  }
  console::ResetFields();
  EXPECT_EQ(Form6251Handler(console::kVisitStart), 1);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE ALL OF FORM 6251");
  EXPECT_EQ(Form8615Handler(console::kVisitStart), 1);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE ALL OF FORM 8615");
}

// Both forms through the complete calculation, on a return in a data directory.
class MinimumTaxCalc : public CalculatedReturnTest {};

// A child's return: 3,000 of interest, a dependent (line 33b), no exemption. Line 37 2,450;
// Form 8615 with the parents' 60,000 and 12,380 gives 616 (see Form8615ByTheRateSchedules),
// which Form 1040 line 38 takes with the Form 8615 box.
TEST_F(MinimumTaxCalc, Form8615GivesForm1040Line38) {
  namespace b = screens::area_1040b;
  Taxpayer('1');
  Put(InstanceId(screens::kScreenBI), {{screens::area_b010::kInterest1, 3000}},
      {{screens::area_b010::kPayer1, "SAVINGS BANK"}});
  Put(InstanceId(form::k1040Page2), {}, {{b::kLine33bDependent, "Y"}});
  Put(InstanceId(form::k8615), {{k::kParentStatus, 2}, {k::kParentIncome, 60000}, {k::kParentTax, 12380}},
      {{k::kParentName, "ROBIN LEE"}});
  CalculateReturn();
  for (const std::string& id : LastCalcReport().not_calculated) EXPECT_NE(id, "8615A");
  EXPECT_EQ(StoredSum(sum::kTotalIncome), 3000);
  EXPECT_EQ(StoredSum(sum::kTaxableIncome), 2450);
  EXPECT_EQ(Stored(InstanceId(form::k8615), k::kNetInvestmentIncome), 1900);
  EXPECT_EQ(Stored(InstanceId(form::k8615), k::kChildTax), 616);
  EXPECT_EQ(StoredSum(sum::kForm8615Tax), 616);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), b::kTax), 616);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), b::kForm8615Tax), 616);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), b::kTotalTax), 616);
  store::GetRec(store::ThirdBuf(), InstanceId(form::k1040Page2), 0);
  EXPECT_EQ(store::ThirdBuf().text[b::kForm8615Box - 1], 'Y');
  EXPECT_FALSE(StoredRemark(kRemarkChildNotSingle));
  // The child's return filed as married filing separately says it must be Single.
  Taxpayer('3');
  CalculateReturn();
  EXPECT_TRUE(StoredRemark(kRemarkChildNotSingle));
}

// Single, wages of 200,000, standard deduction; incentive stock options of 100,000 and
// private activity bond interest of 20,000. Line 35 196,600, line 37 196,170 (exemption 2,150
// less 80 %), tax 56,688 (11,158.50 + 31 % of 146,870). Form 6251 starts from line 35, before
// the exemption, which the minimum tax does not allow: line 7 196,600 + 3,400 + 100,000 +
// 20,000 = 320,000, no exemption left (25 % of 207,500 is over 30,000), line 18 76,800, line
// 22 20,112 to Form 1040 line 48; total tax 76,800.
TEST_F(MinimumTaxCalc, Form6251GivesForm1040Line48) {
  namespace b = screens::area_1040b;
  Taxpayer('1');
  Put(InstanceId(form::kW2, 'A'), {{12, 20000000}}, {{1, "A"}, {2, "T"}});  // wages in cents
  Put(InstanceId(form::k1040Page1), {}, {{screens::area_1040a::kLine6aYourself, "Y"}});
  Put(InstanceId(form::k6251), {{a::kIncentiveStockOptions, 100000}, {a::kPrivateBondInterest, 20000}});
  CalculateReturn();
  EXPECT_EQ(StoredSum(sum::kAgi), 200000);
  EXPECT_EQ(StoredSum(sum::kTaxableIncome), 196170);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), b::kTax), 56688);
  const InstanceId id(form::k6251);
  EXPECT_EQ(Stored(id, a::kStandardDeduction), 3400);
  EXPECT_EQ(Stored(id, a::kLine7Total), 320000);
  EXPECT_EQ(Stored(id, a::kPhaseOutReduction), 51875);
  EXPECT_EQ(Stored(id, a::kExemption), 0);
  EXPECT_EQ(Stored(id, a::kTentativeBeforeCredit), 76800);
  EXPECT_EQ(Stored(id, a::kRegularTax), 56688);
  EXPECT_EQ(Stored(id, a::kMinimumTax), 20112);
  EXPECT_EQ(StoredSum(sum::kAmt), 20112);
  EXPECT_EQ(StoredSum(sum::kAmtBondInterest), 20000);
  EXPECT_EQ(StoredSum(sum::kAmt24Percent), 76800);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), b::kAmt), 20112);
  EXPECT_EQ(Stored(InstanceId(form::k1040Page2), b::kTotalTax), 76800);
  EXPECT_FALSE(StoredRemark(kRemarkFileForm6251));
  // A second calculation writes nothing.
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
}

// Without a Form 6251 on file the calculation works the form from a cleared buffer: line 11
// 200,000 (line 1, 196,600, and the standard deduction), exemption 30,000 less 21,875, line
// 18 24 % of 191,875 = 46,050 for the credit limits; under the regular tax of 56,688, so no remark 7 and nothing on
// line 48, and no form is stored.
TEST_F(MinimumTaxCalc, WithoutForm6251NothingIsCarried) {
  Taxpayer('1');
  Put(InstanceId(form::kW2, 'A'), {{12, 20000000}}, {{1, "A"}, {2, "T"}});
  Put(InstanceId(form::k1040Page1), {}, {{screens::area_1040a::kLine6aYourself, "Y"}});
  CalculateReturn();
  EXPECT_EQ(StoredSum(sum::kAmt), 0);
  EXPECT_EQ(StoredSum(sum::kAmt24Percent), 46050);
  EXPECT_FALSE(StoredRemark(kRemarkFileForm6251));
  EXPECT_EQ(StoredSum(sum::kFormData) & sum::kForm6251Data, 0);
  store::ScreenBuf& b = store::ScreenBuffer();
  EXPECT_EQ(store::GetRec(b, InstanceId(form::k6251), 0), 0) << "the calculation stores no empty form";
}

}  // namespace
}  // namespace calc
