// The printed pages of the order blank, Form 4137, the W-2 and other income worksheets, the
// supplemental schedule, the client invoice and the exception report: whole runs through
// PrintJobs over a scratch data directory with a calculated joint return, compared byte for
// byte with golden files (the "Epson" control strings, bold data, underlined alternate
// lines), and the rules of each routine (which pages and lines print) over tables of cases.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/order_blank.h"
#include "console/handler.h"
#include "console/video.h"
#include "platform/printer.h"
#include "print/driver.h"
#include "print/output.h"
#include "print/pages.h"
#include "print/print_testing.h"
#include "print/template.h"
#include "print/work_areas.h"
#include "screens/area_0010.h"
#include "screens/area_2106a.h"
#include "screens/area_3903a.h"
#include "screens/area_a010.h"
#include "screens/area_4137a.h"
#include "screens/area_c010.h"
#include "screens/area_s010.h"
#include "screens/area_o010.h"
#include "screens/area_w010.h"
#include "screens/area_w020.h"
#include "screens/area_w080.h"
#include "screens/area_w090.h"
// Schedule E
#include "screens/area_e010.h"
#include "screens/area_e030.h"
#include "screens/area_e050.h"
#include "screens/screen_ids.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace print {
namespace {

using store::ScreenBuf;

void Put(char* at, const std::string& text) { std::memcpy(at, text.data(), text.size()); }

// A W-2 form as typed: amounts in cents.
struct W2 {
  char letter, owner;
  const char* employer;
  int32_t wages, federal, ss_wages, ss_tax, medicare_wages, medicare_tax;
};

class PagesTest : public store::testing::RecordsDir {
 protected:
  void SetUp() override {
    RecordsDir::SetUp();
    ResetOutput();
    ResetTemplateState();
    ResetWorkAreas();
    ResetPrintDriver();
    console::Con().date_text = "02/14/92";
    MakeTaxpayer();
  }
  void TearDown() override {
    ResetOutput();
    ResetPrintDriver();
    store::Status() = store::FilingStatus();
    RecordsDir::TearDown();
  }

  // Return 42: a joint return of two people, stored and read back as at selection.
  void MakeTaxpayer() {
    namespace tpi = screens::area_0010;
    store::GetTp();
    char* t = store::TaxpayerBuf().text;
    Put(t + store::tp::kSearchKey, "JOHNSO");
    Put(t + store::tp::kName, "ROBERT J AND MARY K JOHNSON");
    Put(t + store::tp::kTaxpayerSsn, "123-45-6789");
    Put(t + store::tp::kSpouseSsn, "987-65-4321");
    Put(t + tpi::kAddress - 1, "1200 S 5TH ST");
    Put(t + tpi::kCity - 1, "SPRINGFIELD, IL 62703");
    Put(t + tpi::kTaxpayerLabelName - 1, "ROBERT J JOHNSON");
    Put(t + tpi::kSpouseLabelName - 1, "MARY K JOHNSON");
    t[store::tp::kFilingStatus] = '2';
    // Calculated: the pages that need a current calculation print.
    t[store::tp::kCalculatedOnce] = '1';
    t[store::tp::kCalcStatus] = ' ';
    ASSERT_TRUE(store::PutTp());
    store::GetTp();
  }

  // Stores the instance of screen-table entry screen under letter, filled by fill.
  template <class Fill>
  void Store(int screen, char letter, Fill fill) {
    ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, calc::InstanceId(screen, letter), 0);
    fill(b);
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  void StoreW2(const W2& w) {
    namespace f = screens::area_w010;
    Store(screens::kScreenW2, w.letter, [&](ScreenBuf& b) {
      b.text[f::kLetter - 1] = w.letter;
      b.text[f::kOwner - 1] = w.owner;
      Put(b.text + f::kSsn - 1, w.owner == 'S' ? "987-65-4321" : "123-45-6789");
      Put(b.text + f::kEmployerName - 1, w.employer);
      Put(b.text + f::kEmployerId - 1, "36-1234567");
      Put(b.text + f::kEmployerCity - 1, "SPRINGFIELD, IL 62701");
      b.numeric[f::kWages] = w.wages;
      b.numeric[f::kFederalWithheld] = w.federal;
      b.numeric[f::kSsWages] = w.ss_wages;
      b.numeric[f::kSsWithheld] = w.ss_tax;
      b.numeric[f::kMedicareWages] = w.medicare_wages;
      b.numeric[f::kMedicareWithheld] = w.medicare_tax;
    });
  }
  // The remark list of a calculation, as the calculation stores it.
  void StoreRemarks(const std::vector<int32_t>& numbers) {
    Store(screens::kScreenCALC, ' ', [&](ScreenBuf& b) {
      for (size_t i = 0; i < numbers.size(); ++i) b.numeric[i] = numbers[i];
    });
  }
  void Calculate() {
    calc::CalculateReturn();
    ASSERT_TRUE(CalculationCurrent());
  }

  // One run of the pages into a print file; the bytes in the readable form.
  std::string Print(std::vector<PageId> pages, const PrinterSettings& settings, JobsResult* result = nullptr) {
    bytes_.clear();
    StartOutput(Destination::kFile, std::make_unique<platform::MemoryPrinterPort>(&bytes_, "PRINT.TXT"));
    Out().settings = settings;
    PrintList list{"test", pages};
    JobsResult r = PrintJobs(list, false);
    EXPECT_TRUE(FinishOutput()) << OutputError();
    if (result) *result = r;
    return testing::Readable(bytes_);
  }
  std::string PrintEpson(PageId page) { return Print({page}, testing::EpsonSettings(true, true)); }
  // Plain text: no control strings, data not bold, no underlining; one string per printed
  // page, its lines without the margin.
  std::vector<std::vector<std::string>> PrintPlain(PageId page, JobsResult* result = nullptr) {
    Print({page}, PrinterSettings{}, result);
    std::vector<std::vector<std::string>> pages;
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes_.size(); ++i) {
      const char c = bytes_[i];
      if (c == '\r' && i + 1 < bytes_.size() && bytes_[i + 1] == '\f') {
        lines.push_back(line);
        pages.push_back(lines);
        lines.clear();
        line.clear();
        ++i;
        // A job's line after a page eject starts with its line feed.
        if (i + 1 < bytes_.size() && bytes_[i + 1] == '\n') ++i;
      } else if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
    EXPECT_TRUE(line.empty() && lines.empty()) << "bytes after the last page eject";
    for (auto& p : pages) {
      for (auto& l : p) l = l.substr(std::min<size_t>(l.size(), kDefaultLeftMargin));
    }
    return pages;
  }

  std::string bytes_;
};

bool Has(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}
// The words after the dot leader of the first line that holds text: its line number and
// amounts.
std::vector<std::string> AmountsOf(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines) {
    if (l.find(text) == std::string::npos) continue;
    std::vector<std::string> words;
    size_t at = l.find(". ", l.find(".."));
    if (at == std::string::npos) return words;
    std::istringstream in(l.substr(at + 2));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  }
  return {"(no line with " + text + ")"};
}
using Words = std::vector<std::string>;

int CountWith(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

const W2 kW2s[] = {
    {'A', 'T', "ACME TOOL AND DIE CO", 3125050, 412000, 3125050, 193753, 3125050, 45313},
    {'B', 'T', "RIVERSIDE DINER", 845000, 61000, 845000, 52390, 845000, 12253},
    {'C', 'S', "SPRINGFIELD SCHOOL DISTRICT 186", 2710000, 305000, 2710000, 168020, 2710000, 39295},
    {'D', 'S', "LINCOLN LIBRARY", 120000, 0, 120000, 7440, 120000, 1740},
};

TEST_F(PagesTest, W2WorksheetGolden) {
  for (int i = 0; i < 3; ++i) StoreW2(kW2s[i]);
  Calculate();
  testing::ExpectGolden("pages_w2_worksheet_epson.txt", PrintEpson(kPageW2Worksheet));
}

// Two W-2 forms a page, each page under the heading; the totals after the last form, on a
// page of their own when the last page is full.
TEST_F(PagesTest, W2WorksheetTwoFormsAPageAndTheTotalsLast) {
  struct Case {
    int forms;
    std::vector<std::string> pages;  // the W-2 letters on each page, "+" for the totals
  } kCases[] = {
      {0, {}},
      {1, {"A+"}},
      {2, {"AB", "+"}},
      {3, {"AB", "C+"}},
      {4, {"AB", "CD", "+"}},
  };
  for (const Case& c : kCases) {
    Fresh();
    MakeTaxpayer();
    for (int i = 0; i < c.forms; ++i) StoreW2(kW2s[i]);
    Calculate();
    JobsResult r;
    auto pages = PrintPlain(kPageW2Worksheet, &r);
    ASSERT_EQ(pages.size(), c.pages.size()) << c.forms << " forms";
    EXPECT_EQ(r.pages, c.forms > 0 ? 1 : 0);
    for (size_t p = 0; p < pages.size(); ++p) {
      const auto& lines = pages[p];
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0].rfind("W-2 WORKSHEET", 0), 0u) << "page " << p << " starts with the heading";
      EXPECT_TRUE(Has(lines, "ROBERT J AND MARY K JOHNSON")) << p;
      std::string seen;
      for (const std::string& l : lines) {
        if (l.rfind("W-2 form ", 0) == 0) seen += l[9];
        if (l.rfind("Totals of all W-2 forms", 0) == 0) seen += '+';
      }
      EXPECT_EQ(seen, c.pages[p]) << c.forms << " forms, page " << p;
    }
  }
}

// The totals are the W-2 totals worked out again for the printout: each owner's and both.
TEST_F(PagesTest, W2WorksheetTotalsPerOwner) {
  for (const W2& w : kW2s) StoreW2(w);
  Calculate();
  auto pages = PrintPlain(kPageW2Worksheet);
  ASSERT_EQ(pages.size(), 3u);
  const auto& last = pages.back();
  // Taxpayer 31,250.50 + 8,450.00 and spouse 27,100.00 + 1,200.00, rounded to dollars.
  EXPECT_EQ(AmountsOf(last, "W-2 wages"), (Words{"39,701.", "28,300.", "68,001."}));
  EXPECT_EQ(AmountsOf(last, "Federal income tax withheld"), (Words{"4,730.", "3,050.", "7,780."}));
  EXPECT_EQ(AmountsOf(last, "Wages for Form 1040, line 7"), (Words{"39,701.", "28,300.", "68,001."}));
}

TEST_F(PagesTest, Form4137OfTheSpouseGolden) {
  // The spouse's tips against the W-2 wages: 2,000 of unreported tips and 52,000 of wages
  // leave 1,400 subject to social security tax (87) and 2,000 to Medicare tax (29).
  StoreW2({'A', 'S', "RIVERSIDE DINER", 5200000, 400000, 5200000, 322400, 5200000, 75400});
  Store(screens::kScreen4137, 'S', [](ScreenBuf& b) {
    namespace f = screens::area_4137a;
    b.text[f::kOwner - 1] = 'S';
    Put(b.text + f::kEmployer1 - 1, "RIVERSIDE DINER");
    b.numeric[f::kTipsReceived] = 2600;
    b.numeric[f::kTipsReported] = 600;
  });
  Calculate();
  const std::string out = PrintEpson(kPageForm4137);
  testing::ExpectGolden("pages_form4137_epson.txt", out);
  auto pages = PrintPlain(kPageForm4137);
  ASSERT_EQ(pages.size(), 1u);
  // The spouse's name and number head the form; line 7 shows the wages of the W-2 form.
  EXPECT_TRUE(Has(pages[0], "MARY K JOHNSON")) << out;
  EXPECT_TRUE(Has(pages[0], "987-65-4321"));
  EXPECT_FALSE(Has(pages[0], "123-45-6789"));
  EXPECT_EQ(AmountsOf(pages[0], "(tier 1) compensation"), (Words{"7", "52,000."}));
  EXPECT_EQ(AmountsOf(pages[0], "Line 9 times .062"), (Words{"10", "87."}));
  EXPECT_EQ(AmountsOf(pages[0], "Line 14 times .0145"), (Words{"15", "29."}));
  EXPECT_EQ(AmountsOf(pages[0], "on Form 1040, line 50"), (Words{"16", "116."}));
}

TEST_F(PagesTest, OtherIncomeWorksheetOnlyWhenLine22RefersToIt) {
  namespace oi = screens::area_w020;
  struct Case {
    std::vector<std::pair<std::string, int32_t>> rows;
    bool printed;
  } kCases[] = {
      {{}, false},                                                   // not on file
      {{{"JURY DUTY PAY", 12000}}, false},                           // fits on line 22
      {{{"GAMBLING WINNINGS, STATE LOTTERY", 50000}}, true},         // too long for line 22
      {{{"JURY DUTY PAY", 12000}, {"PRIZE", 25050}}, true},          // two rows
  };
  for (const Case& c : kCases) {
    Fresh();
    MakeTaxpayer();
    if (!c.rows.empty()) {
      Store(screens::kScreenOI, ' ', [&](ScreenBuf& b) {
        const int description[] = {oi::kDescription1, oi::kDescription2};
        for (size_t i = 0; i < c.rows.size(); ++i) {
          Put(b.text + description[i] - 1, c.rows[i].first);
          b.numeric[oi::kAmount1 + static_cast<int>(i)] = c.rows[i].second;
        }
      });
    }
    JobsResult r;
    auto pages = PrintPlain(kPageOtherIncomeWorksheet, &r);
    EXPECT_EQ(r.pages, c.printed ? 1 : 0) << c.rows.size();
    ASSERT_EQ(pages.size(), c.printed ? 1u : 0u);
    if (c.printed) {
      for (const auto& row : c.rows) EXPECT_TRUE(Has(pages[0], row.first.substr(0, 30)));
    }
  }
}

TEST_F(PagesTest, OtherIncomeWorksheetGolden) {
  namespace oi = screens::area_w020;
  Store(screens::kScreenOI, ' ', [](ScreenBuf& b) {
    Put(b.text + oi::kDescription1 - 1, "JURY DUTY PAY");
    b.numeric[oi::kAmount1] = 12000;
    Put(b.text + oi::kDescription2 - 1, "PRIZE, COUNTY FAIR RAFFLE");
    b.numeric[oi::kAmount2] = 25050;
    Put(b.text + oi::kDescription3 - 1, "REPAID 1990 JURY PAY");
    b.numeric[oi::kAmount3] = -4000;
  });
  testing::ExpectGolden("pages_other_income_epson.txt", PrintEpson(kPageOtherIncomeWorksheet));
}

// The supplemental schedule leaves off its trailing empty lines, never the first line, and
// keeps the empty lines between filled ones.
TEST_F(PagesTest, SupplementalScheduleLinesUpToTheLastFilledOne) {
  namespace ss = screens::area_w090;
  struct Case {
    std::vector<int> amounts;       // lines with an amount
    std::vector<int> descriptions;  // lines with a description only
    int printed;
  } kCases[] = {
      {{}, {}, 1},
      {{0}, {}, 1},
      {{0, 4}, {}, 5},
      {{}, {2}, 3},
      {{3}, {17}, 18},
      {{17}, {}, 18},
  };
  for (const Case& c : kCases) {
    Fresh();
    MakeTaxpayer();
    Store(screens::kScreenSS, 'B', [&](ScreenBuf& b) {
      b.text[ss::kLetter - 1] = 'B';
      Put(b.text + ss::kTitle - 1, "CASUALTY LOSSES");
      for (int k : c.amounts) b.numeric[ss::kLine1Amount + k] = 1000 * (k + 1);
      for (int k : c.descriptions) Put(b.text + ss::kLine1Description - 1 + 25 * k, "NOTE " + std::to_string(k));
    });
    auto pages = PrintPlain(kPageSupplementalSchedule);
    ASSERT_EQ(pages.size(), 1u);
    // Every schedule line carries its dot leader from column 30 to the money column.
    int lines = 0;
    for (const std::string& l : pages[0]) lines += l.size() > 31 && l.compare(29, 2, " .") == 0 && l.find("Total") == std::string::npos;
    EXPECT_EQ(lines, c.printed) << "amounts " << c.amounts.size() << ", descriptions " << c.descriptions.size();
    EXPECT_TRUE(Has(pages[0], "SUPPLEMENTAL SCHEDULE B"));
    EXPECT_EQ(CountWith(pages[0], "Total, whole dollars"), 1);
  }
}

TEST_F(PagesTest, SupplementalScheduleGolden) {
  namespace ss = screens::area_w090;
  Store(screens::kScreenSS, 'A', [](ScreenBuf& b) {
    b.text[ss::kLetter - 1] = 'A';
    Put(b.text + ss::kTitle - 1, "FORM 1040, LINE 22");
    Put(b.text + ss::kHeading - 1, "OTHER INCOME, DETAIL");
    Put(b.text + ss::kLine1Description - 1, "HOBBY SALES, QUILTS");
    b.numeric[ss::kLine1Amount] = 84050;
    Put(b.text + ss::kLine5Description - 1, "LESS COST OF MATERIALS");
    b.numeric[ss::kLine5Amount] = -31025;
  });
  Calculate();
  testing::ExpectGolden("pages_supplemental_epson.txt", PrintEpson(kPageSupplementalSchedule));
}

TEST_F(PagesTest, ClientInvoiceGolden) {
  namespace inv = screens::area_w080;
  Store(screens::kScreenINV, ' ', [](ScreenBuf& b) {
    b.numeric[inv::kFee] = 85;
    Put(b.text + inv::kCharge1Description - 1, "SCHEDULE C AND SE");
    b.numeric[inv::kCharge1] = 40;
    Put(b.text + inv::kCharge2Description - 1, "FORM 4137");
    b.numeric[inv::kCharge2] = 15;
    Put(b.text + inv::kNote1 - 1, "PLEASE SIGN BOTH COPIES AND MAIL");
    Put(b.text + inv::kNote2 - 1, "BY APRIL 15, 1992.");
  });
  Calculate();
  testing::ExpectGolden("pages_client_invoice_epson.txt", PrintEpson(kPageClientInvoice));
}

TEST_F(PagesTest, ClientInvoiceNotOnFilePrintsNothing) {
  JobsResult r;
  EXPECT_TRUE(PrintPlain(kPageClientInvoice, &r).empty());
  EXPECT_EQ(r.pages, 0);
}

TEST_F(PagesTest, ExceptionReportGolden) {
  StoreRemarks({1, 3, 11});
  testing::ExpectGolden("pages_exception_report_epson.txt", PrintEpson(kPageExceptionReport));
}

// One line per remark, in the stored order, up to the first 0; a number that names no remark
// is passed over; a report without a remark to show is not printed.
TEST_F(PagesTest, ExceptionReportRemarks) {
  struct Case {
    std::vector<int32_t> stored;  // nothing stored when empty
    std::vector<int> shown;
  } kCases[] = {
      {{}, {}},
      {{0, 3}, {}},
      {{3, 12}, {3, 12}},
      {{3, 99, 12}, {3, 12}},
      {{-7, 28, 1000000, 4, 27}, {4, 27}},  // 4: an amount beyond the range of its form
      {{99, -1}, {}},
      {{1, 0, 7}, {1}},
      // Every remark a calculation can raise, more than the calculation screen has rows for.
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
  };
  for (const Case& c : kCases) {
    Fresh();
    MakeTaxpayer();
    if (!c.stored.empty()) StoreRemarks(c.stored);
    JobsResult r;
    auto pages = PrintPlain(kPageExceptionReport, &r);
    ASSERT_EQ(pages.size(), c.shown.empty() ? 0u : 1u) << c.stored.size();
    EXPECT_EQ(r.pages, c.shown.empty() ? 0 : 1);
    if (c.shown.empty()) continue;
    std::vector<std::string> remarks;
    for (const std::string& l : pages[0]) {
      if (l.rfind("  ", 0) == 0 && l.size() > 2 && l[2] != ' ') remarks.push_back(l.substr(2));
    }
    std::vector<std::string> want;
    for (int n : c.shown) want.push_back(calc::kRemarkTexts[n]);
    EXPECT_EQ(remarks, want);
  }
}

// The remarks of a real calculation: a W-2 whose social security tax is above the most one
// employer may withhold.
TEST_F(PagesTest, ExceptionReportOfACalculation) {
  StoreW2({'A', 'T', "ACME TOOL AND DIE CO", 6000000, 900000, 5340000, 340000, 6000000, 87000});
  Calculate();
  auto pages = PrintPlain(kPageExceptionReport);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(Has(pages[0], calc::kRemarkTexts[3]));
}

class OrderBlankTest : public PagesTest {
 protected:
  // The order blank as typed on its screens, in the screen buffer, worked out by its handler.
  // It is filled in and printed with no return selected.
  void FillOrder(int32_t payment, int32_t diskettes, const std::string& card) {
    namespace ob = screens::area_o010;
    store::Nav().reference = 0;
    ScreenBuf& b = store::ScreenBuffer();
    store::ClrRec(b);
    store::UseRec(b);
    b.numeric[ob::kQuantity1] = 1;
    b.numeric[ob::kQuantity3] = 2;
    b.numeric[ob::kPayment] = payment;
    b.numeric[ob::kDisketteSize] = diskettes;
    Put(b.text + ob::kName - 1, "ROBERT J JOHNSON");
    Put(b.text + ob::kAddress - 1, "1200 S 5TH ST");
    Put(b.text + ob::kCity - 1, "SPRINGFIELD");
    Put(b.text + ob::kState - 1, "IL");
    Put(b.text + ob::kZip - 1, "62703");
    Put(b.text + ob::kCardNumber - 1, card);
    Put(b.text + ob::kCardExpires - 1, "09/93");
    calc::OrderBlankHandler(console::kRecompute);
  }
};

TEST_F(OrderBlankTest, Golden) {
  FillOrder(3, 2, "4111 1111 1111 1111");
  testing::ExpectGolden("pages_order_blank_epson.txt", PrintEpson(kPageOrderBlank));
}

// The payment and diskette marks: one box for each choice, none for a value outside them.
TEST_F(OrderBlankTest, OneMarkPerChoice) {
  static constexpr const char* kNoPayment = "Payment:    check     money order     payment card     purchase order";
  static constexpr const char* kNoDiskettes = "Diskettes:    5 1/4 inch     3 1/2 inch";
  struct Case {
    int32_t payment, diskettes;
    const char* payment_line;
    const char* diskette_line;
  } kCases[] = {
      {1, 1, "Payment:  X check     money order", "Diskettes:  X 5 1/4 inch     3 1/2 inch"},
      {4, 2, "  payment card   X purchase order", "Diskettes:    5 1/4 inch   X 3 1/2 inch"},
      {0, 0, kNoPayment, kNoDiskettes},
      {5, 3, kNoPayment, kNoDiskettes},
      {-1, 1000, kNoPayment, kNoDiskettes},
  };
  for (const Case& c : kCases) {
    FillOrder(c.payment, c.diskettes, "");
    auto pages = PrintPlain(kPageOrderBlank);
    ASSERT_EQ(pages.size(), 1u);
    std::string page;
    for (const std::string& l : pages[0]) page += l + "\n";
    EXPECT_NE(page.find(c.payment_line), std::string::npos) << c.payment << "\n" << page;
    EXPECT_NE(page.find(c.diskette_line), std::string::npos) << c.diskettes;
  }
}

// A card number saved out of the instance (it is never stored) still prints.
TEST_F(OrderBlankTest, CardNumberKeptOutOfTheInstancePrints) {
  FillOrder(3, 1, "5500 0000 0000 0004");
  calc::OrderBlankHandler(console::kMaySave);
  namespace ob = screens::area_o010;
  ASSERT_EQ(std::string(store::ScreenBuffer().text + ob::kCardNumber - 1, ob::kCardNumberWidth), std::string(20, ' '));
  auto pages = PrintPlain(kPageOrderBlank);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(Has(pages[0], "Card number 5500 0000 0000 0004"));
}

// --- Itemized deductions: Schedule A, Form 2106, Form 3903 ---

// Schedule A of the calculated joint return, with the spouse's Form 2106 (line 19) and
// moving expenses: golden; the handicapped employee's line only when it has an amount.
TEST_F(PagesTest, ScheduleAGoldenAndItsHandicappedLine) {
  namespace a = screens::area_a010;
  StoreW2({'A', 'T', "ACME TOOL CO", 4500000, 500000, 4500000, 279000, 4500000, 65250});
  Store(screens::kScreen2106, 'S', [](ScreenBuf& b) {
    namespace f = screens::area_2106a;
    b.text[f::kOwner - 1] = 'S';
    b.numeric[f::kTravel] = 1800;
  });
  Store(screens::kScreen3903, ' ', [](ScreenBuf& b) {
    b.numeric[screens::area_3903a::kHouseholdGoods] = 1200;
    b.text[screens::area_3903a::kSaleIsHome - 1] = 'Y';
  });
  Store(screens::kScreenAM, ' ', [](ScreenBuf& b) {
    Put(b.text + a::kMedicalDescription1 - 1, "ST JOHN'S HOSPITAL");
    b.numeric[a::kMedical1] = 4000;
    b.numeric[a::kRealEstateTaxes] = 1900;
    b.numeric[a::kMortgage1098] = 6400;
    b.numeric[a::kGiftKind1] = 1;
    b.numeric[a::kGiftLimit1] = 50;
    b.numeric[a::kGiftAmount1] = 700;
  });
  Calculate();
  testing::ExpectGolden("pages_schedule_a_epson.txt", PrintEpson(kPageScheduleA));
  auto pages = PrintPlain(kPageScheduleA);
  ASSERT_EQ(pages.size(), 1u);
  // AGI 45,000: medical 4,000 - 3,375; line 19 1,800 - 900; line 26 625 + 1,900 + 6,400 +
  // 700 + 1,200 + 900.
  EXPECT_EQ(AmountsOf(pages[0], "Medical and dental expenses"), (Words{"1", "4,000."}));
  EXPECT_EQ(AmountsOf(pages[0], "Line 1 less line 3"), (Words{"4", "625."}));
  EXPECT_EQ(AmountsOf(pages[0], "Moving expenses"), (Words{"18", "1,200."}));
  EXPECT_EQ(AmountsOf(pages[0], "Line 21 less line 23"), (Words{"24", "900."}));
  EXPECT_EQ(AmountsOf(pages[0], "Lines 4 through 25"), (Words{"26", "11,725."}));
  EXPECT_FALSE(Has(pages[0], "Handicapped employee"));
  Store(screens::kScreen2106, 'S', [](ScreenBuf& b) { b.text[screens::area_2106a::kHandicapped - 1] = 'Y'; });
  Calculate();
  pages = PrintPlain(kPageScheduleA);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(AmountsOf(pages[0], "Handicapped employee"), (Words{"25", "1,800."}));
  // Not on file: nothing prints.
  store::GetRec(store::ScreenBuffer(), calc::InstanceId(screens::kScreenAM, ' '), 0);
  store::EraRec(store::ScreenBuffer());
  Calculate();
  EXPECT_TRUE(PrintPlain(kPageScheduleA).empty());
}

// Form 2106 pages of both owners, taxpayer first; the answers as marks and words, N/A for an
// unanswered line 20; Form 3903 with the box of line 14.
TEST_F(PagesTest, Form2106PagesOfEachOwnerAndForm3903) {
  namespace f = screens::area_2106a;
  for (char owner : {'S', 'T'}) {
    Store(screens::kScreen2106, owner, [owner](ScreenBuf& b) {
      b.text[f::kOwner - 1] = owner;
      b.text[f::kPerformingArtist - 1] = owner == 'T' ? 'Y' : 'N';
      b.text[f::kOtherVehicle - 1] = 'Y';
      b.text[f::kEvidence - 1] = 'N';
      if (owner == 'S') b.text[f::kOffDutyUse - 1] = 'N';
      b.numeric[f::kTotalMiles1] = 12000;
      b.numeric[f::kBusinessMiles1] = 9000;
    });
  }
  Store(screens::kScreen3903, ' ', [](ScreenBuf& b) {
    b.numeric[screens::area_3903a::kSaleExpenses] = 900;
    b.text[screens::area_3903a::kSaleIsHome - 1] = 'N';
  });
  Calculate();
  auto one = PrintPlain(kPageForm2106Page1);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_TRUE(Has(one[0], "ROBERT J JOHNSON"));
  EXPECT_TRUE(Has(one[1], "MARY K JOHNSON"));
  EXPECT_TRUE(Has(one[0], "Qualified performing artist X"));
  EXPECT_FALSE(Has(one[1], "Qualified performing artist X"));
  EXPECT_EQ(AmountsOf(one[0], "Vehicle expense"), (Words{"1", "2,475."}));
  auto two = PrintPlain(kPageForm2106Page2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_TRUE(Has(two[0], "personal purposes? ........ YES"));
  EXPECT_TRUE(Has(two[0], "off duty permitted? N/A"));
  EXPECT_TRUE(Has(two[1], "off duty permitted? NO"));
  EXPECT_TRUE(Has(two[0], "deduction? ...................... NO"));
  EXPECT_EQ(AmountsOf(two[0], "Percent of business use"), (Words{"15", "75.00", "%", "%"}));
  EXPECT_EQ(AmountsOf(two[0], "27.5 cents"), (Words{"22", "2,475."}));
  auto moving = PrintPlain(kPageForm3903);
  ASSERT_EQ(moving.size(), 1u);
  EXPECT_TRUE(Has(moving[0], "_ selling or exchanging") || Has(moving[0], "  selling or exchanging"));
  EXPECT_TRUE(Has(moving[0], "X if nonowner, settling an unexpired lease"));
  EXPECT_EQ(AmountsOf(moving[0], "Lines 4, 8 and 18"), (Words{"19", "900."}));
}


// --- Schedule E: three properties a page, the totals on the last, page 2 after them ---

struct Property {
  char letter;
  const char* kind;
  char personal_use;
  int32_t rents, royalties, mortgage_interest, depreciation;
};

class ScheduleEPagesTest : public PagesTest {
 protected:
  void StoreProperty(const Property& p, const char* description = "") {
    namespace er = screens::area_e010;
    Store(screens::kScreenER, p.letter, [&](ScreenBuf& b) {
      b.text[er::kLetter - 1] = p.letter;
      b.text[er::kPersonalUse - 1] = p.personal_use;
      Put(b.text + er::kKind - 1, p.kind);
      Put(b.text + er::kLocation - 1, "SPRINGFIELD, IL");
      Put(b.text + er::kOther1Description - 1, description);
      b.numeric[er::kRents] = p.rents;
      b.numeric[er::kRoyalties] = p.royalties;
      b.numeric[er::kMortgageInterest] = p.mortgage_interest;
      b.numeric[er::kDepreciation] = p.depreciation;
      if (description[0]) b.numeric[er::kOther1] = 100;
    });
  }
  void StorePartnership() {
    namespace ep = screens::area_e030;
    Store(screens::kScreenEP, ' ', [](ScreenBuf& b) {
      Put(b.text + ep::kPartnership1Name - 1, "JOHNSON FAMILY PARTNERS");
      b.text[ep::kPartnership1Type - 1] = 'P';
      b.text[ep::kPartnership1Foreign - 1] = 'N';
      b.text[ep::kPartnership1AllAtRisk - 1] = 'Y';
      Put(b.text + ep::kPartnership1Ein - 1, "37-7654321");
      b.numeric[ep::kPartnership1NonpassiveIncome] = 4200;
      b.numeric[ep::kPartnership1Section179] = 700;
    });
  }
  // The Schedule E pages of the return, printed plain: one list of lines (without the
  // margin) per page.
  std::vector<std::vector<std::string>> PrintedPages(std::vector<PageId> pages) {
    Print(pages, PrinterSettings{});
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> lines;
    std::string line;
    auto end_line = [&] {
      lines.push_back(line.substr(std::min<size_t>(line.size(), kDefaultLeftMargin)));
      line.clear();
    };
    for (size_t i = 0; i < bytes_.size(); ++i) {
      const char ch = bytes_[i];
      if (ch == '\r' && i + 1 < bytes_.size() && bytes_[i + 1] == '\f') {
        end_line();
        out.push_back(lines);
        lines.clear();
        ++i;
        if (i + 1 < bytes_.size() && bytes_[i + 1] == '\n') ++i;
      } else if (ch == '\n') {
        end_line();
      } else if (ch != '\r') {
        line += ch;
      }
    }
    return out;
  }
};

const Property kHouse{'A', "SINGLE FAMILY HOUSE", 'N', 9600, 0, 3100, 2500};
const Property kDuplex{'B', "DUPLEX", 'Y', 14400, 0, 5200, 4100};
const Property kMine{'D', "COAL ROYALTIES", ' ', 0, 1800, 0, 0};

TEST_F(ScheduleEPagesTest, PropertiesAPageOneAndPartnershipsGolden) {
  StoreProperty(kHouse, "GARDENING");
  StoreProperty(kDuplex);
  StoreProperty(kMine);
  StorePartnership();
  Store(screens::kScreenES, ' ', [](ScreenBuf& b) { b.numeric[screens::area_e050::kFarmRental] = 350; });
  Calculate();
  testing::ExpectGolden("pages_schedule_e_epson.txt",
                        Print({kPageScheduleEPage1, kPageScheduleEPage2}, testing::EpsonSettings(true, true)));
}

// Which pages print, with which heading, column letters, totals and closing lines.
TEST_F(ScheduleEPagesTest, GroupsOfThreeTheirHeadingsAndTheTotalsOnTheLast) {
  struct Case {
    std::string letters;  // stored properties
    bool partnership;
    // Per printed page: its first line's start, the column letters, whether the totals and
    // the foot print, and the page named as the continuation ("" for none).
    struct Page {
      const char* heading;
      const char* columns;
      bool totals, foot;
      const char* continues;
    };
    std::vector<Page> pages;
  } kCases[] = {
      {"A", false, {{"SCHEDULE E", "ABC", true, true, ""}}},
      {"AB", false, {{"SCHEDULE E", "ABC", true, true, ""}}},
      {"AD", false,
       {{"SCHEDULE E", "ABC", false, true, "2"}, {"Schedule E (Form 1040) 1991, continued", "DEF", true, false, ""}}},
      // H is in the third group; its page is the second printed, lettered D, E, F.
      {"AH", false,
       {{"SCHEDULE E", "ABC", false, true, "2"}, {"Schedule E (Form 1040) 1991, continued", "DEF", true, false, ""}}},
      {"A", true,
       {{"SCHEDULE E", "ABC", true, true, "2"}, {"Schedule E (Form 1040) 1991, continued", "", false, false, ""}}},
      {"", true, {{"SCHEDULE E", "", false, true, ""}}},
      {"", false, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.letters + (c.partnership ? " and a partnership" : ""));
    Fresh();
    MakeTaxpayer();
    for (char l : c.letters) StoreProperty({l, "HOUSE", 'N', 1000, 0, 0, 0});
    if (c.partnership) StorePartnership();
    Calculate();
    const auto printed = PrintedPages({kPageScheduleEPage1, kPageScheduleEPage2});
    ASSERT_EQ(printed.size(), c.pages.size());
    for (size_t p = 0; p < printed.size(); ++p) {
      const auto& lines = printed[p];
      const Case::Page& want = c.pages[p];
      SCOPED_TRACE("page " + std::to_string(p + 1));
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0].rfind(want.heading, 0), 0u) << lines[0];
      if (p > 0) {
        EXPECT_TRUE(Has(lines, "Page  " + std::to_string(p + 1)));  // the page number right-aligned in two columns
      }
      std::string columns;
      for (const std::string& l : lines) {
        // Line 1's rows: the column letter at column 4, the kind of property from column 7.
        if (l.size() >= 5 && l.rfind("    ", 0) == 0 && l[4] >= 'A' && l[4] <= 'Z' &&
            (l.size() == 5 || l.substr(5, 2) == "  ")) {
          columns += l[4];
        }
      }
      EXPECT_EQ(columns, want.columns);
      EXPECT_EQ(Has(lines, "24  Income: the positive amounts of line 22"), want.totals);
      EXPECT_EQ(Has(lines, "For Paperwork Reduction Act Notice"), want.foot);
      EXPECT_EQ(Has(lines, "Schedule E continues on page"), *want.continues != 0);
      if (*want.continues) {
        EXPECT_TRUE(Has(lines, std::string("Schedule E continues on page  ") + want.continues + "."));
      }
    }
  }
}

// The last page-1 page carries the totals of all properties and lines 24 to 26; a description
// of other expenses typed on any property of the page prints on its line.
TEST_F(ScheduleEPagesTest, TheTotalsOfAllPropertiesAndTheSharedDescriptions) {
  StoreProperty(kHouse);
  StoreProperty(kDuplex, "POOL SERVICE");
  StoreProperty(kMine);
  Calculate();
  const auto pages = PrintedPages({kPageScheduleEPage1});
  ASSERT_EQ(pages.size(), 2u);
  const auto& first = pages[0];
  const auto& last = pages[1];
  // A and B on the first page; D on the last, with the totals column over A, B and D.
  EXPECT_EQ(AmountsOf(first, "Rents received"), (Words{"3", "9,600.", "14,400."}));
  EXPECT_EQ(AmountsOf(last, "Rents received"), (Words{"3", "24,000."}));
  EXPECT_EQ(AmountsOf(last, " 4  Royalties"), (Words{"4", "1,800.", "1,800."}));
  EXPECT_EQ(AmountsOf(last, "Mortgage int."), (Words{"11", "8,300."}));
  EXPECT_EQ(AmountsOf(last, "20  Depreciation"), (Words{"20", "6,600."}));
  // Line 22: 9,600 - 5,600, and 14,400 - 9,400 with the 100 of pool service.
  EXPECT_EQ(AmountsOf(first, "from 3 or 4"), (Words{"22", "4,000.", "5,000."}));
  EXPECT_EQ(AmountsOf(last, "from 3 or 4"), (Words{"22", "1,800."}));
  EXPECT_FALSE(Has(first, "24  Income"));
  EXPECT_EQ(AmountsOf(last, "24  Income"), (Words{"24", "10,800."}));
  EXPECT_EQ(AmountsOf(last, "Form 1040, line 18)"), (Words{"26", "10,800."}));
  // B's description on the line of the page, in the first column's place.
  EXPECT_TRUE(Has(first, "    POOL SERVICE"));
  EXPECT_FALSE(Has(last, "POOL SERVICE"));
  EXPECT_TRUE(Has(first, "rental value during the tax year?       A NO      B YES     C"));
}

// --- Schedule C and Schedule SE ---

// The spouse's bookshop "A" (an accrual business valuing its inventory at cost), with one
// of each kind of entry, and the taxpayer's consulting "B" with no inventory method.
class BusinessPagesTest : public PagesTest {
 protected:
  void StoreBookshop() {
    namespace c = screens::area_c010;
    Store(screens::kScreenCN, 'A', [](ScreenBuf& b) {
      b.text[c::kLetter - 1] = 'A';
      b.text[c::kOwner - 1] = 'S';
      Put(b.text + c::kPrincipalBusiness - 1, "RETAIL BOOKS");
      Put(b.text + c::kBusinessCode - 1, "5454");
      Put(b.text + c::kBusinessName - 1, "PRAIRIE BOOKS");
      Put(b.text + c::kEmployerId - 1, "37-1111111");
      Put(b.text + c::kAddress - 1, "400 E ADAMS ST");
      Put(b.text + c::kCity - 1, "SPRINGFIELD, IL 62701");
      b.text[c::kAccrualMethod - 1] = 'Y';
      b.text[c::kInventoryCost - 1] = 'Y';
      b.text[c::kInventoryChange - 1] = 'N';
      b.text[c::kMaterialParticipation - 1] = 'Y';
      b.numeric[c::kGrossReceipts] = 84000;
      b.numeric[c::kReturnsAllowances] = 1500;
      b.numeric[c::kOpeningInventory] = 12000;
      b.numeric[c::kPurchases] = 41000;
      b.numeric[c::kClosingInventory] = 13500;
      b.numeric[c::kAdvertising] = 1200;
      b.numeric[c::kRentOther] = 9600;
      b.numeric[c::kMealsLimited] = 1000;
      b.numeric[c::kMealsNotLimited] = 250;
      Put(b.text + c::kOtherDescription1 - 1, "BANK CHARGES");
      b.numeric[c::kOtherExpense1] = 310;
    });
  }
  void StoreConsulting() {
    namespace c = screens::area_c010;
    Store(screens::kScreenCN, 'B', [](ScreenBuf& b) {
      b.text[c::kLetter - 1] = 'B';
      b.text[c::kOwner - 1] = 'T';
      Put(b.text + c::kBusinessName - 1, "JOHNSON CONSULTING");
      Put(b.text + c::kOtherMethod - 1, "HYBRID");
      b.text[c::kAllAtRisk - 1] = 'Y';
      b.numeric[c::kGrossReceipts] = 3000;
      b.numeric[c::kTravel] = 4500;
      b.numeric[c::kLossNotAllowed] = 500;
    });
  }
};

// Bookshop: cost of goods 39,500, gross income 43,000; expenses 1,200 + 9,600 + 1,050
// (meals of 1,250 less 20 % of the 1,000 limited) + 310 = 12,160; net profit 30,840. Its
// owner, the spouse, owes 4,358 of self-employment tax on 28,481 of earnings (3,532 + 826).
TEST_F(BusinessPagesTest, ScheduleCAndSEGolden) {
  StoreBookshop();
  Calculate();
  const std::string out = Print({kPageScheduleCPage1, kPageScheduleCPage2, kPageScheduleSE},
                                testing::EpsonSettings(true, true));
  testing::ExpectGolden("pages_schedule_c_se_epson.txt", out);
  auto pages = PrintPlain(kPageScheduleCPage1);
  ASSERT_EQ(pages.size(), 1u);
  const auto& p1 = pages[0];
  EXPECT_TRUE(Has(p1, "MARY K JOHNSON")) << out;
  EXPECT_TRUE(Has(p1, "987-65-4321"));
  EXPECT_TRUE(Has(p1, "PRAIRIE BOOKS"));
  EXPECT_EQ(AmountsOf(p1, "Cost of goods sold (from line 40"), (Words{"4", "39,500."}));
  EXPECT_EQ(AmountsOf(p1, "This is your gross income"), (Words{"7", "43,000."}));
  EXPECT_EQ(AmountsOf(p1, "Total expenses"), (Words{"28", "12,160."}));
  EXPECT_EQ(AmountsOf(p1, "Net profit or (loss)"), (Words{"31", "30,840."}));
  EXPECT_TRUE(Has(p1, "24c 20% of limited . 24c           200.")) << out;
  EXPECT_TRUE(Has(p1, "24b Meals, entertain 24b         1,250.")) << out;
  EXPECT_TRUE(Has(p1, "    BANK CHARGES                 310.")) << out;
  pages = PrintPlain(kPageScheduleCPage2);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(AmountsOf(pages[0], "Add lines 33 through 37"), (Words{"38", "53,000."}));
  pages = PrintPlain(kPageScheduleSE);
  ASSERT_EQ(pages.size(), 1u) << "the taxpayer has no Schedule SE";
  EXPECT_TRUE(Has(pages[0], "MARY K JOHNSON"));
  EXPECT_EQ(AmountsOf(pages[0], "times .9235 if more"), (Words{"4a", "28,481."}));
  EXPECT_EQ(AmountsOf(pages[0], "Self-employment tax"), (Words{"15", "4,358."}));
}

// The marks of questions F, G, H, I, J and line 32 as the answers give them, one business a
// job in letter order, each under its owner's name; a loss shows in parentheses.
TEST_F(BusinessPagesTest, ScheduleCMarksAndOneJobPerBusiness) {
  StoreBookshop();
  StoreConsulting();
  Calculate();
  JobsResult r;
  auto pages = PrintPlain(kPageScheduleCPage1, &r);
  ASSERT_EQ(pages.size(), 2u);
  const std::vector<std::vector<std::string>> kWant = {
      {"F Method: (1)   Cash  (2) X Accrual  (3)   Other (specify)",
       "G Method used to value closing inventory: (1) X Cost  (2)   Lower of cost or",
       "  market  (3)   Other                       (4)   Does not apply",
       "between opening and closing inventory? ..................................  NO",
       "see the instructions for limitations on losses ..........  YES",
       "activity:  32a   All investment is at risk.  32b   Some is not at risk.", "MARY K JOHNSON"},
      {"F Method: (1)   Cash  (2)   Accrual  (3) X Other (specify) HYBRID",
       "  market  (3)   Other                       (4) X Does not apply",
       "activity:  32a X All investment is at risk.  32b   Some is not at risk.", "ROBERT J JOHNSON"},
  };
  for (size_t i = 0; i < pages.size(); ++i) {
    std::string page;
    for (const std::string& l : pages[i]) page += l + "\n";
    for (const std::string& want : kWant[i]) {
      EXPECT_NE(page.find(want), std::string::npos) << "page " << i << ": " << want << "\n" << page;
    }
  }
  EXPECT_FALSE(Has(pages[0], "ROBERT J JOHNSON")) << "page A is the spouse's";
  EXPECT_EQ(AmountsOf(pages[1], "Net profit or (loss)"), (Words{"31", "(1,000.)"}));
}

// A stored instance whose derived lines were never worked out (an import) prints them worked
// out; Schedule SE prints one page per owner on file, taxpayer first.
TEST_F(BusinessPagesTest, StaleLinesArePrintedWorkedOutAndSchedulesSEPerOwner) {
  namespace se = screens::area_s010;
  StoreBookshop();
  Store(screens::kScreenSE, 'T', [](ScreenBuf& b) {
    b.text[se::kOwner - 1] = 'T';
    b.text[se::kForm4361 - 1] = 'Y';
    b.numeric[se::kSeTax] = 77;
  });
  Store(screens::kScreenSE, 'S', [](ScreenBuf& b) {
    b.text[se::kOwner - 1] = 'S';
    b.numeric[se::kSeTax] = 88;
  });
  auto pages = PrintPlain(kPageScheduleCPage1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(AmountsOf(pages[0], "Net profit or (loss)"), (Words{"31", "30,840."}));
  pages = PrintPlain(kPageScheduleSE);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(Has(pages[0], "ROBERT J JOHNSON"));
  EXPECT_EQ(AmountsOf(pages[0], "Self-employment tax"), (Words{"15", "77."}));
  EXPECT_TRUE(Has(pages[0], "of other net earnings: check here .....  X"));
  EXPECT_TRUE(Has(pages[1], "MARY K JOHNSON"));
  EXPECT_EQ(AmountsOf(pages[1], "Self-employment tax"), (Words{"15", "88."}));
  EXPECT_FALSE(Has(pages[1], "check here .....  X"));
}

}  // namespace
}  // namespace print
