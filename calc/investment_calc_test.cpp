// Schedules B and D and Form 2119 through the complete calculation over a real data
// directory, with the program's handlers: what Form 1040 gets from them, the tax at the
// maximum capital gains rate on line 38, Form 2119 worked out again only when the filing
// status changed, and a second calculation that changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/tax.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "screens/area_2119a.h"
#include "screens/area_b010.h"
#include "screens/area_b020.h"
#include "screens/area_d010.h"
#include "screens/area_d020.h"
#include "screens/area_d030.h"
#include "store/nav.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace p1 = screens::area_1040a;
namespace p2 = screens::area_1040b;
namespace h = screens::area_2119a;
namespace bi = screens::area_b010;
namespace bd = screens::area_b020;
namespace ds = screens::area_d010;
namespace dl = screens::area_d020;
namespace dt = screens::area_d030;

using Slots = std::vector<std::pair<int, int32_t>>;
using Texts = std::vector<std::pair<int, std::string>>;  // area index (from 1), text

class InvestmentCalc : public store::testing::RecordsDir {
 public:
  void SetUp() override {
    RecordsDir::SetUp();
    SetHandlerLookup(nullptr);
    SetStatusDigit('1');
  }
  void SetStatusDigit(char status) {
    store::GetTp();
    char* t = store::TaxpayerBuf().text;
    std::memcpy(t + store::tp::kSearchKey, "SMITH ", 6);
    t[store::tp::kFilingStatus] = status;
    store::PutTp();
    ASSERT_TRUE(store::GetTp());
  }
  void Put(int form, const Slots& slots, const Texts& texts = {}) {
    store::ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, InstanceId(form), 0);
    for (auto [slot, value] : slots) b.numeric[slot] = value;
    for (const auto& [area, text] : texts) std::memcpy(b.text + area - 1, text.data(), text.size());
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  bool Stored(int form) { return store::GetRec(store::ThirdBuf(), InstanceId(form), 0) == 1; }
  int32_t StoredSlot(int form, int slot) {
    store::GetRec(store::ThirdBuf(), InstanceId(form), 0);
    return store::ThirdBuf().numeric[slot];
  }
  bool Remarked(int n) {
    for (int i = 0; i < 20; ++i) {
      if (StoredSlot(form::kCalc, i) == n) return true;
    }
    return false;
  }
  // A whole return of a single filer: interest, dividends with distributions, a short-term
  // loss, a long-term sale and the sale of a home by a person over 55.
  void StoreReturn() {
    Put(form::k1040Page1, {}, {{p1::kLine6aYourself, "Y"}});
    Put(form::kScheduleBInterest, {{bi::kInterest1, 10000}, {bi::kExempt1, 500}});
    Put(form::kScheduleBDividends, {{bd::kDividend1, 6000}, {bd::kCapitalGainDistributions, 1000}});
    Put(form::kScheduleDShort, {{ds::kRow1Price, 1000}, {ds::kRow1Cost, 3000}});
    Put(form::kScheduleDLong, {{dl::kRow1Price, 80000}, {dl::kRow1Cost, 20000}});
    Put(form::k2119, {{h::kSellingPrice, 160000}, {h::kExpenseOfSale, 10000}},
        {{h::kNewHome, "N"}, {h::kAge55You, "Y"}, {h::kThreeOfFiveYears, "Y"}, {h::kElectsExclusion, "Y"}});
  }
};

TEST_F(InvestmentCalc, AWholeReturnTaxedAtTheMaximumCapitalGainsRate) {
  StoreReturn();
  CalculateReturn();
  // Interest 10,000 of which 500 tax-exempt; dividends 6,000 less 1,000 of distributions.
  EXPECT_EQ(StoredSlot(form::k1040Page1, p1::kTaxableInterest), 9500);
  EXPECT_EQ(StoredSlot(form::k1040Page1, p1::kDividends), 5000);
  // Long-term: the sale's 60,000, Form 2119's 25,000 (150,000 less the 125,000 exclusion) and
  // the distributions of 1,000, since Schedule D is used; short-term: the loss of 2,000.
  EXPECT_EQ(StoredSlot(form::kScheduleDLong, dl::kForm2119Gain), 25000);
  EXPECT_EQ(StoredSlot(form::kScheduleDLong, dl::kCapitalGainDistributions), 1000);
  EXPECT_EQ(StoredSlot(form::kScheduleDLong, dl::kNetGain), 86000);
  EXPECT_EQ(StoredSlot(form::kScheduleDShort, ds::kNetGain), -2000);
  EXPECT_EQ(StoredSlot(form::k1040Page1, p1::kCapitalGain), 84000);
  EXPECT_EQ(StoredSlot(form::k1040Page1, p1::kCapitalGainDistributions), 0);
  EXPECT_EQ(StoredSlot(form::k1040Page1, p1::kTotalIncome), 98500);
  // Taxable income 98,500 - 3,400 - 2,150 = 92,950. Part IV: line 20 84,000, line 21 8,950,
  // line 23 the bracket's 20,350 (table tax 3,060), line 24 72,600 at 28 % = 20,328; line 27
  // 23,388 against the regular 11,158.50 + 31 % of 43,650 = 24,690.
  EXPECT_EQ(StoredSlot(form::k1040Page2, p2::kTaxableIncome), 92950);
  EXPECT_EQ(StoredSlot(form::kScheduleDSummary, dt::kMaximumRateTax), 23388);
  EXPECT_EQ(StoredSlot(form::k1040Page2, p2::kTax), 23388);
  EXPECT_EQ(ComputeTax(92950, 1), 24690);
  EXPECT_EQ(store::ThirdBuf().text[p2::kScheduleDBox - 1], 'Y');
  EXPECT_TRUE(Stored(form::kScheduleDSummary));  // created by the parts
  // Interest over 400 and the foreign-account questions not answered.
  EXPECT_TRUE(Remarked(26));
  EXPECT_FALSE(Remarked(kRemarkAmountTooLarge));
}

TEST_F(InvestmentCalc, ASecondCalculationChangesNothing) {
  StoreReturn();
  CalculateReturn();
  std::vector<int32_t> before(store::Summary(), store::Summary() + store::tp::kSummaryCount);
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
  EXPECT_EQ(std::vector<int32_t>(store::Summary(), store::Summary() + store::tp::kSummaryCount), before);
}

// Form 2119 is worked out by the calculation only when the filing status changed since the
// last one; otherwise its last results stay in Summary and Schedule D keeps them.
TEST_F(InvestmentCalc, Form2119IsWorkedOutAgainOnlyWhenTheStatusChanged) {
  StoreReturn();
  CalculateReturn();
  EXPECT_EQ(Sum(sum::kForm2119LongGain), 25000);
  Put(form::k2119, {{h::kSellingPrice, 170000}});  // a gain of 160,000 now
  CalculateReturn();
  EXPECT_EQ(Sum(sum::kForm2119LongGain), 25000);
  EXPECT_EQ(StoredSlot(form::k2119, h::kGainOnSale), 150000);
  // Married filing separately: the exclusion is 62,500, the gain 160,000 - 62,500.
  SetStatusDigit('3');
  CalculateReturn();
  EXPECT_EQ(Sum(sum::kForm2119LongGain), 97500);
  EXPECT_EQ(StoredSlot(form::k2119, h::kExclusion), 62500);
  EXPECT_EQ(StoredSlot(form::kScheduleDLong, dl::kForm2119Gain), 97500);
}

// Capital gain distributions alone go to Form 1040 line 14, and Schedule D stays empty.
TEST_F(InvestmentCalc, DistributionsAloneGoToLine14) {
  Put(form::kScheduleBDividends, {{bd::kDividend1, 300}, {bd::kCapitalGainDistributions, 300}});
  CalculateReturn();
  EXPECT_EQ(StoredSlot(form::k1040Page1, p1::kCapitalGainDistributions), 300);
  EXPECT_EQ(StoredSlot(form::k1040Page1, p1::kDividends), 0);
  EXPECT_EQ(StoredSlot(form::k1040Page1, p1::kCapitalGain), 0);
  EXPECT_FALSE(Stored(form::kScheduleDShort));
  EXPECT_FALSE(Stored(form::kScheduleDLong));
  EXPECT_FALSE(Stored(form::kScheduleDSummary));
  EXPECT_EQ(Sum(sum::kFormData) & (sum::kScheduleDShortData | sum::kScheduleDLongData | sum::kScheduleDSummaryData), 0);
}

// A net capital loss beyond the limit: line 13 takes the allowed 3,000 and the carryover is
// stored on the summary pages.
TEST_F(InvestmentCalc, ALargeLossIsLimitedOnLine13) {
  Put(form::k1040Page1, {{p1::kStateRefunds, 40000}}, {{p1::kLine6aYourself, "Y"}});
  Put(form::kScheduleDLong, {{dl::kRow1Price, 1000}, {dl::kRow1Cost, 11000}});
  CalculateReturn();
  EXPECT_EQ(StoredSlot(form::k1040Page1, p1::kCapitalGain), -3000);
  EXPECT_EQ(StoredSlot(form::kScheduleDSummary, dt::kLongCarryover), 7000);
  EXPECT_EQ(StoredSlot(form::kScheduleDSummary, dt::kShortCarryover), 0);
}

// Three rows of 999,999,999 stored on the short-term part: the calculation keeps the totals
// at the largest amount and says so in a remark, and the return computes without overflow.
TEST_F(InvestmentCalc, TotalsTooLargeForTheirSlotsAreRemarked) {
  Put(form::kScheduleDShort, {{ds::kRow1Price, 999999999}, {ds::kRow2Price, 999999999}, {ds::kRow3Price, 999999999}});
  CalculateReturn();
  EXPECT_EQ(StoredSlot(form::kScheduleDShort, ds::kGainTotal), INT32_MAX);
  EXPECT_EQ(StoredSlot(form::kScheduleDShort, ds::kLineCPrices), INT32_MAX);
  EXPECT_EQ(Sum(sum::kCapitalGain), INT32_MAX);
  EXPECT_TRUE(Remarked(kRemarkAmountTooLarge));
  EXPECT_GT(StoredSlot(form::k1040Page2, p2::kTax), 0);
}

}  // namespace
}  // namespace calc
