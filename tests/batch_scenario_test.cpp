// Batch results equal screen results: a return typed on the screens and calculated on the
// CALC screen, and the same return imported from an exchange file that holds the typed
// amounts but not the totals the other income and supplemental schedule screens compute from
// them, then calculated by txutil calc, end with the same stored instances.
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
#include "screens/area_w020.h"
#include "screens/area_w090.h"
// Schedule E
#include "screens/area_e010.h"
#include "screens/area_e030.h"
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

namespace oi = screens::area_w020;
namespace ss = screens::area_w090;

constexpr int32_t kRef = 5;

std::vector<int> Entry(const std::string& s) { return Cat({Text(s), {kKeyEnter}}); }

// Return 5, single: a W-2 of 30,000.00, other income of 1,234.00 (jury duty), and a
// supplemental schedule "A" of two lines, 100.50 and 20.25 (total 121). Not calculated.
std::vector<int> EnterReturn() {
  return Cat({{kKeyF1}, Entry("TPI"), Entry("5"), {'x'},
              Entry("lee"), Entry("PAT LEE"), Entry("111-22-3333"), Enters(5),
              Entry("PAT"), Enters(3), Entry("1"), {kKeyF6},
              Entry("A"), Entry("T"), Enters(2), Entry("ACME TOOLS"), Enters(2), Entry("30000"), Entry("3000"),
              {kKeyF1}, Entry("OI"), Entry("JURY DUTY"), Entry("1234"),
              {kKeyF1}, Entry("SS"), Entry("A"), Entry("LINE 22 DETAIL"), Enters(1),
              Entry("PRIZE"), Entry("100.50"), Entry("RAFFLE"), Entry("20.25"),
              kExitYes});
}

// Every stored instance of a data directory: storage key -> numeric area and string area.
using scenario::Close;
using scenario::Instances;
using scenario::Open;
using scenario::ReadAll;
using scenario::Slot;
// The screen row, or the line of a text, that holds the label.
std::string RowWith(const scenario::Snapshot& s, const std::string& label) {
  for (int row = 0; row < 25; ++row) {
    if (s.Row(row).find(label) != std::string::npos) return s.Row(row);
  }
  return "";
}
std::string LineWith(const std::string& text, const std::string& label) {
  size_t at = text.find(label);
  if (at == std::string::npos) return "";
  size_t begin = text.rfind('\n', at);
  begin = begin == std::string::npos ? 0 : begin + 1;
  return text.substr(begin, text.find('\n', at) - begin);
}

const std::string kTaxpayerKey = "000050010  0000";
int32_t Summary(const Instances& all, int index) { return Slot(all, kTaxpayerKey, store::tp::kSummarySlot + index); }

TEST(Batch, ImportAndTxutilCalcGiveTheStoredResultsOfTheScreensForOtherIncome) {
  DataDir screen_dir, batch_dir;
  Result typed = RunProgram({{}, EnterReturn()}, screen_dir);
  ASSERT_EQ(typed.exit_status, 0) << typed.error_output;

  // The exchange file of the return as typed (before any calculation).
  std::string file, err;
  ASSERT_EQ(txutil::Run({"export", screen_dir.path()}, file, err), 0) << err;
  const std::string path = batch_dir.path() + "/.return.json";
  std::ofstream(path) << file;
  std::string out;
  ASSERT_EQ(txutil::Run({"import", batch_dir.path(), path}, out, err), 0) << err;
  // What a file written elsewhere holds: the typed amounts, none of the figures the two
  // screens derive from them when visited (their totals, Form 1040 line 22 and its words).
  Open(batch_dir.path());
  store::Nav().reference = kRef;
  store::ScreenBuf& b = store::ScreenBuffer();
  store::UseRec(b);
  ASSERT_EQ(store::GetRec(b, "W020  ", 0), 1);
  ASSERT_EQ(b.numeric[oi::kTotal], 1234);
  b.numeric[oi::kTotal] = 0;
  b.changed = true;
  ASSERT_TRUE(store::PutRec(b, false));
  ASSERT_EQ(store::GetRec(b, "W090 A", 0), 1);
  ASSERT_EQ(b.numeric[ss::kTotal], 121);
  b.numeric[ss::kTotal] = 0;
  b.changed = true;
  ASSERT_TRUE(store::PutRec(b, false));
  ASSERT_EQ(store::GetTp(), 1);
  store::Summary()[calc::sum::kOtherIncome] = 0;
  std::memset(store::TaxpayerBuf().text + store::tp::kLine22Description, ' ', store::tp::kLine22DescriptionWidth);
  ASSERT_TRUE(store::PutTp());
  Close();

  // The screen path: CALC with return 5. The batch path: txutil calc.
  Result calc = RunProgram({{"-N5", "-SCALC"}, kExitYes}, screen_dir);
  ASSERT_EQ(calc.exit_status, 0) << calc.error_output;
  EXPECT_NE(RowWith(calc.AtKey(0), "Adjusted gross income").find(" 31,234 "), std::string::npos)
      << calc.AtKey(0).Row(19);
  out.clear();
  ASSERT_EQ(txutil::Run({"calc", batch_dir.path()}, out, err), 0) << err;
  EXPECT_NE(LineWith(out, "adjusted gross income").find(" 31,234"), std::string::npos) << out;

  Instances by_screen = ReadAll(screen_dir.path());
  Instances by_batch = ReadAll(batch_dir.path());
  EXPECT_EQ(Summary(by_screen, calc::sum::kAgi), 31234);
  EXPECT_EQ(Summary(by_batch, calc::sum::kAgi), 31234);
  EXPECT_EQ(Summary(by_batch, calc::sum::kOtherIncome), 1234);
  EXPECT_EQ(Slot(by_batch, "00005W020  0000", oi::kTotal), 1234);
  EXPECT_EQ(Slot(by_batch, "00005W090 A0000", ss::kTotal), 121);
  EXPECT_EQ(by_screen.size(), by_batch.size());
  for (const auto& [key, bytes] : by_screen) {
    auto it = by_batch.find(key);
    ASSERT_NE(it, by_batch.end()) << key << " only after the screen";
    EXPECT_TRUE(it->second == bytes) << key << " differs";
  }
  for (const auto& [key, bytes] : by_batch) EXPECT_TRUE(by_screen.count(key)) << key << " only after txutil";
  EXPECT_TRUE(store::CheckDataDir(batch_dir.path()).ok());

  // Calculated again, the batch path writes nothing.
  out.clear();
  ASSERT_EQ(txutil::Run({"calc", batch_dir.path()}, out, err), 0) << err;
  EXPECT_NE(out.find("calculated 1 return, 0 records written"), std::string::npos) << out;
}


// --- Schedule E: the properties and the partnerships typed on their screens ---

namespace er = screens::area_e010;
namespace ep = screens::area_e030;

// Return 5, single: property A, rents 9,600 less 300 of advertising; property B, a rental
// loss of 2,000 (6,000 of rents, 6,000 of advertising, 2,000 of depreciation) of which 500 is
// not deductible; a partnership with 800 of nonpassive income. Not calculated.
std::vector<int> EnterScheduleE() {
  return Cat({{kKeyF1}, Entry("TPI"), Entry("5"), {'x'},
              Entry("lee"), Entry("PAT LEE"), Entry("111-22-3333"), Enters(5),
              Entry("PAT"), Enters(3), Entry("1"),
              {kKeyF1}, Entry("ER"), Entry("A"), Entry("HOUSE"), Entry("SPRINGFIELD"), Entry("N"),
              Entry("9600"), Enters(1), Entry("300"),
              {kKeyF2}, Entry("B"), Entry("DUPLEX"), Entry("DECATUR"), Entry("N"),
              Entry("6000"), Enters(1), Entry("6000"), Enters(22), Entry("2000"), Entry("500"),
              {kKeyF1}, Entry("EP"), Entry("LEE PARTNERS"), Entry("P"), Enters(32), Entry("800"),
              kExitYes});
}

TEST(Batch, ImportAndTxutilCalcGiveTheStoredResultsOfTheScreensForScheduleE) {
  DataDir screen_dir, batch_dir;
  Result typed = RunProgram({{}, EnterScheduleE()}, screen_dir);
  ASSERT_EQ(typed.exit_status, 0) << typed.error_output;

  std::string file, err;
  ASSERT_EQ(txutil::Run({"export", screen_dir.path()}, file, err), 0) << err;
  const std::string path = batch_dir.path() + "/.return.json";
  std::ofstream(path) << file;
  std::string out;
  ASSERT_EQ(txutil::Run({"import", batch_dir.path(), path}, out, err), 0) << err;
  // A file written elsewhere: the typed amounts only, no line computed on the screens and no
  // Schedule E result in Summary.
  Open(batch_dir.path());
  store::Nav().reference = kRef;
  store::ScreenBuf& b = store::ScreenBuffer();
  store::UseRec(b);
  for (const char* id : {"E010 A", "E010 B"}) {
    ASSERT_EQ(store::GetRec(b, id, 0), 1) << id;
    for (int slot : {er::kExpenses, er::kTotalExpenses, er::kIncomeOrLoss, er::kDeductibleLoss, 30}) b.numeric[slot] = 0;
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  ASSERT_EQ(store::GetRec(b, "E030  ", 0), 1);
  ASSERT_EQ(b.numeric[ep::kPartnershipTotal], 800);
  for (int slot = ep::kNonpassiveIncomeTotal; slot <= ep::kPartnershipTotal; ++slot) b.numeric[slot] = 0;
  b.changed = true;
  ASSERT_TRUE(store::PutRec(b, false));
  ASSERT_EQ(store::GetTp(), 1);
  for (int k = calc::sum::kScheduleEFlags; k <= calc::sum::kScheduleETotal; ++k) store::Summary()[k] = 0;
  store::Summary()[calc::sum::RentalProperty(0)] = store::Summary()[calc::sum::RentalProperty(1)] = 0;
  ASSERT_TRUE(store::PutTp());
  Close();

  Result calc = RunProgram({{"-N5", "-SCALC"}, kExitYes}, screen_dir);
  ASSERT_EQ(calc.exit_status, 0) << calc.error_output;
  out.clear();
  ASSERT_EQ(txutil::Run({"calc", batch_dir.path()}, out, err), 0) << err;

  Instances by_screen = ReadAll(screen_dir.path());
  Instances by_batch = ReadAll(batch_dir.path());
  // 9,300 of A, 1,500 of B's loss deductible, 800 of the partnership: 8,600 on line 18.
  for (const Instances* all : {&by_screen, &by_batch}) {
    EXPECT_EQ(Summary(*all, calc::sum::RentalProperty(0)), 9300);
    EXPECT_EQ(Summary(*all, calc::sum::RentalProperty(1)), -1500);
    EXPECT_EQ(Summary(*all, calc::sum::kPartnerships), 800);
    EXPECT_EQ(Summary(*all, calc::sum::kScheduleETotal), 8600);
    EXPECT_EQ(Summary(*all, calc::sum::kAgi), 8600);
    EXPECT_EQ(Slot(*all, "00005E010 B0000", er::kDeductibleLoss), -1500);
    EXPECT_EQ(Slot(*all, "00005E010 B0000", er::kNotDeductible), 500);
    EXPECT_EQ(Slot(*all, "00005E010 B0000", er::kDepreciation), 2000);
    EXPECT_EQ(Slot(*all, "00005E030  0000", ep::kPartnership1NonpassiveIncome), 800);
  }
  EXPECT_EQ(by_screen.size(), by_batch.size());
  for (const auto& [key, bytes] : by_screen) {
    auto it = by_batch.find(key);
    ASSERT_NE(it, by_batch.end()) << key << " only after the screen";
    EXPECT_TRUE(it->second == bytes) << key << " differs";
  }
  EXPECT_TRUE(store::CheckDataDir(batch_dir.path()).ok());
  out.clear();
  ASSERT_EQ(txutil::Run({"calc", batch_dir.path()}, out, err), 0) << err;
  EXPECT_NE(out.find("calculated 1 return, 0 records written"), std::string::npos) << out;
}

}  // namespace
