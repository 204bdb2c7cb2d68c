// One complete 1991 return through txutil: the file tests/fixtures/full_return.json (named
// layout) imported into a fresh data directory, calculated, exported again and printed whole.
// Every amount checked below was worked out by hand from the 1991 forms and their
// instructions, line by line; the comments give the computation and the rule it follows.
//
// The return: Sam and Alex Rivera, married filing jointly (status 2), two exemptions.
//   W-2 A (Sam)   wages 60,000, withheld 9,000, social security and Medicare wages 40,000,
//                 state tax 2,400.
//   W-2 B (Alex)  wages 30,000, withheld 4,000, social security and Medicare wages 30,000,
//                 state tax 1,200.
//   Schedule B    interest 1,500 + 700; dividends 1,200, of them 300 capital gain
//                 distributions; no foreign account or trust.
//   Schedule C A  (Sam) hardware shop: receipts 80,000, returns 2,000; inventory 10,000 at the
//                 start and 12,000 at the end, purchases 30,000; advertising 3,000, supplies
//                 2,000, meals and entertainment 1,000, utilities 1,200.
//   Schedule C B  (Sam) consulting: receipts 5,000; car 6,500, office 1,500; all at risk.
//   Schedule F A  (Alex) corn, cash method: raised sales 30,000; feed 10,000, fertilizer
//                 4,000, fuel 2,000.
//   Schedule D    short term: shares bought 03/01/91 for 7,000, sold 09/01/91 for 5,000;
//                 long term: land bought 1980 for 25,000, sold 06/01/91 for 45,000.
//   Form 2119     home sold 05/15/91 for 120,000, expense of sale 7,000, basis 100,000; no
//                 new home, neither spouse 55.
//   Schedule E    house A: rents 12,000; insurance 500, mortgage interest 5,000, repairs 1,000,
//                 taxes 1,500, depreciation 2,000. Duplex B: rents 6,000; mortgage interest
//                 4,000, taxes 1,000, utilities 800, depreciation 700. Partnership: 4,000 of
//                 nonpassive income.
//   Schedule A    medical 12,000 + 3,000; state income tax 400 besides the W-2s; real estate
//                 tax 3,000; mortgage interest (Form 1098) 9,000; 3,000 cash to a church (50 %
//                 organisation) and land worth 2,000 to a 30 % organisation; union dues 2,500
//                 (line 19) and tax preparation 2,000 (line 20).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file.h"
#include "tools/txutil/txutil_commands.h"

namespace {

using nlohmann::json;

class FullReturn : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(platform::MakeTempDirectory("full_return.", dir_).ok());
    std::string out, err;
    ASSERT_EQ(txutil::Run({"init", dir_}, out, err), 0) << err;
    ASSERT_EQ(txutil::Run({"import", dir_, FULL_RETURN_FIXTURE}, out, err), 0) << err;
    out.clear();
    ASSERT_EQ(txutil::Run({"calc", dir_}, out, err), 0) << err;
    first_calc_ = out;
    out.clear();
    ASSERT_EQ(txutil::Run({"calc", dir_, "--json"}, out, err), 0) << err;
    calc_ = json::parse(out);
    out.clear();
    ASSERT_EQ(txutil::Run({"export", dir_, "--named"}, out, err), 0) << err;
    named_ = json::parse(out).at("returns").at(0);
  }
  static void TearDownTestSuite() { platform::RemoveDirectoryTree(dir_); }

  static inline std::string dir_;
  static inline std::string first_calc_;
  static inline json calc_;
  static inline json named_;
};

// Form 1040 as txutil calc --json gives it. The whole computation, in order:
struct Line {
  const char* name;
  long value;
  const char* how;
};
const Line kForm1040[] = {
    {"line6e_exemptions", 2, "6a and 6b checked, no dependents"},
    {"line7_wages", 90000, "W-2 box 10: 60,000 + 30,000"},
    {"line8a_taxable_interest", 2200, "Schedule B line 4: 1,500 + 700 (over 400: Schedule B filed)"},
    {"line9_dividends", 900, "Schedule B line 10: 1,200 less 300 of capital gain distributions (line 7)"},
    {"line12_business_income", 40000, "Schedule C line 31 of both businesses: 43,000 + (3,000)"},
    {"line13_capital_gain", 31300, "Schedule D line 17: (2,000) short, 33,300 long"},
    {"line14_capital_gain_distributions", 0, "the distributions go to Schedule D line 13 when it is filed"},
    {"line18_schedule_e", 5500, "Schedule E line 40: rentals 2,000 + (500), partnership 4,000"},
    {"line19_farm_income", 14000, "Schedule F line 35: 30,000 less 16,000"},
    {"line23_total_income", 183900, "lines 7 through 22"},
    {"line25_half_se_tax", 2356, "half of 2,733 + 1,978 = 4,711: 2,355.50, rounded up"},
    {"line31_agi", 181544, "183,900 less 2,356"},
    {"line34_standard_deduction", 5700, "1991 standard deduction, married filing jointly"},
    {"line34_itemized", 20807, "Schedule A line 26 after the limitation worksheet (below)"},
    {"line34_deduction", 20807, "the larger of the two"},
    {"line35", 160737, "181,544 less 20,807"},
    // Exemptions: 2 x 2,150 = 4,300; AGI 181,544 is 31,544 over the 150,000 threshold of a
    // joint return, 12.6 steps of 2,500 -> 13 steps of 2 %: 26 % of 4,300 = 1,118 is lost.
    {"line36_exemption_amount", 3182, "4,300 less 1,118 (the phase-out of the 1991 worksheet)"},
    {"line37_taxable_income", 157555, "160,737 less 3,182"},
    // Schedule D Part IV, the 28 % maximum rate: net capital gain = smaller of the net
    // long-term gain 33,300 and the net gain 31,300 = 31,300; taxable income less it 126,255
    // (above 82,150, the top of the 28 % bracket); rate schedule Y-1 on 126,255: 18,582 + 31 %
    // of 44,105 = 32,254.55 -> 32,255; 28 % of 31,300 = 8,764; 32,255 + 8,764 = 41,019, less
    // than the schedule's tax on 157,555 (18,582 + 31 % of 75,405 = 41,957.55).
    {"line38_tax", 41019, "Schedule D line 27, the maximum capital gains rate"},
    {"line40_tax_before_credits", 41019, "no additional taxes"},
    {"line46_tax_after_credits", 41019, "no credits"},
    {"line47_se_tax", 4711, "Schedule SE line 15 of both: 2,733 + 1,978"},
    {"line53_total_tax", 45730, "41,019 + 4,711"},
    {"line54_withheld", 13000, "W-2 box 9: 9,000 + 4,000"},
    {"line58_excess_ss", 0, "one employer each, no excess"},
    {"line60_total_payments", 13000, "withholding alone"},
    {"line61_overpaid", 0, "payments below the tax"},
    {"line64_amount_owed", 32730, "45,730 less 13,000"},
    // Form 2210 needs the 1990 tax, which this return does not hold; no penalty is figured.
    {"line65_penalty", 0, "no Form 2210 on the return"},
};

TEST_F(FullReturn, Form1040LinesEqualTheHandComputation) {
  const json& f = calc_.at("returns").at(0).at("form1040");
  for (const Line& l : kForm1040) EXPECT_EQ(f.at(l.name).get<long>(), l.value) << l.name << ": " << l.how;
}

// The schedules' lines in the named export: screen, selector ("" for a form kept once), field.
struct Field {
  const char* screen;
  const char* letter;
  const char* name;
  const char* value;
  const char* how;
};
const Field kSchedules[] = {
    // Schedule A (1991), AGI 181,544.
    {"AM", "", "medical_floor", "13616", "line 3: 7.5 % of 181,544 = 13,615.80"},
    {"AM", "", "medical_deduction", "1384", "line 4: 15,000 less 13,616"},
    {"AT", "", "income_taxes", "4000", "line 5: W-2 state tax 2,400 + 1,200, and 400 paid"},
    {"AT", "", "total_taxes", "7000", "line 8: 4,000 + 3,000 real estate"},
    {"AI", "", "total_interest", "9000", "line 12: Form 1098 interest"},
    // Gifts: 30 % of AGI (54,463) and 50 % (90,772) are far above them; all allowed.
    {"AC", "", "gifts_cash", "3000", "line 13"},
    {"AC", "", "gifts_other", "2000", "line 14: the land, a 30 % gift within 30 % of AGI"},
    {"AC", "", "total_gifts", "5000", "line 16"},
    {"AO", "", "miscellaneous_total", "4500", "line 21: 2,500 + 2,000"},
    {"AO", "", "miscellaneous_floor", "3631", "line 23: 2 % of 181,544 = 3,630.88"},
    {"AO", "", "miscellaneous_deduction", "869", "line 24: 4,500 less 3,631"},
    {"AO", "", "itemized_before_limit", "23253", "lines 4, 8, 12, 16, 24: 1,384 + 7,000 + 9,000 + 5,000 + 869"},
    // The itemized deductions worksheet of the 1991 instructions (AGI over 100,000).
    {"AW", "", "worksheet_line_2", "1384", "medical (no investment interest, casualty or gambling losses)"},
    {"AW", "", "worksheet_line_3", "21869", "23,253 less 1,384"},
    {"AW", "", "worksheet_line_4", "17495", "80 % of 21,869 = 17,495.20"},
    {"AW", "", "worksheet_line_7", "81544", "181,544 less 100,000"},
    {"AW", "", "worksheet_line_8", "2446", "3 % of 81,544 = 2,446.32"},
    {"AW", "", "worksheet_line_9", "2446", "the smaller of lines 4 and 8"},
    {"AO", "", "itemized_deductions", "20807", "23,253 less 2,446"},
    // Schedule B.
    {"BI", "", "taxable_interest", "2200", "line 4"},
    {"BD", "", "taxable_dividends", "900", "line 10: 1,200 less 300 (line 9)"},
    // Form 2119: 120,000 less 7,000 = 113,000 realized, less the 100,000 basis.
    {"2119", "", "amount_realized", "113000", "line 6"},
    {"2119", "", "gain_on_sale", "13000", "line 8: no new home, no exclusion: all of it taxed"},
    // Schedule D.
    {"DS", "", "row1_loss", "-2000", "line 1a: 5,000 less 7,000"},
    {"DS2", "", "net_gain", "-2000", "line 7"},
    {"DL2", "", "form2119_gain", "13000", "line 9: Form 2119 line 8 (home owned more than a year)"},
    {"DL2", "", "capital_gain_distributions", "300", "line 13"},
    {"DL2", "", "net_gain", "33300", "line 16: 20,000 + 13,000 + 300"},
    {"DSUM", "", "line17_net", "31300", "line 17: (2,000) + 33,300"},
    {"DT", "", "regular_tax", "32255", "Part IV, tax on 126,255"},
    {"DT", "", "capital_gain_tax", "8764", "Part IV, 28 % of 31,300"},
    {"DT", "", "maximum_rate_tax", "41019", "Part IV, line 27"},
    // Schedule E: house 12,000 less 10,000; duplex 6,000 less 6,500. The duplex's loss of 500
    // is within the house's passive income, so Form 8582 allows all of it.
    {"ER", "A", "total_expenses", "10000", "line 21: 500 + 5,000 + 1,000 + 1,500 + 2,000"},
    {"ER", "A", "income_or_loss", "2000", "line 22"},
    {"ER", "B", "total_expenses", "6500", "line 21: 4,000 + 1,000 + 800 + 700"},
    {"ER", "B", "income_or_loss", "-500", "line 22"},
    {"ER", "B", "deductible_loss", "-500", "line 23: all of it"},
    {"EP", "", "partnership_total", "4000", "Part II: nonpassive income"},
    // Schedule SE of Sam: Schedule C 40,000 x 92.35 % = 36,940; social security base 53,400
    // less 40,000 of wages = 13,400 x 12.4 % = 1,661.60; 36,940 x 2.9 % = 1,071.26 (Medicare
    // base 125,000 less 40,000 is above it).
    {"SE", "T", "nonfarm_schedule_c", "40000", "line 2: both businesses"},
    {"SE", "T", "line4c", "36940", "line 4c"},
    {"ST", "T", "line9", "13400", "line 9"},
    {"ST", "T", "ss_part", "1662", "line 10"},
    {"ST", "T", "medicare_part", "1071", "line 14"},
    {"ST", "T", "se_tax", "2733", "line 15"},
    // Schedule SE of Alex: Schedule F 14,000 x 92.35 % = 12,929; 53,400 less 30,000 = 23,400
    // is above it: 12,929 x 12.4 % = 1,603.20; x 2.9 % = 374.94.
    {"SE", "S", "farm_schedule_f", "14000", "line 1"},
    {"SE", "S", "line4c", "12929", "line 4c"},
    {"ST", "S", "ss_part", "1603", "line 10"},
    {"ST", "S", "medicare_part", "375", "line 14"},
    {"ST", "S", "se_tax", "1978", "line 15"},
};

TEST_F(FullReturn, SchedulesLinesEqualTheHandComputation) {
  for (const Field& f : kSchedules) {
    const json* at = &named_;
    std::string where = std::string(f.screen) + (*f.letter ? std::string(" ") + f.letter : "") + " " + f.name;
    ASSERT_TRUE(at->contains(f.screen)) << where;
    at = &at->at(f.screen);
    if (*f.letter) {
      ASSERT_TRUE(at->contains(f.letter)) << where;
      at = &at->at(f.letter);
    }
    ASSERT_TRUE(at->contains(f.name)) << where << ": missing, expected " << f.value;
    EXPECT_EQ(at->at(f.name).get<std::string>(), f.value) << where << ": " << f.how;
  }
}

TEST_F(FullReturn, CalculationRemarksAndASecondRunThatChangesNothing) {
  // Line 14 (2,000 of property) is over 500: Form 8283 must be attached.
  const json& remarks = calc_.at("returns").at(0).at("remarks");
  // The withholding does not reach 90 % of the tax, and the return has no Form 2210: a
  // penalty may be owed.
  ASSERT_EQ(remarks.size(), 2u) << remarks.dump();
  EXPECT_EQ(remarks.at(0).at("number").get<int>(), 24);
  EXPECT_EQ(remarks.at(1).at("number").get<int>(), 11);
  EXPECT_NE(first_calc_.find("taxpayer record updated"), std::string::npos) << first_calc_;
  // The run after it finds every amount as stored and writes nothing.
  EXPECT_EQ(calc_.at("records_written").get<int>(), 0);
}

std::vector<std::string> Pages(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::vector<std::string> pages;
  std::string text = s.str(), page;
  for (char c : text) {
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else if (c != '\r') {
      page += c;
    }
  }
  if (page.find_first_not_of(" \n") != std::string::npos) pages.push_back(page);
  return pages;
}

// The first line of a page that holds anything but blanks.
std::string Heading(const std::string& page) {
  std::istringstream in(page);
  std::string line;
  while (std::getline(in, line)) {
    size_t b = line.find_first_not_of(' ');
    if (b != std::string::npos) return line.substr(b);
  }
  return "";
}

// The last word of the first line of a page that holds the given line label: the amount the
// line prints.
std::string Amount(const std::string& page, const std::string& label) {
  std::istringstream in(page);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find(label) == std::string::npos) continue;
    size_t e = line.find_last_not_of(' ');
    size_t s = line.find_last_of(' ', e);
    return line.substr(s + 1, e - s);
  }
  return "";
}

// PRALL prints each form of the return in the order of the complete return's list: Form 1040,
// Schedules A, B, C (each business's two pages before the next business), D, E, F, SE (the
// taxpayer's before the spouse's), Form 2119, the W-2 worksheet (one page per W-2) and the
// exception report. Schedule F's page 2 is the accrual method's and prints nothing here.
TEST_F(FullReturn, CompleteReturnPrintsEveryPageInOrder) {
  const std::string file = dir_ + "/prall.txt";
  std::string out, err;
  ASSERT_EQ(txutil::Run({"print", dir_, "91", "--pages", "PRALL", "-o", file}, out, err), 0) << err;
  std::vector<std::string> pages = Pages(file);
  const char* const kHeadings[] = {
      "Form 1040  U.S. Individual Income Tax Return  1991",
      "Form 1040 (1991)",
      "SCHEDULE A              Itemized Deductions",
      "SCHEDULE B (Form 1040)      Interest and Dividend Income",
      "SCHEDULE C                Profit or Loss From Business",
      "Schedule C (Form 1040) 1991",
      "SCHEDULE C                Profit or Loss From Business",
      "Schedule C (Form 1040) 1991",
      "SCHEDULE D (Form 1040)      Capital Gains and Losses",
      "Schedule D (Form 1040) 1991",
      "SCHEDULE E       Supplemental Income and Loss",
      "Schedule E (Form 1040) 1991, continued",
      "SCHEDULE F                  Profit or Loss From Farming",
      "SCHEDULE SE              Social Security Self-Employment Tax",
      "SCHEDULE SE              Social Security Self-Employment Tax",
      "Form 2119               Sale of Your Home",
      "W-2 WORKSHEET",
      "W-2 WORKSHEET",
      "EXCEPTION REPORT",
  };
  ASSERT_EQ(pages.size(), std::size(kHeadings)) << out;
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(Heading(pages[i]).rfind(kHeadings[i], 0), 0u) << "page " << i + 1 << ": " << Heading(pages[i]);
  }
  // The bottom lines as printed: businesses A and B, the farm, both Schedules SE.
  EXPECT_EQ(Amount(pages[4], "31 Net profit"), "43,000.");
  EXPECT_NE(pages[5].find("RIVERA HARDWARE"), std::string::npos);
  EXPECT_EQ(Amount(pages[5], "40 Cost of goods sold"), "28,000.");
  EXPECT_EQ(Amount(pages[6], "31 Net profit"), "(3,000.)");
  EXPECT_EQ(Amount(pages[12], "35 Net farm profit"), "14,000.");
  EXPECT_NE(pages[13].find("123-45-6789"), std::string::npos);
  EXPECT_EQ(Amount(pages[13], "15 Self-employment tax"), "2,733.");
  EXPECT_NE(pages[14].find("987-65-4321"), std::string::npos);
  EXPECT_EQ(Amount(pages[14], "15 Self-employment tax"), "1,978.");
  EXPECT_EQ(Amount(pages[1], "47 Self-employment tax"), "4,711");
  EXPECT_EQ(Amount(pages[1], "64 Amount you owe"), "32,730");
}

}  // namespace
