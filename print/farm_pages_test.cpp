// The printed pages of Schedule F and Form 4562: a farm by the accrual method and one by the
// cash method, and the depreciation of a business, printed through PrintJobs over a scratch
// data directory and compared byte for byte with golden files; which pages print for which
// instances, the marks and answers, and the figures worked out again from typed amounts.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "platform/printer.h"
#include "print/driver.h"
#include "print/output.h"
#include "print/pages.h"
#include "print/print_lists.h"
#include "print/print_testing.h"
#include "print/template.h"
#include "print/work_areas.h"
#include "screens/area_0010.h"
#include "screens/area_4562a.h"
#include "screens/area_4562b.h"
#include "screens/area_4562c.h"
#include "screens/area_f010.h"
#include "screens/screen_ids.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace print {
namespace {

using store::ScreenBuf;
namespace f = screens::area_f010;
namespace pa = screens::area_4562a;
namespace pb = screens::area_4562b;
namespace pc = screens::area_4562c;

// Copies the characters of text without a terminating zero and without blanking what follows, so
// the bytes after it keep what the record held. The caller must pick a place with room for the
// whole text, since no length is checked.
void Put(char* at, const std::string& text) { std::memcpy(at, text.data(), text.size()); }

// Each test stores its own typed amounts with StoreFarms or StoreDepreciation, prints through
// Print or PrintPlain, and then looks at the bytes. The printing code and the store keep global
// state, so SetUp and TearDown both reset it; a test that left some behind could change the pages
// of the next one.
class FarmPages : public store::testing::RecordsDir {
 protected:
  // Also called by hand in the middle of a test to begin again, so it must work more than once: it
  // resets the printing state and then stores the taxpayer record that gives the pages their names
  // and numbers.
  void SetUp() override {
    RecordsDir::SetUp();
    ResetOutput();
    ResetTemplateState();
    ResetWorkAreas();
    ResetPrintDriver();
    // A fixed date keeps whatever prints from the console date the same on every run, which the
    // golden files need.
    console::Con().date_text = "02/14/92";
    namespace tpi = screens::area_0010;
    store::GetTp();
    char* t = store::TaxpayerBuf().text;
    Put(t + store::tp::kSearchKey, "OLSEN ");
    Put(t + store::tp::kName, "ERIK AND INGRID OLSEN");
    Put(t + store::tp::kTaxpayerSsn, "123-45-6789");
    Put(t + store::tp::kSpouseSsn, "987-65-4321");
    // The screen areas count their text positions from 1, so 1 is taken off to index the buffer;
    // the store::tp positions above are used as they stand. The same holds for the text positions
    // of the farm and depreciation screens below, while their numeric indexes are used unchanged.
    Put(t + tpi::kTaxpayerLabelName - 1, "ERIK OLSEN");
    Put(t + tpi::kSpouseLabelName - 1, "INGRID OLSEN");
    t[store::tp::kFilingStatus] = '2';
    ASSERT_TRUE(store::PutTp());
    // Reads the record back, so the test goes on with what was stored and not with the edited
    // buffer.
    store::GetTp();
  }
  void TearDown() override {
    ResetOutput();
    ResetPrintDriver();
    // The filing status is held globally and not in the scratch directory, so it is put back to
    // its default here.
    store::Status() = store::FilingStatus();
    RecordsDir::TearDown();
  }

  // Reads the instance of the screen under this letter, lets fill type over it, and writes it
  // back. Fields that fill leaves alone keep what GetRec gave. The function returns void because
  // ASSERT_TRUE needs that; a failed assertion leaves only this function, not the calling test.
  template <class Fill>
  void Store(int screen, char letter, Fill fill) {
    ScreenBuf& b = store::ScreenBuffer();
    store::UseRec(b);
    store::GetRec(b, calc::InstanceId(screen, letter), 0);
    b.text[0] = letter;
    fill(b);
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  // Farm A of the spouse by the accrual method; farm B of the taxpayer by the cash method,
  // with a loss partly not allowed. Only the typed amounts are stored.
  void StoreFarms() {
    // The preproductive question is left unanswered on this farm on purpose: the answers test
    // expects N/A for it, next to the YES of farm B.
    Store(screens::kScreenFN, 'A', [](ScreenBuf& b) {
      b.text[f::kOwner - 1] = 'S';
      Put(b.text + f::kFarmName - 1, "NORTH FORTY DAIRY");
      Put(b.text + f::kPrincipalProduct - 1, "MILK");
      Put(b.text + f::kActivityCode - 1, "211");
      b.text[f::kCashMethod - 1] = 'N';
      b.text[f::kAccrual - 1] = 'Y';
      b.text[f::kMaterialParticipation - 1] = 'Y';
      b.text[f::kCccElection - 1] = 'N';
      b.numeric[f::kAccrualSales] = 84000;
      b.numeric[f::kAccrualCoopTotal] = 1200;
      b.numeric[f::kAccrualCoopTaxable] = 900;
      b.numeric[f::kInventoryStart] = 15000;
      b.numeric[f::kInventoryBought] = 6000;
      b.numeric[f::kInventoryEnd] = 12000;
      b.numeric[f::kFeed] = 31000;
      b.numeric[f::kVeterinary] = 4200;
      b.numeric[f::kLabor] = 12500;
      Put(b.text + f::kOtherExpense1Text - 1, "MILK HAULING");
      b.numeric[f::kOtherExpense1] = 2300;
    });
    Store(screens::kScreenFN, 'B', [](ScreenBuf& b) {
      b.text[f::kOwner - 1] = 'T';
      Put(b.text + f::kFarmName - 1, "OLSEN ORCHARD");
      Put(b.text + f::kPrincipalProduct - 1, "APPLES");
      b.text[f::kCashMethod - 1] = 'Y';
      b.text[f::kPreproductive - 1] = 'Y';
      b.text[f::kCropDeferral - 1] = 'Y';
      b.text[f::kSomeNotAtRisk - 1] = 'Y';
      b.numeric[f::kRaisedSales] = 18000;
      b.numeric[f::kCropReceived] = 3000;
      b.numeric[f::kCropTaxable] = 2000;
      b.numeric[f::kSupplies] = 26000;
      b.numeric[f::kLossNotAllowed] = 2500;
    });
  }
  // With with_page_a false the listed property, vehicle and amortization records are still stored
  // under letter A, but without the kScreen4562 record they belong to; the test of which pages
  // print relies on that.
  void StoreDepreciation(bool with_page_a) {
    if (with_page_a) {
      Store(screens::kScreen4562, 'A', [](ScreenBuf& b) {
        Put(b.text + pa::kActivity - 1, "NORTH FORTY DAIRY");
        Put(b.text + pa::kProperty1 - 1, "MILKING EQUIPMENT");
        b.numeric[pa::kTotalCost] = 24000;
        b.numeric[pa::kProperty1Cost] = 24000;
        b.numeric[pa::kProperty1Elected] = 6000;
        b.numeric[pa::kTaxableIncome] = 40000;
        b.numeric[pa::kListedElected] = 2000;
        b.numeric[pa::kListedDepreciation] = 1500;
        Put(b.text + pa::kGds7Placed - 1, "04/91");
        Put(b.text + pa::kGds7Method - 1, "HY 200DB");
        // The cost of 24,000 less the 6,000 elected. The first-year rate of 14.29% on 18,000 gives
        // the 2,572 below.
        b.numeric[pa::kGds7Basis] = 18000;
        b.numeric[pa::kGds7] = 2572;
      });
    }
    Store(screens::kScreen4562D, 'A', [](ScreenBuf& b) {
      b.text[pb::kEvidence - 1] = 'Y';
      b.text[pb::kEvidenceWritten - 1] = 'N';
      Put(b.text + pb::kProperty1 - 1, "PICKUP TRUCK");
      Put(b.text + pb::kProperty1Placed - 1, "061591");
      // A percentage held in hundredths: 7550 prints as 75.50.
      b.numeric[pb::kProperty1Use] = 7550;
      b.numeric[pb::kProperty1Cost] = 16000;
      // Business part of the cost less the elected amount: 16,000 x 75.50% = 12,080, less 2,000.
      b.numeric[pb::kProperty1Basis] = 10080;
      b.numeric[pb::kProperty1Depreciation] = 1500;
      b.numeric[pb::kProperty1Elected] = 2000;
    });
    Store(screens::kScreen4562E, 'A', [](ScreenBuf& b) {
      b.numeric[pc::kVehicleABusiness] = 12000;
      b.numeric[pc::kVehicleACommuting] = 0;
      b.numeric[pc::kVehicleAPersonal] = 3900;
      b.text[pc::kVehicleAOffDuty - 1] = 'Y';
      b.text[pc::kVehicleAOwnerUse - 1] = 'N';
      b.text[pc::kVehicleAOtherVehicle - 1] = 'Y';
      b.text[pc::kDemonstration - 1] = 'N';
      Put(b.text + pc::kCost1 - 1, "LOAN FEES");
      Put(b.text + pc::kCost1Begins - 1, "070191");
      // Over 15 years this is 200 a year; beginning in July, half of it, 100, falls in the first
      // year.
      b.numeric[pc::kCost1Amount] = 3000;
      Put(b.text + pc::kCost1Code - 1, "162");
      Put(b.text + pc::kCost1Period - 1, "15 YRS");
      b.numeric[pc::kCost1Amortization] = 100;
    });
  }

  // Prints the pages into bytes_ and returns them in readable form. The settings go on Out() after
  // StartOutput has opened the output, and FinishOutput comes before bytes_ is read. EXPECT is
  // used and not ASSERT, because the function returns a value.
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
  // Plain pages: one vector of lines per printed page, without the margin.
  std::vector<std::vector<std::string>> PrintPlain(std::vector<PageId> pages, JobsResult* result = nullptr) {
    // The readable text is dropped; the pages are cut from the raw bytes that Print leaves in
    // bytes_.
    Print(pages, PrinterSettings{}, result);
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes_.size(); ++i) {
      const char c = bytes_[i];
      // A carriage return followed by a form feed ends both line and page: "AB\r\nCD\r\f" becomes
      // one page with the lines AB and CD. Text after the last form feed would not be returned, as
      // only this branch adds a page.
      if (c == '\r' && i + 1 < bytes_.size() && bytes_[i + 1] == '\f') {
        lines.push_back(line);
        out.push_back(lines);
        lines.clear();
        line.clear();
        ++i;
        // A line feed right after the form feed is skipped, or the next page would begin with an
        // empty line.
        if (i + 1 < bytes_.size() && bytes_[i + 1] == '\n') ++i;
      } else if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
    for (auto& p : out) {
      // The cut is held to the length of the line, since substr throws when it starts past the
      // end; a line shorter than the margin becomes empty.
      for (auto& l : p) l = l.substr(std::min<size_t>(l.size(), kDefaultLeftMargin));
    }
    return out;
  }
  // The printer port writes here through a pointer, so the string belongs to the fixture and
  // outlives the output.
  std::string bytes_;
};

// The line holding text, or "" when there is none.
std::string LineWith(const std::vector<std::string>& lines, const std::string& text) {
  // The first match wins, so a text that occurs on several lines must be given long enough to pick
  // the right one.
  for (const std::string& l : lines) {
    if (l.find(text) != std::string::npos) return l;
  }
  return "";
}
// The words after the label on the line holding it (dot leaders left out): its line number
// and amount.
std::vector<std::string> AmountsOf(const std::vector<std::string>& lines, const std::string& label) {
  const std::string l = LineWith(lines, label);
  // A missing label gives a word naming it, so the failed comparison says which line was not
  // found.
  if (l.empty()) return {"(no line " + label + ")"};
  std::vector<std::string> words;
  std::istringstream in(l.substr(l.find(label) + label.size()));
  for (std::string w; in >> w;) {
    // Drops words made of dots alone; an amount such as "84,900." keeps its closing dot because it
    // has digits.
    if (w.find_first_not_of('.') != std::string::npos) words.push_back(w);
  }
  return words;
}
using Words = std::vector<std::string>;

TEST_F(FarmPages, ScheduleFGolden) {
  StoreFarms();
  // Compares every byte, so a change to an amount or name in StoreFarms also calls for a new
  // golden file.
  testing::ExpectGolden("pages_schedule_f_epson.txt",
                        Print({kPageScheduleFPage1, kPageScheduleFPage2}, testing::EpsonSettings(true, true)));
}

// Page 1 prints for every farm with its owner's name, page 2 only for the farm by the accrual
// method; the figures are worked out from the typed amounts.
TEST_F(FarmPages, ScheduleFPagesFiguresAndAnswers) {
  StoreFarms();
  JobsResult r;
  auto pages = PrintPlain({kPageScheduleFPage1, kPageScheduleFPage2}, &r);
  // ASSERT, because the pages are indexed next. The pages come farm by farm, not all first pages
  // before the second ones.
  ASSERT_EQ(pages.size(), 3u);  // A page 1, A page 2, B page 1 (no page 2: cash method)
  EXPECT_EQ(r.pages, 3);
  const auto& a1 = pages[0];
  const auto& a2 = pages[1];
  const auto& b1 = pages[2];
  // The owner letter chooses name and number together: 'S' on farm A gives the spouse's, 'T' on
  // farm B the taxpayer's.
  EXPECT_NE(LineWith(a1, "INGRID").find("987-65-4321"), std::string::npos);
  EXPECT_NE(LineWith(b1, "ERIK").find("123-45-6789"), std::string::npos);
  EXPECT_NE(LineWith(a1, "Farm ").find("NORTH FORTY DAIRY"), std::string::npos);
  // Accrual: 84,000 + 900 less (15,000 + 6,000 - 12,000) = 75,900 on page 2 line 50 and page 1
  // line 11; expenses 50,000; net 25,900.
  EXPECT_EQ(AmountsOf(a2, "44  Add lines 37 through 43"), (Words{"44", "84,900."}));
  EXPECT_EQ(AmountsOf(a2, "49  Cost of the items sold: line 47 less line 48"), (Words{"49", "9,000."}));
  EXPECT_EQ(AmountsOf(a2, "50  Gross income: line 44 less 49 (to page 1, line 11)"), (Words{"50", "75,900."}));
  EXPECT_EQ(AmountsOf(a1, "11  Gross income (accrual method: page 2, line 50)"), (Words{"11", "75,900."}));
  EXPECT_EQ(AmountsOf(a1, "34 Total expenses: lines 12 through 33"), (Words{"34", "50,000."}));
  EXPECT_EQ(AmountsOf(a1, "35 Net farm profit or (loss): Form 1040 line 19, Sch. SE"), (Words{"35", "25,900."}));
  EXPECT_NE(LineWith(a1, "MILK HAULING").find("2,300."), std::string::npos);
  EXPECT_NE(LineWith(a1, "continues on page 2"), "");
  EXPECT_EQ(LineWith(b1, "continues on page 2"), "");
  // Cash: 18,000 + 2,000 of taxable crop insurance, 26,000 of supplies: a loss of 6,000, of
  // which 2,500 is not allowed.
  EXPECT_EQ(AmountsOf(b1, "11  Gross income (accrual method: page 2, line 50)"), (Words{"11", "20,000."}));
  EXPECT_EQ(AmountsOf(b1, "Line 11 less line 34"), (Words{"(6,000.)"}));
  EXPECT_EQ(AmountsOf(b1, "35 Net farm profit or (loss): Form 1040 line 19, Sch. SE"), (Words{"35", "(3,500.)"}));
  // The marks and answers.
  const std::string method_a = LineWith(a1, "C Method");
  // The blanks are part of the check: the X must stand after Accrual and the place after Cash must
  // be empty.
  EXPECT_NE(method_a.find("(1) Cash    (2) Accrual X"), std::string::npos) << method_a;
  EXPECT_NE(LineWith(b1, "C Method").find("(1) Cash X  (2) Accrual  "), std::string::npos) << LineWith(b1, "C Method");
  EXPECT_NE(LineWith(a1, "materially participate").find(" YES"), std::string::npos);
  EXPECT_NE(LineWith(a1, "CCC loans as income").find(" NO"), std::string::npos);
  EXPECT_NE(LineWith(a1, "preproductive").find("N/A"), std::string::npos);
  EXPECT_NE(LineWith(b1, "preproductive").find("YES"), std::string::npos);
  EXPECT_NE(LineWith(b1, "8c Deferral to 1992 elected X"), "");
  EXPECT_NE(LineWith(a1, "8c Deferral to 1992 elected  "), "");
  // The blanks after 36a show that its mark is missing, while 36b has one.
  EXPECT_NE(LineWith(b1, "36a   All investment").find("36b X Some"), std::string::npos) << LineWith(b1, "36a");
}

TEST_F(FarmPages, Form4562Golden) {
  StoreDepreciation(true);
  testing::ExpectGolden("pages_form4562_epson.txt",
                        Print({kPageForm4562Page1, kPageForm4562Page2}, testing::EpsonSettings(true, true)));
}

// Page 1 works out Part I from what is typed and takes the listed property carried to it;
// page 2 shows the listed property, the vehicles with their answers and the amortization.
TEST_F(FarmPages, Form4562PagesFiguresAndAnswers) {
  StoreDepreciation(true);
  auto pages = PrintPlain({kPageForm4562Page1, kPageForm4562Page2});
  // Only letter A is on file, so each of the two pages prints once.
  ASSERT_EQ(pages.size(), 2u);
  const auto& p1 = pages[0];
  const auto& p2 = pages[1];
  // StoreDepreciation types neither this limit nor the threshold below; both must come from the
  // program.
  EXPECT_EQ(AmountsOf(p1, " 1  Maximum dollar limitation"), (Words{"1", "10,000."}));
  EXPECT_EQ(AmountsOf(p1, " 3  Threshold cost before reduction in limitation"), (Words{"3", "200,000."}));
  EXPECT_EQ(AmountsOf(p1, " 8  Total elected cost: column (c) of lines 6 and 7"), (Words{"8", "8,000."}));
  // The elected 6,000 + 2,000 stays under both the 10,000 limit and the 40,000 of taxable income,
  // so neither cuts it.
  EXPECT_EQ(AmountsOf(p1, "12  Section 179 deduction: lines 9 and 10, up to line 11"), (Words{"12", "8,000."}));
  EXPECT_EQ(AmountsOf(p1, "20  Total: line 12, 14 and 15 col. (g), 16 through 19"), (Words{"20", "12,072."}));  // 8,000 + 2,572 + 1,500
  EXPECT_NE(LineWith(p1, "14c 7-year").find("04/91"), std::string::npos);
  EXPECT_NE(LineWith(p1, "14c 7-year").find("18,000."), std::string::npos);
  EXPECT_NE(LineWith(p1, "14c 7-year").find("2,572."), std::string::npos);
  EXPECT_NE(LineWith(p2, "22 Evidence").find("claimed? YES  Is it written? NO"), std::string::npos)
      << LineWith(p2, "22 Evidence");
  EXPECT_NE(LineWith(p2, "PICKUP TRUCK").find("75.50"), std::string::npos) << LineWith(p2, "PICKUP TRUCK");
  EXPECT_EQ(AmountsOf(p2, "25 Total of column (h): enter on line 19"), (Words{"25", "1,500."}));
  EXPECT_EQ(AmountsOf(p2, "26 Total of column (i): enter on line 7"), (Words{"26", "2,000."}));
  // The sum of the three typed distances: 12,000 + 0 + 3,900.
  EXPECT_NE(LineWith(p2, "30 Total miles driven").find("15,900"), std::string::npos);
  std::vector<std::string> answers;
  for (const std::string& l : p2) {
    // The vehicle answers stand on lines that begin with at least six blanks and hold YES or NO.
    // With the blanks cut off, a line must equal the bare answer, so the comparison below also
    // fails if a second vehicle's answer appears.
    if (l.rfind("      ", 0) == 0 && (l.find("YES") != std::string::npos || l.find("NO") != std::string::npos)) {
      answers.push_back(l.substr(l.find_first_not_of(' ')));
    }
  }
  EXPECT_EQ(answers, (Words{"YES", "NO", "YES"}));
  EXPECT_NE(LineWith(p2, "38 Are the qualified").find("NO"), std::string::npos);
  EXPECT_NE(LineWith(p2, "LOAN FEES").find("070191"), std::string::npos);
  EXPECT_EQ(AmountsOf(p2, "41 Total amortization: lines 39 and 40"), (Words{"41", "100."}));
}

// Which pages print: page 2 of Form 4562 needs page A of its letter on file; Schedule F
// page 2 needs the accrual method; without instances nothing prints.
TEST_F(FarmPages, PagesPrintOnlyForTheirInstances) {
  struct Case {
    bool farms, page_a, pages_b_c;
    int schedule_f_pages, form4562_pages;
  } kCases[] = {
      {false, false, false, 0, 0},
      {true, false, false, 3, 0},
      {false, true, true, 0, 2},
      {false, false, true, 0, 0},
  };
  // All cases run inside one test, so each starts over with Fresh and SetUp; otherwise records of
  // an earlier case would still be on file and add pages.
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.farms << c.page_a << c.pages_b_c);
    Fresh();
    SetUp();
    if (c.farms) StoreFarms();
    // In the last case this stores the page 2 records without page A, and neither page of the form
    // may print.
    if (c.pages_b_c) StoreDepreciation(c.page_a);
    if (c.page_a && !c.pages_b_c) StoreDepreciation(true);
    EXPECT_EQ(PrintPlain({kPageScheduleFPage1, kPageScheduleFPage2}).size(), static_cast<size_t>(c.schedule_f_pages));
    EXPECT_EQ(PrintPlain({kPageForm4562Page1, kPageForm4562Page2}).size(), static_cast<size_t>(c.form4562_pages));
  }
}

// F4 on the farm and depreciation screens prints their pages.
TEST_F(FarmPages, TheirScreensPrintTheirPages) {
  for (int screen : {screens::kScreenFN, screens::kScreenFI, screens::kScreenFE, screens::kScreenFT,
                     screens::kScreenFA}) {
    const PrintList* list = PrintListForScreen(screen);
    // ASSERT, because the list is dereferenced next; the screen number tells which one has no
    // list.
    ASSERT_NE(list, nullptr) << screen;
    // Compares the whole list, so an extra page or a changed order fails as well.
    EXPECT_EQ(std::vector<PageId>(list->pages.begin(), list->pages.end()), (std::vector<PageId>{kPageScheduleFPage1, kPageScheduleFPage2}));
  }
  for (int screen : {screens::kScreen4562, screens::kScreen4562D, screens::kScreen4562F}) {
    const PrintList* list = PrintListForScreen(screen);
    ASSERT_NE(list, nullptr) << screen;
    EXPECT_EQ(std::vector<PageId>(list->pages.begin(), list->pages.end()), (std::vector<PageId>{kPageForm4562Page1, kPageForm4562Page2}));
  }
}

}  // namespace
}  // namespace print
