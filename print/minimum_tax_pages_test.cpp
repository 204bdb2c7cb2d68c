// The printed pages of Form 6251 and Form 8615: each prints only from its stored instance,
// Form 6251 with a leader for a blank line 5e description, Form 8615 with the box of the
// parent's filing status and line 12b as a decimal; calculated returns compared with golden
// files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "console/video.h"
#include "platform/printer.h"
#include "print/driver.h"
#include "print/output.h"
#include "print/pages.h"
#include "print/calculated_pages_testing.h"
#include "print/print_testing.h"
#include "print/template.h"
#include "print/work_areas.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "screens/area_6251a.h"
#include "screens/area_8615a.h"
#include "screens/area_b010.h"
#include "screens/screen_ids.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace print {
namespace {
namespace m = screens::area_6251a;
namespace k = screens::area_8615a;

using store::ScreenBuf;
using testing::Lines;
using testing::LineWith;
using testing::AmountOn;

void Put(char* at, const std::string& text) { std::memcpy(at, text.data(), text.size()); }

class MinimumTaxPages : public testing::CalculatedPages {
 protected:
  void SetUp() override {
    RecordsDir::SetUp();
    ResetOutput();
    ResetTemplateState();
    ResetWorkAreas();
    ResetPrintDriver();
    console::Con().date_text = "02/14/92";
    store::GetTp();
    char* t = store::TaxpayerBuf().text;
    Put(t + store::tp::kSearchKey, "KIDD  ");
    Put(t + store::tp::kName, "SAM KIDD");
    Put(t + store::tp::kTaxpayerSsn, "333-44-5555");
    t[store::tp::kFilingStatus] = '1';
    t[store::tp::kCalculatedOnce] = '1';
    t[store::tp::kCalcStatus] = ' ';
    ASSERT_TRUE(store::PutTp());
    store::GetTp();
  }
  template <class Fill>
  void Store(int screen, Fill fill, char letter = ' ') {
    ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, calc::InstanceId(screen, letter), 0);
    fill(b);
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  // The child's return of 3,000 of interest taxed at the parents' rate (joint, 70,000, tax
  // 15,180; another child with 1,000), parent's filing status as given.
  void ChildsReturn(int32_t parent_status) {
    Store(screens::kScreenBI, [](ScreenBuf& b) {
      Put(b.text + screens::area_b010::kPayer1 - 1, "SAVINGS BANK");
      b.numeric[screens::area_b010::kInterest1] = 3000;
    });
    Store(screens::kScreenT, [](ScreenBuf& b) { b.text[screens::area_1040b::kLine33bDependent - 1] = 'Y'; });
    Store(screens::kScreen8615, [&](ScreenBuf& b) {
      Put(b.text + k::kParentName - 1, "PAT KIDD");
      Put(b.text + k::kParentSsn - 1, "444-55-6666");
      b.numeric[k::kParentStatus] = parent_status;
      b.numeric[k::kParentIncome] = 70000;
      b.numeric[k::kOtherChildrenIncome] = 1000;
      b.numeric[k::kParentTax] = 15180;
    });
    Calculate();
  }
};

TEST_F(MinimumTaxPages, EachPagePrintsOnlyFromItsOwnStoredForm) {
  struct Case {
    PageId page;
    std::vector<int> stored;
    bool printed;
  } kCases[] = {
      {kPageForm6251, {}, false},
      {kPageForm6251, {screens::kScreen6251C}, true},
      {kPageForm6251, {screens::kScreen8615}, false},
      {kPageForm8615, {}, false},
      {kPageForm8615, {screens::kScreen8615B}, true},
      {kPageForm8615, {screens::kScreen6251, screens::kScreenBI}, false},
  };
  for (const Case& c : kCases) {
    Fresh();
    SetUp();
    for (int screen : c.stored) Store(screen, [](ScreenBuf& b) { b.numeric[30] = 1; });
    EXPECT_EQ(PrintPlain(c.page).size(), c.printed ? 1u : 0u) << c.page << " " << c.stored.size();
  }
}

// The box of the parent's filing status: one "X" in the status's place, none for a status
// outside 1..5.
TEST_F(MinimumTaxPages, Form8615MarksTheParentsFilingStatus) {
  struct Case {
    int32_t status;
    const char* marked;  // the text after the one "X", or "" for none
  } kCases[] = {{1, " Single"}, {2, " Married filing jointly"}, {3, " Married filing"},
                {4, " Head of household"}, {5, " Qualifying widow(er)"}, {0, ""}, {7, ""}};
  for (const Case& c : kCases) {
    Fresh();
    SetUp();
    Store(screens::kScreen8615, [&](ScreenBuf& b) {
      Put(b.text + k::kParentName - 1, "PAT KIDD");
      b.numeric[k::kParentStatus] = c.status;
    });
    auto pages = PrintPlain(kPageForm8615);
    ASSERT_EQ(pages.size(), 1u);
    const std::string boxes = LineWith(pages[0], "Parent's filing status:") + LineWith(pages[0], "  separately");
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 'X'), c.marked[0] ? 1 : 0) << c.status << ": " << boxes;
    if (c.marked[0]) {
      EXPECT_NE(boxes.find(std::string("X") + c.marked), std::string::npos) << c.status << ": " << boxes;
    }
  }
}

// The calculated child's return: the lines of the form by hand (tests/amt_scenario_test.cpp
// has the same return typed): line 12b 1,900 / 2,900 prints as a decimal, line 18 620.
TEST_F(MinimumTaxPages, Form8615PrintsTheCalculatedChildsTax) {
  ChildsReturn(2);
  auto pages = PrintPlain(kPageForm8615);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  EXPECT_NE(LineWith(p, "PAT KIDD").find("444-55-6666"), std::string::npos) << LineWith(p, "PAT KIDD");
  EXPECT_NE(LineWith(p, "SAM KIDD").find("333-44-5555"), std::string::npos) << LineWith(p, "SAM KIDD");
  EXPECT_EQ(AmountOn(p, " 1  Child's investment income"), "3,000.");
  EXPECT_EQ(AmountOn(p, "directly connected"), "1,100.");
  EXPECT_EQ(AmountOn(p, " 3  Subtract line 2"), "1,900.");
  EXPECT_EQ(AmountOn(p, " 8  Add lines 5, 6 and 7"), "72,900.");
  EXPECT_EQ(AmountOn(p, " 9  Tax on line 8"), "15,992.");
  EXPECT_EQ(AmountOn(p, "11  Subtract line 10"), "812.");
  EXPECT_EQ(AmountOn(p, "  b Divide line 5 by line 12a"), "0.66");
  EXPECT_EQ(AmountOn(p, "13  Multiply line 11"), "536.");
  EXPECT_EQ(AmountOn(p, "15  Tax on line 14"), "84.");
  EXPECT_EQ(AmountOn(p, "18  The larger of line 16"), "620.");
  testing::ExpectGolden("pages_form8615_epson.txt", Print(kPageForm8615, testing::EpsonSettings(true, true)));
}

// A high-income return (wages 200,000, standard deduction) with incentive stock options and
// private activity bond interest: the figures of tests/amt_scenario_test.cpp.
TEST_F(MinimumTaxPages, Form6251PrintsTheCalculatedMinimumTax) {
  Store(screens::kScreenW2, [](ScreenBuf& b) {
    b.numeric[12] = 20000000;  // wages in cents
    Put(b.text, "AT");
  }, 'A');
  Store(screens::kScreenE, [](ScreenBuf& b) { b.text[screens::area_1040a::kLine6aYourself - 1] = 'Y'; });
  Store(screens::kScreen6251, [](ScreenBuf& b) {
    b.numeric[m::kIncentiveStockOptions] = 100000;
    b.numeric[m::kPrivateBondInterest] = 20000;
    b.numeric[m::kItemizedLimitation] = 0;
  });
  Calculate();
  auto pages = PrintPlain(kPageForm6251);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  EXPECT_EQ(AmountOn(p, " 1  Form 1040 line 35"), "196,600.");
  EXPECT_EQ(AmountOn(p, "   a  Standard deduction"), "3,400.");
  EXPECT_EQ(AmountOn(p, "   o  Incentive stock options"), "100,000.");
  EXPECT_EQ(AmountOn(p, "   b  Tax-exempt interest"), "20,000.");
  EXPECT_EQ(AmountOn(p, "11  Alternative minimum taxable income"), "320,000.");
  EXPECT_EQ(AmountOn(p, "16  Subtract line 15"), "0.");
  EXPECT_EQ(AmountOn(p, "18  Multiply line 17"), "76,800.");
  EXPECT_EQ(AmountOn(p, "21  Form 1040 line 38"), "56,688.");
  EXPECT_EQ(AmountOn(p, "22  Alternative minimum tax"), "20,112.");
  // Line 5e without a description shows a leader of its 20 places where it would stand.
  EXPECT_NE(LineWith(p, "   e  Refund of taxes").find("Refund of taxes " + std::string(20, '.') + " ."), std::string::npos)
      << LineWith(p, "   e  Refund of taxes");
  testing::ExpectGolden("pages_form6251_epson.txt", Print(kPageForm6251, testing::EpsonSettings(true, true)));
}

// A description typed for line 5e prints as typed, and a negative refund in parentheses.
TEST_F(MinimumTaxPages, Form6251PrintsTheRefundDescription) {
  Store(screens::kScreen6251B, [](ScreenBuf& b) {
    Put(b.text + m::kRefundDescription - 1, "STATE REFUND 1990");
    b.numeric[m::kTaxRefund] = -450;
  });
  auto pages = PrintPlain(kPageForm6251);
  ASSERT_EQ(pages.size(), 1u);
  const std::string line = LineWith(pages[0], "   e  Refund of taxes");
  EXPECT_NE(line.find("Refund of taxes STATE REFUND 1990   "), std::string::npos) << line;
  EXPECT_EQ(AmountOn(pages[0], "   e  Refund of taxes"), "(450.)");
}

}  // namespace
}  // namespace print
