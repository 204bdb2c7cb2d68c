// The printed pages of Form 2210 and the estimated tax worksheet: each prints only with its
// instance on file; page 2 lists the pieces of the penalty column by column, a second piece
// of a column on a further line, marks what it printed, and shows the amount waived; a
// calculated return's pages compared with golden files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "calc/penalty.h"
#include "console/video.h"
#include "platform/printer.h"
#include "print/driver.h"
#include "print/output.h"
#include "print/pages.h"
#include "print/calculated_pages_testing.h"
#include "print/print_testing.h"
#include "print/template.h"
#include "print/work_areas.h"
#include "screens/area_2210a.h"
#include "screens/area_w010.h"
#include "screens/area_w070.h"
#include "screens/screen_ids.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace print {
namespace {
namespace m = screens::area_2210a;
namespace w = screens::area_w070;
namespace w2 = screens::area_w010;

using store::ScreenBuf;
using testing::Lines;
using testing::AmountOn;

void Put(char* at, const std::string& text) { std::memcpy(at, text.data(), text.size()); }

class PenaltyPages : public testing::CalculatedPages {
 protected:
  void SetUp() override {
    RecordsDir::SetUp();
    ResetOutput();
    ResetTemplateState();
    ResetWorkAreas();
    ResetPrintDriver();
    calc::PenaltyToday() = calc::DayNumberOf(1992, 4, 1);
    console::Con().date_text = "04/01/92";
    store::GetTp();
    char* t = store::TaxpayerBuf().text;
    Put(t + store::tp::kSearchKey, "JOHNSO");
    Put(t + store::tp::kName, "ROBERT J JOHNSON");
    Put(t + store::tp::kTaxpayerSsn, "123-45-6789");
    t[store::tp::kFilingStatus] = '1';
    t[store::tp::kCalculatedOnce] = '1';
    t[store::tp::kCalcStatus] = ' ';
    ASSERT_TRUE(store::PutTp());
    store::GetTp();
  }
  void TearDown() override {
    ResetOutput();
    ResetPrintDriver();
    calc::PenaltyToday() = 0;
    store::Status() = store::FilingStatus();
    RecordsDir::TearDown();
  }
  template <class Fill>
  void Store(int screen, Fill fill) {
    ScreenBuf& b = store::ScreenBuffer();
    store::UseRec(b);
    store::GetRec(b, calc::InstanceId(screen, screen == screens::kScreenW2 ? 'A' : ' '), 0);
    fill(b);
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  // Wages of 40,000, nothing withheld, no exemption: a 1991 tax of 7,610. Form 2210 with a 1990 tax of
  // 5,000, the installments 1,000, 0, 0, 0 from the annualized worksheet, 600 paid on
  // 07/15/91 and 20 of the penalty waived.
  void StoreReturn() {
    Store(screens::kScreenW2, [](ScreenBuf& b) {
      b.text[w2::kLetter - 1] = 'A';
      b.text[w2::kOwner - 1] = 'T';
      b.numeric[w2::kWages] = 4000000;
    });
    Store(screens::kScreen2210, [](ScreenBuf& b) {
      b.text[m::kWaiverRequested - 1] = 'Y';
      b.text[m::kAnnualizedMethod - 1] = 'Y';
      b.numeric[m::kPriorTaxAfterCredits] = 5000;
      b.numeric[m::kAnnualized1] = 1000;
      Put(b.text + m::kPaymentDate1 - 1, "07/15/91");
      b.numeric[m::kPayment1] = 600;
      b.numeric[m::kWaived] = 20;
    });
  }
  // The printed pages of one page's run, without printer codes, each a list of lines.
  std::vector<Lines> PrintPlain(PageId page) {
    Print(page, PrinterSettings{});
    std::vector<Lines> pages;
    Lines lines;
    std::string line;
    for (size_t i = 0; i < bytes_.size(); ++i) {
      const char c = bytes_[i];
      if (c == '\f') {
        if (!line.empty()) lines.push_back(line);
        pages.push_back(lines);
        lines.clear();
        line.clear();
        if (i + 1 < bytes_.size() && bytes_[i + 1] == '\n') ++i;
      } else if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
    for (Lines& p : pages) {
      for (std::string& l : p) {
        l = l.substr(std::min<size_t>(l.size(), kDefaultLeftMargin));
        while (!l.empty() && l.back() == ' ') l.pop_back();
      }
    }
    return pages;
  }
};

// The index of the first line that holds text, or -1.
int IndexOf(const Lines& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}
std::string LineWith(const Lines& lines, const std::string& text) {
  const int i = IndexOf(lines, text);
  return i < 0 ? "" : lines[static_cast<size_t>(i)];
}
// The words of a line after its first `skip` characters.
std::vector<std::string> Words(const std::string& line, size_t skip) {
  std::vector<std::string> out;
  std::string word;
  for (size_t i = skip; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ' ') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += line[i];
    }
  }
  return out;
}

TEST_F(PenaltyPages, EachPagePrintsOnlyWithItsInstanceOnFile) {
  for (PageId page : {kPageForm2210Page1, kPageForm2210Page2, kPageEstimatedTaxWorksheet}) {
    Calculate();
    EXPECT_TRUE(PrintPlain(page).empty()) << page;
  }
  StoreReturn();
  Store(screens::kScreenEST, [](ScreenBuf& b) { b.numeric[w::kExpectedAgi] = 50000; });
  Calculate();
  for (PageId page : {kPageForm2210Page1, kPageForm2210Page2, kPageEstimatedTaxWorksheet}) {
    EXPECT_EQ(PrintPlain(page).size(), 1u) << page;
  }
}

// Page 1: the boxes of Part I and the lines of Part II. The tax of 40,000 less the standard
// deduction (no exemption is claimed) is 7,610, 90 % of it 6,849; the 1990 tax of 5,000 is the
// required payment; line 11 is the whole tax, nothing being withheld.
TEST_F(PenaltyPages, Page1PrintsTheBoxesAndTheRequiredPayment) {
  StoreReturn();
  Calculate();
  auto pages = PrintPlain(kPageForm2210Page1);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  EXPECT_EQ(LineWith(p, "You request a waiver").rfind(" 1a X You", 0), 0u) << LineWith(p, "You request a waiver");
  EXPECT_EQ(LineWith(p, "You use the annualized").rfind("  b X You", 0), 0u);
  EXPECT_EQ(LineWith(p, "You had federal income tax withheld").rfind("  c   You", 0), 0u);
  EXPECT_EQ(AmountOn(p, " 8  Current year tax"), "7,610.");
  EXPECT_EQ(AmountOn(p, " 9  Multiply line 8 by 90%"), "6,849.");
  EXPECT_EQ(AmountOn(p, "    you do not owe the penalty"), "7,610.");
  EXPECT_EQ(AmountOn(p, "12  Enter the tax shown on your 1990"), "5,000.");
  EXPECT_EQ(AmountOn(p, "13  Required annual payment"), "5,000.");
  testing::ExpectGolden("pages_form2210_page1_epson.txt", Print(kPageForm2210Page1, testing::EpsonSettings(true, true)));
}

// Page 2: line 22 adds the estimated tax and the withholding; the 1,000 due 04/15/91 is paid
// by 600 after 91 days (15) and the rest runs 260 days to 12/31/91 (28): two pieces of one
// column in rate period 1, on the days line and a further days line, then on the amounts line
// and a further one; rate period 2 has the 106 days of the 400 (10). The penalty of 53 less the
// 20 waived prints as 33 with the amount waived beside it. Every piece ends marked printed.
TEST_F(PenaltyPages, Page2ListsThePiecesColumnByColumn) {
  StoreReturn();
  Calculate();
  auto pages = PrintPlain(kPageForm2210Page2);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  EXPECT_EQ(Words(LineWith(p, "annualized ......"), 23), (std::vector<std::string>{"1,000", "0", "0", "0"}));
  EXPECT_NE(LineWith(p, "annualized ......").find("X annualized"), std::string::npos);
  EXPECT_EQ(Words(LineWith(p, "   tax withheld"), 23), (std::vector<std::string>{"600"}));
  EXPECT_EQ(Words(LineWith(p, "28 Underpayment"), 23), (std::vector<std::string>{"1,000"}));
  const int days1 = IndexOf(p, "   12/31/91 ..........");
  ASSERT_GE(days1, 0);
  EXPECT_EQ(Words(p[static_cast<size_t>(days1)], 23), (std::vector<std::string>{"91", "days"}));
  EXPECT_EQ(Words(p[static_cast<size_t>(days1 + 1)], 0), (std::vector<std::string>{"260", "days"}));
  const int amounts1 = IndexOf(p, "31 Days x .10");
  ASSERT_GE(amounts1, 0);
  EXPECT_EQ(Words(p[static_cast<size_t>(amounts1 + 1)], 0), (std::vector<std::string>{"15"}));
  EXPECT_EQ(Words(p[static_cast<size_t>(amounts1 + 2)], 0), (std::vector<std::string>{"28"}));
  const int days2 = IndexOf(p, "   4/15/92 ...........");
  ASSERT_GE(days2, 0);
  EXPECT_EQ(Words(p[static_cast<size_t>(days2)], 23), (std::vector<std::string>{"106", "days"}));
  const int amounts2 = IndexOf(p, "33 Days x .09");
  ASSERT_GE(amounts2, 0);
  EXPECT_EQ(Words(p[static_cast<size_t>(amounts2 + 1)], 0), (std::vector<std::string>{"10"}));
  EXPECT_TRUE(Words(p[static_cast<size_t>(amounts2 + 2)], 0).empty());
  const std::string line34 = LineWith(p, "Enter here and on Form 1040, line 65");
  // The waived amount through its picture, the blanks of its leading digits kept as one.
  EXPECT_NE(line34.find(" AMOUNT WAIVED $( 20.) Enter here"), std::string::npos) << line34;
  EXPECT_EQ(AmountOn(p, "Enter here and on Form 1040, line 65"), "33.");
  const calc::PenaltyDetailList& list = calc::PenaltyDetails();
  ASSERT_EQ(list.count, 3);
  for (int i = 0; i < list.count; ++i) EXPECT_EQ(list.pieces[i].marks, 3) << i;
  testing::ExpectGolden("pages_form2210_page2_epson.txt", Print(kPageForm2210Page2, testing::EpsonSettings(true, true)));
}

// Pieces of several columns share a line, one column each; without a waiver the fill stands
// before the penalty.
TEST_F(PenaltyPages, Page2PutsTheColumnsSideBySide) {
  StoreReturn();
  Store(screens::kScreen2210, [](ScreenBuf& b) {
    b.numeric[m::kAnnualized1] = 0;
    b.numeric[m::kPayment1] = 0;
    b.numeric[m::kWaived] = 0;
  });
  Calculate();
  auto pages = PrintPlain(kPageForm2210Page2);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  // Installments of 1,250 (a fourth of the required 5,000), every column unpaid: 260, 199 and 107 days of 1991, 106, 106, 106 and 91 days of 1992.
  EXPECT_EQ(Words(LineWith(p, "   12/31/91 .........."), 23),
            (std::vector<std::string>{"260", "days", "199", "days", "107", "days"}));
  EXPECT_EQ(Words(LineWith(p, "   4/15/92 ..........."), 23),
            (std::vector<std::string>{"106", "days", "106", "days", "106", "days", "91", "days"}));
  const std::string line34 = LineWith(p, "Enter here and on Form 1040, line 65");
  EXPECT_EQ(line34.find("AMOUNT WAIVED"), std::string::npos) << line34;
}

// The worksheet: a single filer expecting 50,000 (3,600 standard deduction, one exemption):
// tax 9,560 by the 1992 schedule; the 1991 tax of 7,610 is less than 90 % of it (8,604), so
// 7,610 less 2,000 withheld: 5,610 in installments of 1,402, 1,402, 1,402 and 1,404.
TEST_F(PenaltyPages, TheWorksheetPrintsItsLinesAndInstallments) {
  StoreReturn();
  Store(screens::kScreenEST, [](ScreenBuf& b) {
    b.numeric[w::kExpectedAgi] = 50000;
    b.numeric[w::kExemptionCount] = 1;
    b.numeric[w::kExpectedWithholding] = 2000;
    Put(b.text + w::kDatePaid1 - 1, "04/14/92");
    b.numeric[w::kPaid1] = 1402;
  });
  Calculate();
  auto pages = PrintPlain(kPageEstimatedTaxWorksheet);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  EXPECT_EQ(AmountOn(p, " 6  Tax on line 5"), "9,560.");
  EXPECT_EQ(AmountOn(p, "  b 1991 tax (Form 1040, line 53)"), "7,610.");
  EXPECT_EQ(AmountOn(p, "  c Required annual payment"), "7,610.");
  EXPECT_EQ(AmountOn(p, "16  Subtract line 15"), "5,610.");
  EXPECT_EQ(Words(LineWith(p, "4/15/92"), 0), (std::vector<std::string>{"1", "4/15/92", "1,402.", "04/14/92", "1,402."}));
  EXPECT_EQ(Words(LineWith(p, "1/15/93"), 0), (std::vector<std::string>{"4", "1/15/93", "1,404."}));
  testing::ExpectGolden("pages_estimated_tax_worksheet_epson.txt",
                        Print(kPageEstimatedTaxWorksheet, testing::EpsonSettings(true, true)));
}

}  // namespace
}  // namespace print
