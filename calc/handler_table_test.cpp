// The table of forms as the one registration of a form: a test form added as its handler
// and one FormDef row, with nothing else touched, is found by HandlerFor and FormFor, runs
// at its place in the complete calculation, and hands its amount to the forms after it;
// without the row the calculation leaves its instance and its amount as stored. And every
// row of the program's table names a screen of its own.
#include "calc/handler_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "console/handler.h"
#include "screens/area_w010.h"
#include "screens/screen_ids.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

namespace w2 = screens::area_w010;

// The test form takes the Schedule A entry: its screen (kept once per return), its stored
// screen id and its place in the calculation's order, after the first run of Form 1040 page
// 2 and before the next. Its layout is its own (no screen source names it): two amounts
// entered in whole dollars and their total, which it publishes as the itemized deductions
// that page 2 weighs against the standard deduction.
constexpr int kTestFormScreen = form::kScheduleA;
constexpr int kMedical = 0, kTaxes = 1, kTotal = 2;

// What the test form's handler saw.
struct Seen {
  std::vector<int> codes;
  std::string instance;  // the screen id of the current buffer's instance at code 3
  bool in_screen_buffer = false;
  int32_t agi = 0;  // adjusted gross income at code 3
};
Seen g_seen;

int TestFormHandler(int code) {
  g_seen.codes.push_back(code);
  if (code == console::kRecompute) {
    g_seen.instance = std::string(store::CurrentBuf().key + 5, 6);
    g_seen.in_screen_buffer = &store::CurrentBuf() == &store::ScreenBuffer();
    g_seen.agi = Sum(sum::kAgi);
    Slot(kTotal) = Add(Slot(kMedical), Slot(kTaxes));
    Sum(sum::kItemizedDeductions) = Slot(kTotal);
  }
  return 1;
}


std::string Trimmed(const char* id) {
  std::string s(id, 5);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class AddingAForm : public store::testing::RecordsDir {
 protected:
  void SetUp() override {
    RecordsDir::SetUp();
    g_seen = Seen();
    program_ = Forms();
    // The program's rows, less any of the test form's screen (a real Schedule A, once built).
    for (const FormDef& f : Forms()) {
      if (f.screen != kTestFormScreen) without_.push_back(f);
    }
    with_ = without_;
    with_.push_back({kTestFormScreen, TestFormHandler});  // the one row
    SetHandlerLookup(nullptr);
  }
  void TearDown() override {
    SetForms({});
    RecordsDir::TearDown();
  }

  // Return 42, single, with a W-2 of 50,000 dollars and the test form's instance on file.
  void StoreReturn() {
    store::GetTp();
    std::memcpy(store::TaxpayerBuf().text + store::tp::kSearchKey, "SMITH ", 6);
    store::TaxpayerBuf().text[store::tp::kFilingStatus] = '1';
    store::PutTp();
    store::GetTp();
    Put(InstanceId(form::kW2, 'A'), {{w2::kWages, 5000000}}, {{w2::kLetter - 1, "A"}, {w2::kOwner - 1, "T"}});
    Put(InstanceId(kTestFormScreen), {{kMedical, 8000}, {kTaxes, 9000}}, {});
  }
  void Put(const InstanceId& id, const std::vector<std::pair<int, int32_t>>& slots,
           const std::vector<std::pair<int, std::string>>& texts) {
    store::ScreenBuf& b = store::ScreenBuffer();
    store::UseRec(b);
    store::GetRec(b, id, 0);
    for (auto [slot, value] : slots) b.numeric[slot] = value;
    for (const auto& [offset, text] : texts) std::memcpy(b.text + offset, text.data(), text.size());
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  int32_t StoredSlot(const InstanceId& id, int slot) {
    EXPECT_EQ(store::GetRec(store::ThirdBuf(), id, 0), 1) << id.s;
    return store::ThirdBuf().numeric[slot];
  }
  bool ListedNotCalculated() {
    const std::vector<std::string>& n = LastCalcReport().not_calculated;
    return std::find(n.begin(), n.end(), Trimmed(screens::IdOf(kTestFormScreen))) != n.end();
  }

  std::span<const FormDef> program_;
  std::vector<FormDef> without_, with_;
};

TEST_F(AddingAForm, ItsHandlerAndOneRowMakeTheCalculationRunItInItsPlace) {
  StoreReturn();

  // Without the row: no handler, and the calculation keeps the instance and the amount as stored.
  SetForms(without_);
  EXPECT_EQ(HandlerFor(kTestFormScreen), nullptr);
  EXPECT_EQ(FormFor(kTestFormScreen), nullptr);
  CalculateReturn();
  EXPECT_TRUE(g_seen.codes.empty());
  EXPECT_TRUE(ListedNotCalculated());
  EXPECT_EQ(StoredSlot(InstanceId(kTestFormScreen), kTotal), 0);
  EXPECT_EQ(Sum(sum::kItemizedDeductions), 0);
  EXPECT_EQ(store::TaxpayerBuf().text[store::tp::kItemizing], 'N');
  const int32_t agi = Sum(sum::kAgi), standard = Sum(sum::kStandardDeduction);
  const int32_t taxable_standard = Sum(sum::kTaxableIncome);
  ASSERT_EQ(agi, 50000);
  ASSERT_GT(standard, 0);
  ASSERT_LT(standard, 17000);

  // With the row: the lookups give the form's row, and the calculation runs it once, in the
  // screen buffer on its own instance, after the adjusted gross income is final; page 2
  // then itemizes its total.
  SetForms(with_);
  EXPECT_EQ(HandlerFor(kTestFormScreen), &TestFormHandler);
  ASSERT_NE(FormFor(kTestFormScreen), nullptr);
  EXPECT_EQ(FormFor(kTestFormScreen)->handler, &TestFormHandler);
  CalculateReturn();
  EXPECT_EQ(g_seen.codes, std::vector<int>{console::kRecompute});
  EXPECT_EQ(g_seen.instance, InstanceId(kTestFormScreen).s);
  EXPECT_TRUE(g_seen.in_screen_buffer);
  EXPECT_EQ(g_seen.agi, agi);
  EXPECT_FALSE(ListedNotCalculated());
  EXPECT_EQ(StoredSlot(InstanceId(kTestFormScreen), kTotal), 17000);
  store::GetTp();  // as stored
  EXPECT_EQ(Sum(sum::kItemizedDeductions), 17000);
  EXPECT_EQ(store::TaxpayerBuf().text[store::tp::kItemizing], 'Y');
  EXPECT_EQ(Sum(sum::kTaxableIncome), taxable_standard - (17000 - standard));

  // Calculated again, nothing changes; the directory passes the check.
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
  EXPECT_TRUE(Check().ok()) << store::testing::Describe(Check());

  // An empty table restores the program's.
  SetForms({});
  EXPECT_EQ(Forms().data(), program_.data());
  EXPECT_NE(HandlerFor(kTestFormScreen), &TestFormHandler);
}

// A second row for a screen would never be found (the lookups take the first): every row
// names a screen of the table, once, with a handler.
TEST(TableOfForms, EveryRowNamesItsOwnScreenWithAHandler) {
  std::set<int> screens_seen;
  for (const FormDef& f : Forms()) {
    ASSERT_GE(f.screen, 0);
    ASSERT_LT(f.screen, screens::kScreenCount);
    EXPECT_TRUE(screens_seen.insert(f.screen).second) << screens::CodeOf(f.screen) << " has two rows";
    EXPECT_NE(f.handler, nullptr) << screens::CodeOf(f.screen);
    EXPECT_EQ(FormFor(f.screen), &f) << screens::CodeOf(f.screen);
    EXPECT_EQ(HandlerFor(f.screen), f.handler) << screens::CodeOf(f.screen);
  }
}

}  // namespace
}  // namespace calc
