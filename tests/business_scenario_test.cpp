// Schedules C and SE typed on the screens: the business's lines worked out as they are typed
// across its four pages, its owner's Schedule SE from the totals they keep, and the same
// return imported without its Schedule SE and calculated by txutil calc, which ends with the
// instances the screens and the CALC screen stored.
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
#include "screens/area_c010.h"
#include "screens/area_s010.h"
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

namespace c = screens::area_c010;
namespace se = screens::area_s010;

std::vector<int> Entry(const std::string& s) { return Cat({Text(s), {kKeyEnter}}); }

// Return 7, single, and the taxpayer's hardware shop "A": receipts 60,000 less 1,000 of
// returns, other income 500; advertising 2,000 and rent of equipment 1,200; inventory 5,000
// at the start and 6,000 at the end, purchases 20,000. Then the taxpayer's Schedule SE.
std::vector<int> EnterReturn() {
  return Cat({{kKeyF1}, Entry("TPI"), Entry("7"), {'x'},
              Entry("dale"), Entry("KIM DALE"), Entry("222-33-4444"), Enters(5),
              Entry("KIM"), Enters(3), Entry("1"),
              {kKeyF1}, Entry("CN"), Entry("A"), Entry("T"), Entry("HARDWARE"), {kKeyF6},
              Enters(1), Entry("60000"), Entry("1000"), Entry("500"), {kKeyF6},
              Entry("2000"), Entry("1200"), {kKeyF6},
              Entry("5000"), Entry("20000"), Enters(3), Entry("6000"),
              {kKeyF1}, Entry("SE"), Entry("T"),
              kExitYes});
}

using scenario::Close;
using scenario::Instances;
using scenario::Open;
using scenario::ReadAll;
using scenario::Slot;

const std::string kTaxpayerKey = "000070010  0000";
const std::string kBusinessKey = "00007C010 A0000";
const std::string kSeKey = "00007S010 T0000";
int32_t Summary(const Instances& all, int index) { return Slot(all, kTaxpayerKey, store::tp::kSummarySlot + index); }

TEST(Business, ScheduleCAndSETypedOnTheScreensEqualTheImportCalculatedByTxutil) {
  DataDir screen_dir, batch_dir;
  Result typed = RunProgram({{}, EnterReturn()}, screen_dir);
  ASSERT_EQ(typed.exit_status, 0) << typed.error_output;

  // As typed: cost of goods 19,000, gross income 40,500, expenses 3,200, net profit 37,300;
  // self-employment earnings 34,447 (92.35 %), tax 4,271 + 999.
  Instances as_typed = ReadAll(screen_dir.path());
  EXPECT_EQ(Slot(as_typed, kBusinessKey, c::kCostOfGoods), 19000);
  EXPECT_EQ(Slot(as_typed, kBusinessKey, c::kGrossIncome), 40500);
  EXPECT_EQ(Slot(as_typed, kBusinessKey, c::kTotalExpenses), 3200);
  EXPECT_EQ(Slot(as_typed, kBusinessKey, c::kNetProfit), 37300);
  EXPECT_EQ(Summary(as_typed, calc::sum::kScheduleCProfit.taxpayer), 37300);
  EXPECT_EQ(Slot(as_typed, kSeKey, se::kLine4a), 34447);
  EXPECT_EQ(Slot(as_typed, kSeKey, se::kSeTax), 5270);
  EXPECT_EQ(Summary(as_typed, calc::sum::kSeTax.taxpayer), 5270);

  // The exchange file of the return as typed, imported without its Schedule SE and without
  // the amounts the Schedule SE screen published.
  std::string file, err, out;
  ASSERT_EQ(txutil::Run({"export", screen_dir.path()}, file, err), 0) << err;
  const std::string path = batch_dir.path() + "/.return.json";
  std::ofstream(path) << file;
  ASSERT_EQ(txutil::Run({"import", batch_dir.path(), path}, out, err), 0) << err;
  Open(batch_dir.path());
  store::Nav().reference = 7;
  store::ScreenBuf& b = store::ScreenBuffer();
  store::UseRec(b);
  ASSERT_EQ(store::GetRec(b, "S010 T", 0), 1);
  store::EraRec(b);
  ASSERT_EQ(store::GetTp(), 1);
  for (const calc::sum::OwnerPair& p : {calc::sum::kSeTax, calc::sum::kHalfSeTax, calc::sum::kSeEarnings,
                                        calc::sum::kSeEicEarnings, calc::sum::kSeCombinedEarnings}) {
    store::Summary()[p.taxpayer] = 0;
  }
  ASSERT_TRUE(store::PutTp());
  Close();

  Result calc = RunProgram({{"-N7", "-SCALC"}, kExitYes}, screen_dir);
  ASSERT_EQ(calc.exit_status, 0) << calc.error_output;
  out.clear();
  ASSERT_EQ(txutil::Run({"calc", batch_dir.path()}, out, err), 0) << err;

  Instances by_screen = ReadAll(screen_dir.path());
  Instances by_batch = ReadAll(batch_dir.path());
  EXPECT_EQ(Slot(by_batch, kSeKey, se::kSeTax), 5270);
  EXPECT_EQ(Summary(by_batch, calc::sum::kSeTax.taxpayer), 5270);
  EXPECT_EQ(Summary(by_batch, calc::sum::kAgi), 37300 - 2635);  // line 25: half of 5,270
  EXPECT_EQ(by_screen.size(), by_batch.size());
  for (const auto& [key, bytes] : by_screen) {
    auto it = by_batch.find(key);
    ASSERT_NE(it, by_batch.end()) << key << " only after the screen";
    EXPECT_TRUE(it->second == bytes) << key << " differs";
  }
  for (const auto& [key, bytes] : by_batch) EXPECT_TRUE(by_screen.count(key)) << key << " only after txutil";
  EXPECT_TRUE(store::CheckDataDir(batch_dir.path()).ok());
}

// On the screens, before any calculation: a second business erased with F3 leaves the
// owner's totals as they were without it, and a business moved to the spouse moves its
// amounts; each owner's Schedule SE, visited after each change, shows them.
TEST(Business, TotalsOnTheScreensFollowAnEraseAndAChangeOfOwner) {
  DataDir dir;
  std::vector<int> keys = Cat({{kKeyF1}, Entry("TPI"), Entry("7"), {'x'},
                               Entry("dale"), Entry("KIM DALE"), Entry("222-33-4444"), Enters(5),
                               Entry("KIM"), Enters(3), Entry("1"),
                               // Business A of the taxpayer: 10,000; business B: 5,000, erased.
                               {kKeyF1}, Entry("CN"), Entry("A"), Entry("T"), {kKeyF6}, Enters(1), Entry("10000"),
                               {kKeyF2}, Entry("B"), Enters(1), Entry("5000"),
                               {kKeyF3}, Text("yes"), {kKeyEnter},
                               {kKeyF1}, Entry("SE"), Entry("T"),
                               // Business A becomes the spouse's.
                               {kKeyF1}, Entry("CN"), Entry("A"), Entry("S"),
                               {kKeyF1}, Entry("SE"), Entry("S"),
                               kExitYes});
  Result r = RunProgram({{}, keys}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  Instances all = ReadAll(dir.path());
  EXPECT_EQ(all.count("00007C010 B0000"), 0u);

  EXPECT_EQ(Slot(all, kBusinessKey, c::kNetProfit), 10000);
  // The taxpayer's Schedule SE as it was left, before the owner changed: business A alone.
  EXPECT_EQ(Slot(all, kSeKey, se::kNonfarmScheduleC), 10000);
  EXPECT_EQ(Slot(all, "00007S010 S0000", se::kNonfarmScheduleC), 10000);
  EXPECT_EQ(Summary(all, calc::sum::kScheduleCProfit.taxpayer), 0);
  EXPECT_EQ(Summary(all, calc::sum::kScheduleCSeProfit.taxpayer), 0);
  EXPECT_EQ(Summary(all, calc::sum::kScheduleCProfit.spouse), 10000);
  EXPECT_EQ(Summary(all, calc::sum::kScheduleCSeGross.spouse), 10000);
  EXPECT_TRUE(store::CheckDataDir(dir.path()).ok());
}

}  // namespace
