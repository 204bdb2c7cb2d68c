// Form 1040 pages 1 and 2 printed from a return in a scratch data directory: a calculated
// joint return with two W-2 forms as proof and IRS printouts against golden files; the IRS
// grid read back line by line for the filing status, the preparer's block and a return
// whose pages were never stored; and the grid of docs/form1040_print.md against the fields
// of the compiled templates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "calc/calculate.h"
#include "console/field_desc.h"
#include "console/video.h"
#include "platform/printer.h"
#include "print/driver.h"
#include "print/output.h"
#include "print/page_templates.h"
#include "print/print_lists.h"
#include "print/print_testing.h"
#include "print/template.h"
#include "print/work_areas.h"
#include "screens/area_0010.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "screens/area_prep.h"
#include "screens/area_w010.h"
#include "screens/screen_ids.h"
#include "screens/screens.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace print {
namespace {

namespace tpi = screens::area_0010;
namespace p1 = screens::area_1040a;
namespace p2 = screens::area_1040b;
namespace prep = screens::area_prep;
namespace w2 = screens::area_w010;
using Slots = std::vector<std::pair<int, int32_t>>;
using Texts = std::vector<std::pair<int, std::string>>;

constexpr int kPreparerNumber = 3;
constexpr char kToday[] = "04/10/92";
// Lines of the grid that the checks below read (docs/form1040_print.md).
constexpr int kSpouseLine = 4;
// Grid lines and columns count from 0. The box of filing status n is on line kFirstStatusLine + n
// - 1, so the three lines named next are those of boxes 3, 4 and 5: 13 + 3 - 1 = 15, then 16 and
// 17.
constexpr int kFirstStatusLine = 13;
constexpr int kSeparateNameLine = 15;
constexpr int kQualifyingLine = 16;
constexpr int kWidowLine = 17;
constexpr int kStatusBoxColumn = 12;
constexpr int kNameColumn = 12;
constexpr int kSsnColumn = 59;
constexpr int kPreparerLine = 53;
constexpr int kFirmLine = 55;
constexpr int kNoticeLines[] = {47, 49, 50};
// Line counts of the two compiled templates. The last test but one counts the lines in the
// template bytes and the grid tests count them in the printed output, so a changed template needs
// a new number here.
constexpr int kPage1Lines = 59;
constexpr int kPage2Lines = 57;

// Text positions of a screen source (from 1) as buffer offsets (from 0).
constexpr int At(int area) { return area - 1; }

// Tests follow one path: Couple, SetPreparer and Put write records to the scratch directory, Print
// runs the Form 1040 job list into a string, and IrsGrid cuts that string into lines for Cell to
// read. A record changed in its buffer has to be put back before printing, as the helpers do.
class Form1040PrintTest : public store::testing::RecordsDir {
 protected:
  void SetUp() override {
    RecordsDir::SetUp();
    calc::SetHandlerLookup(nullptr);
    // Output, templates, work areas and the driver keep their state outside the fixture, so each
    // test begins by resetting it. The base class comes first because GetTp below needs its data
    // directory.
    ResetOutput();
    ResetTemplateState();
    ResetWorkAreas();
    ResetPrintDriver();
    // A fixed date: it prints in the preparer's block, so the real one would change the golden
    // files from day to day.
    console::Con().date_text = kToday;
    store::Nav().reference = 42;
    store::GetTp();
  }
  void TearDown() override {
    // The output is dropped before the base class takes down the directory, the reverse of SetUp.
    ResetOutput();
    RecordsDir::TearDown();
  }

  static void SetTp(int at, const std::string& text) {
    // Copies just the characters, with no terminator and no padding: a shorter text leaves the
    // tail of a longer one in the field. The caller must keep the text within its field, as no
    // length is checked.
    std::memcpy(store::TaxpayerBuf().text + at, text.data(), text.size());
  }
  // The return counts as calculated, so that Form 1040 prints.
  static void MarkCalculated() {
    // Changes only the buffer; the caller stores it with PutTp. Print expects that no calculation
    // is needed, so a test that leaves this out fails there.
    SetTp(store::tp::kCalculatedOnce, "1");
    SetTp(store::tp::kCalcStatus, " ");
  }
  // The taxpayer record of a married couple with this filing status character.
  static void Couple(char status) {
    // The spouse, separate name, qualifying person and year of death are filled in whatever the
    // status. Whether they print then depends on the status alone, which is what the filing status
    // test relies on.
    MarkCalculated();
    SetTp(store::tp::kSearchKey, "PUBLIC");
    SetTp(store::tp::kFilingStatus, std::string(1, status));
    SetTp(store::tp::kName, "JOHN Q AND MARY R PUBLIC");
    SetTp(At(tpi::kTaxpayerLabelName), "JOHN Q PUBLIC");
    SetTp(At(tpi::kSpouseLabelName), "MARY R PUBLIC");
    SetTp(store::tp::kTaxpayerSsn, "123-45-6789");
    SetTp(store::tp::kSpouseSsn, "987-65-4321");
    SetTp(At(tpi::kAddress), "123 ELM STREET");
    SetTp(At(tpi::kCity), "SPRINGFIELD IL 62701");
    SetTp(At(tpi::kCampaignFund), "Y");
    SetTp(At(tpi::kSpouseCampaignFund), "N");
    SetTp(At(tpi::kTaxpayerOccupation), "TEACHER");
    SetTp(At(tpi::kSpouseOccupation), "ENGINEER");
    SetTp(At(tpi::kSeparateSpouseName), "MARY R PUBLIC");
    SetTp(At(tpi::kQualifyingPerson), "SUSAN PUBLIC");
    SetTp(At(tpi::kYearSpouseDied), "90");
    store::TaxpayerBuf().numeric[store::tp::kPreparerSlot] = kPreparerNumber;
    // Stored and read back, so that the buffer holds what the data directory holds.
    store::PutTp();
    store::PutSrch("PUBLIC");
    store::GetTp();
  }
  static void SetPreparer() {
    store::GetPrp(kPreparerNumber);
    store::PreparerRecord& p = store::Preparer();
    p.numbers[0] = kPreparerNumber;
    // Takes the area as the screen source numbers it and converts it with At, unlike Put below,
    // whose callers convert.
    auto put = [&](int area, const std::string& text) { std::memcpy(p.text + At(area), text.data(), text.size()); };
    put(prep::kShortName, "PAT PREPARER");
    put(prep::kPreparerSsn, "222-33-4444");
    put(prep::kSelfEmployed, "Y");
    put(prep::kFirmName, "PREPARER AND SONS");
    put(prep::kFirmAddress, "9 MAIN ST SPRINGFIELD IL");
    put(prep::kEmployerId, "36-1234567");
    store::PutPrp();
  }
  // Slots index numeric directly, while text offsets count from 0, so callers wrap screen areas in
  // At. Entries not named keep what GetRec loaded.
  static void Put(const char* id, const Slots& slots, const Texts& texts) {
    store::ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, id, 0);
    for (auto [slot, value] : slots) b.numeric[slot] = value;
    for (const auto& [offset, text] : texts) std::memcpy(b.text + offset, text.data(), text.size());
    b.changed = true;
    // A failed ASSERT leaves only this helper. The caller carries on, but the test is still marked
    // as failed.
    ASSERT_TRUE(store::PutRec(b, false));
  }
  // The joint return with two W-2 forms, its 1040 entries and its preparer, calculated.
  void JointReturnWithTwoW2s() {
    // The order matters: the taxpayer record, the preparer and the forms must be stored before
    // CalculateReturn runs, and the taxpayer record is read again after it.
    Couple('2');
    SetPreparer();
    // W-2 amounts are in cents: 3250000 is 32,500.00. The withholding fits the wages, 6.2% giving
    // 2,015.00 for social security and 1.45% giving 471.25 for Medicare. Owner T is the taxpayer,
    // S on the second form the spouse.
    Put(calc::InstanceId(calc::form::kW2, 'A'),
        {{w2::kWages, 3250000}, {w2::kFederalWithheld, 410000}, {w2::kSsWages, 3250000},
         {w2::kSsWithheld, 201500}, {w2::kMedicareWages, 3250000}, {w2::kMedicareWithheld, 47125}},
        {{0, "A"}, {At(w2::kOwner), "T"}, {At(w2::kEmployerName), "SPRINGFIELD SCHOOLS"}});
    Put(calc::InstanceId(calc::form::kW2, 'B'),
        {{w2::kWages, 2875050}, {w2::kFederalWithheld, 300000}, {w2::kSsWages, 2875050},
         {w2::kSsWithheld, 178253}, {w2::kMedicareWages, 2875050}, {w2::kMedicareWithheld, 41688}},
        {{0, "B"}, {At(w2::kOwner), "S"}, {At(w2::kEmployerName), "ACME WIDGETS"}});
    Put(calc::InstanceId(calc::form::k1040Page1),
        {{p1::kChildrenWithYou, 2}, {p1::kStateRefunds, 250}, {p1::kOtherGains, -400},
         {p1::kEarlyWithdrawalPenalty, 35}, {p1::kAlimonyPaid, 1200}},
        {{At(p1::kLine6aYourself), "Y"},
         {At(p1::kLine6bSpouse), "Y"},
         {At(p1::kDependent1Name), "SUSAN PUBLIC"},
         {At(p1::kDependent1Ssn), "111-22-3333"},
         {At(p1::kDependent1Relationship), "DAUGHTER"},
         {At(p1::kDependent1Months), "12"},
         {At(p1::kDependent2Name), "TOMMY PUBLIC"},
         {At(p1::kDependent2Under1), "X"},
         {At(p1::kDependent2Relationship), "SON"},
         {At(p1::kDependent2Months), "12"},
         {At(p1::kAlimonyRecipientSsn), "555-66-7777"}});
    Put(calc::InstanceId(calc::form::k1040Page2), {{p2::kEstimatedPayments, 1000}, {p2::kForm4255Recapture, 75}},
        {{At(p2::kDateSigned), "041592"}, {At(p2::kOtherTaxDescription), "RECAPTURE"}});
    calc::CalculateReturn();
    // The buffer is refreshed before the status is checked, so that the check sees the stored
    // record and not an older copy.
    store::GetTp();
    ASSERT_EQ(store::TaxpayerBuf().text[store::tp::kCalcStatus], ' ');
  }

  // Both pages of Form 1040 through the run without a user, as the printer gets them.
  std::string Print(bool irs, const PrinterSettings& settings) {
    std::string bytes;
    // The port writes through a pointer into the local string, so the output has to be finished
    // before the string is returned.
    StartOutput(Destination::kPrinter, std::make_unique<platform::MemoryPrinterPort>(&bytes, "LPT1"));
    Out().settings = settings;
    JobsResult r = PrintJobs(Form1040List(), irs);
    // EXPECT and not ASSERT, here and in the other helpers that return a value: ASSERT can only be
    // used in a function returning void.
    EXPECT_FALSE(r.needs_calc);
    EXPECT_EQ(r.pages, 2);
    EXPECT_TRUE(FinishOutput()) << OutputError();
    return bytes;
  }

  // The IRS pages as grids: per page its lines, margin and carriage returns taken off.
  std::vector<std::vector<std::string>> IrsGrid() {
    // Only carriage return, line feed and form feed are taken as controls below; other bytes
    // become text and shift the columns. The settings used here must therefore not add printer
    // codes.
    const std::string bytes = Print(true, PrinterSettings{});
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    auto end_line = [&] {
      // The margin goes only when the line begins with all of its blanks. An empty or shorter line
      // stays as it is, and so does a line with text inside the margin. Blanks at the end of a
      // line are kept.
      if (line.compare(0, kDefaultLeftMargin, std::string(kDefaultLeftMargin, ' ')) == 0) {
        line.erase(0, kDefaultLeftMargin);
      }
      pages.back().push_back(line);
      line.clear();
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\r') continue;
      if (c == '\n') {
        end_line();
      } else if (c == '\f') {
        // A form feed ends both the last line and the page. Without this call the last line of
        // page 1 would be lost from its page and run into the first line of page 2.
        end_line();
        pages.emplace_back();
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;  // the next page's first line feed
      } else {
        line += c;
      }
    }
    if (!line.empty()) end_line();
    // A form feed at the very end opens a page that receives nothing. It is removed, so that the
    // size is the number of printed pages.
    if (pages.back().empty()) pages.pop_back();
    return pages;
  }
  // The characters of a grid line at columns col..col + n - 1, blank beyond its end.
  static std::string Cell(const std::vector<std::string>& page, int line, int col, int n) {
    // A missing line gives question marks, so it cannot pass for a blank cell in the many checks
    // that expect blanks.
    if (line >= static_cast<int>(page.size())) return std::string(static_cast<size_t>(n), '?');
    // The padding keeps substr in range for a short line: with 80 blanks added, even an empty line
    // can be read at column 72.
    std::string s = page[static_cast<size_t>(line)] + std::string(80, ' ');
    return s.substr(static_cast<size_t>(col), static_cast<size_t>(n));
  }
  // Only blanks at the end go. Leading ones stay, so a value printed one column too far right
  // still fails its check.
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(Form1040PrintTest, JointReturnWithTwoW2sProofWithEpsonBoldAndUnderlining) {
  // The golden file covers the whole output, printer codes included, which the grid tests do not
  // look at.
  JointReturnWithTwoW2s();
  testing::ExpectGolden("f1040_joint_proof_epson.txt", testing::Readable(Print(false, testing::EpsonSettings(true, true))));
}

TEST_F(Form1040PrintTest, JointReturnWithTwoW2sIrsWithEpsonBoldAndUnderlining) {
  JointReturnWithTwoW2s();
  testing::ExpectGolden("f1040_joint_irs_epson.txt", testing::Readable(Print(true, testing::EpsonSettings(true, true))));
}

// The calculated amounts stand where the grid puts them, whatever the golden files hold.
TEST_F(Form1040PrintTest, TheIrsGridCarriesTheCalculatedAmountsInTheirBoxes) {
  JointReturnWithTwoW2s();
  auto pages = IrsGrid();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), static_cast<size_t>(kPage1Lines));
  EXPECT_EQ(pages[1].size(), static_cast<size_t>(kPage2Lines));
  const auto& one = pages[0];
  const auto& two = pages[1];
  // An amount fills 14 columns, 59 to 72, and the last is kept for a closing parenthesis. The
  // digits of 61,251 and (400) therefore end in the same column, 71, and the positive amount is
  // followed by a blank.
  EXPECT_EQ(Cell(one, 31, 59, 14), "       61,251 ") << "line 7: 32,500.00 + 28,750.50, each W-2 rounded";
  EXPECT_EQ(Cell(one, 40, 59, 14), "         (400)") << "line 15, a loss";
  EXPECT_EQ(Cell(one, 56, 25, 11), "555-66-7777") << "line 29 recipient";
  EXPECT_EQ(Cell(one, 22, 12, 24), "SUSAN PUBLIC            ");
  EXPECT_EQ(Cell(one, 23, 37, 1), "X") << "dependent 2 under age 1";
  EXPECT_EQ(Cell(one, 22, 37, 1), " ");
  EXPECT_EQ(Cell(one, 29, 69, 3), "  4") << "line 6e";
  // Seven columns from 63 take in both boxes of the answer, Yes at 63 and No at 69. One comparison
  // thus checks the X and also that the other box is blank.
  EXPECT_EQ(Cell(one, 10, 63, 7), "X      ") << "campaign: you Yes";
  EXPECT_EQ(Cell(one, 11, 63, 7), "      X") << "campaign: spouse No";
  EXPECT_EQ(Cell(two, 24, 23, 1), "X") << "line 49 box a, Form 4255";
  EXPECT_EQ(Cell(two, 24, 30, 8), "        ") << "line 49 boxes b and c";
  // 410000 and 300000 cents withheld, shown as whole dollars.
  EXPECT_EQ(Cell(two, 30, 40, 14), "        7,100 ") << "line 54: 4,100 + 3,000";
  EXPECT_EQ(Cell(two, 31, 40, 14), "        1,000 ") << "line 55";
  EXPECT_EQ(Cell(two, 47, 38, 8), "04/15/92") << "date signed";
  EXPECT_EQ(Cell(two, 49, 38, 8), "04/15/92") << "spouse's date";
  EXPECT_EQ(Trim(Cell(two, 49, 48, 25)), "ENGINEER");
}

TEST_F(Form1040PrintTest, PagesPrintForAReturnWhosePagesWereNeverStored) {
  // A taxpayer record without names or SSNs and no 1040A or 1040B instance: both pages
  // print, every line empty on the IRS form.
  MarkCalculated();
  store::PutTp();
  auto pages = IrsGrid();
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_EQ(pages[0].size(), static_cast<size_t>(kPage1Lines));
  ASSERT_EQ(pages[1].size(), static_cast<size_t>(kPage2Lines));
  for (size_t p = 0; p < 2; ++p) {
    // Compared untrimmed, so a stray blank after the margin would fail as well as a stray
    // character.
    for (size_t k = 0; k < pages[p].size(); ++k) EXPECT_EQ(pages[p][k], "") << "page " << p + 1 << " line " << k;
  }
}

TEST_F(Form1040PrintTest, ProofPage2CarriesTheNoticeAndThePreparerTheIrsFormNeither) {
  Couple('2');
  SetPreparer();
  const char* notice[] = {"THIS PRINTOUT OF FORM 1040 IS NOT", "ACCEPTABLE TO THE IRS.  SEE \"IRS",
                          "REQUIREMENTS\" IN USER MANUAL."};
  // The proof runs first, then the IRS form on the same stored records. The name is checked after
  // both, which shows that leaving it off the IRS form does not wipe it from the preparer's
  // buffer.
  for (bool irs : {false, true}) {
    SCOPED_TRACE(irs ? "IRS" : "proof");
    const std::string bytes = Print(irs, PrinterSettings{});
    // Both sides are true or false together: each piece must be found on the proof and must be
    // absent from the IRS form.
    for (const char* piece : notice) EXPECT_EQ(bytes.find(piece) != std::string::npos, !irs) << piece;
    EXPECT_EQ(bytes.find("PAT PREPARER") != std::string::npos, !irs);
    // The preparer record the screens show keeps its name.
    EXPECT_EQ(std::string(store::Preparer().text + At(prep::kShortName), 12), "PAT PREPARER");
    // The rest of the preparer's block prints on both.
    for (const char* text : {"222-33-4444", "PREPARER AND SONS", "9 MAIN ST SPRINGFIELD IL", "36-1234567", kToday}) {
      EXPECT_NE(bytes.find(text), std::string::npos) << text;
    }
  }
  // On the grid the proof's notice stands on the signature lines.
  ResetPrintDriver();
  std::string bytes = Print(false, PrinterSettings{});
  std::vector<std::string> lines;
  // Takes the text behind the first form feed, so index 0 is the first line of page 2. Splitting
  // at line feeds leaves the margin and any carriage return in place, hence the offset and the
  // fixed length in the comparison below.
  std::istringstream in(bytes.substr(bytes.find('\f') + 1));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // Page 2's lines follow the page 1 eject; its first line has no line feed before it.
  for (int k = 0; k < 3; ++k) {
    // at() throws when the page is too short, which fails the test instead of reading past the
    // end.
    const std::string& l = lines.at(static_cast<size_t>(kNoticeLines[k]));
    EXPECT_EQ(l.substr(kDefaultLeftMargin + 2, std::strlen(notice[k])), notice[k]) << l;
  }
}

// A preparer's details must come from the number on the return, not from whatever the preparer
// buffer held last. Preparer 3 is set up just before the number is changed, so with 0, 7 or 21 any
// of its entries showing up would be a leftover.
TEST_F(Form1040PrintTest, ThePreparersDateAndSelfEmployedBoxNeedAPreparer) {
  struct Case {
    const char* what;
    int32_t number;
    bool set_up;
    bool printed;
  };
  const Case cases[] = {
      {"preparer number 0", 0, true, false},
      {"a preparer that is set up", kPreparerNumber, true, true},
      {"a number whose preparer was never set up", 7, true, false},
      {"a number outside 1..20", 21, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Couple('2');
    if (c.set_up) SetPreparer();
    // Couple has just entered preparer 3 again, so the number of the case has to be written after
    // it and stored before printing.
    store::TaxpayerBuf().numeric[store::tp::kPreparerSlot] = c.number;
    store::PutTp();
    ResetPrintDriver();
    auto pages = IrsGrid();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Cell(pages[1], kPreparerLine, 38, 8), c.printed ? kToday : "        ");
    EXPECT_EQ(Cell(pages[1], kPreparerLine, 52, 1), c.printed ? "X" : " ");
    EXPECT_EQ(Trim(Cell(pages[1], kPreparerLine, 59, 12)), c.printed ? "222-33-4444" : "");
    EXPECT_EQ(Trim(Cell(pages[1], kFirmLine, 9, 30)), c.printed ? "PREPARER AND SONS" : "");
    // Checked for the valid preparer too, whose name is on file but must not print here.
    EXPECT_EQ(Trim(Cell(pages[1], kPreparerLine, 9, 25)), "") << "the signature line stays blank on the IRS form";
  }
}

TEST_F(Form1040PrintTest, TheFilingStatusChecksOneBoxAndDecidesWhatOfTheSpousePrints) {
  // What is expected for one status character. The spouse's campaign answer and occupation have no
  // member of their own: the checks tie them to spouse_name, as they print for a joint return
  // only.
  struct Case {
    char status;
    int box;  // 1..5, 0 for none
    bool spouse_name, spouse_ssn, separate_name, qualifying, year;
  };
  // Status 3 prints the spouse's SSN but puts the name on the line of box 3 instead of the name
  // line. Characters outside 1 to 5 check no box. The last one, 0xb2, is the character 2 (0x32)
  // with its high bit set, and must not be taken for a joint return.
  const Case cases[] = {
      {'1', 1, false, false, false, false, false}, {'2', 2, true, true, false, false, false},
      {'3', 3, false, true, true, false, false},   {'4', 4, false, false, false, true, false},
      {'5', 5, false, false, false, false, true},  {'0', 0, false, false, false, false, false},
      {'6', 0, false, false, false, false, false}, {'9', 0, false, false, false, false, false},
      {' ', 0, false, false, false, false, false}, {'X', 0, false, false, false, false, false},
      {'\xb2', 0, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("filing status '") + c.status + "'");
    Couple(c.status);
    ResetPrintDriver();
    auto pages = IrsGrid();
    ASSERT_EQ(pages.size(), 2u);
    const auto& one = pages[0];
    for (int box = 1; box <= 5; ++box) {
      EXPECT_EQ(Cell(one, kFirstStatusLine + box - 1, kStatusBoxColumn, 1), box == c.box ? "X" : " ") << "box " << box;
    }
    EXPECT_EQ(Trim(Cell(one, kSpouseLine, kNameColumn, 40)), c.spouse_name ? "MARY R PUBLIC" : "");
    EXPECT_EQ(Trim(Cell(one, kSpouseLine, kSsnColumn, 11)), c.spouse_ssn ? "987-65-4321" : "");
    EXPECT_EQ(Trim(Cell(one, kSeparateNameLine, 53, 17)), c.separate_name ? "MARY R PUBLIC" : "");
    EXPECT_EQ(Trim(Cell(one, kQualifyingLine, 40, 30)), c.qualifying ? "SUSAN PUBLIC" : "");
    EXPECT_EQ(Cell(one, kWidowLine, 55, 2), c.year ? "90" : "  ");
    EXPECT_EQ(Cell(one, 11, 63, 7), c.spouse_name ? "      X" : "       ") << "spouse's campaign answer";
    EXPECT_EQ(Trim(Cell(pages[1], 49, 48, 25)), c.spouse_name ? "ENGINEER" : "") << "spouse's occupation";
    // The taxpayer's own entries print whatever the status.
    EXPECT_EQ(Trim(Cell(one, 2, kNameColumn, 40)), "JOHN Q PUBLIC");
    EXPECT_EQ(Cell(one, 2, kSsnColumn, 11), "123-45-6789");
  }
}

// --- the grid of docs/form1040_print.md against the compiled templates ---

// One field of a template: where it prints and what it prints.
struct GridField {
  int line, column, width;
  char letter;
  int place;
  // Gives std::set its order and compares every member, so two fields that differ in width alone
  // count as different. Line and column come first, which makes a set run in printing order.
  auto operator<=>(const GridField&) const = default;
};

std::string Describe(const GridField& f) {
  return "line " + std::to_string(f.line) + " column " + std::to_string(f.column) + " width " +
         std::to_string(f.width) + " " + f.letter + " " + std::to_string(f.place);
}

// The fields of every line of t, lines numbered from the template's first (its sections
// print one after another); lines is set to the number of lines.
std::set<GridField> TemplateFields(const PrintTemplate& t, int& lines) {
  // Read as unsigned, so that a byte above 127 does not turn negative when 32 is taken off.
  // Counts, widths and places are all stored with 32 added.
  const auto* b = reinterpret_cast<const unsigned char*>(t.bytes);
  std::set<GridField> fields;
  size_t pos = 0;
  // The picture is declared outside the line loop because it stays in force for later numeric
  // fields, on following lines too, until another replaces it. Column and block start anew on each
  // line.
  int line = 0, picture = 0;
  while (pos < t.end) {
    int column = 0, block = 0;
    // A zero byte ends the line. The inner loop does not look at t.end, so the last line needs its
    // zero as well.
    for (unsigned char c; (c = b[pos++]) != 0;) {
      // Literal text: a count and then that many characters, which are skipped but move the
      // column.
      if (c == '$') {
        const int n = b[pos++] - 32;
        pos += static_cast<size_t>(n);
        // A run with a count but no characters of its own; it only moves the column.
        column += n;
      } else if (c == ' ' || c == '*' || c == '.') {
        // A picture takes no room on the line. Its length becomes the width of the numeric fields
        // that follow.
        column += b[pos++] - 32;
      } else if (c == '#') {
        picture = b[pos++] - 32;
        pos += static_cast<size_t>(picture);
      } else if (c == '+') {
        block = b[pos++] - 32;
      } else if (c >= 'a' && c <= 'z') {
        const int n = b[pos++] - 32;
        const int offset = b[pos++] - 32 + 64 * block;
        block = 0;
        fields.insert({line, column, n, static_cast<char>(c), offset});
        column += n;
      } else if (c >= 'A' && c <= 'Z') {
        const int slot = b[pos++] - 32 + 64 * block;
        block = 0;
        fields.insert({line, column, picture, static_cast<char>(c), slot});
        column += picture;
      }
    }
    ++line;
  }
  lines = line;
  return fields;
}

// The rows "| line | column | width | `x n` | ... |" of the tables under the headings
// "## Page 1" and "## Page 2".
std::map<int, std::set<GridField>> DocumentedFields(const std::string& path) {
  std::ifstream in(path);
  // A file that cannot be opened fails here and yields no fields, so the caller then reports every
  // template field as undocumented.
  EXPECT_TRUE(in.good()) << path;
  std::map<int, std::set<GridField>> pages;
  int page = 0;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("## Page ", 0) == 0) {
      // The number starts behind the 8 characters of the heading's prefix. It holds until the next
      // page heading; other headings do not end it.
      page = std::atoi(l.c_str() + 8);
      continue;
    }
    if (page == 0 || l.empty() || l[0] != '|') continue;
    GridField f{};
    char letter = 0;
    // Column titles and the dashed rule under them convert fewer than five values and are passed
    // over. Text after the fifth value is not looked at.
    if (std::sscanf(l.c_str(), "| %d | %d | %d | `%c %d` |", &f.line, &f.column, &f.width, &letter, &f.place) == 5) {
      f.letter = letter;
      // The set would swallow a repeated row silently, so the result of the insertion is checked.
      EXPECT_TRUE(pages[page].insert(f).second) << "listed twice: " << l;
    }
  }
  return pages;
}

TEST(Form1040Grid, TheDocumentListsExactlyTheFieldsOfBothTemplates) {
  // Without the variable the test has to run from the top of the source tree.
  const char* src = std::getenv("TAXDESK_SOURCE_DIR");
  auto documented = DocumentedFields(std::string(src ? src : ".") + "/docs/form1040_print.md");
  const std::tuple<int, const PrintTemplate*, int> pages[] = {{1, &tpl::kForm1040Page1, kPage1Lines},
                                                              {2, &tpl::kForm1040Page2, kPage2Lines}};
  for (auto [number, t, expected_lines] : pages) {
    SCOPED_TRACE("page " + std::to_string(number));
    int lines = 0;
    const std::set<GridField> fields = TemplateFields(*t, lines);
    EXPECT_EQ(lines, expected_lines);
    EXPECT_LE(lines, 60) << "more lines than the values page has";
    // A page the document lacks gives an empty set here, and each field of that template is then
    // reported.
    const std::set<GridField>& doc = documented[number];
    for (const GridField& f : fields) {
      EXPECT_TRUE(doc.count(f)) << "not in the document: " << Describe(f);
      // The amount columns reach this limit exactly: column 59 and width 14 end at 73, making 72
      // the last column used.
      EXPECT_LE(f.column + f.width, 73) << "beyond the last value column: " << Describe(f);
    }
    // The loop above finds fields the document lacks; this one finds rows left behind by a
    // template change.
    for (const GridField& f : doc) EXPECT_TRUE(fields.count(f)) << "not in the template: " << Describe(f);
  }
}

// Every value a template takes from a stored screen, the taxpayer record or the preparer is
// exactly one field of that screen: a slot of a numeric field, or the first byte and width of
// a text field. A wrong slot or offset in a template would print another line's value.
TEST(Form1040Grid, EveryStoredValueOfTheTemplatesIsAFieldOfItsScreen) {
  // Ties a template letter to the screens whose fields it may print. Where several screens are
  // listed, a match on one of them is enough.
  struct Source {
    char letter;
    std::vector<int> screens;
  };
  const std::vector<Source> page1 = {{'F', {screens::kScreenE, screens::kScreenI, screens::kScreenA}},
                                     {'f', {screens::kScreenE, screens::kScreenI, screens::kScreenA}},
                                     {'a', {screens::kScreenTPI}}};
  // Only page 2 accepts the letter d of the preparer's screen. On page 1 it would have no source
  // and stop the test.
  const std::vector<Source> page2 = {
      {'F', {screens::kScreenT, screens::kScreenC, screens::kScreenO, screens::kScreenP}},
      {'f', {screens::kScreenT, screens::kScreenC, screens::kScreenO, screens::kScreenP}},
      {'a', {screens::kScreenTPI}},
      {'d', {screens::kScreenPREP}}};
  const std::pair<const PrintTemplate*, const std::vector<Source>*> pages[] = {{&tpl::kForm1040Page1, &page1},
                                                                               {&tpl::kForm1040Page2, &page2}};
  for (auto [t, sources] : pages) {
    int lines = 0;
    for (const GridField& f : TemplateFields(*t, lines)) {
      if (f.letter == 'w') continue;  // filled by the print routine
      const Source* source = nullptr;
      for (const Source& s : *sources) {
        if (s.letter == f.letter) source = &s;
      }
      ASSERT_NE(source, nullptr) << t->name << ": no screen for " << Describe(f);
      bool found = false;
      for (int index : source->screens) {
        const screens::CompiledScreen& sc = screens::kScreens[index];
        for (int i = 0; i < sc.text_block[screens::kTextBlockFieldCount]; ++i) {
          const console::FieldDesc d = console::DecodeFieldDesc(sc.field_table + console::kFieldDescSize * static_cast<size_t>(i));
          if (f.letter >= 'A' && f.letter <= 'Z') {
            // The area of a numeric field is already its slot. Width is not compared, since in the
            // template it comes from the picture.
            found |= console::IsNumericType(d.type) && d.area == f.place;
          } else {
            // The area of a text field counts from 1 and the template's offset from 0, so area 11
            // matches place 10. The width must agree too, or the template would cut the text or
            // run into the next field.
            found |= !console::IsNumericType(d.type) && d.area - 1 == f.place && d.width == f.width;
          }
        }
      }
      EXPECT_TRUE(found) << t->name << ": " << Describe(f) << " is no field of its screen";
    }
  }
}

}  // namespace
}  // namespace print
