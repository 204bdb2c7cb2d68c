// Whole-program scenarios of the wage forms: a joint return with a W-2 of each spouse and
// the W-2 totals screens, and an order blank whose payment-card number is shown while the
// program runs but never written to any data file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/summary.h"
#include "lio/lio.h"
#include "platform/keys.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "tests/scenario.h"

namespace {

using namespace platform;
using scenario::DataDir;
using scenario::Result;
using scenario::RunProgram;
using scenario::Snapshot;
using scenario::Cat;
using scenario::Enters;
using scenario::kExitYes;
using scenario::Text;

std::vector<int> Entry(const std::string& s) { return Cat({Text(s), {kKeyEnter}}); }

// From the sign-on screen: new return 12, married filing jointly, left with F6 for the W-2
// screen's selector prompt.
std::vector<int> AddJointReturn() {
  return Cat({{kKeyF1}, Entry("TPI"), Entry("12"), {'x'},
              Entry("jones"), Entry("TOM AND ANN JONES"), Entry("123-45-6789"),
              Enters(1), Entry("987-65-4321"), Enters(3),   // address, spouse SSN, city, two Y/N
              Entry("TOM"), Enters(1), Entry("ANN"), Enters(1),   // label names, occupations
              Entry("2"), {kKeyF6}});
}

// At the W-2 selector prompt: a W-2 with its letter, owner, employer and amounts in the
// order of the screen (wages, federal, social security wages, social security tax,
// Medicare wages, Medicare tax).
std::vector<int> EnterW2(const std::string& letter, const std::string& owner, const std::string& employer,
                         std::vector<std::string> amounts) {
  std::vector<int> keys = Cat({Entry(letter), Entry(owner), Enters(2), Entry(employer), Enters(2)});
  for (const std::string& a : amounts) keys = Cat({keys, Entry(a)});
  return keys;
}

// The screen row that holds the text.
std::string RowWith(const Snapshot& s, const std::string& text) {
  for (int row = 0; row < 25; ++row) {
    if (s.Row(row).find(text) != std::string::npos) return s.Row(row);
  }
  return "";
}

// The last screen on which the text appears.
const Snapshot* LastWith(const Result& r, const std::string& text) {
  const Snapshot* found = nullptr;
  for (const Snapshot& s : r.screens) {
    if (s.Contains(text)) found = &s;
  }
  return found;
}

class Stored {
 public:
  explicit Stored(const DataDir& dir) {
    setenv("TXDATA", dir.path().c_str(), 1);
    lio::lioInit();
    store::OpenFiles();
  }
  ~Stored() { store::CloseFiles(); }
};

TEST(Wages, JointReturnWithAW2OfEachSpouseAndTheTotals) {
  DataDir dir;
  std::vector<int> keys = Cat({AddJointReturn(),
                               EnterW2("A", "T", "ACME TOOLS", {"30000.50", "3000", "30000.50", "1860.03", "30000.50", "435.01"}),
                               {kKeyF2},
                               EnterW2("b", "s", "BETA CORP", {"20000.25", "1500", "20000.25", "1240.02"}),
                               {kKeyF6},                       // W2T
                               {kKeyF6}, Entry("2000"),        // W2X: other social security tax
                               {kKeyF5, kKeyF6},               // saved; shown again
                               kExitYes});
  Result r = RunProgram({{}, keys}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;

  // The W-2 screen showed each owner's number once the owner was typed.
  const Snapshot* w2 = LastWith(r, "BETA CORP");
  ASSERT_NE(w2, nullptr);
  EXPECT_NE(RowWith(*w2, "W-2 letter").find("987-65-4321"), std::string::npos) << RowWith(*w2, "W-2 letter");

  // W2T: the taxpayer, the spouse and their total.
  const Snapshot* totals = LastWith(r, "Totals of all W-2 forms");
  ASSERT_NE(totals, nullptr);
  struct Want {
    const char* label;
    const char* taxpayer;
    const char* spouse;
    const char* total;
  } kWant[] = {
      {"W-2 wages ....", "30,001", "20,000", "50,001"},         // 30,000.50 and 20,000.25
      {"Wages for Form 1040 line 7", "30,001", "20,000", "50,001"},
      {"Federal income tax withheld", "3,000", "1,500", "4,500"},
      {"Social security tax withheld", "1,860", "1,240", "3,100"},
      {"Medicare tax withheld", "435", "0", "435"},
  };
  for (const Want& w : kWant) {
    std::string row = RowWith(*totals, w.label);
    ASSERT_FALSE(row.empty()) << w.label;
    auto cell = [&](int col) {
      std::string s = row.substr(static_cast<size_t>(col), 11);
      size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
      return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    EXPECT_EQ(cell(38), w.taxpayer) << row;
    EXPECT_EQ(cell(53), w.spouse) << row;
    EXPECT_EQ(cell(68), w.total) << row;
  }

  // W2X read again after the entry was saved: 1,860 + 2,000 = 3,860 against 3,311 leaves
  // 549 of excess.
  const Snapshot* excess = &r.AtKey(keys.size() - kExitYes.size());
  ASSERT_TRUE(excess->Contains("Total excess, Form 1040 line 58"));
  EXPECT_NE(RowWith(*excess, "Total excess").find("549"), std::string::npos) << RowWith(*excess, "Total excess");

  // What was stored: the W-2s with their owners' numbers, the totals and Summary.
  {
    Stored s(dir);
    store::Nav().reference = 12;
    ASSERT_EQ(store::GetRec(store::ScreenBuffer(), "W010 A", 0), 1);
    EXPECT_EQ(std::string(store::ScreenBuffer().text + 29, 11), "123-45-6789");
    EXPECT_EQ(store::ScreenBuffer().numeric[14], 186003);
    ASSERT_EQ(store::GetRec(store::ScreenBuffer(), "W010 B", 0), 1);
    EXPECT_EQ(store::ScreenBuffer().text[1], 'S');
    EXPECT_EQ(std::string(store::ScreenBuffer().text + 29, 11), "987-65-4321");
    ASSERT_EQ(store::GetRec(store::ScreenBuffer(), "W012  ", 0), 1);
    EXPECT_EQ(store::ScreenBuffer().numeric[58], 2000);
    EXPECT_EQ(store::ScreenBuffer().numeric[39], 549);
    ASSERT_EQ(store::GetTp(), 1);
    EXPECT_EQ(store::Summary()[calc::sum::kW2Wages.taxpayer], 30001);
    EXPECT_EQ(store::Summary()[calc::sum::kW2Wages.spouse], 20000);
    EXPECT_EQ(store::Summary()[calc::sum::kLine7Wages.taxpayer], 30001);
    EXPECT_EQ(store::Summary()[calc::sum::kFederalWithheld.taxpayer], 3000);
    EXPECT_EQ(store::Summary()[calc::sum::kFederalWithheld.spouse], 1500);
    EXPECT_EQ(store::Summary()[calc::sum::kExcessSsWithheld], 549);
  }
  EXPECT_TRUE(store::CheckDataDir(dir.path()).ok());
}

TEST(Wages, TheCompleteCalculationRaisesTheW2Remarks) {
  // A single return with one W-2 marked for the spouse that withheld 3,400.00 of social
  // security tax: remarks 3 and 12, and the totals rebuilt from the stored W-2.
  DataDir dir;
  std::vector<int> keys = Cat({{kKeyF1}, Entry("TPI"), Entry("5"), {'x'},
                               Entry("lee"), Entry("PAT LEE"), Entry("111-22-3333"), Enters(5),
                               Entry("PAT"), Enters(3), Entry("1"), {kKeyF6},
                               EnterW2("A", "S", "GAMMA INC", {"60000.40", "9000", "53400", "3400"}),
                               {kKeyF1}, Entry("CALC"),
                               kExitYes});
  Result r = RunProgram({{}, keys}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  const Snapshot& calc = r.AtKey(keys.size() - kExitYes.size());
  EXPECT_TRUE(calc.Contains("Excess FICA withheld by one employer, obtain refund from employer."));
  EXPECT_TRUE(calc.Contains("Not joint return, but \"S\" (spouse) selected on screen \"W2\""));
  Stored s(dir);
  store::Nav().reference = 5;
  ASSERT_EQ(store::GetTp(), 1);
  EXPECT_EQ(store::Summary()[calc::sum::kW2Wages.spouse], 60000);
  EXPECT_EQ(store::Summary()[calc::sum::kSsWithheld.spouse], 3311);  // capped at the maximum of one employer
  EXPECT_EQ(store::Summary()[calc::sum::kW2Wages.taxpayer], 0);
}

std::string ReadFile(const std::string& path) {
  std::string s;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return s;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

TEST(Wages, TheOrderBlanksCardNumberNeverReachesTheDataFiles) {
  DataDir dir;
  const std::string card = "5105-1051-0510-5100";
  std::vector<int> keys = Cat({{kKeyF1}, Entry("ORDER"),
                               Entry("2"), Enters(1), Entry("1"), Enters(2),   // quantities
                               Entry("3"), {kKeyEsc}, Entry("2"),              // diskettes: 3 refused
                               {kKeyF6},                                       // ORD2
                               Entry("JANE DOE"), Entry("1 MAIN ST"), Entry("SPRINGFIELD"), Entry("il"),
                               Entry("62701"), Enters(1), Entry("3"), Entry(card), Entry("12/93"),
                               {kKeyF5, kKeyF6},  // saved on the way to ORDER; ORD2 again
                               kExitYes});
  Result r = RunProgram({{}, keys}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  bool refused = false;
  for (const Snapshot& s : r.screens) refused |= s.Contains("MUST BE 1 or 2");
  EXPECT_TRUE(refused);
  // Shown again after the save (the screen read with the first key of the exit): it is kept
  // in memory for the printout.
  const Snapshot* again = &r.AtKey(keys.size() - kExitYes.size());
  ASSERT_TRUE(again->Contains("Order Blank (continued)"));
  EXPECT_NE(RowWith(*again, "Card number").find(card), std::string::npos) << RowWith(*again, "Card number");
  // Items 2 x 49.00 + 15.00, shipping 5.00, sales tax in IL 7.0625 -> 7.06.
  EXPECT_NE(RowWith(*again, "Total of the order").find("125.06"), std::string::npos)
      << RowWith(*again, "Total of the order");

  // The order blank is on file without the number.
  {
    Stored s(dir);
    store::Nav().reference = 0;
    ASSERT_EQ(store::GetRec(store::ScreenBuffer(), "O010  ", 0), 1);
    EXPECT_EQ(std::string(store::ScreenBuffer().text + 20, 8), "JANE DOE");
    EXPECT_EQ(std::string(store::ScreenBuffer().text + 10, 2), "IL");
    EXPECT_EQ(store::ScreenBuffer().numeric[18], 12506);
    EXPECT_EQ(std::string(store::ScreenBuffer().text + 140, 20), std::string(20, ' '));
  }
  // No byte of any file of the data directory holds the number, with or without separators.
  std::string digits;
  for (char c : card) {
    if (c != '-') digits += c;
  }
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // The scenario's own recording of the screens is not a file of the program.
    if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
    ++files;
    std::string bytes = ReadFile(entry.path().string());
    EXPECT_EQ(bytes.find(card), std::string::npos) << entry.path();
    EXPECT_EQ(bytes.find(digits), std::string::npos) << entry.path();
    EXPECT_EQ(bytes.find("0510-5100"), std::string::npos) << entry.path();
  }
  EXPECT_GE(files, 4);
  store::DataCheckReport check = store::CheckDataDir(dir.path());
  EXPECT_TRUE(check.ok()) << (check.ok() ? "" : store::FormatFault(check.faults[0]));
}

}  // namespace

namespace {

// The whole way from the screens to Form 1040: a joint return, a W-2 of each spouse, both
// exemptions on screen E, the complete calculation, and the lines on the Form 1040 screens.
// Wages 30,000.50 + 20,000.25 = 50,001; standard deduction 5,700; two exemptions 4,300;
// taxable income 40,001; tax from the table row 40,000-40,050 at its middle 40,025:
// 5,100 + 28 % of 6,025 = 6,787; withheld 3,000 + 1,500; owed 2,287.
// The last screen showing the page whose title row begins with title (no box over it).
const Snapshot* LastPage(const Result& r, const std::string& title) {
  const Snapshot* found = nullptr;
  for (const Snapshot& s : r.screens) {
    if (s.Row(0).rfind(title, 0) == 0 && !s.Contains("Code   Description")) found = &s;
  }
  return found;
}

TEST(Wages, JointReturnThroughTheCalculationToForm1040) {
  DataDir dir;
  std::vector<int> keys = Cat({AddJointReturn(),
                               EnterW2("A", "T", "ACME TOOLS", {"30000.50", "3000"}),
                               {kKeyF2},
                               EnterW2("B", "S", "BETA CORP", {"20000.25", "1500"}),
                               {kKeyF1}, Entry("E"), Entry("y"), Entry("y"),
                               {kKeyF1}, Entry("CALC"),
                               {kKeyF1}, Entry("T"),
                               {kKeyF1}, Entry("P"),
                               kExitYes});
  Result r = RunProgram({{}, keys}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  const Snapshot* calc = LastPage(r, "CALC  Complete Tax Return Calculation");
  ASSERT_NE(calc, nullptr);
  for (const char* figure : {"50,001", "40,001", "6,787", "4,500", "2,287"}) {
    EXPECT_TRUE(calc->Contains(figure)) << figure << "\n" << calc->Row(19) << "\n" << calc->Row(20) << "\n" << calc->Row(21);
  }
  EXPECT_FALSE(calc->Contains("Neither line 6a or line 33b checked"));
  const Snapshot* t = LastPage(r, "T     1040 Tax Computation");
  ASSERT_NE(t, nullptr);
  EXPECT_NE(RowWith(*t, "Taxable income").find("40,001"), std::string::npos) << RowWith(*t, "Taxable income");
  EXPECT_NE(RowWith(*t, "Standard deduction").find("5,700"), std::string::npos);
  const Snapshot* p = LastPage(r, "P     1040 Payments");
  ASSERT_NE(p, nullptr);
  EXPECT_NE(RowWith(*p, "Amount you owe").find("2,287"), std::string::npos) << RowWith(*p, "Amount you owe");
  EXPECT_NE(RowWith(*p, "Total payments").find("4,500"), std::string::npos) << RowWith(*p, "Total payments");
}

}  // namespace
