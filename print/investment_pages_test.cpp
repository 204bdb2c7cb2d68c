// The printed pages of Schedule B, Schedule D pages 1 and 2 and Form 2119: which stored
// instances make each page print, the lines that print only with their amounts, the boxes
// and YES/NO words made from the answers, and a calculated return's pages compared with
// golden files.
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
#include "screens/area_2119a.h"
#include "screens/area_b010.h"
#include "screens/area_b020.h"
#include "screens/area_b030.h"
#include "screens/area_d010.h"
#include "screens/area_d020.h"
#include "screens/area_d030.h"
#include "screens/screen_ids.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace print {
namespace {
namespace bi = screens::area_b010;
namespace bd = screens::area_b020;
namespace bf = screens::area_b030;
namespace ds = screens::area_d010;
namespace dl = screens::area_d020;
namespace dt = screens::area_d030;
namespace h = screens::area_2119a;

using store::ScreenBuf;
using testing::Lines;
using testing::LineWith;
using testing::AmountOn;

// Copies the characters alone, with no terminator and no padding, so a shorter text leaves the
// rest of the field as it was. There is no bounds check: the caller must know that the text fits.
void Put(char* at, const std::string& text) { std::memcpy(at, text.data(), text.size()); }

class InvestmentPages : public testing::CalculatedPages {
 protected:
  // Puts the records directory and the printing state that outlives a test back to a known start,
  // then files one taxpayer. The loops below call it again after Fresh(), so it must work several
  // times within one test.
  void SetUp() override {
    RecordsDir::SetUp();
    ResetOutput();
    ResetTemplateState();
    ResetWorkAreas();
    ResetPrintDriver();
    // A fixed date, so that nothing made from the console's date can differ from one run to the
    // next and upset the golden comparisons.
    console::Con().date_text = "02/14/92";
    store::GetTp();
    char* t = store::TaxpayerBuf().text;
    Put(t + store::tp::kSearchKey, "JOHNSO");
    Put(t + store::tp::kName, "ROBERT J JOHNSON");
    Put(t + store::tp::kTaxpayerSsn, "123-45-6789");
    t[store::tp::kFilingStatus] = '1';
    t[store::tp::kCalculatedOnce] = '1';
    t[store::tp::kCalcStatus] = ' ';
    // The edits above are only in the buffer. Storing it and getting it again makes the test work
    // from the taxpayer as filed.
    ASSERT_TRUE(store::PutTp());
    store::GetTp();
  }
  // Gets the screen's instance into the shared screen buffer, lets fill edit it there and files
  // it. The buffer is reused by the next Store, so fill must not keep a reference to it.
  template <class Fill>
  void Store(int screen, Fill fill) {
    ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, calc::InstanceId(screen), 0);
    fill(b);
    // fill writes straight into the arrays, which marks nothing, so the change is flagged by hand
    // before the record is put.
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
};

TEST_F(InvestmentPages, EachPagePrintsWhenOneOfItsInstancesIsOnFile) {
  struct Case {
    PageId page;
    std::vector<int> stored;
    bool printed;
  } kCases[] = {
      {kPageScheduleB, {}, false},
      {kPageScheduleB, {screens::kScreenBI}, true},
      {kPageScheduleB, {screens::kScreenBD}, true},
      {kPageScheduleB, {screens::kScreenBF}, true},
      {kPageScheduleDPage1, {}, false},
      {kPageScheduleDPage1, {screens::kScreenDS}, true},
      {kPageScheduleDPage1, {screens::kScreenDL}, true},
      {kPageScheduleDPage1, {screens::kScreenDR}, true},
      {kPageScheduleDPage2, {}, false},
      {kPageScheduleDPage2, {screens::kScreenDS2}, true},
      {kPageScheduleDPage2, {screens::kScreenDL2}, true},
      {kPageScheduleDPage2, {screens::kScreenDT}, true},
      {kPageForm2119, {}, false},
      {kPageForm2119, {screens::kScreen2119C}, true},
      {kPageForm2119, {screens::kScreenBI, screens::kScreenDS}, false},
  };
  for (const Case& c : kCases) {
    // Records filed by one case would count as instances on file in the next, so every case starts
    // from a new directory and set-up.
    Fresh();
    SetUp();
    // The amount and its slot are the same for each screen. Only the choice of screens on file
    // differs between cases, and nothing is calculated before the page is printed.
    for (int screen : c.stored) Store(screen, [](ScreenBuf& b) { b.numeric[9] = 1; });
    EXPECT_EQ(PrintPlain(c.page).size(), c.printed ? 1u : 0u) << c.page << " " << c.stored.size();
  }
}

TEST_F(InvestmentPages, ScheduleBPrintsItsPartsAndTheAnswersAsWords) {
  struct Case {
    int32_t exempt;
    char account, trust;
    // "?" is the table's own mark for a question left unanswered, where no word is expected; it is
    // never looked for on the page.
    std::string account_word, trust_word;
  } kCases[] = {
      {120, 'Y', 'N', "YES", "NO"},
      {0, ' ', 'N', "?", "NO"},
  };
  for (const Case& c : kCases) {
    Fresh();
    SetUp();
    Store(screens::kScreenBI, [&](ScreenBuf& b) {
      // Text positions count from 1 and the buffer from 0, hence the - 1. The numeric slots are
      // used as they stand.
      Put(b.text + bi::kPayer1 - 1, "FIRST NATIONAL BANK");
      b.numeric[bi::kInterest1] = 500;
      b.numeric[bi::kExempt1] = c.exempt;
    });
    Store(screens::kScreenBD, [](ScreenBuf& b) {
      Put(b.text + bd::kPayer13 - 1, "ACME POWER CO");
      b.numeric[bd::kDividend13] = 1000;
      b.numeric[bd::kCapitalGainDistributions] = 200;
    });
    Store(screens::kScreenBF, [&](ScreenBuf& b) {
      b.text[bf::kForeignAccount - 1] = c.account;
      b.text[bf::kForeignTrust - 1] = c.trust;
      Put(b.text + bf::kCountry - 1, "CANADA");
    });
    Calculate();
    auto pages = PrintPlain(kPageScheduleB);
    ASSERT_EQ(pages.size(), 1u);
    const Lines& p = pages[0];
    EXPECT_EQ(AmountOn(p, "FIRST NATIONAL BANK"), "500.");
    // The subtraction line belongs on the page only with an amount: present for 120 and absent for
    // 0.
    EXPECT_EQ(LineWith(p, "Less tax-exempt").empty(), c.exempt == 0) << c.exempt;
    // 500 of interest less 120 exempt leaves 380; with nothing exempt the whole 500 is carried.
    EXPECT_EQ(AmountOn(p, "(Form 1040, line 8a)"), c.exempt ? "380." : "500.");
    EXPECT_EQ(AmountOn(p, "ACME POWER CO"), "1,000.");
    // The 200 of capital gain distributions comes off the 1,000 of dividends, leaving 800.
    EXPECT_EQ(AmountOn(p, "(Form 1040, line 9)"), "800.");
    const std::string account = LineWith(p, "financial account in a foreign country");
    // With no answer nothing follows the question, so its line must end in the full stop of its
    // own text.
    if (c.account_word == "?") EXPECT_EQ(account.back(), '.') << account;
    else EXPECT_EQ(AmountOn(p, "financial account in a foreign country"), c.account_word);
    EXPECT_EQ(AmountOn(p, "during 1991?"), c.trust_word);
    EXPECT_EQ(AmountOn(p, "name of the foreign country"), "CANADA");
  }
}

// A calculated return with both parts, the summary pages and a home sold by a person over 55.
class InvestmentReturn : public InvestmentPages {
 protected:
  // Files the sales that the three page tests share and calculates once they are all on file. The
  // base set-up comes first because Store needs the directory and the taxpayer it makes.
  void SetUp() override {
    InvestmentPages::SetUp();
    // A short-term loss: 1,000 - 3,000 = -2,000.
    Store(screens::kScreenDS, [](ScreenBuf& b) {
      Put(b.text + ds::kRow1Description - 1, "100 SH XYZ");
      Put(b.text + ds::kRow1Acquired - 1, "03/04/91");
      Put(b.text + ds::kRow1Sold - 1, "09/10/91");
      b.numeric[ds::kRow1Price] = 1000;
      b.numeric[ds::kRow1Cost] = 3000;
    });
    // A long-term gain: 80,000 - 20,000 = 60,000.
    Store(screens::kScreenDL, [](ScreenBuf& b) {
      Put(b.text + dl::kRow1Description - 1, "LAND OHIO");
      Put(b.text + dl::kRow1Acquired - 1, "VARIOUS");
      Put(b.text + dl::kRow1Sold - 1, "06/01/91");
      b.numeric[dl::kRow1Price] = 80000;
      b.numeric[dl::kRow1Cost] = 20000;
    });
    Store(screens::kScreenDR, [](ScreenBuf& b) {
      // The two sales prices together, 1,000 + 80,000.
      b.numeric[dt::kForms1099Total] = 81000;
      b.text[dt::kStatementAttached - 1] = 'Y';
    });
    // 160,000 - 10,000 of expense is 150,000. The answers below allow the exclusion of 125,000, so
    // 25,000 of gain goes on to Schedule D.
    Store(screens::kScreen2119, [](ScreenBuf& b) {
      Put(b.text + h::kDateSold - 1, "05/15/91");
      b.numeric[h::kSellingPrice] = 160000;
      b.numeric[h::kExpenseOfSale] = 10000;
      b.text[h::kNewHome - 1] = 'N';
      b.text[h::kAge55Spouse - 1] = 'Y';
      b.text[h::kThreeOfFiveYears - 1] = 'Y';
      b.text[h::kElectsExclusion - 1] = 'Y';
    });
    Calculate();
  }
};

TEST_F(InvestmentReturn, ScheduleDPage1PrintsBothParts) {
  auto pages = PrintPlain(kPageScheduleDPage1);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  EXPECT_NE(LineWith(p, "100 SH XYZ   03/04/91 09/10/91").find("1,000       3,000      (2,000)"), std::string::npos)
      << LineWith(p, "100 SH XYZ");
  // The blanks between the figures are part of the check: they place the gain in its own column,
  // to the right of the one where the loss above stands.
  EXPECT_NE(LineWith(p, "LAND OHIO    VARIOUS  06/01/91").find("80,000      20,000                  60,000"),
            std::string::npos)
      << LineWith(p, "LAND OHIO");
  EXPECT_EQ(AmountOn(p, " 9 Gain from Form 2119"), "25,000");
  EXPECT_EQ(AmountOn(p, " 7 Net short-term gain"), "(2,000)");
  // 60,000 from the land and 25,000 from the home.
  EXPECT_EQ(AmountOn(p, "16 Net long-term gain"), "85,000");
  // The page is printed a second time with printer settings, so the golden file covers the control
  // codes as well as the text.
  testing::ExpectGolden("pages_schedule_d_page1_epson.txt", Print(kPageScheduleDPage1, testing::EpsonSettings(true, true)));
}

TEST_F(InvestmentReturn, ScheduleDPage2PrintsTheMaximumRateTaxAndTheStatementBox) {
  auto pages = PrintPlain(kPageScheduleDPage2);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  // The long-term 85,000 less the short-term loss of 2,000.
  EXPECT_EQ(AmountOn(p, "17  Combine lines 7 and 16"), "83,000.");
  // Taxable income 83,000 - 3,400 (no exemption claimed) = 79,600; line 20 83,000 is more,
  // so line 21 is negative and line 23 the bracket's 20,350.
  EXPECT_EQ(AmountOn(p, "19  Taxable income"), "79,600.");
  EXPECT_EQ(AmountOn(p, "23  The greater of line 21 or line 22"), "20,350.");
  // 59,250 is 79,600 - 20,350; 28 % of it is 16,590, and 3,060 + 16,590 = 19,650.
  EXPECT_EQ(AmountOn(p, "27  Add lines 25 and 26"), "19,650.");  // 3,060 + 28 % of 59,250
  EXPECT_EQ(AmountOn(p, "Total of the sales prices"), "81,000.");
  EXPECT_EQ(AmountOn(p, "A statement explaining"), "X");
  testing::ExpectGolden("pages_schedule_d_page2_epson.txt", Print(kPageScheduleDPage2, testing::EpsonSettings(true, true)));
}

TEST_F(InvestmentReturn, Form2119PrintsItsBoxes) {
  auto pages = PrintPlain(kPageForm2119);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  EXPECT_EQ(AmountOn(p, "1a Date your former main home was sold"), "05/15/91");
  // The boxes stand from column 68, counted from 0. A NO puts its X in column 72, after four
  // blanks, where the YES further down has its X in column 69. A line shorter than 68 characters
  // would make substr throw.
  EXPECT_EQ(LineWith(p, " 2  Have you bought or built").substr(68), "    X") << LineWith(p, " 2  Have you bought");
  EXPECT_NE(LineWith(p, "9a Who was age 55").find("  You  X Your spouse"), std::string::npos)
      << LineWith(p, "9a Who was age 55");
  EXPECT_EQ(LineWith(p, "3 of the 5 years").substr(68), " X") << LineWith(p, "3 of the 5 years");
  EXPECT_EQ(AmountOn(p, "  f Exclusion"), "125,000.");
  EXPECT_EQ(AmountOn(p, "10  Subtract line 9f from line 8a"), "25,000.");
  testing::ExpectGolden("pages_form2119_epson.txt", Print(kPageForm2119, testing::EpsonSettings(true, true)));
}

}  // namespace
}  // namespace print
