// Tests of the retirement worksheets: the pension worksheet's simplified general rule, the
// social security worksheet's base amounts and half-of-benefits cap, the IRA worksheets with
// the 1991 phase-out and the spousal IRA, Form 8606's ratio of basis to value; each at the
// edges of the 32-bit range; and the four forms through the complete calculation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/explain.h"
#include "calc/framework.h"
#include "calc/retirement.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "calc/trail_testing.h"
#include "console/handler.h"
#include "screens/area_1040a.h"
#include "screens/area_8606a.h"
#include "screens/area_w040.h"
#include "screens/area_w050.h"
#include "screens/area_w060.h"
#include "store/export_named.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace p = screens::area_w040;
namespace s = screens::area_w050;
namespace i = screens::area_w060;
namespace f = screens::area_8606a;

using Slots = std::vector<std::pair<int, int32_t>>;
using Texts = std::vector<std::pair<int, std::string>>;

constexpr int kSingle = 0, kJoint = 1, kSeparate = 2, kHead = 3, kWidow = 4;
const char* const kStatusNames[5] = {"single", "joint", "separate", "head of household", "widow(er)"};

class Retirement : public store::testing::RecordsDir {
 protected:
  void SetUp() override {
    RecordsDir::SetUp();
    store::GetTp();
    Remarks() = RemarkList();
    Remarks().collecting = true;
  }
  void TearDown() override {
    store::Status() = store::FilingStatus();
    Remarks() = RemarkList();
    RecordsDir::TearDown();
  }
  static void Status(int index) { store::Status() = store::FilingStatus{index, index == kJoint, index == kSeparate}; }
  // A cleared instance of the form in the screen buffer with these entries; the handler's
  // code 3 computes it.
  static void Run(int form, char letter, int (*handler)(int), const Slots& slots, const Texts& texts = {}) {
    store::ScreenBuf& b = store::ScreenBuffer();
    store::UseRec(b);
    store::GetRec(b, InstanceId(form, letter), 0);
    for (auto [n, v] : slots) b.numeric[n] = v;
    for (const auto& [area, t] : texts) std::memcpy(b.text + area - 1, t.data(), t.size());
    handler(console::kRecompute);
  }
  static bool Raised(int n) {
    for (int k = 0; k < Remarks().count; ++k) {
      if (Remarks().numbers[k] == n) return true;
    }
    return false;
  }
  // -v, with the most negative amount taken to the most positive.
  static int32_t Neg(int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; }
  static void ClearSummary() {
    for (int k = 0; k < store::tp::kSummaryCount; ++k) Sum(k) = 0;
  }
};

// The months of the 1991 simplified general rule table (Form 1040 instructions, line 17,
// "Simplified General Rule Worksheet", table for line 3): 300 for age 55 and under, 260 for
// 56-60, 240 for 61-65, 170 for 66-70, 120 for 71 and over; no age entered has no months.
TEST_F(Retirement, PensionMonthsByAge) {
  const struct {
    int32_t age, months;
  } kCases[] = {{0, 0},     {1, 300},   {55, 300},  {56, 260},  {60, 260},         {61, 240},
                {65, 240},  {66, 170},  {70, 170},  {71, 120},  {INT32_MAX, 120},  {-5, 0},
                {INT32_MIN, 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(PensionMonthsForAge(c.age), c.months) << "age " << c.age;
    Run(form::kPension, ' ', PensionHandler, {{p::kAge2, c.age}, {p::kCost2, 24000}, {p::kPayments2, 12}});
    EXPECT_EQ(Slot(p::kMonths2), c.months) << "age " << c.age;
  }
}

// One annuity column: the cost over the months, times the payments, limited to the cost not
// yet recovered unless the annuity began before 1987 ("Y").
TEST_F(Retirement, PensionSimplifiedMethodExclusion) {
  const struct {
    const char* what;
    int32_t gross, cost, age, payments, before;
    const char* not_limited;
    int32_t monthly_cents, year_exclusion, cost_left, exclusion, taxable;
  } kCases[] = {
      // Age 62: 240 months; 24,000 / 240 = 100.00 a month; 12 payments exclude 1,200.
      {"age 62, whole year", 12000, 24000, 62, 12, 0, " ", 10000, 1200, 24000, 1200, 10800},
      {"only 500 of the cost left", 12000, 24000, 62, 12, 23500, " ", 10000, 1200, 500, 500, 11500},
      {"before 1987: not limited", 12000, 24000, 62, 12, 23500, "Y", 10000, 1200, 0, 1200, 10800},
      {"cost already recovered", 12000, 24000, 62, 12, 24000, " ", 10000, 1200, 0, 0, 12000},
      {"more recovered than the cost", 12000, 24000, 62, 12, 30000, " ", 10000, 1200, 0, 0, 12000},
      {"age 0: no months, no exclusion", 12000, 24000, 0, 12, 0, " ", 0, 0, 24000, 0, 12000},
      // 10,000 / 300 = 33.333 a month: 3,333 cents; 7 payments: 233.31 -> 233.
      {"rounded cents, part year", 1400, 10000, 50, 7, 0, " ", 3333, 233, 10000, 233, 1167},
      // The exclusion never passes the payments received.
      {"exclusion over the payments", 500, 24000, 62, 12, 0, " ", 10000, 1200, 24000, 1200, 0},
      {"no cost: fully taxable", 9000, 0, 70, 12, 0, " ", 0, 0, 0, 0, 9000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Run(form::kPension, ' ', PensionHandler,
        {{p::kGross1, c.gross},
         {p::kCost1, c.cost},
         {p::kAge1, c.age},
         {p::kPayments1, c.payments},
         {p::kCostExcludedBefore1, c.before}},
        {{p::kNotLimited1, c.not_limited}});
    EXPECT_EQ(Slot(p::kMonthlyExclusion1), c.monthly_cents);
    EXPECT_EQ(Slot(p::kYearExclusion1), c.year_exclusion);
    EXPECT_EQ(Slot(p::kCostLeft1), c.cost_left);
    EXPECT_EQ(Slot(p::kExclusion1), c.exclusion);
    EXPECT_EQ(Slot(p::kTaxable1), c.taxable);
    EXPECT_EQ(Sum(sum::kPensions), c.gross);
    EXPECT_EQ(Sum(sum::kPensionsTaxable), c.taxable);
  }
}

// The three columns and the other pensions of WP2 make lines 17a and 17b; each column's
// answer limits only its own column.
TEST_F(Retirement, PensionColumnsAndTotals) {
  Run(form::kPension, ' ', PensionHandler,
      {{p::kGross1, 12000}, {p::kCost1, 24000}, {p::kAge1, 62}, {p::kPayments1, 12}, {p::kCostExcludedBefore1, 23500},
       {p::kGross2, 6000}, {p::kCost2, 30000}, {p::kAge2, 58}, {p::kPayments2, 12}, {p::kCostExcludedBefore2, 29900},
       {p::kGross3, 3000}, {p::kCost3, 17000}, {p::kAge3, 68}, {p::kPayments3, 6},
       {p::kOtherReceived1, 2500}, {p::kOtherTaxable1, 2500}, {p::kOtherReceived2, 800}, {p::kOtherTaxable2, 100}},
      {{p::kNotLimited2, "Y"}});
  // Column 1: 500 left; column 2 (Y): 30,000 / 260 = 115.38 x 12 = 1,384.56 -> 1,385;
  // column 3: 17,000 / 170 = 100.00 x 6 = 600.
  EXPECT_EQ(Slot(p::kExclusion1), 500);
  EXPECT_EQ(Slot(p::kMonthlyExclusion2), 11538);
  EXPECT_EQ(Slot(p::kExclusion2), 1385);
  EXPECT_EQ(Slot(p::kCostLeft2), 0);
  EXPECT_EQ(Slot(p::kExclusion3), 600);
  EXPECT_EQ(Slot(p::kAnnuitiesReceived), 21000);
  EXPECT_EQ(Slot(p::kAnnuitiesTaxable), 11500 + 4615 + 2400);
  EXPECT_EQ(Sum(sum::kPensions), 21000 + 2500 + 800);
  EXPECT_EQ(Sum(sum::kPensionsTaxable), 11500 + 4615 + 2400 + 2500 + 100);
}

// Amounts at the ends of the range stop there with the remark; negative entries never give
// a negative exclusion or taxable amount.
TEST_F(Retirement, PensionAtTheEdgesOfTheRange) {
  for (int32_t v : {INT32_MAX, INT32_MIN, -1}) {
    SCOPED_TRACE(v);
    Remarks() = RemarkList();
    Remarks().collecting = true;
    Run(form::kPension, ' ', PensionHandler,
        {{p::kGross1, v}, {p::kGross2, v}, {p::kGross3, v}, {p::kCost1, v}, {p::kAge1, 40}, {p::kPayments1, v},
         {p::kCostExcludedBefore2, v}, {p::kOtherReceived1, v}, {p::kOtherTaxable2, v}});
    EXPECT_GE(Slot(p::kExclusion1), 0);
    EXPECT_GE(Slot(p::kTaxable1), 0);
    EXPECT_GE(Slot(p::kCostLeft2), 0);
    EXPECT_EQ(Raised(kRemarkAmountTooLarge), v != -1);
    EXPECT_EQ(Sum(sum::kPensions), v > 0 ? INT32_MAX : v == -1 ? -4 : INT32_MIN);
  }
  // The year's exclusion of a large cost over many payments passes the range: it stops at
  // the end, with the remark.
  Remarks() = RemarkList();
  Remarks().collecting = true;
  Run(form::kPension, ' ', PensionHandler, {{p::kCost1, 2000000000}, {p::kAge1, 80}, {p::kPayments1, 999}});
  EXPECT_EQ(Slot(p::kMonthlyExclusion1), 1666666667);
  EXPECT_EQ(Slot(p::kYearExclusion1), INT32_MAX);
  EXPECT_TRUE(Raised(kRemarkAmountTooLarge));
}

// The base amounts of the 1991 social security benefits worksheet (Form 1040 instructions,
// line 21): 25,000 single, head of household and qualifying widow(er); 32,000 joint; 0 for a
// separate filer, 25,000 when the spouses lived apart all year (and "D" beside line 21a).
TEST_F(Retirement, SocialSecurityBaseAmountsByStatus) {
  const struct {
    int status;
    const char* apart;
    int32_t base;
    char mark;
  } kCases[] = {{kSingle, " ", 25000, ' '},   {kJoint, " ", 32000, ' '},    {kSeparate, " ", 0, ' '},
                {kSeparate, "Y", 25000, 'D'}, {kHead, " ", 25000, ' '},     {kWidow, " ", 25000, ' '},
                {kSingle, "Y", 25000, ' '},   {kJoint, "Y", 32000, ' '},    {7, " ", 25000, ' '},
                {-1, "Y", 25000, ' '}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.status < 0 || c.status > 4 ? "out of range" : kStatusNames[c.status]);
    store::Status() = store::FilingStatus{c.status, c.status == kJoint, c.status == kSeparate};
    ClearSummary();
    Sum(sum::kIncomeForSocialSecurity) = 40000;
    Run(form::kSocialSecurity, ' ', SocialSecurityHandler, {{s::kBenefits1, 10000}}, {{s::kLivedApart, c.apart}});
    EXPECT_EQ(Slot(s::kBaseAmount), c.base);
    EXPECT_EQ(store::TaxpayerBuf().text[store::tp::kSeparateLivedApart], c.mark);
    EXPECT_EQ(Text()[s::kLine21aMark - 1], c.mark);
    // Line 6 is 45,000: half of what passes the base, at most half of the benefits.
    EXPECT_EQ(Slot(s::kLine6), 45000);
    EXPECT_EQ(Slot(s::kTaxableBenefits), std::min<int32_t>(5000, (45000 - c.base) / 2));
  }
}

// The worksheet's lines (Single): benefits 10,000 and other income 20,000 stay under the
// base; other income 30,000 passes it by 10,000 and half of that is taxable; more income
// meets the cap of half the benefits. Adjustments (total income less AGI) lower line 6.
TEST_F(Retirement, SocialSecurityTaxableBenefits) {
  const struct {
    const char* what;
    int32_t benefits1, benefits2, other, total_income, agi;
    int32_t line6, over, taxable;
  } kCases[] = {
      {"under the base", 10000, 0, 20000, 20000, 20000, 25000, 0, 0},
      {"over by 10,000", 6000, 4000, 30000, 30000, 30000, 35000, 10000, 5000},
      {"capped at half the benefits", 10000, 0, 60000, 60000, 60000, 65000, 40000, 5000},
      {"adjustments lower line 6", 10000, 0, 30000, 30000, 26000, 31000, 6000, 3000},
      {"odd half rounds up", 10001, 0, 30000, 30000, 30000, 35001, 10001, 5001},
      {"no benefits", 0, 0, 90000, 90000, 90000, 90000, 65000, 0},
      {"benefits repaid", -3000, 0, 90000, 90000, 90000, 88500, 63500, 0},
  };
  Status(kSingle);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ClearSummary();
    Sum(sum::kIncomeForSocialSecurity) = c.other;
    Sum(sum::kTotalIncome) = c.total_income;
    Sum(sum::kAgi) = c.agi;
    Run(form::kSocialSecurity, ' ', SocialSecurityHandler, {{s::kBenefits1, c.benefits1}, {s::kBenefits2, c.benefits2}});
    EXPECT_EQ(Slot(s::kTotalBenefits), c.benefits1 + c.benefits2);
    EXPECT_EQ(Slot(s::kLine6), c.line6);
    EXPECT_EQ(Slot(s::kOverBase), c.over);
    EXPECT_EQ(Slot(s::kTaxableBenefits), c.taxable);
    EXPECT_EQ(Sum(sum::kSocialSecurity), c.benefits1 + c.benefits2);
    EXPECT_EQ(Sum(sum::kSocialSecurityTaxable), c.taxable);
  }
}

// A separate filer who did not live apart has a base of 0: half of any positive line 6 is
// taxable, up to half of the benefits.
TEST_F(Retirement, SocialSecuritySeparateFilerWithoutBase) {
  Status(kSeparate);
  const struct {
    int32_t other, taxable;
  } kCases[] = {{0, 2500}, {1000, 3000}, {5000, 5000}, {-9000, 0}, {-5000, 0}, {-4999, 1}};
  for (const auto& c : kCases) {
    ClearSummary();
    Sum(sum::kIncomeForSocialSecurity) = c.other;
    Run(form::kSocialSecurity, ' ', SocialSecurityHandler, {{s::kBenefits1, 10000}});
    EXPECT_EQ(Slot(s::kTaxableBenefits), c.taxable) << c.other;
  }
}

TEST_F(Retirement, SocialSecurityAtTheEdgesOfTheRange) {
  Status(kJoint);
  for (int32_t v : {INT32_MAX, INT32_MIN}) {
    Remarks() = RemarkList();
    Remarks().collecting = true;
    ClearSummary();
    Sum(sum::kIncomeForSocialSecurity) = v;
    Sum(sum::kTotalIncome) = v;
    Sum(sum::kAgi) = Neg(v);
    Run(form::kSocialSecurity, ' ', SocialSecurityHandler,
        {{s::kBenefits1, v}, {s::kBenefits2, v}, {s::kBenefits3, v}, {s::kBenefits4, v}});
    EXPECT_EQ(Slot(s::kTotalBenefits), v);
    EXPECT_TRUE(Raised(kRemarkAmountTooLarge));
    EXPECT_GE(Slot(s::kTaxableBenefits), 0);
    EXPECT_LE(Slot(s::kTaxableBenefits), Max(Slot(s::kHalfBenefits), 0));
  }
}

// The kind of worksheet and the deduction of one covered person with 2,000 contributed and
// 25,000 of compensation, over the 1991 phase-out ranges (Form 1040 instructions, line 24,
// IRA Deduction Worksheets 1 and 2): single 25,000-35,000, joint 40,000-50,000, separate
// 0-10,000; 20 % of what is left to the end, rounded up to a multiple of 10, at least 200.
TEST_F(Retirement, IraPhaseOutByStatus) {
  const struct {
    int status;
    const char* apart;
    int32_t magi, kind, deduction, nondeductible;
  } kCases[] = {
      {kSingle, " ", 25000, 1, 2000, 0},     {kSingle, " ", 25001, 2, 2000, 0},   // 20 % of 9,999 = 2,000
      {kSingle, " ", 30000, 2, 1000, 1000},  {kSingle, " ", 34990, 2, 200, 1800},  // 2 -> 10 -> 200
      {kSingle, " ", 34001, 2, 200, 1800},   {kSingle, " ", 33990, 2, 210, 1790},
      {kSingle, " ", 35000, 0, 0, 2000},     {kSingle, " ", 90000, 0, 0, 2000},
      {kHead, " ", 30000, 2, 1000, 1000},    {kWidow, " ", 45000, 2, 1000, 1000},
      {kJoint, " ", 40000, 1, 2000, 0},      {kJoint, " ", 45000, 2, 1000, 1000},
      {kJoint, " ", 49999, 2, 200, 1800},    {kJoint, " ", 50000, 0, 0, 2000},
      {kSeparate, " ", 0, 1, 2000, 0},       {kSeparate, " ", 5000, 2, 1000, 1000},
      {kSeparate, " ", 10000, 0, 0, 2000},   {kSeparate, "Y", 20000, 1, 2000, 0},  // lived apart: single range
      {kSeparate, "Y", 30000, 2, 1000, 1000}, {kSeparate, "Y", 35000, 0, 0, 2000},
      {kSingle, "Y", 30000, 2, 1000, 1000},  // the answer counts only on a separate return
      // The Part's rounding of 20 % first to dollars: 4,951 -> 990.2 -> 990, a multiple of 10;
      // the published worksheet rounds 990.20 up to 1,000.
      {kSingle, " ", 30049, 2, 990, 1010},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(kStatusNames[c.status]) + " " + std::to_string(c.magi) + " " + c.apart);
    Status(c.status);
    ClearSummary();
    Sum(sum::kTotalIncome) = c.magi + 700;
    Sum(sum::kAdjustmentsWithoutIra) = 700;
    Sum(sum::kLine7Wages.taxpayer) = 25000;
    Run(form::kIra, ' ', IraHandler, {{i::kContributions, 2000}}, {{i::kCovered, "Y"}, {i::kLivedApart, c.apart}});
    EXPECT_EQ(Slot(i::kWorksheetKind), c.kind);
    EXPECT_EQ(store::TaxpayerBuf().text[store::tp::kIraWorksheetKind], '0' + c.kind);
    EXPECT_EQ(Sum(sum::kIraDeduction.taxpayer), c.deduction);
    EXPECT_EQ(Sum(sum::kNondeductibleIra.taxpayer), c.nondeductible);
    EXPECT_EQ(Slot(i::kIraDeduction), c.deduction);
    if (c.kind == 2) {
      EXPECT_EQ(Slot(i::kW2Magi), c.magi);
      EXPECT_EQ(Slot(i::kW2Adjustments), 700);
      EXPECT_EQ(Slot(i::kW2Smallest), c.deduction);
    }
  }
}

// Not covered by a plan: worksheet 1 at any income, the deduction the smaller of the
// contributions (at most 2,000) and the compensation, less the amount chosen nondeductible.
TEST_F(Retirement, IraWorksheet1) {
  const struct {
    const char* what;
    int32_t made, later, wages, se, keogh, half_se, other_comp, designated;
    int32_t compensation, deduction, nondeductible;
  } kCases[] = {
      {"full deduction at a high income", 2000, 0, 200000, 0, 0, 0, 0, 0, 200000, 2000, 0},
      {"contributions of both periods, at most 2,000", 1500, 1500, 30000, 0, 0, 0, 0, 0, 30000, 2000, 0},
      {"compensation limits", 2000, 0, 1200, 0, 0, 0, 300, 0, 1500, 1500, 0},
      // Self-employment earnings less the Keogh deduction and half the SE tax.
      {"self-employed", 2000, 0, 0, 10000, 8000, 700, 0, 0, 1300, 1300, 0},
      {"a self-employment loss counts as none", 2000, 0, 1800, -9000, 0, 0, 0, 0, 1800, 1800, 0},
      {"chosen nondeductible", 2000, 0, 30000, 0, 0, 0, 0, 500, 30000, 1500, 500},
      {"more chosen than allowed", 2000, 0, 30000, 0, 0, 0, 0, 5000, 30000, 0, 2000},
      {"contributions withdrawn", -800, 0, 30000, 0, 0, 0, 0, 0, 30000, 0, 0},
      {"compensation below zero", 2000, 0, 500, 0, 4000, 0, 0, 0, 0, 0, 0},
  };
  Status(kSingle);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ClearSummary();
    Sum(sum::kTotalIncome) = 300000;  // not covered: the income does not matter
    Sum(sum::kLine7Wages.taxpayer) = c.wages;
    Sum(sum::kSeCombinedEarnings.taxpayer) = c.se;
    Sum(sum::kKeogh.taxpayer) = c.keogh;
    Sum(sum::kHalfSeTax.taxpayer) = c.half_se;
    Run(form::kIra, ' ', IraHandler,
        {{i::kContributions, c.made},
         {i::kLaterContributions, c.later},
         {i::kOtherCompensation, c.other_comp},
         {i::kDesignatedNondeductible, c.designated}},
        {{i::kCovered, "N"}});
    EXPECT_EQ(Slot(i::kWorksheetKind), 1);
    EXPECT_EQ(Slot(i::kCompensation), c.compensation);
    EXPECT_EQ(Slot(i::kW1Deduction), c.deduction);
    EXPECT_EQ(Sum(sum::kIraDeduction.taxpayer), c.deduction);
    EXPECT_EQ(Sum(sum::kNondeductibleIra.taxpayer), c.nondeductible);
    EXPECT_EQ(Sum(sum::kIraDeduction.spouse), 0);
  }
}

// A joint return: both spouses covered at a modified AGI of 45,000 take worksheet 2 each
// with their own compensation; with a non-working spouse the spouse's part of the 2,250
// is reduced at 22.5 % (1991 IRA Deduction Worksheet 2, spousal lines).
TEST_F(Retirement, IraJointReturnsAndTheNonWorkingSpouse) {
  const struct {
    const char* what;
    const char* covered;
    const char* nonworking;
    int32_t magi, spouse_wages, spouse_made;
    int32_t kind, deduction, spouse_deduction, nondeductible, spouse_nondeductible;
  } kCases[] = {
      {"both covered, own compensation", "Y", "N", 45000, 1500, 2000, 2, 1000, 1000, 1000, 500},
      // Worksheet 1 leaves nothing nondeductible: what passes the compensation is an excess
      // contribution, not a nondeductible one.
      {"both under the start", "Y", "N", 40000, 1500, 2000, 1, 2000, 1500, 0, 0},
      {"both over the end", "Y", "N", 50000, 1500, 2000, 0, 0, 0, 2000, 1500},
      {"not covered: both in full", "N", "N", 90000, 30000, 2000, 1, 2000, 2000, 0, 0},
      // 2,250 - 2,000 = 250 left; 22.5 % of 5,000 = 1,125 -> 1,130, less the taxpayer's 1,000:
      // 130; nondeductible 250 - 130.
      {"non-working spouse, phase-out", "Y", "Y", 45000, 0, 2000, 2, 1000, 130, 1000, 120},
      // Not covered: 2,250 less the taxpayer's 2,000.
      {"non-working spouse, not covered", "N", "Y", 45000, 0, 2000, 1, 2000, 250, 0, 0},
      {"non-working spouse, over the end", "Y", "Y", 50000, 0, 2000, 0, 0, 0, 2000, 250},
      // 22.5 % of 9,000 = 2,025 -> 2,030, less the taxpayer's 1,800: 230 (under the 250 left).
      {"non-working spouse, low in the range", "Y", "Y", 41000, 0, 2000, 2, 1800, 230, 200, 20},
  };
  Status(kJoint);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ClearSummary();
    Sum(sum::kTotalIncome) = c.magi;
    Sum(sum::kLine7Wages.taxpayer) = 30000;
    Sum(sum::kLine7Wages.spouse) = c.spouse_wages;
    Run(form::kIra, ' ', IraHandler, {{i::kContributions, 2000}, {i::kSpouseContributions, c.spouse_made}},
        {{i::kCovered, c.covered}, {i::kNonworkingSpouse, c.nonworking}});
    EXPECT_EQ(Slot(i::kWorksheetKind), c.kind);
    EXPECT_EQ(Sum(sum::kIraDeduction.taxpayer), c.deduction);
    EXPECT_EQ(Sum(sum::kIraDeduction.spouse), c.spouse_deduction);
    EXPECT_EQ(Sum(sum::kNondeductibleIra.taxpayer), c.nondeductible);
    EXPECT_EQ(Sum(sum::kNondeductibleIra.spouse), c.spouse_nondeductible);
  }
  // The spousal lines of worksheet 2 for the first non-working case.
  ClearSummary();
  Sum(sum::kTotalIncome) = 45000;
  Sum(sum::kLine7Wages.taxpayer) = 30000;
  Run(form::kIra, ' ', IraHandler, {{i::kContributions, 2000}, {i::kSpouseContributions, 2000}},
      {{i::kCovered, "Y"}, {i::kNonworkingSpouse, "Y"}});
  const Slots kSpousal = {{i::kW2nCompensation, 2250}, {i::kW2nTaken, 2000}, {i::kW2nRoom, 250},
                          {i::kW2nContributions, 250}, {i::kW2nLimit, 1130},  {i::kW2nYourDeduction, 1000},
                          {i::kW2nLimitLeft, 130},     {i::kW2nSmaller, 130}, {i::kW2nSmallest, 130},
                          {i::kW2nDeduction, 130},     {i::kW2nNondeductible, 120}};
  for (auto [slot, v] : kSpousal) EXPECT_EQ(Slot(slot), v) << "slot " << slot;
  // The spouse has no worksheet of the spouse's own.
  EXPECT_EQ(Slot(i::kSpouseW2End), 0);
  EXPECT_EQ(Slot(i::kSpouseCompensation), 0);
}

// A non-working spouse needs a joint return: on any other return only the taxpayer counts.
TEST_F(Retirement, IraSpouseOnlyOnAJointReturn) {
  for (int st : {kSingle, kSeparate, kHead, kWidow}) {
    Status(st);
    ClearSummary();
    Sum(sum::kTotalIncome) = 20000;
    Sum(sum::kLine7Wages.taxpayer) = 20000;
    Sum(sum::kLine7Wages.spouse) = 20000;
    Run(form::kIra, ' ', IraHandler, {{i::kContributions, 2000}, {i::kSpouseContributions, 2000}, {i::kSpouseW1Deduction, 77}},
        {{i::kNonworkingSpouse, "Y"}});
    EXPECT_EQ(Sum(sum::kIraDeduction.taxpayer), 2000) << kStatusNames[st];
    EXPECT_EQ(Sum(sum::kIraDeduction.spouse), 0) << kStatusNames[st];
    EXPECT_EQ(Slot(i::kSpouseW1Deduction), 0) << kStatusNames[st];
    EXPECT_EQ(Slot(i::kW1SpousalDeduction), 0) << kStatusNames[st];
  }
}

// Remark 6 asks for Form 8606 while contributions are nondeductible and no Form 8606 has data.
TEST_F(Retirement, IraNondeductibleContributionsAskForForm8606) {
  const struct {
    int32_t magi, flags;
    bool raised;
  } kCases[] = {{30000, 0, true}, {30000, sum::kForm8606Data, false}, {20000, 0, false}, {30000, 0x10, true}};
  Status(kSingle);
  for (const auto& c : kCases) {
    Remarks() = RemarkList();
    Remarks().collecting = true;
    ClearSummary();
    Sum(sum::kFormData) = c.flags;
    Sum(sum::kTotalIncome) = c.magi;
    Sum(sum::kLine7Wages.taxpayer) = 25000;
    Run(form::kIra, ' ', IraHandler, {{i::kContributions, 2000}}, {{i::kCovered, "Y"}});
    EXPECT_EQ(Raised(kRemarkNeedForm8606), c.raised) << c.magi << " " << c.flags;
  }
}

TEST_F(Retirement, IraAtTheEdgesOfTheRange) {
  for (int32_t v : {INT32_MAX, INT32_MIN}) {
    for (int st : {kSingle, kJoint, kSeparate}) {
      SCOPED_TRACE(std::to_string(v) + " " + kStatusNames[st]);
      Status(st);
      ClearSummary();
      for (int k : {sum::kTotalIncome, sum::kAdjustmentsWithoutIra, sum::kLine7Wages.taxpayer, sum::kLine7Wages.spouse,
                    sum::kSeCombinedEarnings.taxpayer, sum::kKeogh.spouse, sum::kHalfSeTax.taxpayer})
        Sum(k) = v;
      Run(form::kIra, ' ', IraHandler,
          {{i::kContributions, v}, {i::kLaterContributions, v}, {i::kSpouseContributions, v},
           {i::kOtherCompensation, v}, {i::kDesignatedNondeductible, v}, {i::kSpouseLaterContributions, v}},
          {{i::kCovered, "Y"}, {i::kNonworkingSpouse, st == kJoint && v > 0 ? "Y" : "N"}});
      for (int k : {sum::kIraDeduction.taxpayer, sum::kIraDeduction.spouse, sum::kNondeductibleIra.taxpayer,
                    sum::kNondeductibleIra.spouse}) {
        EXPECT_GE(Sum(k), 0) << k;
        EXPECT_LE(Sum(k), kIraLimit) << k;
      }
      EXPECT_GE(Slot(i::kWorksheetKind), 0);
      EXPECT_LE(Slot(i::kWorksheetKind), 2);
    }
  }
}

// Form 8606 (1991 lines 1 to 14): the basis over the year-end value plus the distributions.
TEST_F(Retirement, Form8606Ratio) {
  const struct {
    const char* what;
    int32_t value, nondeductible, before, later, outstanding, distributions, rolled;
    int32_t ratio, nontaxable, taxable, total_basis;
  } kCases[] = {
      // Basis 6,000 against 18,000 + 6,000: 0.25; 1,500 of the 6,000 nontaxable.
      {"basis 6,000, value 18,000", 18000, 2000, 4000, 0, 0, 6000, 0, 25, 1500, 4500, 4500},
      {"no distributions", 18000, 2000, 4000, 0, 0, 0, 0, 0, 0, 0, 6000},
      // The contributions of 1992 for 1991 are basis of next year, not of these distributions.
      {"1992 contributions", 18000, 2000, 5000, 1000, 0, 6000, 0, 25, 1500, 4500, 5500},
      {"outstanding rollovers", 15000, 0, 6000, 0, 3000, 6000, 0, 25, 1500, 4500, 4500},
      {"all rolled over", 18000, 0, 6000, 0, 0, 6000, 6000, 33, 0, 0, 6000},  // 6,000 / 18,000
      {"ratio at most 1.00", 0, 0, 10000, 0, 0, 5000, 0, 100, 5000, 0, 5000},
      {"no basis: all taxable", 20000, 0, 0, 0, 0, 5000, 0, 0, 0, 5000, 0},
      // 3,000 / 9,000 = 0.333 -> 0.33; 1,980 of 6,000.
      {"hundredths rounded", 3000, 0, 3000, 0, 0, 6000, 0, 33, 1980, 4020, 1020},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ClearSummary();
    Status(kSingle);
    Sum(sum::kNondeductibleIra.taxpayer) = c.nondeductible;
    Run(form::k8606, 'T', Form8606Handler,
        {{f::kYearEndValue, c.value},
         {f::kBasisBefore, c.before},
         {f::kLaterContributions, c.later},
         {f::kRolloversOutstanding, c.outstanding},
         {f::kDistributions, c.distributions},
         {f::kRolledOver, c.rolled}},
        {{f::kOwner, "T"}});
    EXPECT_EQ(Slot(f::kNondeductible), c.nondeductible);
    EXPECT_EQ(Slot(f::kRatio), c.ratio);
    EXPECT_EQ(Slot(f::kNontaxable), c.nontaxable);
    EXPECT_EQ(Slot(f::kTaxable), c.taxable);
    EXPECT_EQ(Slot(f::kTotalBasis), c.total_basis);
    EXPECT_EQ(Sum(sum::kIraDistributions.taxpayer), c.distributions);
    EXPECT_EQ(Sum(sum::kIraTaxable.taxpayer), c.taxable);
    EXPECT_EQ(Sum(sum::kIraDistributions.spouse), 0);
  }
}

// The spouse's form fills the spouse's amounts; the flag of Form 8606 data stands for either
// owner's form.
TEST_F(Retirement, Form8606OwnersAndTheDataFlag) {
  Status(kJoint);
  ClearSummary();
  Sum(sum::kNondeductibleIra.spouse) = 2000;
  // The taxpayer's form on file.
  store::ScreenBuf& b = store::ScreenBuffer();
  store::UseRec(b);
  store::GetRec(b, InstanceId(form::k8606, 'T'), 0);
  b.text[0] = 'T';
  b.numeric[f::kDistributions] = 1;
  b.changed = true;
  ASSERT_TRUE(store::PutRec(b, false));
  // The spouse's, not on file and without data: the taxpayer's keeps the flag.
  Run(form::k8606, 'S', Form8606Handler, {}, {{f::kOwner, "S"}});
  EXPECT_NE(Sum(sum::kFormData) & sum::kForm8606Data, 0);
  EXPECT_EQ(Slot(f::kNondeductible), 2000);
  // The spouse's with distributions: the spouse's lines 16a and 16b.
  Run(form::k8606, 'S', Form8606Handler, {{f::kYearEndValue, 8000}, {f::kDistributions, 2000}}, {{f::kOwner, "s"}});
  EXPECT_EQ(Sum(sum::kIraDistributions.spouse), 2000);
  EXPECT_EQ(Sum(sum::kIraTaxable.spouse), 1600);  // 2,000 / 10,000 = 0.20 nontaxable
  EXPECT_EQ(Sum(sum::kIraDistributions.taxpayer), 0);
  // The taxpayer's form erased: neither form has data.
  store::GetRec(b, InstanceId(form::k8606, 'T'), 0);
  store::EraRec(b);
  Run(form::k8606, 'S', Form8606Handler, {}, {{f::kOwner, "S"}});
  EXPECT_EQ(Sum(sum::kFormData) & sum::kForm8606Data, 0);
}

TEST_F(Retirement, Form8606AtTheEdgesOfTheRange) {
  for (int32_t v : {INT32_MAX, INT32_MIN, -1}) {
    SCOPED_TRACE(v);
    ClearSummary();
    Sum(sum::kNondeductibleIra.taxpayer) = v;
    Run(form::k8606, 'T', Form8606Handler,
        {{f::kYearEndValue, v}, {f::kBasisBefore, v}, {f::kLaterContributions, Neg(v)}, {f::kRolloversOutstanding, v},
         {f::kDistributions, v}, {f::kRolledOver, Neg(v)}},
        {{f::kOwner, "T"}});
    EXPECT_GE(Slot(f::kRatio), 0);
    EXPECT_LE(Slot(f::kRatio), 100);
    EXPECT_GE(Slot(f::kTaxable), 0);
    EXPECT_EQ(Sum(sum::kIraDistributions.taxpayer), v);
  }
}

// The owner prompt and the erase prompt of Form 8606; the worksheets answer 1 to every code.
TEST_F(Retirement, HandlerCodes) {
  EXPECT_EQ(Form8606Handler(console::kVisitStart), 2);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE ALL OF FORM 8606");
  // Every code on an empty instance, code 3 among them: all amounts stay 0.
  const struct {
    int (*handler)(int);
    int form;
  } kWorksheets[] = {{PensionHandler, form::kPension}, {SocialSecurityHandler, form::kSocialSecurity}, {IraHandler, form::kIra}};
  for (const auto& w : kWorksheets) {
    ClearSummary();
    Run(w.form, ' ', w.handler, {});
    for (int code = 0; code <= 13; ++code) EXPECT_EQ(w.handler(code), 1) << w.form << " code " << code;
    for (int k : {sum::kPensions, sum::kPensionsTaxable, sum::kSocialSecurity, sum::kSocialSecurityTaxable,
                  sum::kIraDeduction.taxpayer, sum::kIraDeduction.spouse, sum::kNondeductibleIra.taxpayer,
                  sum::kNondeductibleIra.spouse}) {
      EXPECT_EQ(Sum(k), 0) << w.form << " Summary[" << k << "]";
    }
  }
}

// The forms through the complete calculation, on a return in a data directory.
class RetirementCalc : public Retirement {
 protected:
  void Taxpayer(char status) {
    store::GetTp();
    std::memcpy(store::TaxpayerBuf().text, "OLDIES", 6);
    store::TaxpayerBuf().text[store::tp::kFilingStatus] = status;
    store::PutTp();
    store::GetTp();
  }
  // Form 1040 page 1 with the boxes of line 6a and 6b checked (no remark of line 6a).
  void Exemptions() {
    Put(InstanceId(form::k1040Page1), {}, {{screens::area_1040a::kLine6aYourself, "Y"}, {screens::area_1040a::kLine6bSpouse, "Y"}});
  }
  // Stores an instance with these slots and texts (area, text).
  void Put(const char* id, const Slots& slots, const Texts& texts = {}) {
    store::ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, id, 0);
    for (auto [n, v] : slots) b.numeric[n] = v;
    for (const auto& [area, t] : texts) std::memcpy(b.text + area - 1, t.data(), t.size());
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  int32_t Stored(const char* id, int slot) {
    store::GetRec(store::ThirdBuf(), id, 0);
    return store::ThirdBuf().numeric[slot];
  }
  int32_t StoredSum(int k) {
    store::GetTp();
    return Sum(k);
  }
  // A retired couple: wages (cents on the W-2) of taxpayer and spouse, one annuity and one
  // fully taxable pension, social security benefits, IRA contributions of both (no plan), and
  // the taxpayer's Form 8606 with distributions against a basis of 6,000.
  void Couple(int32_t wages_t, int32_t wages_s, int32_t benefits) {
    Taxpayer('2');
    Exemptions();
    Put(InstanceId(form::kW2, 'A'), {{12, wages_t * 100}}, {{1, "A"}, {2, "T"}});
    if (wages_s != 0) Put(InstanceId(form::kW2, 'B'), {{12, wages_s * 100}}, {{1, "B"}, {2, "S"}});
    Put(InstanceId(form::kPension),
        {{p::kGross1, 12000}, {p::kCost1, 24000}, {p::kAge1, 62}, {p::kPayments1, 12}, {p::kOtherReceived1, 3000},
         {p::kOtherTaxable1, 3000}});
    Put(InstanceId(form::kSocialSecurity), {{s::kBenefits1, benefits}});
    Put(InstanceId(form::kIra), {{i::kContributions, 2000}, {i::kSpouseContributions, 1000}}, {{i::kCovered, "N"}});
    Put(InstanceId(form::k8606, 'T'), {{f::kYearEndValue, 18000}, {f::kBasisBefore, 6000}, {f::kDistributions, 6000}},
        {{f::kOwner, "T"}});
  }
};

// Form 1040 page 1 takes the four forms' lines: 16a/b from Form 8606 (6,000; 4,500), 17a/b
// from the pension worksheet (12,000 + 3,000; 10,800 + 3,000), 21a/b from the social security
// worksheet (8,000; half of it, the cap: line 6 is 4,000 + 48,800 against the joint base of
// 32,000), 24a/b from the IRA worksheets (2,000; the spouse's 1,000 within 5,000 of wages).
TEST_F(RetirementCalc, TheCompleteCalculationFillsForm1040Page1) {
  Couple(30000, 5000, 8000);
  CalculateReturn();
  namespace a = screens::area_1040a;
  const InstanceId page1(form::k1040Page1);
  const struct {
    int slot;
    int32_t value;
  } kLines[] = {
      {a::kIraDistributions, 6000},   {a::kIraTaxable, 4500},
      {a::kPensions, 15000},          {a::kPensionsTaxable, 13800},
      {a::kSocialSecurity, 8000},     {a::kSocialSecurityTaxable, 4000},
      {a::kWages, 35000},             {a::kTotalIncome, 35000 + 4500 + 13800 + 4000},
      {a::kIraDeduction, 2000},       {a::kSpouseIraDeduction, 1000},
      {a::kAgi, 57300 - 3000},
  };
  const auto lines_hold = [&] {
    for (const auto& l : kLines) EXPECT_EQ(Stored(page1, l.slot), l.value) << "slot " << l.slot;
  };
  lines_hold();
  EXPECT_EQ(StoredSum(sum::kAgi), 54300);
  EXPECT_EQ(StoredSum(sum::kIraTaxable.taxpayer), 4500);
  EXPECT_EQ(Stored(InstanceId(form::kIra), i::kWorksheetKind), 1);
  EXPECT_EQ(store::TaxpayerBuf().text[store::tp::kIraWorksheetKind], '1');
  EXPECT_NE(StoredSum(sum::kFormData) & sum::kForm8606Data, 0);
  // The only remark: no tax was paid in during the year and there is no Form 2210.
  EXPECT_EQ(Stored(InstanceId(form::kCalc), 0), kRemarkPenaltyWithoutForm2210);
  EXPECT_EQ(Stored(InstanceId(form::kCalc), 1), 0);
  // The worksheet's lines 3 and 4 hold this calculation's distributions and IRA deductions,
  // and a second calculation writes nothing.
  EXPECT_EQ(Stored(InstanceId(form::kSocialSecurity), s::kOtherIncome), 35000 + 13800 + 4500);
  EXPECT_EQ(Stored(InstanceId(form::kSocialSecurity), s::kAdjustments), 3000);
  CalculateReturn();
  lines_hold();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
  EXPECT_TRUE(Check().ok());
}

// The social security worksheet comes before Form 8606 and the IRA worksheets in the order,
// and the calculation runs that group twice: the first calculation already gives the
// benefits' line 3 with the taxable IRA distributions and line 4 with the IRA deduction.
TEST_F(RetirementCalc, IraDistributionsReachTheBenefitsInTheSameCalculation) {
  Couple(10000, 0, 20000);
  // Line 3 with the distributions (4,500): 10,000 + 13,800 + 4,500, and the IRA deduction of
  // 2,000 among the adjustments: line 6 36,300, 4,300 over the base of 32,000: 2,150.
  CalculateReturn();
  EXPECT_EQ(StoredSum(sum::kSocialSecurityTaxable), 2150);
  CalculateReturn();
  EXPECT_EQ(StoredSum(sum::kSocialSecurityTaxable), 2150);
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
}

// Nondeductible contributions without Form 8606 raise remark 6 in the stored remark list;
// the calculation then stores Form 8606 of the owner (forced by the contributions), and the
// next calculation finds its data.
TEST_F(RetirementCalc, NondeductibleContributionsStoreForm8606) {
  Taxpayer('1');
  Exemptions();
  Put(InstanceId(form::kW2, 'A'), {{12, 3000000}}, {{1, "A"}, {2, "T"}});
  Put(InstanceId(form::kIra), {{i::kContributions, 2000}}, {{i::kCovered, "Y"}});
  CalculateReturn();
  // Total income 30,000: 20 % of 5,000.
  EXPECT_EQ(StoredSum(sum::kIraDeduction.taxpayer), 1000);
  EXPECT_EQ(StoredSum(sum::kNondeductibleIra.taxpayer), 1000);
  EXPECT_EQ(Stored(InstanceId(form::kCalc), 0), kRemarkNeedForm8606);
  EXPECT_EQ(Stored(InstanceId(form::k8606, 'T'), f::kNondeductible), 1000);
  EXPECT_EQ(Stored(InstanceId(form::k8606, 'T'), f::kTotalBasis), 1000);
  CalculateReturn();
  for (int k = 0; k < kRemarkCount; ++k) EXPECT_NE(Stored(InstanceId(form::kCalc), k), kRemarkNeedForm8606) << k;

  // A return brought in with its Form 8606 on file but without the flags a calculation keeps
  // (as an import leaves it): the first calculation finds the form and asks for none.
  Put(InstanceId(form::k8606, 'T'), {{f::kBasisBefore, 500}}, {{f::kOwner, "T"}});
  store::GetTp();
  Sum(sum::kFormData) = 0;
  store::PutTp();
  CalculateReturn();
  for (int k = 0; k < kRemarkCount; ++k) EXPECT_NE(Stored(InstanceId(form::kCalc), k), kRemarkNeedForm8606) << k;
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
}

// The trail of the four forms on returns that take each branch of the IRA worksheets: every
// step of their lines and of the amounts they hand on is what its op makes of its inputs and
// what the calculation stores, every input read what its place holds at the end, and every
// amount the forms show (not typed on another page) that is not 0 has its step. The trail is
// recorded before the calculation, from the same stored state.
TEST_F(RetirementCalc, TheTrailOfEveryWorksheetHoldsAndEqualsWhatIsStored) {
  using trail::Place;
  const struct {
    const char* what;
    std::function<void()> enter;
    std::vector<int> ira_lines;  // lines of the IRA worksheets the case must make (not 0)
  } kCases[] = {
      {"both covered, both on worksheet 2, part chosen nondeductible",
       [this] {
         Taxpayer('2');
         Put(InstanceId(form::kW2, 'A'), {{12, 3000000}}, {{1, "A"}, {2, "T"}});
         Put(InstanceId(form::kW2, 'B'), {{12, 1500000}}, {{1, "B"}, {2, "S"}});
         Put(InstanceId(form::kIra),
               {{i::kContributions, 2000}, {i::kSpouseContributions, 1500}, {i::kDesignatedNondeductible, 300}},
               {{i::kCovered, "Y"}});
       },
       {i::kW2Limit, i::kW2Deduction, i::kW2Nondeductible, i::kSpouseW2Limit, i::kSpouseW2Deduction}},
      {"non-working spouse in the phase-out range",
       [this] {
         Taxpayer('2');
         Put(InstanceId(form::kW2, 'A'), {{12, 4500000}}, {{1, "A"}, {2, "T"}});
         Put(InstanceId(form::kIra), {{i::kContributions, 2000}, {i::kSpouseContributions, 2000}},
               {{i::kCovered, "Y"}, {i::kNonworkingSpouse, "Y"}});
       },
       {i::kW2Deduction, i::kW2nLimit, i::kW2nDeduction, i::kW2nNondeductible, i::kSpouseIraDeduction}},
      {"non-working spouse, not covered",
       [this] {
         Taxpayer('2');
         Put(InstanceId(form::kW2, 'A'), {{12, 4500000}}, {{1, "A"}, {2, "T"}});
         Put(InstanceId(form::kIra), {{i::kContributions, 2000}, {i::kSpouseContributions, 2000}},
               {{i::kCovered, "N"}, {i::kNonworkingSpouse, "Y"}});
       },
       {i::kW1Deduction, i::kW1SpousalRoom, i::kW1SpousalDeduction, i::kSpouseIraDeduction}},
      {"non-working spouse above the range: nothing deductible",
       [this] {
         Taxpayer('2');
         Put(InstanceId(form::kW2, 'A'), {{12, 6000000}}, {{1, "A"}, {2, "T"}});
         Put(InstanceId(form::kIra), {{i::kContributions, 2000}, {i::kSpouseContributions, 2000}},
               {{i::kCovered, "Y"}, {i::kNonworkingSpouse, "Y"}});
       },
       {i::kNondeductible, i::kSpouseNondeductible}},
      // 20,000 against the single range of a separate filer who lived apart: the whole range
      // still ahead keeps worksheet 1; the benefits take the single base amount.
      {"separate filer who lived apart",
       [this] {
         Taxpayer('3');
         Put(InstanceId(form::kW2, 'A'), {{12, 2000000}}, {{1, "A"}, {2, "T"}});
         Put(InstanceId(form::kIra), {{i::kContributions, 2000}}, {{i::kCovered, "Y"}, {i::kLivedApart, "Y"}});
         Put(InstanceId(form::kSocialSecurity), {{s::kBenefits1, 9000}}, {{s::kLivedApart, "Y"}});
       },
       {i::kW2End, i::kW2Room, i::kW1Deduction}},
      // 25,000 of wages and a pension that began before 1987 (not limited to its cost): a
      // modified AGI in the range; the calculation stores Form 8606 of the nondeductible part.
      {"worksheet 2 leaves a part nondeductible: Form 8606 stored",
       [this] {
         Taxpayer('1');
         Put(InstanceId(form::kW2, 'A'), {{12, 2500000}}, {{1, "A"}, {2, "T"}});
         Put(InstanceId(form::kIra), {{i::kContributions, 2000}}, {{i::kCovered, "Y"}});
         Put(InstanceId(form::kPension),
             {{p::kGross1, 6000}, {p::kCost1, 12000}, {p::kAge1, 70}, {p::kPayments1, 12},
              {p::kCostExcludedBefore1, 11800}},
             {{p::kNotLimited1, "Y"}});
       },
       {i::kW2Deduction, i::kNondeductible}},
      // Calculated with 39,000 of wages (worksheet 1), then the spouse's taxable distribution
      // of 3,000 entered: the first run of the group still sees the last calculation's 0 of
      // line 16b and makes worksheet 1, the second sees 42,000 and makes worksheet 2,
      // clearing the lines of worksheet 1.
      {"the second run of the group takes the other worksheet",
       [this] {
         Taxpayer('2');
         Put(InstanceId(form::kW2, 'A'), {{12, 3900000}}, {{1, "A"}, {2, "T"}});
         Put(InstanceId(form::kIra), {{i::kContributions, 2000}}, {{i::kCovered, "Y"}});
         CalculateReturn();
         Put(InstanceId(form::k8606, 'S'), {{f::kDistributions, 3000}}, {{f::kOwner, "S"}});
       },
       {i::kW2Deduction, i::kW2Nondeductible}},
  };
  const std::string mine[] = {"W040 ", "W050 ", "W060 ", "8606A"};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    store::GetTp();
    c.enter();
    ASSERT_TRUE(RecordTrail());
    CalculateReturn();
    const trail::Trail& t = trail::Recorded();
    const auto stored = [&](const Place& pl) {
      return pl.kind == Place::kSummary ? StoredSum(pl.slot) : Stored(pl.IdText().c_str(), pl.slot);
    };
    const auto ours = [&mine](const Place& pl) {
      return pl.kind == Place::kSummary
                 ? pl.slot >= sum::kPensions && pl.slot <= sum::kIraTaxable.spouse
                 : std::find(std::begin(mine), std::end(mine), pl.IdText().substr(0, 5)) != std::end(mine);
    };
    trail::ExpectStepsAgree(t, ours, stored, c.what);
    for (const std::string& id5 : mine) {
      const store::NamedForm* nf = store::NamedFormOfId(id5);
      ASSERT_NE(nf, nullptr) << id5;
      for (char letter : id5 == "8606A" ? std::string("TS") : std::string(" ")) {
        const std::string id6 = id5 + letter;
        for (const store::NamedPage& page : nf->pages) {
          for (const store::NamedField& field : page.fields) {
            if (!field.numeric || !field.shown_only) continue;
            // A slot typed on another page of the form (shown again here) is no step's.
            const int owner = nf->slot_owner[field.slot];
            if (!nf->pages[owner / 1000].fields[owner % 1000].shown_only) continue;
            const Place pl = trail::SlotPlace(id6.c_str(), field.slot);
            if (stored(pl) != 0) {
              EXPECT_NE(t.Find(pl), nullptr) << page.code << "." << field.name << " [" << id6 << "]";
            }
          }
        }
      }
    }
    for (int slot : c.ira_lines) {
      const trail::Step* st = t.Find(trail::SlotPlace(InstanceId(form::kIra), slot));
      ASSERT_NE(st, nullptr) << "slot " << slot;
      EXPECT_NE(st->value, 0) << "slot " << slot;
    }
  }
}


// The worksheets read each other's results around Form 1040 page 1 (the IRA deduction lowers
// the income the benefits are weighed against, the taxable distributions of Form 8606 raise
// the modified AGI of the IRA worksheets): a return's first calculation must already give what
// a second one does, so that the second writes nothing.
TEST_F(RetirementCalc, AReturnOfTheWorksheetsIsCalculatedToItsFixedPointTheFirstTime) {
  const struct {
    const char* what;
    std::function<void()> enter;
  } kCases[] = {
      {"a covered IRA and taxable distributions on Form 8606",
       [this] {
         Taxpayer('1');
         Put(InstanceId(form::kW2, 'A'), {{12, 2400000}}, {{1, "A"}, {2, "T"}});
         Put(InstanceId(form::kIra), {{i::kContributions, 2000}}, {{i::kCovered, "Y"}});
         Put(InstanceId(form::k8606, 'T'), {{f::kDistributions, 3000}}, {{f::kOwner, "T"}});
       }},
      {"benefits, a pension and a covered IRA of a separate filer who lived apart",
       [this] {
         Taxpayer('3');
         Put(InstanceId(form::kW2, 'A'), {{12, 2000000}}, {{1, "A"}, {2, "T"}});
         Put(InstanceId(form::kIra), {{i::kContributions, 2000}}, {{i::kCovered, "Y"}, {i::kLivedApart, "Y"}});
         Put(InstanceId(form::kSocialSecurity), {{s::kBenefits1, 9000}}, {{s::kLivedApart, "Y"}});
         Put(InstanceId(form::kPension),
             {{p::kGross1, 6000}, {p::kCost1, 12000}, {p::kAge1, 70}, {p::kPayments1, 12},
              {p::kCostExcludedBefore1, 11800}},
             {{p::kNotLimited1, "Y"}});
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    store::GetTp();
    c.enter();
    CalculateReturn();
    // The second calculation changes no amount: Summary and every instance of the group as
    // the first left them (its remark list may drop remark 6, which asked for the Form 8606
    // the first calculation stored).
    const char* const group[] = {"W040  ", "W050  ", "W060  ", "8606AT", "1040A ", "1040B "};
    std::vector<std::vector<int32_t>> first;
    for (const char* id : group) {
      store::GetRec(store::ThirdBuf(), id, 0);
      first.emplace_back(store::ThirdBuf().numeric, store::ThirdBuf().numeric + store::ThirdBuf().numeric_slots);
    }
    CalculateReturn();
    EXPECT_FALSE(LastCalcReport().taxpayer_changed);
    for (size_t g = 0; g < std::size(group); ++g) {
      store::GetRec(store::ThirdBuf(), group[g], 0);
      const std::vector<int32_t> second(store::ThirdBuf().numeric,
                                        store::ThirdBuf().numeric + store::ThirdBuf().numeric_slots);
      EXPECT_TRUE(second == first[g]) << group[g] << " changed in the second calculation";
    }
  }
}

}  // namespace
}  // namespace calc
