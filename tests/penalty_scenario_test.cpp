// Form 2210 typed on the screens: a return that underpaid its 1991 estimated tax, with two
// late estimated payments and the amount owed paid after April 15, 1992; the CALC screen's
// penalty on Form 1040 line 65, worked out day by day by hand; and the same return imported
// without the figures the form computes and calculated by txutil calc, which ends with the
// instances the screens and the CALC screen stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "calc/framework.h"
#include "calc/summary.h"
#include "platform/keys.h"
#include "screens/area_1040b.h"
#include "screens/area_2210a.h"
#include "screens/area_w070.h"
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

namespace m = screens::area_2210a;
namespace b = screens::area_1040b;
namespace w = screens::area_w070;

std::vector<int> Entry(const std::string& s) { return Cat({Text(s), {kKeyEnter}}); }

// Return 7, single: a W-2 of 40,000 with 4,000 withheld; line 6a; 2,000 of estimated tax on
// line 55, paid as 1,000 on 07/01/91 and 1,000 on 10/01/91 (both after the due dates they
// were meant for); a 1990 tax of 6,000; the amount owed to be paid on 05/01/92; the 1992
// estimated tax worksheet with 45,000 expected and one exemption. Then CALC.
std::vector<int> EnterReturn() {
  return Cat({{kKeyF1}, Entry("TPI"), Entry("7"), {'x'},
              Entry("dale"), Entry("KIM DALE"), Entry("222-33-4444"), Enters(5),
              Entry("KIM"), Enters(3), Entry("1"), {kKeyF6},
              Entry("A"), Entry("T"), Enters(2), Entry("ACME TOOLS"), Enters(2), Entry("40000"), Entry("4000"),
              {kKeyF1}, Entry("E"), Entry("y"),
              {kKeyF1}, Entry("P"), Enters(2), Entry("2000"),
              {kKeyF1}, Entry("2210B"), Entry("6000"),
              {kKeyF1}, Entry("2210D"), Enters(4),  // past the four annualized installments
              Entry("07/01/91"), Entry("1000"), Entry("10/01/91"), Entry("1000"), Enters(12),
              Entry("05/01/92"),
              {kKeyF1}, Entry("EST"), Entry("45000"), Enters(2), Entry("1"),
              {kKeyF1}, Entry("CALC"),
              kExitYes});
}

using scenario::Close;
using scenario::Instances;
using scenario::Open;
using scenario::ReadAll;
using scenario::Slot;

const std::string kTaxpayerKey = "000070010  0000";
const std::string kForm2210Key = "000072210A 0000";
const std::string kPage2Key = "000071040B 0000";
const std::string kWorksheetKey = "00007W070  0000";
int32_t Summary(const Instances& all, int index) { return Slot(all, kTaxpayerKey, store::tp::kSummarySlot + index); }

TEST(Penalty, Form2210TypedOnTheScreensEqualsTheImportCalculatedByTxutil) {
  DataDir screen_dir, batch_dir;
  Result typed = RunProgram({{}, EnterReturn()}, screen_dir);
  ASSERT_EQ(typed.exit_status, 0) << typed.error_output;

  // The file of the return as typed, imported without the penalty Form 2210 worked out.
  std::string file, err, out;
  ASSERT_EQ(txutil::Run({"export", screen_dir.path()}, file, err), 0) << err;
  const std::string path = batch_dir.path() + "/.return.json";
  std::ofstream(path) << file;
  ASSERT_EQ(txutil::Run({"import", batch_dir.path(), path}, out, err), 0) << err;
  Open(batch_dir.path());
  store::Nav().reference = 7;
  store::ScreenBuf& buf = store::ScreenBuffer();
  store::UseRec(buf);
  ASSERT_EQ(store::GetRec(buf, "2210A ", 0), 1);
  for (int s = m::kEstimatedPaid1; s <= m::kPenaltyAfterWaiver; ++s) buf.numeric[s] = 0;
  buf.changed = true;
  ASSERT_TRUE(store::PutRec(buf, false));
  // And the worksheet without its 1991 tax and installments.
  ASSERT_EQ(store::GetRec(buf, "W070  ", 0), 1);
  for (int s : {w::kPriorYearTax, w::kRequiredPayment, w::kBalance, w::kInstallment, w::kDue1, w::kDue4}) {
    buf.numeric[s] = 0;
  }
  buf.changed = true;
  ASSERT_TRUE(store::PutRec(buf, false));
  ASSERT_EQ(store::GetTp(), 1);
  store::Summary()[calc::sum::kEstimatedTaxPenalty] = 0;
  ASSERT_TRUE(store::PutTp());
  Close();
  out.clear();
  ASSERT_EQ(txutil::Run({"calc", batch_dir.path()}, out, err), 0) << err;

  Instances by_screen = ReadAll(screen_dir.path());
  Instances by_batch = ReadAll(batch_dir.path());
  for (const Instances* all : {&by_screen, &by_batch}) {
    // Form 1040: 40,000 - 3,400 - 2,150 = 34,450 taxable, 7,008 from the 1991 table (single,
    // 34,450 to 34,500); payments 4,000 + 2,000; 1,008 owed before the penalty.
    EXPECT_EQ(Summary(*all, calc::sum::kTotalTax), 7008);
    EXPECT_EQ(Summary(*all, calc::sum::kTotalPayments), 6000);
    // Part I: line 9 6,307 (90 % of 7,008), line 10 4,000, line 11 3,008; line 12 6,000 is the
    // required payment; installments of 1,500, withholding of 1,000 a column.
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kCurrentTaxShare), 6307);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kUnderpaidTotal), 3008);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kRequiredPayment), 6000);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kInstallment1), 1500);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kInstallment4), 1500);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kAmountOwed), 1008);
    // Line 22: the payment of 07/01/91 counts for 09/15/91, that of 10/01/91 for 01/15/92, the
    // amount owed (after 01/15/92) for none.
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kEstimatedPaid1), 0);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kEstimatedPaid2), 0);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kEstimatedPaid3), 1000);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kEstimatedPaid4), 1000);
    // Line 28: column 1 1,500 - 1,000 = 500; column 2 1,500 - (1,000 - 500) = 1,000; column 3
    // 1,500 - (2,000 - 1,000) = 500; column 4 1,500 - (2,000 - 500): none.
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kUnderpayment1), 500);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kUnderpayment2), 1000);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kUnderpayment3), 500);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kUnderpayment4), 0);
    // Day by day, at 10 % a year on 365 days (every part is paid in 1991):
    //   column 1, 500 from 04/15/91, paid by the withholding of 06/15/91: 61 days, 8.36 -> 8;
    //   column 2, 1,000 from 06/15/91 (the rest of that withholding went to column 1), paid on
    //     07/01/91: 16 days, 4.38 -> 4;
    //   column 3, 500 from 09/15/91 (the withholding of that day is in its line 22), paid by
    //     the 1,000 of 10/01/91: 16 days, 2.19 -> 2.
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kPeriod1Days1), 61);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kPeriod1Penalty1), 8);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kPeriod1Days2), 16);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kPeriod1Penalty2), 4);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kPeriod1Days3), 16);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kPeriod1Penalty3), 2);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kPeriod2Penalty1), 0);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kPeriod2Penalty4), 0);
    EXPECT_EQ(Slot(*all, kForm2210Key, m::kPenalty), 14);
    // Form 1040 line 65 and line 64 (1,008 + 14).
    EXPECT_EQ(Summary(*all, calc::sum::kEstimatedTaxPenalty), 14);
    EXPECT_EQ(Slot(*all, kPage2Key, b::kPenalty), 14);
    EXPECT_EQ(Slot(*all, kPage2Key, b::kAmountOwed), 1022);
    // The remark of a filing date before today (05/01/92 is long past).
    EXPECT_EQ(Slot(*all, "00007CALC  0000", 0), calc::kRemarkFilingDateBeforeToday);
    EXPECT_EQ(Slot(*all, "00007CALC  0000", 1), 0);
    // The worksheet: 45,000 - 3,600 - 2,300 = 39,100, tax 3,217.50 + 28 % of 17,650 = 8,159.50;
    // 90 % of 8,160 is 7,344, more than the 1991 tax of 7,008: four installments of 1,752.
    EXPECT_EQ(Slot(*all, kWorksheetKey, w::kTaxableIncome), 39100);
    EXPECT_EQ(Slot(*all, kWorksheetKey, w::kTax), 8160);
    EXPECT_EQ(Slot(*all, kWorksheetKey, w::kPriorYearTax), 7008);
    EXPECT_EQ(Slot(*all, kWorksheetKey, w::kRequiredPayment), 7008);
    EXPECT_EQ(Slot(*all, kWorksheetKey, w::kDue1), 1752);
    EXPECT_EQ(Slot(*all, kWorksheetKey, w::kDue4), 1752);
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
