// Tests of the Schedule B, Schedule D and Form 2119 handlers, each run with code 3 on an
// instance in the screen buffer as the screen and the calculation run them: the Schedule B
// totals and the $400 question, the netting of Schedule D's parts, the loss limit and the
// carryovers, the tax at the 28 % maximum rate against the 1991 rate schedules, Form 2119's
// exclusion and postponed gain, and amounts at the ends of the 32-bit range.
#include "calc/investment.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "calc/calc_state.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/tax.h"
#include "console/fields.h"
#include "console/handler.h"
#include "console/video.h"
#include "screens/area_2119a.h"
#include "screens/area_b010.h"
#include "screens/area_b020.h"
#include "screens/area_b030.h"
#include "screens/area_d010.h"
#include "screens/area_d020.h"
#include "screens/area_d030.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace bi = screens::area_b010;
namespace bd = screens::area_b020;
namespace bf = screens::area_b030;
namespace ds = screens::area_d010;
namespace dl = screens::area_d020;
namespace dt = screens::area_d030;
namespace h = screens::area_2119a;

constexpr int kSingle = 0, kJoint = 1, kSeparate = 2, kHead = 3;

class Investment : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsole();
    store::ResetScreenRecords();
    store::ResetNavigation();
    store::Nav().reference = 7;
    ResetCalc();
    Remarks() = RemarkList();
    Remarks().collecting = true;
    SetStatus(kSingle);
    Fresh();
  }
  void TearDown() override {
    Remarks() = RemarkList();
    store::Status() = store::FilingStatus();
    ResetCalc();
  }
  static void SetStatus(int index) { store::Status() = store::FilingStatus{index, index == 1, index == 2}; }
  // A cleared screen buffer as for a new instance the user typed into.
  static void Fresh(bool changed = true) {
    store::ScreenBuf& b = store::ScreenBuffer();
    store::ClrRec(b);
    b.changed = changed;
    store::UseRec(b);
  }
  static void SetText(int area, char c) { Text()[area - 1] = c; }
  static bool Raised(int n) {
    for (int i = 0; i < Remarks().count; ++i) {
      if (Remarks().numbers[i] == n) return true;
    }
    return false;
  }
};

// --- Schedule B ---

TEST_F(Investment, InterestTotalsTheExemptPartAndTheExclusion) {
  struct Case {
    std::vector<int32_t> interest, exempt;
    int32_t bonds;
    int32_t line2, line8b, line8a;
  } kCases[] = {
      // 500 of which 120 is tax-exempt: line 2 500, 1040 line 8a 380, line 8b 120.
      {{500}, {120}, 0, 500, 120, 380},
      // Two payers and savings bond interest excluded through Form 8815.
      {{1200, 300}, {0, 0}, 250, 1500, 0, 1250},
      // Every payer, every one partly exempt.
      {std::vector<int32_t>(11, 100), std::vector<int32_t>(11, 10), 0, 1100, 110, 990},
      {{}, {}, 0, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    Fresh();
    for (size_t k = 0; k < c.interest.size(); ++k) Slot(bi::kInterest1 + static_cast<int>(k)) = c.interest[k];
    for (size_t k = 0; k < c.exempt.size(); ++k) Slot(bi::kExempt1 + static_cast<int>(k)) = c.exempt[k];
    Slot(bi::kSavingsBondExclusion) = c.bonds;
    ScheduleBInterestHandler(console::kRecompute);
    EXPECT_EQ(Slot(bi::kLine2Total), c.line2) << c.line2;
    EXPECT_EQ(Slot(bi::kTaxExemptTotal), -c.line8b) << c.line2;  // shown negative
    EXPECT_EQ(Sum(sum::kInterestBeforeExclusions), c.line2);
    EXPECT_EQ(Sum(sum::kTaxExemptInterest), c.line8b) << c.line2;
    EXPECT_EQ(Sum(sum::kTaxableInterest), c.line8a) << c.line2;
  }
  EXPECT_EQ(Remarks().count, 0);
}

TEST_F(Investment, DividendsLessDistributionsAndTheNontaxablePart) {
  // Dividends of 1000 with 200 of capital gain distributions and 100 nontaxable: line 10 is
  // 700 (Form 1040 line 9) and the distributions 200.
  Slot(bd::kDividend1) = 600;
  Slot(bd::kDividend13) = 400;
  Slot(bd::kCapitalGainDistributions) = 200;
  Slot(bd::kNontaxable1) = 100;
  ScheduleBDividendsHandler(console::kRecompute);
  EXPECT_EQ(Slot(bd::kLine6Total), 1000);
  EXPECT_EQ(Slot(bd::kLine9Total), 300);
  EXPECT_EQ(Slot(bd::kTaxableDividends), 700);
  EXPECT_EQ(Sum(sum::kDividendsTotal), 1000);
  EXPECT_EQ(Sum(sum::kDividends), 700);
  EXPECT_EQ(Sum(sum::kCapitalGainDistributions), 200);
  // An instance neither on file nor changed gives Form 1040 no dividends.
  store::ScreenBuffer().changed = false;
  ScheduleBDividendsHandler(console::kRecompute);
  EXPECT_EQ(Sum(sum::kDividends), 0);
  EXPECT_EQ(Sum(sum::kCapitalGainDistributions), 200);
}

TEST_F(Investment, ForeignAccountQuestionsAreAskedOverFourHundred) {
  struct Case {
    int32_t interest, dividends;
    char account, trust;
    bool remark;
  } kCases[] = {
      {401, 0, ' ', ' ', true},   {400, 400, ' ', ' ', false}, {0, 401, 'N', ' ', true},
      {0, 401, ' ', 'N', true},   {5000, 5000, 'N', 'N', false}, {5000, 0, 'Y', 'N', false},
      {-9000, 0, ' ', ' ', false},
  };
  for (const Case& c : kCases) {
    Remarks() = RemarkList();
    Remarks().collecting = true;
    Fresh();
    Sum(sum::kInterestBeforeExclusions) = c.interest;
    Sum(sum::kDividendsTotal) = c.dividends;
    SetText(bf::kForeignAccount, c.account);
    SetText(bf::kForeignTrust, c.trust);
    ScheduleBForeignHandler(console::kRecompute);
    EXPECT_EQ(Raised(26), c.remark) << c.interest << " " << c.dividends << " '" << c.account << c.trust << "'";
  }
}

TEST_F(Investment, ScheduleBTotalsAtTheEdgesOfTheRangeStopThereWithARemark) {
  for (int k = 0; k < 11; ++k) Slot(bi::kInterest1 + k) = INT32_MAX;
  for (int k = 0; k < 11; ++k) Slot(bi::kExempt1 + k) = INT32_MIN;  // an import could hold it
  ScheduleBInterestHandler(console::kRecompute);
  EXPECT_EQ(Slot(bi::kLine2Total), INT32_MAX);
  EXPECT_EQ(Slot(bi::kTaxExemptTotal), INT32_MAX);
  EXPECT_EQ(Sum(sum::kTaxExemptInterest), -INT32_MAX);
  EXPECT_TRUE(Raised(kRemarkAmountTooLarge));
  Fresh();
  for (int k = 0; k < 13; ++k) Slot(bd::kDividend1 + k) = INT32_MIN;
  ScheduleBDividendsHandler(console::kRecompute);
  EXPECT_EQ(Slot(bd::kLine6Total), INT32_MIN);
  EXPECT_EQ(Sum(sum::kDividends), INT32_MIN);
}

// --- Schedule D, the two parts ---

struct Sale {
  int32_t price, cost;
};

// Runs a part with rows of line 1a / 8a and 1d / 8d and the entered lines.
struct Part {
  std::vector<Sale> rows, other;
  int32_t d1_price = 0, d1_loss = 0, d1_gain = 0;
  int32_t installment = 0, partnership_loss = 0, partnership_gain = 0, form4797 = 0, carryover = 0;
};
void Fill(const Part& p) {
  for (size_t r = 0; r < p.rows.size(); ++r) {
    Slot(ds::kRow1Price + static_cast<int>(r)) = p.rows[r].price;
    Slot(ds::kRow1Cost + static_cast<int>(r)) = p.rows[r].cost;
  }
  for (size_t j = 0; j < p.other.size(); ++j) {
    Slot(ds::kOther1Price + static_cast<int>(j)) = p.other[j].price;
    Slot(ds::kOther1Cost + static_cast<int>(j)) = p.other[j].cost;
  }
  Slot(ds::kScheduleD1Price) = p.d1_price;
  Slot(ds::kScheduleD1Loss) = p.d1_loss;
  Slot(ds::kScheduleD1Gain) = p.d1_gain;
  Slot(ds::kInstallmentGain) = p.installment;
  Slot(ds::kPartnershipLoss) = p.partnership_loss;
  Slot(ds::kPartnershipGain) = p.partnership_gain;
  Slot(dl::kForm4797Gain) = p.form4797;
  Slot(ds::kCarryoverLoss) = p.carryover;
}

TEST_F(Investment, APartNetsItsRowsAndEnteredLines) {
  struct Case {
    const char* name;
    Part part;
    int32_t losses, gains, net, prices;
  } kCases[] = {
      {"a gain and a loss", {{{5000, 3000}, {1000, 4000}}}, -3000, 2000, -1000, 6000},
      {"price equal to cost", {{{2500, 2500}}}, 0, 0, 0, 2500},
      {"every row", {std::vector<Sale>(8, {100, 50})}, 0, 400, 400, 800},
      {"Schedule D-1, a loss typed positive", {{}, {}, 700, 300, 900}, -300, 900, 600, 700},
      {"the other sales of line 1d", {{}, {{900, 1000}, {0, 0}, {400, 100}}}, -100, 300, 200, 0},
      {"entered lines, losses typed positive", {{}, {}, 0, 0, 0, 1500, 800, 250, 0, 2000}, -2800, 1750, -1050, 0},
      {"entered losses typed negative", {{}, {}, 0, -50, 0, 0, -800, 0, 0, -2000}, -2850, 0, -2850, 0},
  };
  for (const Case& c : kCases) {
    for (int long_term : {0, 1}) {
      Fresh();
      Fill(c.part);
      ScheduleDPage(long_term);
      EXPECT_EQ(Slot(ds::kLossTotal), c.losses) << c.name << " " << long_term;
      EXPECT_EQ(Slot(ds::kGainTotal), c.gains) << c.name << " " << long_term;
      EXPECT_EQ(Slot(ds::kNetGain), c.net) << c.name << " " << long_term;
      EXPECT_EQ(Slot(ds::kLineCPrices), c.prices) << c.name << " " << long_term;
    }
  }
  // The columns of each row: a loss negative in (f), a gain in (g), never both.
  Fresh();
  Fill({{{5000, 3000}, {1000, 4000}, {7, 7}}});
  ScheduleDPage(0);
  EXPECT_EQ(Slot(ds::kRow1Gain), 2000);
  EXPECT_EQ(Slot(ds::kRow1Loss), 0);
  EXPECT_EQ(Slot(ds::kRow2Loss), -3000);
  EXPECT_EQ(Slot(ds::kRow2Gain), 0);
  EXPECT_EQ(Slot(ds::kRow3Loss), 0);
  EXPECT_EQ(Slot(ds::kRow3Gain), 0);
}

TEST_F(Investment, Form2119GainGoesToItsPartAndCreatesIt) {
  Sum(sum::kForm2119ShortGain) = 4000;
  Sum(sum::kForm2119LongGain) = 25000;
  for (int long_term : {0, 1}) {
    Fresh(false);  // not on file, nothing typed
    long_term ? ScheduleDLongHandler(console::kRecompute) : ScheduleDShortHandler(console::kRecompute);
    const int32_t want = long_term ? 25000 : 4000;
    EXPECT_EQ(Slot(ds::kForm2119Gain), want);
    EXPECT_EQ(Slot(ds::kNetGain), want);
    EXPECT_TRUE(store::ScreenBuffer().changed) << long_term;
    EXPECT_EQ(Sum(long_term ? sum::kLongTermGain : sum::kShortTermGain), want);
    EXPECT_NE(Sum(sum::kFormData) & (long_term ? sum::kScheduleDLongData : sum::kScheduleDShortData), 0);
  }
}

// A part on file whose every amount and text became empty is removed by the save that
// follows; its data bit is cleared already, so that the next calculation finds the same.
TEST_F(Investment, AnEmptiedPartOnFileHasNoData) {
  struct Case {
    int32_t price;
    bool bit;
  } kCases[] = {{0, false}, {500, true}};
  for (const Case& c : kCases) {
    for (int long_term : {0, 1}) {
      Sum(sum::kFormData) = sum::kScheduleDShortData | sum::kScheduleDLongData;
      Sum(sum::kCapitalGainDistributions) = 0;
      Fresh(false);
      store::ScreenBuffer().exists = true;
      Slot(ds::kRow1Price) = c.price;
      long_term ? ScheduleDLongHandler(console::kRecompute) : ScheduleDShortHandler(console::kRecompute);
      const int32_t bit = long_term ? sum::kScheduleDLongData : sum::kScheduleDShortData;
      EXPECT_EQ((Sum(sum::kFormData) & bit) != 0, c.bit) << c.price << " " << long_term;
    }
  }
}

// The capital gain distributions of Schedule B go to line 12 only when Schedule D is used;
// otherwise Form 1040 line 14 has them and the long-term part stays empty.
TEST_F(Investment, CapitalGainDistributionsGoToLine12OnlyWhenScheduleDIsUsed) {
  struct Case {
    bool short_has_data, long_on_file;
    int32_t line12;
    bool created;
  } kCases[] = {
      {false, false, 0, false},
      {true, false, 1000, true},
      {false, true, 1000, false},
      {true, true, 1000, false},
  };
  for (const Case& c : kCases) {
    Sum(sum::kCapitalGainDistributions) = 1000;
    Sum(sum::kFormData) = c.short_has_data ? sum::kScheduleDShortData : 0;
    Fresh(false);
    store::ScreenBuffer().exists = c.long_on_file;
    ScheduleDLongHandler(console::kRecompute);
    EXPECT_EQ(Slot(dl::kCapitalGainDistributions), c.line12) << c.short_has_data << c.long_on_file;
    EXPECT_EQ(Sum(sum::kLongTermGain), c.line12);
    EXPECT_EQ(store::ScreenBuffer().changed, c.created);
    EXPECT_EQ((Sum(sum::kFormData) & sum::kScheduleDLongData) != 0, c.line12 != 0);
  }
}

// Three rows of 999,999,999 (the widest amount the rows take) add up beyond the 32-bit
// range: the totals stop at the largest amount and the calculation raises a remark instead
// of storing a wrapped, negative total.
TEST_F(Investment, ThreeRowsOf999999999StopAtTheLargestAmountWithARemark) {
  struct Case {
    Sale sale;
    int32_t losses, gains;
  } kCases[] = {
      {{999999999, 0}, 0, INT32_MAX},
      {{0, 999999999}, INT32_MIN, 0},
  };
  for (const Case& c : kCases) {
    Remarks() = RemarkList();
    Remarks().collecting = true;
    Fresh();
    Fill({{c.sale, c.sale, c.sale}});
    ScheduleDShortHandler(console::kRecompute);
    EXPECT_EQ(Slot(ds::kLossTotal), c.losses);
    EXPECT_EQ(Slot(ds::kGainTotal), c.gains);
    EXPECT_EQ(Slot(ds::kNetGain), c.gains + c.losses);
    EXPECT_EQ(Slot(ds::kLineCPrices), c.sale.price ? INT32_MAX : 0);
    EXPECT_TRUE(Raised(kRemarkAmountTooLarge));
  }
  // A row whose own difference does not fit (price at the top, cost at the bottom).
  Fresh();
  Fill({{{INT32_MAX, INT32_MIN}}});
  ScheduleDPage(1);
  EXPECT_EQ(Slot(ds::kRow1Gain), INT32_MAX);
  EXPECT_EQ(Slot(ds::kNetGain), INT32_MAX);
  // Losses typed at the bottom of the range are kept negative, not wrapped.
  Fresh();
  Fill({{}, {}, 0, INT32_MIN, 0, 0, INT32_MIN, 0, 0, INT32_MIN});
  ScheduleDPage(0);
  EXPECT_EQ(Slot(ds::kPartnershipLoss), INT32_MIN);
  EXPECT_EQ(Slot(ds::kLossTotal), INT32_MIN);
}

// --- Schedule D, the summary pages ---

// Runs the summary pages with the parts' results and Form 1040's line 35 and taxable income.
void Summarize(int32_t short_term, int32_t long_term, int32_t line35, int32_t taxable) {
  Sum(sum::kShortTermGain) = short_term;
  Sum(sum::kLongTermGain) = long_term;
  Sum(sum::kLine35) = line35;
  Sum(sum::kTaxableIncome) = taxable;
  ScheduleDSummaryHandler(console::kRecompute);
}

TEST_F(Investment, TheNetLossIsLimitedByFilingStatusAndTheRestCarriedOver) {
  struct Case {
    const char* name;
    int status;
    int32_t short_term, long_term, line35;
    int32_t line17, line18, line13, short_carryover, long_carryover;
  } kCases[] = {
      // Net capital loss of 5000: -1500 on a separate return, -3000 on a joint one.
      {"separate, loss 5000", kSeparate, -5000, 0, 40000, -5000, -1500, -1500, 3500, 0},
      {"joint, loss 5000", kJoint, 0, -5000, 40000, -5000, -3000, -3000, 0, 2000},
      {"single, loss 3000 exactly", kSingle, -1000, -2000, 40000, -3000, -3000, -3000, 0, 0},
      // A loss of 2000 is allowed whole and carries nothing over.
      {"single, loss 2000", kSingle, -2000, 0, 40000, -2000, -2000, -2000, 0, 0},
      {"head of household, gains", kHead, 1500, 2500, 40000, 4000, 0, 4000, 0, 0},
      // The short-term loss is used first: 4000 short, 2000 long, 3000 allowed leave 1000
      // short-term and 2000 long-term to carry over.
      {"both losses", kSingle, -4000, -2000, 40000, -6000, -3000, -3000, 1000, 2000},
      {"a small short loss", kSingle, -1000, -5000, 40000, -6000, -3000, -3000, 0, 3000},
      // A short-term gain absorbs part of the long-term loss first.
      {"short gain, long loss", kSingle, 2000, -7000, 40000, -5000, -3000, -3000, 0, 2000},
      {"short loss, long gain", kSingle, -9000, 4000, 40000, -5000, -3000, -3000, 2000, 0},
      // Line 35 below zero: only what is left of it above the loss counts as used, here
      // 1500 of the 2000 (the loss itself is within the limit).
      {"line 35 a loss", kSingle, -2000, 0, -500, -2000, -2000, -2000, 500, 0},
      {"line 35 a larger loss", kSingle, 0, -2500, -9000, -2500, -2500, -2500, 0, 2500},
  };
  for (const Case& c : kCases) {
    SetStatus(c.status);
    Fresh();
    Summarize(c.short_term, c.long_term, c.line35, c.line35 - 2150);
    EXPECT_EQ(Slot(dt::kLine17Net), c.line17) << c.name;
    EXPECT_EQ(Slot(dt::kLine18AllowedLoss), c.line18) << c.name;
    EXPECT_EQ(Sum(sum::kCapitalGain), c.line13) << c.name;
    EXPECT_EQ(Slot(dt::kShortCarryover), c.short_carryover) << c.name;
    EXPECT_EQ(Slot(dt::kLongCarryover), c.long_carryover) << c.name;
    // The 28 % rate never applies to a loss.
    EXPECT_EQ(Sum(sum::kCapitalGainsRateTax), 0) << c.name;
  }
}

// Schedule D Part IV against the 1991 Tax Table and Tax Rate Schedules X and Y-1. The
// schedules' figures (Form 1040 instructions): single 15 % to 20,350, 3,052.50 plus 28 % to
// 49,300, 11,158.50 plus 31 % above; joint 15 % to 34,000, 5,100 plus 28 % to 82,150,
// 18,582 plus 31 % above. Below 50,000 the Tax Table's row of 50 dollars is taxed at its
// middle. "regular" is the tax on the whole taxable income without Part IV.
TEST_F(Investment, TheMaximumRateTaxAgainstThe1991Schedules) {
  struct Case {
    const char* name;
    int status;
    int32_t short_term, long_term, taxable;
    int32_t line23, line24, line25, line27, regular;
  } kCases[] = {
      // Single, taxable income 60,000 and a long-term gain of 20,000: line 23 40,000, whose
      // table tax (row 40,000-40,050) is 3,052.50 + 28 % of 19,675 = 8,561.50, so 8,562;
      // line 26 5,600; line 27 14,162. Regular: 11,158.50 + 31 % of 10,700 = 14,475.50.
      {"single 60,000", kSingle, 0, 20000, 60000, 40000, 20000, 8562, 14162, 14476},
      // Joint, 100,000 with a long-term gain of 30,000 less a short-term loss of 5,000: line 20
      // 25,000, line 23 75,000 taxed 5,100 + 28 % of 41,000 = 16,580, line 26 7,000. Regular:
      // 18,582 + 31 % of 17,850 = 24,115.50.
      {"joint 100,000", kJoint, -5000, 30000, 100000, 75000, 25000, 16580, 23580, 24116},
      // Line 21 below the 15 % bracket's top: line 23 is 20,350 (row 20,350-20,400, middle
      // 20,375: 3,059.50), line 24 34,650 at 28 % is 9,702. Regular: 11,158.50 + 31 % of 5,700.
      {"single, most of it gain", kSingle, 0, 50000, 55000, 20350, 34650, 3060, 12762, 12926},
      // One dollar over the top of the 28 % bracket: the rate saves nothing on a gain of 1,000
      // (rows 48,300-48,350 and 49,300-49,350: 10,885.50 + 280 = 11,166 = 11,158.50 + 31 % of 25).
      {"single just past 49,300", kSingle, 0, 1000, 49301, 48301, 1000, 10886, 11166, 11166},
  };
  for (const Case& c : kCases) {
    SetStatus(c.status);
    Fresh();
    Summarize(c.short_term, c.long_term, c.taxable + 2150, c.taxable);
    EXPECT_EQ(Slot(dt::kThreshold), kMaximumRateThreshold[c.status]) << c.name;
    EXPECT_EQ(Slot(dt::kTaxableIncome), c.taxable) << c.name;
    EXPECT_EQ(Slot(dt::kRegularPart), c.line23) << c.name;
    EXPECT_EQ(Slot(dt::kCapitalGainPart), c.line24) << c.name;
    EXPECT_EQ(Slot(dt::kRegularTax), c.line25) << c.name;
    EXPECT_EQ(Slot(dt::kCapitalGainTax), c.line24 * 28 / 100) << c.name;
    EXPECT_EQ(Slot(dt::kMaximumRateTax), c.line27) << c.name;
    EXPECT_EQ(Sum(sum::kCapitalGainsRateTax), c.line27) << c.name;
    EXPECT_EQ(ComputeTax(c.taxable, c.status + 1), c.regular) << c.name;
    EXPECT_LE(c.line27, c.regular) << c.name;
  }
}

TEST_F(Investment, ThePartIVTestsOfTheGainsAndTheThreshold) {
  struct Case {
    const char* name;
    int status;
    int32_t short_term, long_term, taxable;
    bool used;
  } kCases[] = {
      {"single at the threshold", kSingle, 0, 5000, 49300, false},
      {"single past it", kSingle, 0, 5000, 49301, true},
      {"separate past 41,075", kSeparate, 0, 5000, 41076, true},
      {"joint below 82,150", kJoint, 0, 5000, 82150, false},
      {"head of household past 70,450", kHead, 0, 5000, 70451, true},
      {"widow(er) below 82,150", 4, 0, 5000, 80000, false},
      {"no long-term gain", kSingle, 5000, 0, 90000, false},
      {"a net loss", kSingle, -6000, 5000, 90000, false},
      {"a long-term loss", kSingle, 9000, -1000, 90000, false},
  };
  for (const Case& c : kCases) {
    SetStatus(c.status);
    Fresh();
    Summarize(c.short_term, c.long_term, c.taxable, c.taxable);
    EXPECT_EQ(Sum(sum::kCapitalGainsRateTax) != 0, c.used) << c.name;
    EXPECT_EQ(Slot(dt::kMaximumRateTax) != 0, c.used) << c.name;
  }
  // A taxable income at the top of the range computes without overflow.
  SetStatus(kSingle);
  Fresh();
  Summarize(0, INT32_MAX, INT32_MAX, INT32_MAX);
  EXPECT_GT(Sum(sum::kCapitalGainsRateTax), 0);
  EXPECT_LT(Sum(sum::kCapitalGainsRateTax), ComputeTax(INT32_MAX, 1));
  EXPECT_FALSE(Raised(kRemarkAmountTooLarge));
}

TEST_F(Investment, TheSummaryPagesMarkAndCreateThemselvesAndReconcile) {
  Sum(sum::kFormData) = sum::kScheduleDShortData;
  Fresh(false);
  Slot(dt::kForms1099Total) = 12000;
  Slot(dt::kDifference1) = -500;
  Slot(dt::kDifference2) = 250;
  Summarize(100, 0, 10000, 10000);
  EXPECT_EQ(Slot(dt::kReconciledTotal), 11750);
  EXPECT_TRUE(store::ScreenBuffer().changed);
  EXPECT_NE(Sum(sum::kFormData) & sum::kScheduleDSummaryData, 0);
  // Neither part used and nothing typed: no data, the bit cleared.
  Sum(sum::kFormData) = sum::kScheduleDSummaryData;
  Fresh(false);
  Summarize(0, 0, 10000, 10000);
  EXPECT_FALSE(store::ScreenBuffer().changed);
  EXPECT_EQ(Sum(sum::kFormData), 0);
  // The line-17 sum of two parts at the ends of the range.
  Fresh();
  Summarize(INT32_MAX, INT32_MAX, 0, 0);
  EXPECT_EQ(Slot(dt::kLine17Net), INT32_MAX);
  EXPECT_TRUE(Raised(kRemarkAmountTooLarge));
  Fresh();
  Summarize(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN);
  EXPECT_EQ(Slot(dt::kLine18AllowedLoss), -3000);
  // Line 35 far below zero leaves nothing of the allowance used (line 31 is 0): the whole
  // short-term loss of 2,147,483,648 carries over, stopped at the largest amount.
  EXPECT_EQ(Slot(dt::kCombined), 0);
  EXPECT_EQ(Slot(dt::kShortCarryover), INT32_MAX);
  EXPECT_EQ(Slot(dt::kLongCarryover), INT32_MAX);
}

// --- Form 2119 ---

struct Home {
  int32_t price = 0, expense = 0, basis = 0, fixing_up = 0, new_cost = 0;
  bool new_home = false, plans = false, age55 = false, three_years = false, elects = false;
  bool installment = false, short_term = false;
};

TEST_F(Investment, Form2119ExclusionPostponementAndTheGainForScheduleD) {
  struct Case {
    const char* name;
    int status;
    Home home;
    int32_t gain, exclusion, line10, taxable, postponed, new_basis, short_gain, long_gain;
  } kCases[] = {
      // A gain of 150,000 for a person over 55 who elects the exclusion: 125,000 excluded,
      // 25,000 on line 10, long-term; 62,500 on a separate return.
      {"over 55, exclusion", kSingle, {160000, 10000, 0, 0, 0, false, false, true, true, true}, 150000, 125000, 25000, 0, 0, 0, 0, 25000},
      {"over 55, separate", kSeparate, {160000, 10000, 0, 0, 0, false, false, true, true, true}, 150000, 62500, 87500, 0, 0, 0, 0, 87500},
      {"gain below the limit", kJoint, {90000, 0, 30000, 0, 0, false, false, true, true, true, false, true}, 60000, 60000, 0, 0, 0, 0, 0, 0},
      // The exclusion needs the three years and the election.
      {"over 55, not three years", kSingle, {160000, 10000, 0, 0, 0, false, false, true, false, true}, 150000, 0, 150000, 0, 0, 0, 0, 150000},
      {"over 55, no election", kSingle, {160000, 10000, 0, 0, 0, false, false, true, true, false, false, true}, 150000, 0, 150000, 0, 0, 0, 150000, 0},
      // A new home: adjusted sales price 185,000 less its cost of 150,000 leaves 35,000 taxed,
      // 55,000 of the 90,000 gain postponed, the new home's basis 95,000.
      {"new home, short-term", kSingle, {200000, 10000, 100000, 5000, 150000, true, false, false, false, false, false, true}, 90000, 0, 90000, 35000, 55000, 95000, 35000, 0},
      {"new home costing more", kSingle, {200000, 10000, 100000, 5000, 250000, true}, 90000, 0, 90000, 0, 90000, 160000, 0, 0},
      // Both: the exclusion counts with the new home's cost on line 14a.
      {"exclusion and a new home", kJoint, {260000, 10000, 100000, 0, 50000, true, false, true, true, true}, 150000, 125000, 25000, 25000, 0, 50000, 0, 25000},
      // No new home yet, one planned within the replacement period: nothing reported.
      {"replacement planned", kSingle, {150000, 0, 100000, 0, 0, false, true}, 50000, 0, 0, 0, 0, 0, 0, 0},
      {"installment method", kSingle, {150000, 0, 100000, 0, 0, false, false, false, false, false, true}, 50000, 0, 50000, 0, 0, 0, 0, 0},
      {"a loss", kSingle, {90000, 5000, 100000}, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SetStatus(c.status);
    Fresh();
    Sum(sum::kForm2119ShortGain) = Sum(sum::kForm2119LongGain) = 777;  // results of a last run
    const Home& m = c.home;
    Slot(h::kSellingPrice) = m.price;
    Slot(h::kExpenseOfSale) = m.expense;
    Slot(h::kAdjustedBasis) = m.basis;
    Slot(h::kFixingUpExpenses) = m.fixing_up;
    Slot(h::kCostOfNewHome) = m.new_cost;
    auto yes = [](bool b) { return b ? 'Y' : 'N'; };
    SetText(h::kNewHome, yes(m.new_home));
    SetText(h::kPlansToReplace, yes(m.plans));
    SetText(h::kAge55You, yes(m.age55));
    SetText(h::kThreeOfFiveYears, yes(m.three_years));
    SetText(h::kElectsExclusion, yes(m.elects));
    SetText(h::kInstallmentMethod, yes(m.installment));
    SetText(h::kShortTerm, yes(m.short_term));
    Form2119Handler(console::kRecompute);
    EXPECT_EQ(Slot(h::kGainOnSale), c.gain) << c.name;
    EXPECT_EQ(Slot(h::kExclusion), c.exclusion) << c.name;
    EXPECT_EQ(Slot(h::kGainNotExcluded), c.line10) << c.name;
    EXPECT_EQ(Slot(h::kTaxableGain), c.taxable) << c.name;
    EXPECT_EQ(Slot(h::kPostponedGain), c.postponed) << c.name;
    EXPECT_EQ(Slot(h::kNewHomeBasis), c.new_basis) << c.name;
    EXPECT_EQ(Sum(sum::kForm2119ShortGain), c.short_gain) << c.name;
    EXPECT_EQ(Sum(sum::kForm2119LongGain), c.long_gain) << c.name;
  }
}

// Any of the three answers of line 9a counts; a spouse or both of them being 55 does too.
TEST_F(Investment, Form2119AnyoneOf55Qualifies) {
  for (int area : {h::kAge55You, h::kAge55Spouse, h::kAge55Both}) {
    Fresh();
    Slot(h::kSellingPrice) = 200000;
    SetText(area, 'Y');
    SetText(h::kThreeOfFiveYears, 'Y');
    SetText(h::kElectsExclusion, 'Y');
    Form2119Handler(console::kRecompute);
    EXPECT_EQ(Slot(h::kExclusion), kHomeSaleExclusion) << area;
    EXPECT_EQ(Sum(sum::kForm2119LongGain), 75000) << area;
  }
}

TEST_F(Investment, Form2119RefusesEntriesBeyondItsRange) {
  struct Case {
    int32_t value;
    bool refused;
  } kCases[] = {{0, false}, {999999999, false}, {1000000000, true}, {-1, true}, {INT32_MIN, true}};
  for (const Case& c : kCases) {
    console::Fields().cur.special = 1;
    console::Fields().new_value = c.value;
    console::Fields().error_message.clear();
    Form2119Handler(console::kCheckField);
    EXPECT_EQ(!console::Fields().error_message.empty(), c.refused) << c.value;
  }
  // At the ends of the entries every line fits: line 12 at its lowest, line 14a at its highest.
  Fresh();
  Slot(h::kSellingPrice) = 999999999;
  Slot(h::kAdjustedBasis) = 0;
  Slot(h::kFixingUpExpenses) = 999999999;
  Slot(h::kCostOfNewHome) = 999999999;
  SetText(h::kNewHome, 'Y');
  SetText(h::kAge55You, 'Y');
  SetText(h::kThreeOfFiveYears, 'Y');
  SetText(h::kElectsExclusion, 'Y');
  Form2119Handler(console::kRecompute);
  EXPECT_EQ(Slot(h::kExclusionAndCost), 999999999 + 125000);
  EXPECT_EQ(Slot(h::kAdjustedSalesPrice), 0);
  EXPECT_EQ(Slot(h::kTaxableGain), 0);
  EXPECT_EQ(Slot(h::kPostponedGain), 999999999 - 125000);
  // Stored amounts no entry would take (an import) saturate instead of wrapping.
  Fresh();
  Slot(h::kSellingPrice) = INT32_MAX;
  Slot(h::kExpenseOfSale) = INT32_MIN;
  Form2119Handler(console::kRecompute);
  EXPECT_EQ(Slot(h::kAmountRealized), INT32_MAX);
  EXPECT_EQ(Sum(sum::kForm2119LongGain), INT32_MAX);
}

TEST_F(Investment, ErasePrompts) {
  struct Case {
    int (*handler)(int);
    const char* prompt;
  } kCases[] = {
      {ScheduleDShortHandler, "ERASE SHORT-TERM PART OF SCHEDULE D"},
      {ScheduleDLongHandler, "ERASE LONG-TERM PART OF SCHEDULE D"},
      {ScheduleDSummaryHandler, "ERASE BACK PAGE OF SCHEDULE D"},
      {Form2119Handler, "ERASE ALL OF FORM 2119"},
  };
  for (const Case& c : kCases) {
    store::Nav().erase_prompt = "ERASE THIS SCREEN";
    EXPECT_EQ(c.handler(console::kVisitStart), 1);
    EXPECT_EQ(store::Nav().erase_prompt, c.prompt);
  }
}

}  // namespace
}  // namespace calc
