// Schedules B and D and Form 2119 through the whole program: a return typed on their screens
// and calculated on the CALC screen, and the same return imported from an exchange file that
// holds the typed amounts but not the Schedule B interest figures its screen computes, then
// calculated by txutil calc, end with the same stored instances.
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
#include "screens/area_b010.h"
#include "screens/area_d020.h"
#include "screens/area_d030.h"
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

namespace bi = screens::area_b010;
namespace dl = screens::area_d020;
namespace dt = screens::area_d030;

constexpr int32_t kRef = 6;

std::vector<int> Entry(const std::string& s) { return Cat({Text(s), {kKeyEnter}}); }

// Return 6, single: interest of 10,000 (500 of it tax-exempt), dividends of 6,000 with 1,000
// of capital gain distributions, a long-term sale of land (80,000 less 20,000) and a home
// sold for 160,000 less 10,000 of expenses by a person over 55 who takes the exclusion.
std::vector<int> EnterReturn() {
  return Cat({{kKeyF1}, Entry("TPI"), Entry("6"), {'x'},
              Entry("lee"), Entry("PAT LEE"), Entry("111-22-3333"), Enters(5),
              Entry("PAT"), Enters(3), Entry("1"),
              {kKeyF1}, Entry("BI"), Entry("FIRST BANK"), Entry("10000"), Entry("500"),
              {kKeyF1}, Entry("BD"), Entry("ACME POWER"), Entry("6000"), Enters(37), Entry("1000"),
              {kKeyF1}, Entry("DL"), Entry("LAND OHIO"), Entry("VARIOUS"), Entry("06/01/91"), Entry("80000"),
              Entry("20000"),
              {kKeyF1}, Entry("2119"), Entry("05/15/91"), Enters(1), Entry("N"), Enters(1), Entry("160000"),
              Entry("10000"), {kKeyF6}, Entry("Y"), Enters(2), Entry("Y"), Entry("Y"),
              kExitYes});
}

using scenario::Close;
using scenario::Instances;
using scenario::Open;
using scenario::ReadAll;
using scenario::Slot;
const std::string kTaxpayerKey = "000060010  0000";
int32_t Summary(const Instances& all, int index) { return Slot(all, kTaxpayerKey, store::tp::kSummarySlot + index); }

TEST(Investment, ImportAndTxutilCalcGiveTheStoredResultsOfTheScreens) {
  DataDir screen_dir, batch_dir;
  Result typed = RunProgram({{}, EnterReturn()}, screen_dir);
  ASSERT_EQ(typed.exit_status, 0) << typed.error_output;

  std::string file, err;
  ASSERT_EQ(txutil::Run({"export", screen_dir.path()}, file, err), 0) << err;
  const std::string path = batch_dir.path() + "/.return.json";
  std::ofstream(path) << file;
  std::string out;
  ASSERT_EQ(txutil::Run({"import", batch_dir.path(), path}, out, err), 0) << err;
  // A file written elsewhere holds the typed interest but none of the figures the interest
  // screen derives from it when visited.
  Open(batch_dir.path());
  store::Nav().reference = kRef;
  store::ScreenBuf& b = store::ScreenBuffer();
  store::UseRec(b);
  ASSERT_EQ(store::GetRec(b, "B010  ", 0), 1);
  ASSERT_EQ(b.numeric[bi::kTaxableInterest], 9500);
  for (int s : {bi::kLine2Total, bi::kTaxExemptTotal, bi::kAfterExempt, bi::kTaxableInterest}) b.numeric[s] = 0;
  b.changed = true;
  ASSERT_TRUE(store::PutRec(b, false));
  ASSERT_EQ(store::GetTp(), 1);
  for (int s : {calc::sum::kTaxableInterest, calc::sum::kTaxExemptInterest, calc::sum::kInterestBeforeExclusions}) {
    store::Summary()[s] = 0;
  }
  ASSERT_TRUE(store::PutTp());
  Close();

  Result calc = RunProgram({{"-N6", "-SCALC"}, kExitYes}, screen_dir);
  ASSERT_EQ(calc.exit_status, 0) << calc.error_output;
  out.clear();
  ASSERT_EQ(txutil::Run({"calc", batch_dir.path()}, out, err), 0) << err;

  Instances by_screen = ReadAll(screen_dir.path());
  Instances by_batch = ReadAll(batch_dir.path());
  // 9,500 of taxable interest, 5,000 of dividends, a long-term gain of 60,000 + 25,000 from
  // Form 2119 + 1,000 of distributions: adjusted gross income 100,500, and Form 1040 line
  // 38 taxed at the maximum capital gains rate.
  for (const Instances* all : {&by_screen, &by_batch}) {
    EXPECT_EQ(Summary(*all, calc::sum::kTaxableInterest), 9500);
    EXPECT_EQ(Summary(*all, calc::sum::kForm2119LongGain), 25000);
    EXPECT_EQ(Slot(*all, "00006D020  0000", dl::kNetGain), 86000);
    EXPECT_EQ(Summary(*all, calc::sum::kAgi), 100500);
    EXPECT_GT(Summary(*all, calc::sum::kCapitalGainsRateTax), 0);
    EXPECT_EQ(Slot(*all, "00006D030  0000", dt::kMaximumRateTax), Summary(*all, calc::sum::kCapitalGainsRateTax));
  }
  EXPECT_EQ(by_screen.size(), by_batch.size());
  for (const auto& [key, bytes] : by_screen) {
    auto it = by_batch.find(key);
    ASSERT_NE(it, by_batch.end()) << key << " only after the screen";
    EXPECT_TRUE(it->second == bytes) << key << " differs";
  }
  for (const auto& [key, bytes] : by_batch) EXPECT_TRUE(by_screen.count(key)) << key << " only after txutil";
  EXPECT_TRUE(store::CheckDataDir(batch_dir.path()).ok());
}

}  // namespace
