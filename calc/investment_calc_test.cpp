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
#include "calc/explain.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/tax.h"
#include "calc/trail.h"
#include "calc/trail_testing.h"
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

// What a place of the trail holds on file: a slot of a stored instance or an entry of Summary.
int32_t OnFile(const trail::Place& p) {
  if (p.kind == trail::Place::kSummary) return store::Summary()[p.slot];
  store::GetRec(store::ThirdBuf(), p.IdText().c_str(), 0);
  return store::ThirdBuf().numeric[p.slot];
}

// Schedules B and D, Form 2119 and the Summary entries they write.
bool OfTheseForms(const trail::Place& p) {
  if (p.kind == trail::Place::kSummary) {
    return (p.slot >= sum::kTaxableInterest && p.slot <= sum::kCapitalGainsRateTax) ||
           p.slot == sum::kForm2119ShortGain || p.slot == sum::kForm2119LongGain;
  }
  for (int form : {form::kScheduleBInterest, form::kScheduleBDividends, form::kScheduleDShort, form::kScheduleDLong,
                   form::kScheduleDSummary, form::k2119}) {
    if (p.IdText() == InstanceId(form).s) return true;
  }
  return false;
}

// The trail recorded for the calculated return: every step of these forms is what its op makes of its
// inputs and what is on file, and every input read what its place holds on file.
void ExpectTrailAgreesWithTheFile(const std::string& what) {
  ASSERT_TRUE(RecordTrail());
  trail::ExpectStepsAgree(trail::Recorded(), OfTheseForms, OnFile, what);
}

const trail::Step* StepOf(int form, int slot) {
  return trail::Recorded().Find(trail::SlotPlace(InstanceId(form), slot));
}

// The trail of returns that take each way through the forms, recorded by a calculation that
// does not run Form 2119 (the filing status is the last calculation's): the lines of the
// stored Form 2119 are explained all the same, down from Schedule D.
TEST_F(InvestmentCalc, TheTrailExplainsEveryLineByWhatIsOnFile) {
  struct Case {
    const char* what;
    void (*store)(InvestmentCalc&);
    std::vector<std::pair<int, int>> explained;  // form, slot: lines with a step
  };
  const std::vector<Case> cases = {
      {"exclusion and the maximum rate", [](InvestmentCalc& c) { c.StoreReturn(); },
       {{form::k2119, h::kExclusion}, {form::k2119, h::kGainNotExcluded}, {form::kScheduleDLong, dl::kForm2119Gain},
        {form::kScheduleDSummary, dt::kCapitalGainTax}, {form::kScheduleDSummary, dt::kMaximumRateTax}}},
      {"a new home and both carryovers",
       [](InvestmentCalc& c) {
         c.Put(form::kScheduleDShort, {{ds::kRow1Price, 1000}, {ds::kRow1Cost, 12000}});
         c.Put(form::kScheduleDLong, {{dl::kRow1Price, 2000}, {dl::kRow1Cost, 70000}});
         c.Put(form::k2119,
               {{h::kSellingPrice, 100000}, {h::kAdjustedBasis, 40000}, {h::kFixingUpExpenses, 2000},
                {h::kCostOfNewHome, 90000}},
               {{h::kNewHome, "Y"}, {h::kShortTerm, "Y"}});
       },
       {{form::k2119, h::kTaxableGain}, {form::k2119, h::kPostponedGain}, {form::k2119, h::kNewHomeBasis},
        {form::kScheduleDShort, ds::kForm2119Gain}, {form::kScheduleDSummary, dt::kShortCarryover},
        {form::kScheduleDSummary, dt::kLongCarryover}, {form::kScheduleDSummary, dt::kCombined}}},
      {"the installment method",
       [](InvestmentCalc& c) {
         c.Put(form::k2119, {{h::kSellingPrice, 90000}, {h::kAdjustedBasis, 50000}},
               {{h::kNewHome, "N"}, {h::kInstallmentMethod, "Y"}});
         c.Put(form::kScheduleDLong, {{dl::kRow1Price, 5000}, {dl::kRow1Cost, 1000}});
       },
       {{form::k2119, h::kGainNotExcluded}, {form::kScheduleDLong, dl::kNetGain}}},
      {"distributions alone",
       [](InvestmentCalc& c) {
         c.Put(form::kScheduleBDividends, {{bd::kDividend1, 300}, {bd::kCapitalGainDistributions, 300}});
       },
       {{form::kScheduleBDividends, bd::kTaxableDividends}, {form::kScheduleBDividends, bd::kLine9Total}}},
  };
  for (const Case& c : cases) {
    Fresh();
    SetStatusDigit('1');
    c.store(*this);
    CalculateReturn();
    ExpectTrailAgreesWithTheFile(c.what);
    for (auto [f, slot] : c.explained) EXPECT_NE(StepOf(f, slot), nullptr) << c.what << ": slot " << slot;
  }
}

// A Form 2119 whose entries changed since it was last worked out (the calculation does not
// run it again while the filing status stays): its lines are not explained by amounts it
// would have now, and Schedule D's gain is the one it left.
TEST_F(InvestmentCalc, AForm2119ChangedSinceItsLastRunIsExplainedAsStored) {
  StoreReturn();
  CalculateReturn();
  Put(form::k2119, {{h::kSellingPrice, 170000}});
  CalculateReturn();
  ExpectTrailAgreesWithTheFile("changed Form 2119");
  EXPECT_EQ(StepOf(form::k2119, h::kGainOnSale), nullptr);
  const trail::Step* gain = trail::Recorded().Find(trail::SummaryPlace(sum::kForm2119LongGain));
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->value, 25000);
  EXPECT_EQ(gain->op, trail::Op::kRule);
}

}  // namespace
}  // namespace calc
