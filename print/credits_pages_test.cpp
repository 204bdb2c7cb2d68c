// The printed pages of the credits: Schedule R pages 1 and 2, Form 2441 pages 1 and 2 and
// Schedule EIC pages 1 and 2. Which stored instance makes each page print, the box of Part I
// and the marks made from the answers, the note of the taxable scholarships (PutAmountRight),
// and a calculated return's pages compared with golden files.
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
#include "screens/area_2441a.h"
#include "screens/area_r010.h"
#include "screens/area_w030.h"
#include "screens/screen_ids.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace print {
namespace {
namespace c = screens::area_2441a;
namespace r = screens::area_r010;
namespace w = screens::area_w030;

using store::ScreenBuf;
using testing::Lines;
using testing::LineWith;
using testing::AmountOn;

void Put(char* at, const std::string& text) { std::memcpy(at, text.data(), text.size()); }

// PutAmountRight: the text ends just before the end position, blanks are kept only before
// something that is not a blank, the first character always.
TEST(PutAmountRight, WritesTheSqueezedAmountToItsEnd) {
  struct Case {
    int end;
    const char* prefix;
    const char* picture;
    int32_t value;
    int at;
    const char* text;
  } kCases[] = {
      {33, "", "SCH ###,###.-", 1000, 23, "SCH 1,000."},
      {33, "", "SCH ###,###.-", -1000, 22, "SCH 1,000.-"},
      {33, "", "SCH ###,###.-", 123456, 21, "SCH 123,456."},
      {33, "", "SCH ###,###.-", 5, 27, "SCH 5."},
      {33, "TOTAL ", "###,###.-", 42, 24, "TOTAL 42."},
      {40, " NOTE ", "###,###.-", 7, 32, " NOTE 7."},  // a first blank is kept
      {5, "", "SCH ###,###.-", 1000, 0, ",000."},     // cut at the start of the area
  };
  for (const Case& k : kCases) {
    ResetWorkAreas();
    PutAmountRight(k.end, k.prefix, k.picture, k.value);
    const std::string text(Work().text, kWorkTextSize);
    const std::string want(k.text);
    EXPECT_EQ(text.substr(k.at, want.size()), want) << k.value;
    EXPECT_EQ(text.find_first_not_of(' '), k.at + want.find_first_not_of(' ')) << k.value;
    EXPECT_EQ(text.find_last_not_of(' '), static_cast<size_t>(k.end - 1)) << k.value;
  }
}

class CreditPages : public testing::CalculatedPages {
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
    Put(t + store::tp::kSearchKey, "MILLER");
    Put(t + store::tp::kName, "JAMES AND MARY MILLER");
    Put(t + store::tp::kTaxpayerSsn, "234-56-7890");
    t[store::tp::kFilingStatus] = '2';
    t[store::tp::kCalculatedOnce] = '1';
    t[store::tp::kCalcStatus] = ' ';
    ASSERT_TRUE(store::PutTp());
    store::GetTp();
  }
  template <class Fill>
  void Store(int screen, char letter, Fill fill) {
    ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, calc::InstanceId(screen, letter), 0);
    fill(b);
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  template <class Fill>
  void Store(int screen, Fill fill) {
    Store(screen, ' ', fill);
  }
};

TEST_F(CreditPages, EachPagePrintsWhenItsFormIsOnFile) {
  struct Case {
    PageId page;
    std::vector<int> stored;
    bool printed;
  } kCases[] = {
      {kPageScheduleRPage1, {}, false},          {kPageScheduleRPage1, {screens::kScreenRW}, true},
      {kPageScheduleRPage2, {}, false},          {kPageScheduleRPage2, {screens::kScreenRQ}, true},
      {kPageForm2441Page1, {}, false},           {kPageForm2441Page1, {screens::kScreen2441D}, true},
      {kPageForm2441Page2, {}, false},           {kPageForm2441Page2, {screens::kScreen2441}, true},
      {kPageScheduleEICPage1, {}, false},        {kPageScheduleEICPage1, {screens::kScreenEIC4}, true},
      {kPageScheduleEICPage2, {}, false},        {kPageScheduleEICPage2, {screens::kScreenEIC}, true},
      {kPageScheduleRPage1, {screens::kScreen2441, screens::kScreenEIC}, false},
      {kPageForm2441Page1, {screens::kScreenRQ, screens::kScreenEIC}, false},
      {kPageScheduleEICPage2, {screens::kScreenRQ, screens::kScreen2441}, false},
  };
  for (const Case& k : kCases) {
    Fresh();
    SetUp();
    for (int screen : k.stored) Store(screen, [](ScreenBuf& b) { b.numeric[3] = 1; });
    EXPECT_EQ(PrintPlain(k.page).size(), k.printed ? 1u : 0u) << k.page << " " << k.stored.size();
  }
}

// The box of Part I prints as the "X" of its line; 0 or a value outside 1..9 marks none.
TEST_F(CreditPages, ScheduleRMarksItsBox) {
  const char* kLines[] = {"You were 65 or older", "You were under 65 and retired", "Both spouses were 65",
                          "Both were under 65, and one", "Both were under 65, and both", "One was 65 or older, the other under 65 and retired",
                          "One was 65 or older, the other under 65 and not", "You were 65 or older", "You were under 65 and retired"};
  for (int32_t box : {0, 1, 3, 6, 8, 9, 10, -1}) {
    Fresh();
    SetUp();
    Store(screens::kScreenRQ, [&](ScreenBuf& b) {
      b.numeric[r::kBox] = box;
      b.text[r::kStatementFiled - 1] = box == 9 ? 'Y' : 'N';
    });
    auto pages = PrintPlain(kPageScheduleRPage1);
    ASSERT_EQ(pages.size(), 1u);
    int marks = 0;
    for (const std::string& l : pages[0]) {
      if (l.size() > 5 && l[5] == 'X' && l[2] >= '1' && l[2] <= '9') {
        ++marks;
        EXPECT_EQ(l[2] - '0', box) << l;
        EXPECT_NE(l.find(kLines[box - 1]), std::string::npos) << l;
      }
    }
    EXPECT_EQ(marks, box >= 1 && box <= 9 ? 1 : 0) << box;
    EXPECT_EQ(LineWith(pages[0], "check here").back(), box == 9 ? 'X' : '.') << box;
  }
}

// A return with the three forms, calculated: a joint return with two children, child care for
// one of them, dependent care benefits, the earned income credit with health insurance and
// taxable scholarships, and Schedule R for the husband, 65.
class CreditReturn : public CreditPages {
 protected:
  void SetUp() override {
    CreditPages::SetUp();
    Store(screens::kScreenW2, 'A', [](ScreenBuf& b) {
      b.text[0] = 'A';
      b.text[1] = 'T';
      b.numeric[12] = 900000;  // wages in cents
    });
    Store(screens::kScreenW2, 'B', [](ScreenBuf& b) {
      b.text[0] = 'B';
      b.text[1] = 'S';
      b.numeric[12] = 250000;
    });
    Store(screens::kScreen2441, [](ScreenBuf& b) {
      Put(b.text + c::kProvider1Name - 1, "LITTLE ACORNS");
      Put(b.text + c::kProvider1Address - 1, "12 OAK STREET");
      Put(b.text + c::kProvider1City - 1, "SPRINGFIELD IL 62701");
      Put(b.text + c::kProvider1Id - 1, "37-1234567");
      b.numeric[c::kProvider1Paid] = 2600;
      Put(b.text + c::kProvider2Name - 1, "ANNE BAKER");
      Put(b.text + c::kProvider2Id - 1, "345-67-8901");
      b.numeric[c::kProvider2Paid] = 400;
      b.numeric[c::kNotQualified] = 200;
      b.numeric[c::kQualifyingPersons] = 1;
      b.numeric[c::kPaidExpenses] = 2800;
      b.numeric[c::kBenefits] = 500;
    });
    Store(screens::kScreenRQ, [](ScreenBuf& b) { Put(b.text + r::kYou65 - 1, "YNNNN"); });
    Store(screens::kScreenEIC, [](ScreenBuf& b) {
      Put(b.text + w::kHasChild - 1, "YY");
      Put(b.text + w::kChild1Name - 1, "PETER MILLER");
      Put(b.text + w::kChild1Year - 1, "86");
      Put(b.text + w::kChild1Ssn - 1, "456-78-9012");
      Put(b.text + w::kChild1Relationship - 1, "SON");
      b.numeric[w::kChild1Months] = 12;
      Put(b.text + w::kChild2Name - 1, "SUSAN MILLER");
      Put(b.text + w::kChild2Year - 1, "72");
      b.text[w::kChild2Student - 1] = 'Y';
      Put(b.text + w::kChild2Ssn - 1, "567-89-0123");
      Put(b.text + w::kChild2Relationship - 1, "DAUGHTER");
      b.numeric[w::kChild2Months] = 9;
      b.numeric[w::kScholarships] = 800;
      b.numeric[w::kHealthInsurance] = 150;
      Put(b.text + w::kInsurer1 - 1, "PRAIRIE HEALTH PLAN");
    });
    Calculate();
  }
};

TEST_F(CreditReturn, ScheduleRPages) {
  auto page1 = PrintPlain(kPageScheduleRPage1);
  ASSERT_EQ(page1.size(), 1u);
  // Joint, the husband 65 and the wife under 65, not disabled: box 7.
  EXPECT_EQ(LineWith(page1[0], "  7  X  One was 65 or older, the other under 65 and not").empty(), false);
  auto page2 = PrintPlain(kPageScheduleRPage2);
  ASSERT_EQ(page2.size(), 1u);
  // AGI 11,500 (the benefits are all excluded): 11,500 - 10,000 = 1,500, half 750; 5,000 -
  // 750 = 4,250 at 15 %: 637.50, 638.
  EXPECT_EQ(AmountOn(page2[0], "10 Initial amount"), "5,000.");
  EXPECT_EQ(AmountOn(page2[0], "15 Income base"), "10,000.");
  EXPECT_EQ(AmountOn(page2[0], "17 One-half of line 16"), "750.");
  EXPECT_EQ(AmountOn(page2[0], "21 Line 19 times 15%"), "638.");
  testing::ExpectGolden("pages_schedule_r_page1_epson.txt", Print(kPageScheduleRPage1, testing::EpsonSettings(true, true)));
  testing::ExpectGolden("pages_schedule_r_page2_epson.txt", Print(kPageScheduleRPage2, testing::EpsonSettings(true, true)));
}

TEST_F(CreditReturn, Form2441Pages) {
  auto page1 = PrintPlain(kPageForm2441Page1);
  ASSERT_EQ(page1.size(), 1u);
  EXPECT_NE(LineWith(page1[0], "LITTLE ACORNS").find("37-1234567"), std::string::npos);
  EXPECT_EQ(AmountOn(page1[0], "LITTLE ACORNS"), "2,600.");
  EXPECT_EQ(AmountOn(page1[0], " 2 Add the amounts"), "3,000.");
  // Part III: the benefits of 500, under the qualified expenses of 2,800 and the wife's
  // earned income of 2,500, are excluded whole; line 7 is 2,400 - 500.
  EXPECT_EQ(AmountOn(page1[0], " 6 Excluded benefits"), "500.");
  EXPECT_EQ(AmountOn(page1[0], " 7 Line 5 less line 6"), "1,900.");
  // Line 11: the wife's 2,500 is above 1,900; AGI 11,500 gives .29: 551.
  EXPECT_EQ(AmountOn(page1[0], "13 Decimal amount"), ".29");
  EXPECT_EQ(AmountOn(page1[0], "14 Line 11 times"), "551.");
  auto page2 = PrintPlain(kPageForm2441Page2);
  ASSERT_EQ(page2.size(), 1u);
  EXPECT_EQ(AmountOn(page2[0], "24 Line 22, or if married"), "2,500.");
  EXPECT_EQ(AmountOn(page2[0], "25 Excluded benefits"), "500.");
  // Line 26 is 0 and prints blank: the line ends at its number.
  EXPECT_EQ(AmountOn(page2[0], "26 Taxable benefits"), "26");
  testing::ExpectGolden("pages_form2441_page1_epson.txt", Print(kPageForm2441Page1, testing::EpsonSettings(true, true)));
  testing::ExpectGolden("pages_form2441_page2_epson.txt", Print(kPageForm2441Page2, testing::EpsonSettings(true, true)));
}

TEST_F(CreditReturn, ScheduleEicPages) {
  auto page1 = PrintPlain(kPageScheduleEICPage1);
  ASSERT_EQ(page1.size(), 1u);
  const std::string peter = LineWith(page1[0], "PETER MILLER");
  EXPECT_NE(peter.find("1986"), std::string::npos) << peter;
  const std::string susan = LineWith(page1[0], "SUSAN MILLER");
  EXPECT_NE(susan.find("1972    X"), std::string::npos) << susan;
  auto page2 = PrintPlain(kPageScheduleEICPage2);
  ASSERT_EQ(page2.size(), 1u);
  EXPECT_NE(LineWith(page2[0], " 4 Form 1040, line 7").find("SCH 800."), std::string::npos)
      << LineWith(page2[0], " 4 Form 1040, line 7");
  // Earned income 11,500 - 800 = 10,700 gives the two children's maximum of 1,235; the AGI of
  // 11,500 (band middle 11,525) 1,235.22 - 12.36 % of 275 = 1,201.23: 1,201. The 150 paid for
  // health insurance is under both table amounts.
  EXPECT_EQ(AmountOn(page2[0], " 8 Basic credit from the table"), "1,235.");
  EXPECT_EQ(AmountOn(page2[0], "11 Basic credit"), "1,201.");
  EXPECT_EQ(AmountOn(page2[0], "16 Health insurance credit"), "150.");
  EXPECT_EQ(AmountOn(page2[0], "20 Earned income credit"), "1,351.");
  testing::ExpectGolden("pages_schedule_eic_page1_epson.txt", Print(kPageScheduleEICPage1, testing::EpsonSettings(true, true)));
  testing::ExpectGolden("pages_schedule_eic_page2_epson.txt", Print(kPageScheduleEICPage2, testing::EpsonSettings(true, true)));
}

}  // namespace
}  // namespace print
