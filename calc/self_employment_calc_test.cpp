// Schedules C and SE through the complete calculation with the program's handlers, over a real
// data directory: the businesses' totals reach Form 1040 lines 12, 25 and 47, each owner's
// Schedule SE is computed from the W-2 wages and stored because a tax is owed, the spouse's
// schedules on a return that is not joint raise their remarks, and a second calculation
// writes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "calc/explain.h"
#include "calc/framework.h"
#include "calc/self_employment.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "platform/file.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "screens/area_c010.h"
#include "screens/area_s010.h"
#include "screens/area_w010.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace c = screens::area_c010;
namespace se = screens::area_s010;
namespace w2 = screens::area_w010;

class SelfEmploymentCalc : public store::testing::RecordsDir {
 protected:
  void SetUp() override {
    RecordsDir::SetUp();
    ResetCalc();
  }
  void TearDown() override {
    ResetCalc();
    RecordsDir::TearDown();
  }
  void MakeTaxpayer(char status) {
    store::GetTp();
    std::memcpy(store::TaxpayerBuf().text, "JONES ", 6);
    store::TaxpayerBuf().text[store::tp::kFilingStatus] = status;
    store::PutTp();
    store::GetTp();
    // Line 6a checked, so that Form 1040 raises no remark of its own.
    store::ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, InstanceId(form::k1040Page1), 0);
    b.text[screens::area_1040a::kLine6aYourself - 1] = 'Y';
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  // Stores a Schedule C as an import brings it: its entries only.
  void PutBusiness(char letter, char owner, int32_t receipts, int32_t purchases, int32_t supplies) {
    store::ScreenBuf& b = store::ScreenBuffer();
    store::UseRec(b);
    store::GetRec(b, InstanceId(form::kScheduleC, letter), 0);
    b.text[c::kLetter - 1] = letter;
    b.text[c::kOwner - 1] = owner;
    b.numeric[c::kGrossReceipts] = receipts;
    b.numeric[c::kPurchases] = purchases;
    b.numeric[c::kSupplies] = supplies;
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  // Stores a Schedule C as its screen saves it: the entries and the lines they make.
  void PutBusinessWithLines(char letter, char owner, int32_t receipts, int32_t purchases, int32_t supplies) {
    PutBusiness(letter, owner, receipts, purchases, supplies);
    store::ScreenBuf& b = store::ScreenBuffer();
    ASSERT_EQ(store::GetRec(b, InstanceId(form::kScheduleC, letter), 0), 1);
    ComputeScheduleCLines(b.numeric, b.text);
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  void PutW2(char letter, char owner, int32_t wages_cents) {
    store::ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, InstanceId(form::kW2, letter), 0);
    b.text[w2::kLetter - 1] = letter;
    b.text[w2::kOwner - 1] = owner;
    b.numeric[w2::kWages] = b.numeric[w2::kSsWages] = b.numeric[w2::kMedicareWages] = wages_cents;
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  int32_t StoredSlot(const char* id, int slot) {
    if (!store::GetRec(store::ThirdBuf(), id, 0)) return -1;
    return store::ThirdBuf().numeric[slot];
  }
};

// A joint return: the taxpayer's shop (60,000 of receipts, 10,000 of goods) and W-2 wages of
// 40,000, the spouse's service business of 20,000. The taxpayer's 46,175 of earnings are taxed
// at 12.4 % only up to 13,400 (1,662) and at 2.9 % in full (1,339); the spouse's 18,470 at
// both rates (2,290 and 536). Form 1040: line 12 70,000, line 47 5,827, line 25 2,914.
TEST_F(SelfEmploymentCalc, BusinessesOfBothOwnersReachForm1040) {
  MakeTaxpayer('2');
  PutBusiness('A', 'T', 60000, 10000, 0);
  PutBusiness('B', 'S', 20000, 0, 0);
  PutW2('A', 'T', 4000000);
  // Nothing was withheld or paid in: Form 2210, never entered, says a penalty may be owed.
  EXPECT_EQ(CalculateReturn(), 1);
  EXPECT_EQ(StoredSlot(kCalcScreenId, 0), kRemarkPenaltyWithoutForm2210);
  EXPECT_TRUE(LastCalcReport().not_calculated.empty());
  store::GetTp();
  EXPECT_EQ(Sum(sum::kScheduleCProfit.taxpayer), 50000);
  EXPECT_EQ(Sum(sum::kScheduleCProfit.spouse), 20000);
  EXPECT_EQ(Sum(sum::kSeTax.taxpayer), 3001);
  EXPECT_EQ(Sum(sum::kSeTax.spouse), 2826);
  EXPECT_EQ(Sum(sum::kHalfSeTax.taxpayer), 1501);  // 1,500.50 rounded
  EXPECT_EQ(Sum(sum::kHalfSeTax.spouse), 1413);
  EXPECT_EQ(StoredSlot(InstanceId(form::k1040Page1), screens::area_1040a::kBusinessIncome), 70000);
  EXPECT_EQ(StoredSlot(InstanceId(form::k1040Page1), screens::area_1040a::kHalfSeTax), 2914);
  EXPECT_EQ(StoredSlot(InstanceId(form::k1040Page2), screens::area_1040b::kSeTax), 5827);
  // Each owner's Schedule SE was stored with its lines, though neither was ever typed.
  EXPECT_EQ(StoredSlot(InstanceId(form::kScheduleSE, 'T'), se::kLine9), 13400);
  EXPECT_EQ(StoredSlot(InstanceId(form::kScheduleSE, 'T'), se::kSsPart), 1662);
  EXPECT_EQ(std::string(store::ThirdBuf().text, 1), "T");
  EXPECT_EQ(StoredSlot(InstanceId(form::kScheduleSE, 'S'), se::kSeTax), 2826);
  // The businesses are computed but not written by the calculation.
  EXPECT_EQ(StoredSlot(InstanceId(form::kScheduleC, 'A'), c::kNetProfit), 0);
  uint64_t syncs = platform::SyncCount();
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
  EXPECT_EQ(platform::SyncCount(), syncs);
  EXPECT_TRUE(Check().ok());
}

// A single return with a spouse's business: the spouse's Schedule C raises remark 13 and the
// spouse's Schedule SE (stored because a tax is owed) remark 15; the list holds them in the
// order raised (Schedule SE runs before the closing checks).
TEST_F(SelfEmploymentCalc, TheSpousesSchedulesOnASingleReturnRaiseTheirRemarks) {
  MakeTaxpayer('1');
  PutBusiness('A', 'S', 10000, 0, 0);
  // The spouse's self-employment earnings, under 21,250, also draw the earned income credit's
  // remark 1 (its questions are unanswered), and the tax not paid in draws Form 2210's remark,
  // between the two.
  EXPECT_EQ(CalculateReturn(), 4);
  EXPECT_EQ(StoredSlot(kCalcScreenId, 0), 15);
  EXPECT_EQ(StoredSlot(kCalcScreenId, 1), kRemarkMayQualifyForEic);
  EXPECT_EQ(StoredSlot(kCalcScreenId, 2), kRemarkPenaltyWithoutForm2210);
  EXPECT_EQ(StoredSlot(kCalcScreenId, 3), 13);
  EXPECT_EQ(StoredSlot(InstanceId(form::kScheduleSE, 'S'), se::kSeTax), 1413);
  // Without a tax the spouse's Schedule SE is not stored and raises nothing.
  Fresh();
  MakeTaxpayer('1');
  PutBusiness('A', 'S', 300, 0, 0);
  EXPECT_EQ(CalculateReturn(), 1);
  EXPECT_EQ(StoredSlot(kCalcScreenId, 0), 13);
  EXPECT_EQ(StoredSlot(InstanceId(form::kScheduleSE, 'S'), se::kSeTax), -1);
}

// Twenty-six businesses, all the taxpayer's, at the largest receipts: the totals stop at the
// largest amount with the remark, and the Schedule SE tax is the 1991 maximum.
TEST_F(SelfEmploymentCalc, TwentySixBusinessesAtTheLargestAmounts) {
  MakeTaxpayer('2');
  for (int i = 0; i < 26; ++i) PutBusiness(static_cast<char>('A' + i), i % 2 ? 'S' : 'T', INT32_MAX, 0, 0);
  CalculateReturn();
  // And Form 2210's remark: none of the tax was paid in.
  EXPECT_EQ(Remarks().count, 2);
  EXPECT_EQ(StoredSlot(kCalcScreenId, 0), kRemarkAmountTooLarge);
  EXPECT_EQ(StoredSlot(kCalcScreenId, 1), kRemarkPenaltyWithoutForm2210);
  store::GetTp();
  EXPECT_EQ(Sum(sum::kScheduleCProfit.taxpayer), INT32_MAX);
  EXPECT_EQ(Sum(sum::kScheduleCProfit.spouse), INT32_MAX);
  EXPECT_EQ(Sum(sum::kSeTax.taxpayer), 10247);
  EXPECT_EQ(Sum(sum::kSeTax.spouse), 10247);
  EXPECT_TRUE(Check().ok());
}

// The trail of a business's lines points at its instance only when the lines on file are what
// its entries make: business A is stored as an import leaves it (entries only, lines 0), B as
// its screen saves it. The owner's total of net profits (25,000 + 10,000) names A's amount and
// reads B's line 31 by its place; only B's lines have steps; Schedule SE line 2 reads the total.
TEST_F(SelfEmploymentCalc, TheTrailReadsABusinessByItsPlaceOnlyWhenItsLinesAreOnFile) {
  MakeTaxpayer('1');
  PutBusiness('A', 'T', 30000, 5000, 0);
  PutBusinessWithLines('B', 'T', 12000, 0, 2000);
  CalculateReturn();
  store::GetTp();
  ASSERT_TRUE(RecordTrail());
  const trail::Trail& t = trail::Recorded();
  const trail::Place a_net = trail::SlotPlace(InstanceId(form::kScheduleC, 'A'), c::kNetProfit);
  const trail::Place b_net = trail::SlotPlace(InstanceId(form::kScheduleC, 'B'), c::kNetProfit);

  const trail::Step* total = t.Find(trail::SummaryPlace(sum::kScheduleCProfit.taxpayer));
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->value, 35000);
  EXPECT_TRUE(trail::Holds(*total, t.InputsOf(*total)));
  ASSERT_EQ(total->input_count, 2u);
  const trail::Input* in = t.InputsOf(*total);
  EXPECT_EQ(in[0].place.kind, trail::Place::kFigure);
  EXPECT_EQ(in[0].value, 25000);
  EXPECT_STREQ(in[0].label, "Schedule C A net profit, worked out (not on file)");
  EXPECT_EQ(in[1].place, b_net);
  EXPECT_EQ(in[1].value, 10000);

  EXPECT_EQ(t.Find(a_net), nullptr);
  const trail::Step* b_line = t.Find(b_net);
  ASSERT_NE(b_line, nullptr);
  EXPECT_EQ(b_line->value, 10000);
  const trail::Step* b_expenses = t.Find(trail::SlotPlace(InstanceId(form::kScheduleC, 'B'), c::kTotalExpenses));
  ASSERT_NE(b_expenses, nullptr);
  EXPECT_EQ(b_expenses->value, 2000);

  const trail::Step* line2 = t.Find(trail::SlotPlace(InstanceId(form::kScheduleSE, 'T'), se::kNonfarmScheduleC));
  ASSERT_NE(line2, nullptr);
  ASSERT_EQ(line2->input_count, 1u);
  EXPECT_EQ(t.InputsOf(*line2)[0].place, trail::SummaryPlace(sum::kScheduleCSeProfit.taxpayer));
  EXPECT_EQ(line2->value, 35000);
}

}  // namespace
}  // namespace calc
