// The credits typed on the screens: a working couple with two children (child care and
// employer-paid dependent care benefits on Form 2441, the earned income credit with health
// insurance and the extra credit for the child born in 1991), and a single filer of 70 with
// Schedule R; each calculated on the CALC screen, checked line by line against the 1991
// rules worked out by hand, and equal to the same return imported and calculated by txutil.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "calc/framework.h"
#include "calc/summary.h"
#include "platform/keys.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "screens/area_2441a.h"
#include "screens/area_r010.h"
#include "screens/area_w030.h"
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

namespace p1 = screens::area_1040a;
namespace p2 = screens::area_1040b;
namespace c = screens::area_2441a;
namespace r = screens::area_r010;
namespace w = screens::area_w030;

std::vector<int> Entry(const std::string& s) { return Cat({Text(s), {kKeyEnter}}); }

// Return 8, married filing jointly: John's W-2 of 16,000.00 (900.00 withheld) and Lisa's of
// 1,500.00; four exemptions (both of them, Amy born 1986 and Ben born 1991). Form 2441: Amy's
// day care, 4,000 paid to one provider, and 3,000 of dependent care benefits from an
// employer. The earned income credit worksheet: both questions "Y", the two children, 300 of
// health insurance for them, Ben not the child of the care credit.
std::vector<int> EnterFamily() {
  return Cat({{kKeyF1}, Entry("TPI"), Entry("8"), {'x'},
              Entry("park"), Entry("JOHN AND LISA PARK"), Entry("123-45-6789"), Enters(1), Entry("987-65-4321"),
              Enters(3), Entry("JOHN"), Enters(1), Entry("LISA"), Enters(1), Entry("2"), {kKeyF6},
              Entry("A"), Entry("T"), Enters(2), Entry("ACME TOOLS"), Enters(2), Entry("16000"), Entry("900"),
              {kKeyF2}, Entry("B"), Entry("S"), Enters(2), Entry("CORNER CAFE"), Enters(2), Entry("1500"),
              {kKeyF1}, Entry("E"), Entry("Y"), Entry("Y"), Enters(31), Entry("2"),
              {kKeyF1}, Entry("2441"), Entry("SUNNY DAY CARE"), Entry("10 ELM STREET"), Entry("36-7654321"),
              Entry("SPRINGFIELD IL 62704"), Entry("4000"), Enters(16), Entry("1"),
              {kKeyF6}, Entry("4000"),
              {kKeyF6}, Entry("3000"),
              {kKeyF1}, Entry("EIC"), Entry("Y"), Entry("Y"),
              {kKeyF6}, Entry("AMY PARK"), Entry("86"), Entry("N"), Entry("N"), Entry("12"), Entry("111-22-3333"),
              Entry("DAUGHTER"), Entry("BEN PARK"), Entry("91"), Entry("N"), Entry("N"), Entry("12"),
              Entry("222-33-4444"), Entry("SON"), Entry("N"),
              {kKeyF6}, {kKeyF6}, Entry("300"), Entry("PRAIRIE HEALTH PLAN"),
              kExitYes});
}

// Return 9, single: Mary Olsen, 70, with a W-2 of 9,000.00 (400.00 withheld) and 2,500 of
// bank interest; herself on line 6a and 65 or older on line 33a; Schedule R.
std::vector<int> EnterElderly() {
  return Cat({{kKeyF1}, Entry("TPI"), Entry("9"), {'x'},
              Entry("olsen"), Entry("MARY OLSEN"), Entry("333-44-5555"), Enters(5),
              Entry("MARY"), Enters(3), Entry("1"), {kKeyF6},
              Entry("A"), Entry("T"), Enters(2), Entry("CITY LIBRARY"), Enters(2), Entry("9000"), Entry("400"),
              {kKeyF1}, Entry("BI"), Entry("FIRST BANK"), Entry("2500"),
              {kKeyF1}, Entry("E"), Entry("Y"),
              {kKeyF1}, Entry("T"), Entry("Y"),
              {kKeyF1}, Entry("RQ"), Entry("Y"), Entry("N"),
              kExitYes});
}

// The last screen of a run, for a failure's message.
std::string LastScreen(const Result& r) {
  std::string out;
  if (!r.screens.empty()) {
    for (const std::string& l : r.Last().lines) out += l + "\n";
  }
  return out;
}

struct Keys {
  std::string reference;  // 5 digits
  std::string Of(const char* id) const { return reference + id + "0000"; }
};

// The return typed in screen_dir is exported and imported into batch_dir, the amounts the
// credits publish are taken out of the import's Summary (a file written elsewhere need not
// hold them), the typed return is calculated on the CALC screen and the import by txutil
// calc; both directories then hold the same instances.
void CalculateBothWays(const DataDir& screen_dir, const DataDir& batch_dir, int reference) {
  std::string file, err, out;
  ASSERT_EQ(txutil::Run({"export", screen_dir.path()}, file, err), 0) << err;
  const std::string path = batch_dir.path() + "/.return.json";
  std::ofstream(path) << file;
  ASSERT_EQ(txutil::Run({"import", batch_dir.path(), path}, out, err), 0) << err;
  Open(batch_dir.path());
  store::Nav().reference = reference;
  ASSERT_EQ(store::GetTp(), 1);
  for (int k : {calc::sum::kChildCareCredit, calc::sum::kDependentCareBenefits, calc::sum::kElderlyCredit,
                calc::sum::kEic}) {
    store::Summary()[k] = 0;
  }
  ASSERT_TRUE(store::PutTp());
  Close();

  const std::string ref = "-N" + std::to_string(reference);
  Result calc = RunProgram({{ref, "-SCALC"}, kExitYes}, screen_dir);
  ASSERT_EQ(calc.exit_status, 0) << calc.error_output << LastScreen(calc);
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

bool HasRemark(const Instances& all, const Keys& k, int n) {
  for (int i = 0; i < 20; ++i) {
    if (Slot(all, k.Of("CALC  "), i) == n) return true;
  }
  return false;
}

TEST(Credits, AFamilysChildCareAndEarnedIncomeCreditTypedOnTheScreensEqualTheImportCalculatedByTxutil) {
  DataDir screen_dir, batch_dir;
  Result typed = RunProgram({{}, EnterFamily()}, screen_dir);
  ASSERT_EQ(typed.exit_status, 0) << typed.error_output << LastScreen(typed);
  CalculateBothWays(screen_dir, batch_dir, 8);
  const Instances by_screen = ReadAll(screen_dir.path());
  const Instances by_batch = ReadAll(batch_dir.path());
  const Keys k{"00008"};
  const std::string f2441 = k.Of("2441A "), eic = k.Of("W030  "), page1 = k.Of("1040A "), page2 = k.Of("1040B ");
  const auto sum = [&](const Instances& all, int index) {
    return Slot(all, k.Of("0010  "), store::tp::kSummarySlot + index);
  };
  for (const Instances* all : {&by_screen, &by_batch}) {
    const Instances& a = *all;
    // Form 2441 Part III: 3,000 of benefits (line 19) against 4,000 of qualified expenses
    // (line 20): line 21 3,000; line 24 the smaller earned income, Lisa's 1,500; line 25
    // 1,500 excluded; line 26 1,500 taxable.
    EXPECT_EQ(Slot(a, f2441, c::kLine21), 3000);
    EXPECT_EQ(Slot(a, f2441, c::kLine24), 1500);
    EXPECT_EQ(Slot(a, f2441, c::kExcludedBenefits), 1500);
    EXPECT_EQ(Slot(a, f2441, c::kTaxableBenefits), 1500);
    // Form 1040 line 7: 16,000 + 1,500 of W-2 wages + 1,500 of benefits = 19,000 ("DCB");
    // no other income or adjustments: AGI 19,000.
    EXPECT_EQ(Slot(a, page1, p1::kWagesW2), 17500);
    EXPECT_EQ(Slot(a, page1, p1::kDependentCareBenefits), 1500);
    EXPECT_EQ(Slot(a, page1, p1::kWages), 19000);
    EXPECT_EQ(Slot(a, page1, p1::kExemptions), 4);
    EXPECT_EQ(sum(a, calc::sum::kAgi), 19000);
    // Part II: line 5 2,400 - line 6 1,500 = 900 (line 7), line 8 900 (4,000 paid), line 11
    // 900 (under John's 16,000 and Lisa's 1,500); AGI 19,000 is in 18,001 .. 20,000: .25;
    // line 14 225. No business schedules, W3 = 19,000 - 40,000 is not above 0: no limit.
    EXPECT_EQ(Slot(a, f2441, c::kLimitLessBenefits), 900);
    EXPECT_EQ(Slot(a, f2441, c::kSmallest), 900);
    EXPECT_EQ(Slot(a, f2441, c::kCareRate), 25);
    EXPECT_EQ(Slot(a, f2441, c::kCredit), 225);
    EXPECT_EQ(Slot(a, f2441, c::kDisallowed), 0);
    // Tax: 19,000 - 5,700 (joint standard deduction) - 4 x 2,150 = 4,700; tax table 4,700 ..
    // 4,750, joint: 15 % of 4,725 = 708.75, 709. Line 41 225: line 46 484.
    EXPECT_EQ(Slot(a, page2, p2::kTaxableIncome), 4700);
    EXPECT_EQ(Slot(a, page2, p2::kTax), 709);
    EXPECT_EQ(Slot(a, page2, p2::kChildCareCredit), 225);
    EXPECT_EQ(Slot(a, page2, p2::kTaxAfterCredits), 484);
    EXPECT_EQ(Slot(a, page2, p2::kTotalTax), 484);
    // Earned income credit: earned income 19,000 (line 7), two children. Band 19,000 ..
    // 19,050 (middle 19,025, 7,775 above 11,250): basic 1,235.22 - 12.36 % of 7,775 =
    // 274.23, 274; health insurance 428.40 - 4.285 % of 7,775 = 95.24, 95 (under the 300
    // paid); Ben born in 1991: extra credit 357 - 3.57 % of 7,775 = 79.43, 79. AGI is the
    // same, so the AGI amounts are the same. Line 56: 448.
    EXPECT_EQ(Slot(a, eic, w::kEarnedIncome), 19000);
    EXPECT_EQ(Slot(a, eic, w::kBasicCredit), 274);
    EXPECT_EQ(Slot(a, eic, w::kHealthCredit), 95);
    EXPECT_EQ(Slot(a, eic, w::kExtraCredit), 79);
    EXPECT_EQ(Slot(a, eic, w::kEic), 448);
    EXPECT_EQ(Slot(a, page2, p2::kEic), 448);
    // Payments: 900 withheld + 448 = 1,348; refund 1,348 - 484 = 864.
    EXPECT_EQ(Slot(a, page2, p2::kTotalPayments), 1348);
    EXPECT_EQ(Slot(a, page2, p2::kRefund), 864);
    EXPECT_EQ(Slot(a, page2, p2::kAmountOwed), 0);
    EXPECT_FALSE(HasRemark(a, k, calc::kRemarkMayQualifyForEic));
  }
  ExpectSameInstances(by_screen, by_batch);
  EXPECT_TRUE(store::CheckDataDir(batch_dir.path()).ok());
}

TEST(Credits, AnElderlySingleFilersScheduleRTypedOnTheScreensEqualsTheImportCalculatedByTxutil) {
  DataDir screen_dir, batch_dir;
  Result typed = RunProgram({{}, EnterElderly()}, screen_dir);
  ASSERT_EQ(typed.exit_status, 0) << typed.error_output << LastScreen(typed);
  CalculateBothWays(screen_dir, batch_dir, 9);
  const Instances by_screen = ReadAll(screen_dir.path());
  const Instances by_batch = ReadAll(batch_dir.path());
  const Keys k{"00009"};
  const std::string sr = k.Of("R010  "), page2 = k.Of("1040B ");
  for (const Instances* all : {&by_screen, &by_batch}) {
    const Instances& a = *all;
    // AGI 9,000 + 2,500 = 11,500. Schedule R box 1 (single, 65 or older): line 10 5,000;
    // line 15 7,500; line 16 4,000; line 17 2,000; line 19 3,000; line 21 15 % = 450.
    EXPECT_EQ(Slot(a, sr, r::kBox), 1);
    EXPECT_EQ(Slot(a, sr, r::kInitialAmount), 5000);
    EXPECT_EQ(Slot(a, sr, r::kAgi), 11500);
    EXPECT_EQ(Slot(a, sr, r::kIncomeOver), 4000);
    EXPECT_EQ(Slot(a, sr, r::kHalfOver), 2000);
    EXPECT_EQ(Slot(a, sr, r::kLine19), 3000);
    EXPECT_EQ(Slot(a, sr, r::kLine21), 450);
    EXPECT_EQ(Slot(a, sr, r::kCredit), 450);
    // Tax: 11,500 - (3,400 + 850 for 65 or older) - 2,150 = 5,100; tax table 5,100 .. 5,150
    // single: 15 % of 5,125 = 768.75, 769; line 42 450: line 46 319; 400 withheld: refund 81.
    EXPECT_EQ(Slot(a, page2, p2::kStandardDeduction), 4250);
    EXPECT_EQ(Slot(a, page2, p2::kTaxableIncome), 5100);
    EXPECT_EQ(Slot(a, page2, p2::kTax), 769);
    EXPECT_EQ(Slot(a, page2, p2::kElderlyCredit), 450);
    EXPECT_EQ(Slot(a, page2, p2::kTaxAfterCredits), 319);
    EXPECT_EQ(Slot(a, page2, p2::kRefund), 81);
    // Her earned income and AGI are under 21,250 and she has no worksheet: remark 1.
    EXPECT_TRUE(HasRemark(a, k, calc::kRemarkMayQualifyForEic));
  }
  ExpectSameInstances(by_screen, by_batch);
  EXPECT_TRUE(store::CheckDataDir(batch_dir.path()).ok());
}

}  // namespace
