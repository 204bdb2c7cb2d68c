// Whole-program scenarios of Schedule F and Form 4562: a farm and the depreciation of its
// business typed on the screens, with a stay on the listed property screen after F1 and ESC
// (what is typed next stays in the listed property); and the same return imported from an
// exchange file without the figures the screens derive, calculated by txutil calc, ending with
// the stored instances of the screens and CALC.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "calc/summary.h"
#include "lio/lio.h"
#include "platform/keys.h"
#include "screens/area_1040a.h"
#include "screens/area_4562a.h"
#include "screens/area_4562b.h"
#include "screens/area_f010.h"
#include "store/check.h"
#include "store/data_files.h"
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
using scenario::DataDir;
using scenario::Enters;
using scenario::kExitYes;
using scenario::Result;
using scenario::RunProgram;
using scenario::Text;

namespace f = screens::area_f010;
namespace pa = screens::area_4562a;
namespace pb = screens::area_4562b;

constexpr int32_t kRef = 7;

std::vector<int> Entry(const std::string& s) { return Cat({Text(s), {kKeyEnter}}); }

// Return 7, single; farm A of the taxpayer: sales of 10,000 bought for 4,000, 20,000 raised,
// 500 of taxable cooperative distributions; 9,000 of car and truck and 3,000 of labor
// expenses. Form 4562 "A": 50,000 of section 179 property, a tractor of which 4,000 is
// elected, 20,000 of taxable income; a pickup as listed property, 2,400 of depreciation and
// 3,000 elected; after F1 and ESC on that screen a truck with 600 of depreciation.
std::vector<int> EnterReturn() {
  return Cat({{kKeyF1}, Entry("TPI"), Entry("7"), {'x'},
              Entry("lee"), Entry("PAT LEE"), Entry("111-22-3333"), Enters(5),
              Entry("PAT"), Enters(3), Entry("1"),
              {kKeyF1}, Entry("FN"), Entry("A"), Entry("T"), Entry("LEE ACRES"), Entry("CORN"), Entry("120"),
              Enters(1), Entry("Y"), Entry("N"), Entry("Y"),
              {kKeyF6}, Entry("10000"), Entry("4000"), Entry("20000"), Enters(1), Entry("500"),
              {kKeyF6}, Entry("9000"), Entry("3000"),
              {kKeyF1}, Entry("4562"), Entry("A"), Entry("LEE ACRES"), Entry("50000"), Entry("TRACTOR"), Entry("50000"),
              Entry("4000"), Enters(4), Entry("20000"),
              {kKeyF1}, Entry("4562D"), Entry("Y"), Entry("Y"), Entry("PICKUP"), Entry("030191"), Entry("80"),
              Entry("15000"), Entry("12000"), Entry("5"), Entry("200DB HY"), Entry("2400"), Entry("3000"),
              {kKeyF1, kKeyEsc}, Entry("TRUCK"), Enters(6), Entry("600"),
              kExitYes});
}

// Every stored instance of a data directory: storage key -> numeric area and string area.
using scenario::Close;
using scenario::Instances;
using scenario::Open;
using scenario::ReadAll;
using scenario::Slot;
std::string TextOf(const Instances& all, const std::string& key, int area, int width) {
  auto it = all.find(key);
  const size_t at = 130 * sizeof(int32_t) + static_cast<size_t>(area - 1);
  if (it == all.end() || it->second.size() < at + static_cast<size_t>(width)) return "(none)";
  return it->second.substr(at, static_cast<size_t>(width));
}

const std::string kTaxpayer = "000070010  0000";
const std::string kFarm = "00007F010 A0000";
const std::string kPageA = "000074562AA0000";
const std::string kPageB = "000074562BA0000";
int32_t Summary(const Instances& all, int index) { return Slot(all, kTaxpayer, store::tp::kSummarySlot + index); }

TEST(FarmScreens, TypedFarmAndDepreciationAndTheSameReturnImportedAndCalculated) {
  DataDir screen_dir, batch_dir;
  Result typed = RunProgram({{}, EnterReturn()}, screen_dir);
  ASSERT_EQ(typed.exit_status, 0) << typed.error_output;
  Instances as_typed = ReadAll(screen_dir.path());
  // The farm: line 3 6,000 + 20,000 + 500 = 26,500 of gross income less 12,000 of expenses.
  EXPECT_EQ(Slot(as_typed, kFarm, f::kGrossIncome), 26500);
  EXPECT_EQ(Slot(as_typed, kFarm, f::kNetProfit), 14500);
  EXPECT_EQ(Summary(as_typed, calc::sum::kScheduleFGross.taxpayer), 26500);
  EXPECT_EQ(Summary(as_typed, calc::sum::kScheduleFProfit.taxpayer), 14500);
  // The listed property: the truck typed after F1 and ESC is in page B, and page A carries
  // both properties: 2,400 + 600 of depreciation, 3,000 elected.
  EXPECT_EQ(TextOf(as_typed, kPageB, pb::kProperty2, 5), "TRUCK");
  EXPECT_EQ(Slot(as_typed, kPageB, pb::kProperty2Depreciation), 600);
  EXPECT_EQ(Slot(as_typed, kPageB, pb::kTotalDepreciation), 3000);
  EXPECT_EQ(TextOf(as_typed, kPageA, pa::kActivity, 9), "LEE ACRES");
  EXPECT_EQ(TextOf(as_typed, kPageA, pb::kProperty2, 5), "     ");
  EXPECT_EQ(Slot(as_typed, kPageA, pa::kListedDepreciation), 3000);
  EXPECT_EQ(Slot(as_typed, kPageA, pa::kListedElected), 3000);
  EXPECT_EQ(Slot(as_typed, kPageA, pa::kSec179Deduction), 7000);
  EXPECT_EQ(Slot(as_typed, kPageA, pa::kTotalDepreciation), 10000);

  // The exchange file of the return as typed, imported without the figures the Form 4562
  // screens derive and without the farm totals of the taxpayer record.
  std::string file, err, out;
  ASSERT_EQ(txutil::Run({"export", screen_dir.path()}, file, err), 0) << err;
  const std::string path = batch_dir.path() + "/.return.json";
  std::ofstream(path) << file;
  ASSERT_EQ(txutil::Run({"import", batch_dir.path(), path}, out, err), 0) << err;
  Open(batch_dir.path());
  store::Nav().reference = kRef;
  store::ScreenBuf& b = store::ScreenBuffer();
  store::UseRec(b);
  ASSERT_EQ(store::GetRec(b, "4562AA", 0), 1);
  for (int slot : {pa::kMaxLimit, pa::kThreshold, pa::kReduction, pa::kDollarLimit, pa::kListedElected,
                   pa::kTotalElected, pa::kTentative, pa::kIncomeLimit, pa::kSec179Deduction, pa::kCarryover1992,
                   pa::kListedDepreciation, pa::kTotalDepreciation}) {
    b.numeric[slot] = 0;
  }
  b.changed = true;
  ASSERT_TRUE(store::PutRec(b, false));
  ASSERT_EQ(store::GetRec(b, "4562BA", 0), 1);
  b.numeric[pb::kTotalDepreciation] = b.numeric[pb::kTotalElected] = 0;
  b.changed = true;
  ASSERT_TRUE(store::PutRec(b, false));
  ASSERT_EQ(store::GetTp(), 1);
  for (int owner = 0; owner < 2; ++owner) {
    store::Summary()[calc::sum::kScheduleFGross[owner]] = 0;
    store::Summary()[calc::sum::kScheduleFProfit[owner]] = 0;
  }
  ASSERT_TRUE(store::PutTp());
  Close();

  // The screen path: CALC with return 7. The batch path: txutil calc.
  Result calc = RunProgram({{"-N7", "-SCALC"}, kExitYes}, screen_dir);
  ASSERT_EQ(calc.exit_status, 0) << calc.error_output;
  out.clear();
  ASSERT_EQ(txutil::Run({"calc", batch_dir.path()}, out, err), 0) << err;
  Instances by_screen = ReadAll(screen_dir.path());
  Instances by_batch = ReadAll(batch_dir.path());
  EXPECT_EQ(Summary(by_batch, calc::sum::kScheduleFProfit.taxpayer), 14500);
  EXPECT_EQ(Slot(by_batch, kPageA, pa::kTotalDepreciation), 10000);
  EXPECT_EQ(Slot(by_batch, "000071040A 0000", screens::area_1040a::kFarmIncome), 14500);
  EXPECT_EQ(by_screen.size(), by_batch.size());
  for (const auto& [key, bytes] : by_screen) {
    auto it = by_batch.find(key);
    ASSERT_NE(it, by_batch.end()) << key << " only after the screen";
    EXPECT_TRUE(it->second == bytes) << key << " differs";
  }
  for (const auto& [key, bytes] : by_batch) EXPECT_TRUE(by_screen.count(key)) << key << " only after txutil";
  EXPECT_TRUE(store::CheckDataDir(batch_dir.path()).ok());
  EXPECT_TRUE(store::CheckDataDir(screen_dir.path()).ok());
}

}  // namespace
