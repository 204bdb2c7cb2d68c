// Tests of the forms around the W-2: the W-2 totals with the excess social security and
// Medicare tax per owner, Form 4137, other income with its line 22 description, the
// supplemental schedule and the client invoice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/calculated_return_testing.h"
#include "calc/explain.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "calc/trail_testing.h"
#include "calc/wages.h"
#include "console/video.h"
#include "screens/area_4137a.h"
#include "screens/area_w012.h"
#include "screens/area_w020.h"
#include "screens/area_w080.h"
#include "screens/area_w090.h"
#include "store/export_named.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

class WageForms : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsole();
    store::ResetScreenRecords();
    store::ResetNavigation();
    store::Nav().reference = 3;
    store::Status() = store::FilingStatus{1, true, false};
    store::UseRec(store::ScreenBuffer());
  }
  void TearDown() override { store::Status() = store::FilingStatus(); }
  void PutText(int area, const std::string& s) { std::memcpy(Text() + area - 1, s.data(), s.size()); }
  std::string TaxpayerText(int offset, int n) { return std::string(store::TaxpayerBuf().text + offset, n); }
};

// The 1991 maxima of the withholding of one person. The wage bases are those published by
// the Social Security Administration's Office of the Chief Actuary, "Contribution and
// Benefit Base" (ssa.gov/oact/COLA/cbb.html): 53,400 for 1991, and a separate Medicare (HI)
// taxable maximum of 125,000 for 1991; the rates 6.2 % and 1.45 % are on the same page. The
// total of 5,123.30 (3,310.80 + 1,812.50) is the maximum 1991 FICA amount an employee paid
// according to "Social Security, SSI, and Medicare Facts for 1992" (National Federation of
// the Blind, SOCSEC92.TXT).
TEST_F(WageForms, TheMaximaAreThoseOf1991) {
  EXPECT_EQ(kSocialSecurityWageBase, 53400);
  EXPECT_EQ(kMedicareWageBase, 125000);
  EXPECT_EQ(kMaxSocialSecurityCents, MulDiv(kSocialSecurityWageBase * 100, 62, 1000));
  EXPECT_EQ(kMaxMedicareCents, MulDiv(kMedicareWageBase * 100, 145, 10000));
  EXPECT_EQ(kMaxSocialSecurityCents + kMaxMedicareCents, 512330);
}

TEST_F(WageForms, ExcessSocialSecurityAndMedicarePerOwner) {
  namespace t = screens::area_w012;
  struct Case {
    int32_t ss_t, ss_s, medicare_t, medicare_s;     // W-2 withholding, capped, dollars
    int32_t tips_ss_t, other_ss_s, other_medicare_t;  // Form 4137 and other withholding
    int32_t excess_ss_t, excess_ss_s, excess_medicare_t, excess_medicare_s;
  } kCases[] = {
      // Two employers of the taxpayer, 2,500 and 1,500: 4,000 against 3,311.
      {4000, 0, 0, 0, 0, 0, 0, 689, 0, 0, 0},
      // The spouse's excess is worked out separately and added.
      {4000, 3500, 0, 0, 0, 0, 0, 689, 189, 0, 0},
      // Exactly at the maxima: no excess.
      {3311, 3311, 1813, 1813, 0, 0, 0, 0, 0, 0, 0},
      // Tax on tips and other withholding count toward the maximum.
      {3000, 3300, 1800, 0, 400, 20, 30, 89, 9, 17, 0},
      // Under the maxima nothing is negative.
      {100, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    Sum(sum::kSsWithheld.taxpayer) = c.ss_t;
    Sum(sum::kSsWithheld.spouse) = c.ss_s;
    Sum(sum::kMedicareWithheld.taxpayer) = c.medicare_t;
    Sum(sum::kMedicareWithheld.spouse) = c.medicare_s;
    Sum(sum::kSsTaxOnTips.taxpayer) = c.tips_ss_t;
    Slot(t::kSpOtherSs) = c.other_ss_s;
    Slot(t::kTpOtherMedicare) = c.other_medicare_t;
    W2TotalsHandler(3);
    EXPECT_EQ(Slot(t::kTpMaxSs), 3311);
    EXPECT_EQ(Slot(t::kSpMaxMedicare), 1813);
    EXPECT_EQ(Slot(t::kTpTotalSs), c.ss_t + c.tips_ss_t);
    EXPECT_EQ(Slot(t::kTpExcessSs), c.excess_ss_t) << c.ss_t;
    EXPECT_EQ(Slot(t::kSpExcessSs), c.excess_ss_s) << c.ss_s;
    EXPECT_EQ(Slot(t::kTpExcessMedicare), c.excess_medicare_t) << c.medicare_t;
    EXPECT_EQ(Slot(t::kSpExcessMedicare), c.excess_medicare_s) << c.medicare_s;
    const int32_t excess = c.excess_ss_t + c.excess_ss_s + c.excess_medicare_t + c.excess_medicare_s;
    EXPECT_EQ(Slot(t::kTotalExcess), excess);
    EXPECT_EQ(Sum(sum::kExcessSsWithheld), excess);
  }
}

TEST_F(WageForms, W2TotalsShowEachOwnersAmountsAndTheirSums) {
  namespace t = screens::area_w012;
  // The Summary amounts of each block slot j = 0..12 (none for slot 2, the line 7 wages).
  constexpr sum::OwnerPair kNone{-1, -1};
  const sum::OwnerPair kFrom[13] = {sum::kAdvanceEic,    sum::kFederalWithheld,  kNone,
                                    sum::kChurchIncome,  sum::kSsWithheld,       sum::kSsWages,
                                    sum::kMedicareWages, sum::kMedicareWithheld, sum::kStateWithheld,
                                    sum::kLocalWithheld, sum::kW2Wages,          sum::kExcessReimbursements,
                                    sum::kUnreportedTips};
  for (int j = 0; j < 13; ++j) {
    if (kFrom[j].taxpayer < 0) continue;
    Sum(kFrom[j].taxpayer) = 1000 + j;
    Sum(kFrom[j].spouse) = 2000 + j;
  }
  W2TotalsHandler(3);
  for (int j = 0; j < 13; ++j) {
    if (kFrom[j].taxpayer < 0) continue;
    EXPECT_EQ(Slot(40 + j), 1000 + j) << j;
    EXPECT_EQ(Slot(70 + j), 2000 + j) << j;
    EXPECT_EQ(Slot(10 + j), 3000 + 2 * j) << j;
  }
  // Line 7 wages: W-2 wages, excess reimbursements and unreported tips.
  EXPECT_EQ(Slot(t::kTpLine7Wages), 1010 + 1011 + 1012);
  EXPECT_EQ(Slot(t::kSpLine7Wages), 2010 + 2011 + 2012);
  EXPECT_EQ(Slot(t::kTotalLine7Wages), 3033 + 6033);
  EXPECT_EQ(t::kTpW2Wages, 50);
  EXPECT_EQ(t::kSpW2Wages, 80);
  EXPECT_EQ(t::kTotalW2Wages, 20);
}

TEST_F(WageForms, W2TotalsSaturateAtTheEdgesOfTheRange) {
  namespace t = screens::area_w012;
  Sum(sum::kW2Wages.taxpayer) = INT32_MAX;
  Sum(sum::kW2Wages.spouse) = INT32_MAX;
  Sum(sum::kUnreportedTips.taxpayer) = INT32_MAX;
  Sum(sum::kSsWithheld.taxpayer) = INT32_MIN;
  Slot(t::kTpOtherSs) = INT32_MIN;
  Remarks() = RemarkList();
  Remarks().collecting = true;
  W2TotalsHandler(3);
  EXPECT_EQ(Slot(t::kTpLine7Wages), INT32_MAX);
  EXPECT_EQ(Slot(t::kTotalW2Wages), INT32_MAX);
  EXPECT_EQ(Slot(t::kTpTotalSs), INT32_MIN);
  EXPECT_EQ(Slot(t::kTpExcessSs), 0);
  EXPECT_EQ(Remarks().count, 1);
  EXPECT_EQ(Remarks().numbers[0], kRemarkW2TotalTooLarge);
  Remarks() = RemarkList();
}

TEST_F(WageForms, EachSumOfTheW2TotalsThatLeavesTheRangeRaisesTheRemark) {
  namespace t = screens::area_w012;
  struct Case {
    const char* name;
    std::vector<std::pair<int, int32_t>> summary, slots;
    int slot;
    int32_t want;
  } kCases[] = {
      {"fits",
       {{sum::kW2Wages.taxpayer, 2000000000}, {sum::kW2Wages.spouse, 147483647}},
       {},
       t::kTotalW2Wages,
       INT32_MAX},
      {"W-2 wages of both owners",
       {{sum::kW2Wages.taxpayer, 2000000000}, {sum::kW2Wages.spouse, 147483648}},
       {},
       t::kTotalW2Wages,
       INT32_MAX},
      {"line 7 wages",
       {{sum::kW2Wages.taxpayer, 2000000000},
        {sum::kExcessReimbursements.taxpayer, 100000000},
        {sum::kUnreportedTips.taxpayer, 47483648}},
       {},
       t::kTpLine7Wages,
       INT32_MAX},
      {"social security tax",
       {{sum::kSsWithheld.taxpayer, 2000000000}, {sum::kSsTaxOnTips.taxpayer, 147483648}},
       {},
       t::kTpTotalSs,
       INT32_MAX},
      {"other social security tax below",
       {{sum::kSsWithheld.spouse, -2000000000}},
       {{t::kSpOtherSs, -147483649}},
       t::kSpTotalSs,
       INT32_MIN},
      {"Medicare tax",
       {{sum::kMedicareWithheld.taxpayer, 2000000000}, {sum::kMedicareTaxOnTips.taxpayer, 100000000}},
       {{t::kTpOtherMedicare, 47483648}},
       t::kTpTotalMedicare,
       INT32_MAX},
      {"excess",
       {{sum::kSsWithheld.taxpayer, INT32_MAX}, {sum::kMedicareWithheld.taxpayer, INT32_MAX}},
       {},
       t::kTpExcess,
       INT32_MAX},
  };
  for (const Case& c : kCases) {
    SetUp();
    Remarks() = RemarkList();
    Remarks().collecting = true;
    for (auto [k, v] : c.summary) Sum(k) = v;
    for (auto [n, v] : c.slots) Slot(n) = v;
    W2TotalsHandler(3);
    EXPECT_EQ(Slot(c.slot), c.want) << c.name;
    const bool fits = std::string(c.name) == "fits";
    EXPECT_EQ(Remarks().count, fits ? 0 : 1) << c.name;
    if (!fits) {
      EXPECT_EQ(Remarks().numbers[0], kRemarkW2TotalTooLarge) << c.name;
    }
  }
  Remarks() = RemarkList();
}

TEST_F(WageForms, Form4137TaxOnUnreportedTips) {
  namespace f = screens::area_4137a;
  struct Case {
    char owner;
    int32_t received, reported, not_required, ss_wages, medicare_wages, ss_railroad;
    int32_t unreported, ss_tips, ss_tax, medicare_tips, medicare_tax;
  } kCases[] = {
      // 2,000 of tips and 52,000 of W-2 wages: 1,400 left under the social security base.
      {'T', 2000, 0, 0, 52000, 52000, 0, 2000, 1400, 87, 2000, 29},
      {'S', 2000, 0, 0, 52000, 52000, 0, 2000, 1400, 87, 2000, 29},
      // Tips reported and tips under $20 a month reduce the tips subject to tax.
      {'T', 5000, 1000, 200, 10000, 10000, 0, 4000, 3800, 236, 3800, 55},
      // Wages above the social security base: Medicare tax only.
      {'T', 3000, 0, 0, 60000, 60000, 0, 3000, 0, 0, 3000, 44},
      // Railroad compensation counts toward the base.
      {'T', 3000, 0, 0, 50000, 50000, 2000, 3000, 1400, 87, 3000, 44},
      // Wages above the Medicare base: no tax at all.
      {'T', 3000, 0, 0, 130000, 130000, 0, 3000, 0, 0, 0, 0},
      // More tips reported than received: no unreported tips, not negative ones.
      {'T', 1000, 1500, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {'T', 100, 0, 300, 0, 0, 0, 100, 0, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    const int o = c.owner == 'S' ? 1 : 0;
    Sum(sum::kSsWages[o]) = c.ss_wages;
    Sum(sum::kMedicareWages[o]) = c.medicare_wages;
    Text()[f::kOwner - 1] = c.owner;
    Slot(f::kTipsReceived) = c.received;
    Slot(f::kTipsReported) = c.reported;
    Slot(f::kTipsNotRequired) = c.not_required;
    Slot(f::kSsRailroad) = c.ss_railroad;
    Form4137Handler(3);
    EXPECT_EQ(Slot(f::kSsMaximum), 53400);
    EXPECT_EQ(Slot(f::kMedicareMaximum), 125000);
    EXPECT_EQ(Slot(f::kSsWages), c.ss_wages);
    EXPECT_EQ(Slot(f::kUnreportedTips), c.unreported) << c.received;
    EXPECT_EQ(Slot(f::kSsTips), c.ss_tips) << c.received;
    EXPECT_EQ(Slot(f::kSsTax), c.ss_tax) << c.received;
    EXPECT_EQ(Slot(f::kMedicareTips), c.medicare_tips) << c.received;
    EXPECT_EQ(Slot(f::kMedicareTax), c.medicare_tax) << c.received;
    EXPECT_EQ(Slot(f::kTipTax), c.ss_tax + c.medicare_tax);
    EXPECT_EQ(Sum(sum::kUnreportedTips[o]), c.unreported);
    EXPECT_EQ(Sum(sum::kTipsSubjectToSs[o]), c.ss_tips);
    EXPECT_EQ(Sum(sum::kSsTaxOnTips[o]), c.ss_tax);
    EXPECT_EQ(Sum(sum::kTipsSubjectToMedicare[o]), c.medicare_tips);
    EXPECT_EQ(Sum(sum::kMedicareTaxOnTips[o]), c.medicare_tax);
    EXPECT_EQ(Sum(sum::kUnreportedTips[1 - o]), 0);
  }
}

TEST_F(WageForms, Form4137AsksForTheOwnerAndShowsTheOwnersNumber) {
  namespace f = screens::area_4137a;
  std::memcpy(store::TaxpayerBuf().text + store::tp::kSpouseSsn, "987-65-4321", 11);
  EXPECT_EQ(Form4137Handler(0), 2);
  EXPECT_EQ(store::Lookup().area, 0);
  Text()[f::kOwner - 1] = 'S';
  Form4137Handler(3);
  EXPECT_EQ(std::string(Text() + f::kSsn - 1, 11), "987-65-4321");
  // A spouse's Form 4137 on a return that is not joint sets the flag of remark 17.
  store::Status() = store::FilingStatus{0, false, false};
  Form4137Handler(3);
  EXPECT_TRUE(SpouseOnSeparateReturn());
  Text()[f::kOwner - 1] = 'T';
  Form4137Handler(3);
  EXPECT_FALSE(SpouseOnSeparateReturn());
}

TEST_F(WageForms, Form4137WithAmountsAtTheEdgesOfTheRange) {
  namespace f = screens::area_4137a;
  Text()[f::kOwner - 1] = 'T';
  Slot(f::kTipsReceived) = INT32_MAX;
  Slot(f::kTipsReported) = INT32_MIN;
  Slot(f::kSsRailroad) = INT32_MIN;
  Sum(sum::kSsWages.taxpayer) = INT32_MIN;
  Form4137Handler(3);
  EXPECT_EQ(Slot(f::kUnreportedTips), INT32_MAX);
  EXPECT_EQ(Slot(f::kSsRoom), INT32_MAX);  // 53,400 less the most negative wages, saturated
  EXPECT_EQ(Slot(f::kSsTax), PerMille(62, INT32_MAX));
  EXPECT_EQ(Slot(f::kMedicareTips), 125000);
}

TEST_F(WageForms, OtherIncomeTotalAndTheLine22Description) {
  namespace oi = screens::area_w020;
  struct Case {
    std::string first, second;
    int32_t amount2;
    std::string line22;
    int result;
  } kCases[] = {
      {"PRIZE", "", 0, "PRIZE", 0},
      {"JURY DUTY PAY 21 CHRS", "", 0, "JURY DUTY PAY 21 CHRS", 0},       // 21 characters fit
      {"JURY DUTY PAY 22 CHARS", "", 0, "SCHEDULE ATTACHED", 1},          // 22 do not
      {"PRIZE", "GAMBLING", 0, "SCHEDULE ATTACHED", 1},                   // a second row
      {"PRIZE", "", 100, "SCHEDULE ATTACHED", 1},                         // an amount alone
      {"", "", 0, "", 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    std::memset(store::TaxpayerBuf().text + store::tp::kLine22Description, 'x', store::tp::kLine22DescriptionWidth);
    PutText(oi::kDescription1, c.first);
    PutText(oi::kDescription2, c.second);
    Slot(oi::kAmount1) = 10050;
    Slot(oi::kAmount2) = c.amount2;
    EXPECT_EQ(OtherIncomeHandler(3), c.result) << c.first;
    std::string want = c.line22;
    want.resize(21, ' ');
    EXPECT_EQ(TaxpayerText(481, 21), want) << c.first;
    EXPECT_EQ(TaxpayerText(502, 1), " ");  // nothing written past the field
  }
  // Eight amounts in cents, rounded once to the dollar total of line 22.
  SetUp();
  for (int i = 0; i < 8; ++i) Slot(i) = 12525;  // 125.25 each
  OtherIncomeHandler(3);
  EXPECT_EQ(Slot(oi::kTotal), 1002);  // 1,002.00
  EXPECT_EQ(Sum(sum::kOtherIncome), 1002);
  // Losses entered as negative amounts lower the total; the range saturates.
  SetUp();
  Slot(0) = -5050;
  OtherIncomeHandler(3);
  EXPECT_EQ(Sum(sum::kOtherIncome), -51);
  Slot(0) = INT32_MAX;
  Slot(1) = INT32_MAX;
  OtherIncomeHandler(3);
  EXPECT_EQ(Sum(sum::kOtherIncome), DollarsFromCents(INT32_MAX));
}

TEST_F(WageForms, SupplementalScheduleTotal) {
  namespace ss = screens::area_w090;
  EXPECT_EQ(SupplementalHandler(0), 2);
  EXPECT_EQ(store::Lookup().area, 2);
  EXPECT_EQ(store::Lookup().width, 55);
  struct Case {
    int32_t each;
    int32_t total;
  } kCases[] = {{0, 0}, {100, 18}, {1049, 189}, {-2750, -495}, {INT32_MAX, DollarsFromCents(INT32_MAX)}};
  for (const Case& c : kCases) {
    SetUp();
    for (int k = 0; k < 18; ++k) Slot(k) = c.each;
    Slot(18) = 777;  // not a line of the schedule
    SupplementalHandler(3);
    EXPECT_EQ(Slot(ss::kTotal), c.total) << c.each;
  }
}

TEST_F(WageForms, ClientInvoiceTotal) {
  namespace inv = screens::area_w080;
  struct Case {
    int32_t fee, charges[4], total;
  } kCases[] = {
      {0, {0, 0, 0, 0}, 0},
      {150, {25, 10, 0, 5}, 190},
      {150, {-50, 0, 0, 0}, 100},  // a discount
      {INT32_MAX, {1, 0, 0, 0}, INT32_MAX},
  };
  for (const Case& c : kCases) {
    SetUp();
    Slot(inv::kFee) = c.fee;
    for (int i = 0; i < 4; ++i) Slot(inv::kCharge1 + i) = c.charges[i];
    EXPECT_EQ(InvoiceHandler(3), 1);
    EXPECT_EQ(Slot(inv::kTotal), c.total);
  }
  EXPECT_EQ(inv::kCharge4, 24);
}

// The trail of the wage forms through the complete calculation.
class WageFormsTrail : public CalculatedReturnTest {
 protected:
  int32_t StoredAt(const trail::Place& p) {
    return p.kind == trail::Place::kSummary ? StoredSum(p.slot) : Stored(p.IdText().c_str(), p.slot);
  }
  // The inputs of the step of place p, as (place, value); empty without a step.
  std::vector<std::pair<std::string, int32_t>> InputsOf(const trail::Place& p) {
    std::vector<std::pair<std::string, int32_t>> out;
    const trail::Trail& t = trail::Recorded();
    const trail::Step* s = t.Find(p);
    if (!s) return out;
    for (uint32_t i = 0; i < s->input_count; ++i) {
      const trail::Input& in = t.InputsOf(*s)[i];
      std::string where = in.place.kind == trail::Place::kFigure   ? "figure"
                          : in.place.kind == trail::Place::kSummary ? "Summary " + std::to_string(in.place.slot)
                                                                    : in.place.IdText() + " " + std::to_string(in.place.slot);
      out.emplace_back(where, in.value);
    }
    return out;
  }
};

// Three W-2s (the first withholding more social security tax than the 1991 maximum, with
// social security tips), W-2 totals on file with other social security tax typed, and the
// taxpayer's Form 4137 only: every step holds and equals what the calculation stored; each
// owner's totals are made of the W-2s' amounts in cents, the capped withholding standing as the
// maximum; the spouse's tips, with no Form 4137, are none.
TEST_F(WageFormsTrail, TheTotalsComeFromEachW2AndEveryStepEqualsWhatIsStored) {
  namespace t = screens::area_w012;
  namespace f = screens::area_4137a;
  Taxpayer('2');
  Put(InstanceId(form::kW2, 'A'),
      {{12, 4000025}, {5, 4000025}, {6, 30000}, {1, 400000}, {16, 4000025}, {3, 58000}}, {{1, "A"}, {2, "T"}});
  Put(InstanceId(form::kW2, 'B'), {{12, 2000040}, {5, 2000040}, {1, 124002}}, {{1, "B"}, {2, "T"}});
  Put(InstanceId(form::kW2, 'C'), {{12, 1000000}, {5, 1000000}, {1, 62000}}, {{1, "C"}, {2, "S"}});
  Put(InstanceId(form::kW2Totals), {{t::kTpOtherSs, 100}});
  Put(InstanceId(form::k4137, 'T'), {{f::kTipsReceived, 3000}, {f::kTipsReported, 500}}, {{f::kOwner, "T"}});
  CalculateReturn();
  ASSERT_TRUE(RecordTrail());
  const trail::Trail& tr = trail::Recorded();
  // The places of the W-2, the W-2 totals and Form 4137, and the Summary entries they write.
  std::vector<int> shared = {sum::kExcessSsWithheld};
  for (int p = 0; p < 2; ++p) {
    shared.push_back(sum::kLine7Wages[p]);
    for (const sum::OwnerPair& k : kW2Summary) shared.push_back(k[p]);
    for (const sum::OwnerPair& k : {sum::kUnreportedTips, sum::kTipsSubjectToSs, sum::kSsTaxOnTips,
                                    sum::kTipsSubjectToMedicare, sum::kMedicareTaxOnTips}) {
      shared.push_back(k[p]);
    }
  }
  auto ours = [&shared](const trail::Place& p) {
    if (p.kind == trail::Place::kSummary) return std::find(shared.begin(), shared.end(), p.slot) != shared.end();
    const std::string id = p.IdText();
    return id.rfind("W010", 0) == 0 || id.rfind("W012", 0) == 0 || id.rfind("4137A", 0) == 0;
  };
  const auto stored_at = [this](const trail::Place& p) { return StoredAt(p); };
  const size_t steps = trail::ExpectStepsAgree(tr, ours, stored_at, "wage forms");
  EXPECT_GT(steps, shared.size());
  // Every amount the W-2 totals and Form 4137 show that is not 0 has its step.
  for (const char* id6 : {"W012  ", "4137AT"}) {
    trail::ExpectShownAmountsExplained(tr, std::string(id6, 5), id6, stored_at, "wage forms");
  }
  using Inputs = std::vector<std::pair<std::string, int32_t>>;
  // 3,310.80 (the cap of W-2 A) + 1,240.02 = 4,550.82.
  EXPECT_EQ(InputsOf(trail::SummaryPlace(sum::kSsWithheld.taxpayer)),
            (Inputs{{"figure", kMaxSocialSecurityCents}, {"W010 B 1", 124002}}));
  EXPECT_EQ(StoredSum(sum::kSsWithheld.taxpayer), 4551);
  // Social security wages and tips: the wages and tips of W-2 A and the wages of W-2 B.
  EXPECT_EQ(InputsOf(trail::SummaryPlace(sum::kSsWages.taxpayer)),
            (Inputs{{"W010 A 5", 4000025}, {"W010 A 6", 30000}, {"W010 B 5", 2000040}}));
  EXPECT_EQ(InputsOf(trail::SummaryPlace(sum::kW2Wages.spouse)), (Inputs{{"W010 C 12", 1000000}}));
  EXPECT_EQ(tr.Find(trail::SummaryPlace(sum::kW2Wages.spouse))->op, trail::Op::kDollars);
  EXPECT_EQ(InputsOf(trail::SummaryPlace(sum::kLine7Wages.taxpayer)),
            (Inputs{{"Summary 136", 60001}, {"Summary 148", 2500}, {"Summary 76", 0}}));
  // Excess social security: 4,551 + 100 typed - 3,311 = 1,340, handed on as the total's copy.
  EXPECT_EQ(Stored(InstanceId(form::kW2Totals), t::kTotalExcess), 1340);
  EXPECT_EQ(InputsOf(trail::SummaryPlace(sum::kExcessSsWithheld)), (Inputs{{"W012   39", 1340}}));
  EXPECT_EQ(InputsOf(trail::SlotPlace("W012  ", t::kTpExcessSs)), (Inputs{{"W012   59", 4651}, {"W012   60", 3311}}));
  // The spouse has no Form 4137: no line of it, and none of the tips.
  EXPECT_EQ(tr.Find(trail::SlotPlace("4137AS", f::kSsMaximum)), nullptr);
  const trail::Step* tips = tr.Find(trail::SummaryPlace(sum::kUnreportedTips.spouse));
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->value, 0);
  EXPECT_EQ(InputsOf(trail::SlotPlace("4137AT", f::kMedicareTax)),
            (Inputs{{"figure", 145}, {"4137AT 36", 2500}, {"figure", 10000}}));
}

}  // namespace
}  // namespace calc
