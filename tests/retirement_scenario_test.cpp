// The retirement worksheets through the whole program: a retired couple's pension worksheet
// with two annuities, social security worksheet and the taxpayer's Form 8606 typed on their
// screens and calculated on the CALC screen, and the same return imported from an exchange
// file that holds the typed amounts but none of the worksheet lines the screens work out,
// then calculated by txutil calc, end with the same stored instances and the same Form 1040.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "calc/summary.h"
#include "platform/keys.h"
#include "screens/area_1040a.h"
#include "screens/area_8606a.h"
#include "screens/area_w040.h"
#include "screens/area_w050.h"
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

namespace f1 = screens::area_1040a;
namespace pw = screens::area_w040;
namespace sw = screens::area_w050;
namespace f8 = screens::area_8606a;

std::vector<int> Entry(const std::string& s) { return Cat({Text(s), {kKeyEnter}}); }

// Return 8, married filing jointly, no wages: jury duty pay of 300 (other income); two
// annuities, 14,400 from a cost of 36,000 started at 64 with 3,600 of the cost recovered
// before, and 9,000 from a cost of 20,000 started at 67 with 19,000 recovered, 12 payments
// each; social security benefits of 9,600 and 6,000; the taxpayer's IRAs worth 30,000 at the
// end of the year, with 10,000 of basis from earlier years and 10,000 distributed.
std::vector<int> EnterReturn() {
  return Cat({{kKeyF1}, Entry("TPI"), Entry("8"), {'x'},
              Entry("olds"), Entry("JOHN AND JANE OLDS"), Entry("111-22-3333"), Enters(1), Entry("444-55-6666"),
              Enters(3), Entry("JOHN"), Enters(1), Entry("JANE"), Enters(1), Entry("2"),
              {kKeyF1}, Entry("OI"), Entry("JURY DUTY"), Entry("300"),
              {kKeyF1}, Entry("WP"), Entry("ACME PLAN"), Entry("CITY RET"), Enters(1),
              Entry("14400"), Entry("9000"), Enters(1), Entry("36000"), Entry("20000"), Enters(1),
              Entry("64"), Entry("67"), Enters(1), Entry("12"), Entry("12"), Enters(1),
              Entry("3600"), Entry("19000"), Enters(1),
              {kKeyF1}, Entry("WS"), Entry("JOHN SSA-1099"), Entry("9600"), Entry("JANE SSA-1099"), Entry("6000"),
              {kKeyF1}, Entry("8606"), Entry("T"), Entry("30000"), Entry("10000"), Enters(2), Entry("10000"),
              kExitYes});
}

using scenario::Close;
using scenario::Instances;
using scenario::Open;
using scenario::ReadAll;
using scenario::Slot;
const std::string kTaxpayerKey = "000080010  0000";
const std::string kPage1Key = "000081040A 0000";
const std::string kPensionKey = "00008W040  0000";
const std::string kSocialSecurityKey = "00008W050  0000";
const std::string kForm8606Key = "000088606AT0000";
int32_t Summary(const Instances& all, int index) { return Slot(all, kTaxpayerKey, store::tp::kSummarySlot + index); }

// The last screen on which a row holds the label: that row.
std::string LastRowWith(const Result& r, const std::string& label) {
  for (auto s = r.screens.rbegin(); s != r.screens.rend(); ++s) {
    for (int row = 0; row < 25; ++row) {
      if (s->Row(row).find(label) != std::string::npos) return s->Row(row);
    }
  }
  return "";
}

TEST(Retirement, TheWorksheetsTypedOnTheScreensEqualTheImportCalculatedByTxutil) {
  DataDir screen_dir, batch_dir;
  Result typed = RunProgram({{}, EnterReturn()}, screen_dir);
  ASSERT_EQ(typed.exit_status, 0) << typed.error_output;
  // The screens work out their lines as they are typed: the first annuity excludes 150.00 a
  // month (36,000 over 240 months), the second 117.65 (20,000 over 170) but only the 1,000 of
  // its cost left.
  const std::string taxable = LastRowWith(typed, "11 Taxable amount");
  EXPECT_NE(taxable.find("12,600"), std::string::npos) << taxable;
  EXPECT_NE(taxable.find("8,000"), std::string::npos) << taxable;
  EXPECT_NE(LastRowWith(typed, "5 Monthly exclusion").find("117.65"), std::string::npos);

  std::string file, err;
  ASSERT_EQ(txutil::Run({"export", screen_dir.path()}, file, err), 0) << err;
  const std::string path = batch_dir.path() + "/.return.json";
  std::ofstream(path) << file;
  std::string out;
  ASSERT_EQ(txutil::Run({"import", batch_dir.path(), path}, out, err), 0) << err;
  // A file written elsewhere holds the typed amounts and none of the worksheets' own lines.
  Open(batch_dir.path());
  store::Nav().reference = 8;
  store::ScreenBuf& b = store::ScreenBuffer();
  store::UseRec(b);
  const struct {
    const char* id;
    std::vector<int> derived;
  } kDerived[] = {
      {"W040  ", {pw::kMonths1, pw::kMonthlyExclusion1, pw::kYearExclusion1, pw::kCostLeft1, pw::kExclusion1,
                  pw::kTaxable1, pw::kMonths2, pw::kMonthlyExclusion2, pw::kYearExclusion2, pw::kCostLeft2,
                  pw::kExclusion2, pw::kTaxable2, pw::kAnnuitiesReceived, pw::kAnnuitiesTaxable, pw::kPensionsTotal,
                  pw::kPensionsTaxableTotal}},
      {"W050  ", {sw::kTotalBenefits, sw::kHalfBenefits, sw::kOtherIncome, sw::kLine4, sw::kLine6, sw::kBaseAmount,
                  sw::kOverBase, sw::kHalfOverBase, sw::kTaxableBenefits}},
      {"8606AT", {f8::kLine4, f8::kBasis, f8::kLine7, f8::kValueLine7, f8::kLine8, f8::kLine9, f8::kRatio,
                  f8::kNontaxable, f8::kBasisLeft, f8::kTotalBasis, f8::kLine16a, f8::kTaxable}},
  };
  for (const auto& d : kDerived) {
    ASSERT_EQ(store::GetRec(b, d.id, 0), 1) << d.id;
    for (int s : d.derived) b.numeric[s] = 0;
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  Close();

  Result calc = RunProgram({{"-N8", "-SCALC"}, kExitYes}, screen_dir);
  ASSERT_EQ(calc.exit_status, 0) << calc.error_output;
  out.clear();
  ASSERT_EQ(txutil::Run({"calc", batch_dir.path()}, out, err), 0) << err;

  Instances by_screen = ReadAll(screen_dir.path());
  Instances by_batch = ReadAll(batch_dir.path());
  for (const Instances* all : {&by_screen, &by_batch}) {
    const struct {
      const char* line;
      int slot;
      int32_t value;
    } kLines[] = {
        // 16a, 16b: basis 10,000 over 30,000 + 10,000 is 0.25; 2,500 of the 10,000 nontaxable.
        {"16a", f1::kIraDistributions, 10000},
        {"16b", f1::kIraTaxable, 7500},
        // 17a, 17b: 14,400 + 9,000; taxable 14,400 - 1,800 (150.00 x 12) and 9,000 - 1,000.
        {"17a", f1::kPensions, 23400},
        {"17b", f1::kPensionsTaxable, 12600 + 8000},
        // 21a, 21b: half of 15,600 is 7,800; with 7,500 + 20,600 + 300 of other income,
        // 36,200 is 4,200 over the joint base of 32,000: half of that, 2,100, is taxable.
        {"21a", f1::kSocialSecurity, 15600},
        {"21b", f1::kSocialSecurityTaxable, 2100},
        {"22", f1::kOtherIncome, 300},
        // 23 and 31: 7,500 + 20,600 + 2,100 + 300, no adjustments.
        {"23", f1::kTotalIncome, 30500},
        {"31", f1::kAgi, 30500},
    };
    for (const auto& l : kLines) EXPECT_EQ(Slot(*all, kPage1Key, l.slot), l.value) << "line " << l.line;
    EXPECT_EQ(Summary(*all, calc::sum::kAgi), 30500);
    EXPECT_EQ(Summary(*all, calc::sum::kIraTaxable.taxpayer), 7500);
    EXPECT_EQ(Slot(*all, kPensionKey, pw::kMonthlyExclusion2), 11765);
    EXPECT_EQ(Slot(*all, kSocialSecurityKey, sw::kBaseAmount), 32000);
    EXPECT_EQ(Slot(*all, kForm8606Key, f8::kRatio), 25);
    EXPECT_EQ(Slot(*all, kForm8606Key, f8::kTotalBasis), 7500);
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
