// Forms 8615 and 6251 through the whole program: a child's return taxed at the parent's rate
// and a high-income return that owes the alternative minimum tax, each typed on the screens
// and calculated on the CALC screen, then exported, imported into another data directory
// without the figures the two forms compute, and calculated by txutil calc: both ways end
// with the same stored instances.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "calc/summary.h"
#include "platform/keys.h"
#include "screens/area_1040b.h"
#include "screens/area_6251a.h"
#include "screens/area_8615a.h"
#include "store/check.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "tests/scenario.h"
#include "tests/stored_instances.h"
#include "tools/txutil/txutil_commands.h"

namespace {

using namespace platform;
using scenario::Cat;
using scenario::Close;
using scenario::DataDir;
using scenario::Enters;
using scenario::Instances;
using scenario::kExitYes;
using scenario::Open;
using scenario::ReadAll;
using scenario::Result;
using scenario::RunProgram;
using scenario::Slot;
using scenario::Text;

namespace b = screens::area_1040b;
namespace m = screens::area_6251a;
namespace k = screens::area_8615a;

std::vector<int> Entry(const std::string& s) { return Cat({Text(s), {kKeyEnter}}); }

std::string Key(int32_t ref, const std::string& id) {
  char prefix[6];
  std::snprintf(prefix, sizeof prefix, "%05d", static_cast<int>(ref));
  std::string padded = id;
  padded.resize(6, ' ');
  return prefix + padded + "0000";
}

// Exports the return of screen_dir, imports it into batch_dir, clears there the slots listed
// of the instance under screen_id and the Summary amounts listed, and runs txutil calc on it.
void ImportWithoutAndCalculate(const DataDir& screen_dir, const DataDir& batch_dir, int32_t ref,
                               const char* screen_id, const std::vector<int>& slots,
                               const std::vector<int>& summary) {
  std::string file, err, out;
  ASSERT_EQ(txutil::Run({"export", screen_dir.path()}, file, err), 0) << err;
  const std::string path = batch_dir.path() + "/.return.json";
  std::ofstream(path) << file;
  ASSERT_EQ(txutil::Run({"import", batch_dir.path(), path}, out, err), 0) << err;
  Open(batch_dir.path());
  store::Nav().reference = ref;
  store::ScreenBuf& buf = store::ScreenBuffer();
  store::UseRec(buf);
  ASSERT_EQ(store::GetRec(buf, screen_id, 0), 1);
  for (int s : slots) buf.numeric[s] = 0;
  buf.changed = true;
  ASSERT_TRUE(store::PutRec(buf, false));
  ASSERT_EQ(store::GetTp(), 1);
  for (int s : summary) store::Summary()[s] = 0;
  ASSERT_TRUE(store::PutTp());
  Close();
  out.clear();
  ASSERT_EQ(txutil::Run({"calc", batch_dir.path()}, out, err), 0) << err;
}

void ExpectSameInstances(const Instances& by_screen, const Instances& by_batch) {
  EXPECT_EQ(by_screen.size(), by_batch.size());
  for (const auto& [key, bytes] : by_screen) {
    auto it = by_batch.find(key);
    ASSERT_NE(it, by_batch.end()) << key << " only after the screen";
    EXPECT_TRUE(it->second == bytes) << key << " differs";
  }
  for (const auto& [key, bytes] : by_batch) EXPECT_TRUE(by_screen.count(key)) << key << " only after txutil";
}

// Return 8, Sam, a single child whom the parents claim (line 33b): 2,000 of interest and
// 1,000 of dividends. The parents file jointly with taxable income 70,000 and a tax of
// 15,180; a brother has 1,000 of net investment income. The parent's filing status is first
// typed as 7 and refused.
std::vector<int> EnterChildsReturn() {
  return Cat({{kKeyF1}, Entry("TPI"), Entry("8"), {'x'},
              Entry("kidd"), Entry("SAM KIDD"), Entry("333-44-5555"), Enters(5),
              Entry("SAM"), Enters(3), Entry("1"),
              {kKeyF1}, Entry("BI"), Entry("SAVINGS BANK"), Entry("2000"),
              {kKeyF1}, Entry("BD"), Entry("ACME POWER"), Entry("1000"),
              {kKeyF1}, Entry("T"), Enters(4), Entry("Y"),
              {kKeyF1}, Entry("8615"), Entry("PAT KIDD"), Entry("444-55-6666"), Entry("7"), {kKeyEsc}, Entry("2"),
              {kKeyF6}, Entry("70000"), Entry("1000"), Enters(2), Entry("15180"),
              {kKeyF1}, Entry("CALC"),
              kExitYes});
}

// By hand, from the 1991 rules and rate schedules:
//   total income 3,000, a dependent's standard deduction 550 (no earned income), no
//   exemption: taxable income (line 4) 2,450;
//   line 1 3,000 - line 2 1,100 = line 3 1,900; line 5 1,900;
//   line 8 1,900 + 70,000 + 1,000 = 72,900: joint schedule 5,100 + 28 % of 38,900 = 15,992;
//   line 11 15,992 - 15,180 = 812; line 12a 2,900; line 12b 1,900 / 2,900 = .66 (.655);
//   line 13 812 x .66 = 535.92 -> 536;
//   line 14 550: tax table 84 (15 % of 562.50); line 16 620;
//   line 17 on 2,450: tax table 369 (15 % of 2,462.50); line 18 620 -> Form 1040 line 38.
TEST(Amt, AChildsInvestmentIncomeTaxedAtTheParentsRate) {
  DataDir screen_dir, batch_dir;
  Result typed = RunProgram({{}, EnterChildsReturn()}, screen_dir);
  ASSERT_EQ(typed.exit_status, 0) << typed.error_output;
  bool refused = false;
  for (const auto& s : typed.screens) refused |= s.Contains("MUST BE 1 thru 5");
  EXPECT_TRUE(refused);

  const std::string form = Key(8, "8615A"), page2 = Key(8, "1040B"), tp = Key(8, "0010");
  const std::vector<std::pair<int, int32_t>> kLines = {
      {k::kParentStatus, 2},          {k::kTotalIncome, 3000},       {k::kInvestmentIncome, 3000},
      {k::kLine2Allowance, 1100},     {k::kNetInvestmentIncome, 1900}, {k::kTaxableIncome, 2450},
      {k::kLine5Smaller, 1900},       {k::kParentIncome, 70000},     {k::kOtherChildrenIncome, 1000},
      {k::kCombinedIncome, 72900},    {k::kParentRateTax, 15992},    {k::kParentTax, 15180},
      {k::kParentRateExcess, 812},    {k::kLine12aTotal, 2900},      {k::kLine12bShare, 66},
      {k::kChildShare, 536},          {k::kLine14Income, 550},       {k::kLine14Tax, 84},
      {k::kLine16Total, 620},         {k::kChildOwnTax, 369},        {k::kChildTax, 620},
  };
  Instances by_screen = ReadAll(screen_dir.path());
  for (auto [slot, v] : kLines) EXPECT_EQ(Slot(by_screen, form, slot), v) << "8615 slot " << slot;
  EXPECT_EQ(Slot(by_screen, tp, store::tp::kSummarySlot + calc::sum::kTaxableIncome), 2450);
  EXPECT_EQ(Slot(by_screen, tp, store::tp::kSummarySlot + calc::sum::kForm8615Tax), 620);
  EXPECT_EQ(Slot(by_screen, page2, b::kTax), 620);
  EXPECT_EQ(Slot(by_screen, page2, b::kTotalTax), 620);

  ImportWithoutAndCalculate(screen_dir, batch_dir, 8, "8615A ",
                            {k::kTotalIncome, k::kInvestmentIncome, k::kNetInvestmentIncome, k::kCombinedIncome,
                             k::kParentRateTax, k::kChildShare, k::kChildTax},
                            {calc::sum::kForm8615Tax});
  Instances by_batch = ReadAll(batch_dir.path());
  for (auto [slot, v] : kLines) EXPECT_EQ(Slot(by_batch, form, slot), v) << "8615 slot " << slot;
  ExpectSameInstances(by_screen, by_batch);
  EXPECT_TRUE(store::CheckDataDir(batch_dir.path()).ok());
}

// Return 9, Alex, single: wages 200,000 (40,000 withheld), line 6a; Form 6251 with 100,000
// of incentive stock options (line 5o) and 20,000 of private activity bond interest (6b).
std::vector<int> EnterHighIncomeReturn() {
  return Cat({{kKeyF1}, Entry("TPI"), Entry("9"), {'x'},
              Entry("high"), Entry("ALEX HIGH"), Entry("555-66-7777"), Enters(5),
              Entry("ALEX"), Enters(3), Entry("1"),
              {kKeyF1}, Entry("W2"), Entry("A"), Entry("T"), Enters(2), Entry("BIG CORP"), Enters(2),
              Entry("200000"), Entry("40000"), Entry("53400"), Entry("3310.80"), Entry("125000"), Entry("1812.50"),
              {kKeyF1}, Entry("E"), Entry("Y"),
              {kKeyF1}, Entry("6251B"), Enters(1), Entry("100000"), Enters(4), Entry("20000"),
              {kKeyF1}, Entry("CALC"),
              kExitYes});
}

// By hand, from the 1991 rules:
//   AGI 200,000; standard deduction 3,400; line 35 196,600; one exemption of 2,150 less 80 %
//   (100,000 over 100,000 is 40 steps of 2,500) = 430; line 37 196,170;
//   line 38: 11,158.50 + 31 % of 146,870 = 56,688.20 -> 56,688.
//   Form 6251: line 1 is Form 1040 line 35, before the exemption: 196,600; 5a 3,400; 5o
//   100,000; 5s 103,400; 6b = 6h 20,000; line 7 = 11 320,000; line 14 207,500, line 15
//   51,875, line 16 0; line 17 320,000, line 18 76,800 = line 20; line 21 56,688; line 22
//   20,112. Form 1040 line 48 20,112; line 53 76,800; withheld 40,000: 36,800 owed.
TEST(Amt, IncentiveStockOptionsAndPrivateActivityBondsOweTheMinimumTax) {
  DataDir screen_dir, batch_dir;
  Result typed = RunProgram({{}, EnterHighIncomeReturn()}, screen_dir);
  ASSERT_EQ(typed.exit_status, 0) << typed.error_output;

  const std::string form = Key(9, "6251A"), page2 = Key(9, "1040B"), tp = Key(9, "0010");
  const std::vector<std::pair<int, int32_t>> kLines = {
      {m::kTaxableIncome, 196600},        {m::kStandardDeduction, 3400},   {m::kIncentiveStockOptions, 100000},
      {m::kAdjustmentsTotal, 103400},     {m::kPrivateBondInterest, 20000}, {m::kPreferencesTotal, 20000},
      {m::kLine7Total, 320000},           {m::kAmti, 320000},              {m::kPhaseOutExcess, 207500},
      {m::kPhaseOutReduction, 51875},     {m::kExemption, 0},              {m::kAmtiLessExemption, 320000},
      {m::kTentativeBeforeCredit, 76800}, {m::kTentativeMinimumTax, 76800}, {m::kRegularTax, 56688},
      {m::kMinimumTax, 20112},
  };
  const std::vector<std::pair<int, int32_t>> kPage2 = {
      {b::kTaxableIncome, 196170}, {b::kTax, 56688}, {b::kAmt, 20112}, {b::kTotalTax, 76800}};
  Instances by_screen = ReadAll(screen_dir.path());
  for (auto [slot, v] : kLines) EXPECT_EQ(Slot(by_screen, form, slot), v) << "6251 slot " << slot;
  for (auto [slot, v] : kPage2) EXPECT_EQ(Slot(by_screen, page2, slot), v) << "1040B slot " << slot;
  auto summary = [&](const Instances& all, int i) { return Slot(all, tp, store::tp::kSummarySlot + i); };
  EXPECT_EQ(summary(by_screen, calc::sum::kAmt), 20112);
  EXPECT_EQ(summary(by_screen, calc::sum::kAmtBondInterest), 20000);
  EXPECT_EQ(summary(by_screen, calc::sum::kAmt24Percent), 76800);
  EXPECT_EQ(summary(by_screen, calc::sum::kOwedLessRefunded), 36800);

  ImportWithoutAndCalculate(screen_dir, batch_dir, 9, "6251A ",
                            {m::kTaxableIncome, m::kStandardDeduction, m::kAdjustmentsTotal, m::kLine7Total,
                             m::kAmti, m::kTentativeBeforeCredit, m::kMinimumTax},
                            {calc::sum::kAmt, calc::sum::kAmt24Percent, calc::sum::kAmtBondInterest});
  Instances by_batch = ReadAll(batch_dir.path());
  for (auto [slot, v] : kLines) EXPECT_EQ(Slot(by_batch, form, slot), v) << "6251 slot " << slot;
  for (auto [slot, v] : kPage2) EXPECT_EQ(Slot(by_batch, page2, slot), v) << "1040B slot " << slot;
  ExpectSameInstances(by_screen, by_batch);
  EXPECT_TRUE(store::CheckDataDir(batch_dir.path()).ok());
}

}  // namespace
