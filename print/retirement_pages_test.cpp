// The printed pages of the pension, social security and IRA worksheets and Form 8606: which
// stored instances make each page print, the IRA worksheet of the kind the calculation used,
// the marks and words made from the answers, and a calculated return's pages compared with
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
#include "screens/area_0010.h"
#include "screens/area_1040a.h"
#include "screens/area_8606a.h"
#include "screens/area_w040.h"
#include "screens/area_w050.h"
#include "screens/area_w060.h"
#include "screens/screen_ids.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace print {
namespace {
namespace pw = screens::area_w040;
namespace sw = screens::area_w050;
namespace iw = screens::area_w060;
namespace f8 = screens::area_8606a;
namespace tpi = screens::area_0010;

using store::ScreenBuf;
using testing::Lines;
using testing::LineWith;
using testing::AmountOn;

// Stores a small tax return through the shared screen buffer, calculates it, prints a worksheet or
// form and checks the words found on its lines. The taxpayer record comes first, then the input
// screens, then Calculate, then the printing, since results come from what is on file at that
// moment. Tests that loop over cases call Fresh and SetUp again so that one case does not feed the
// next. The derived fixture files a whole return once per test, for the pages compared with golden
// files.
void Put(char* at, const std::string& text) { std::memcpy(at, text.data(), text.size()); }

class RetirementPages : public testing::CalculatedPages {
 protected:
  // The output, template, work area and driver state lives outside the fixture and would carry
  // over from an earlier test, so it is reset here. The records directory is set up before
  // Taxpayer writes into it.
  void SetUp() override {
    RecordsDir::SetUp();
    ResetOutput();
    ResetTemplateState();
    ResetWorkAreas();
    ResetPrintDriver();
    // A fixed date keeps text made from it the same on every run, which the golden files need.
    console::Con().date_text = "02/14/92";
    Taxpayer('2');
  }
  void Taxpayer(char status) {
    store::GetTp();
    char* t = store::TaxpayerBuf().text;
    Put(t + store::tp::kSearchKey, "JOHNSO");
    Put(t + store::tp::kName, "ROBERT J AND MARY K JOHNSON");
    Put(t + store::tp::kTaxpayerSsn, "123-45-6789");
    Put(t + store::tp::kSpouseSsn, "987-65-4321");
    // The area constants count text positions from 1, so they need the - 1; the store::tp offsets
    // count from 0 and are used as they are.
    Put(t + tpi::kTaxpayerLabelName - 1, "ROBERT J JOHNSON");
    Put(t + tpi::kSpouseLabelName - 1, "MARY K JOHNSON");
    t[store::tp::kFilingStatus] = status;
    t[store::tp::kCalculatedOnce] = '1';
    t[store::tp::kCalcStatus] = ' ';
    ASSERT_TRUE(store::PutTp());
    store::GetTp();
  }
  // Reads the instance into the shared buffer before fill runs, so the read cannot overwrite what
  // fill puts there. The changed flag is set by hand because fill writes straight into the arrays.
  // A blank letter stands for a screen without lettered instances. A failed ASSERT_TRUE leaves
  // just this function, and the calling test goes on.
  template <class Fill>
  void Store(int screen, char letter, Fill fill) {
    ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, calc::InstanceId(screen, letter), 0);
    if (letter != ' ') b.text[0] = letter;
    fill(b);
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  // Takes whole dollars: 25,000 is stored as 2,500,000. The product is an int32_t, so dollars must
  // stay at or below 21,474,836. The worksheet fields in these tests hold whole dollars instead.
  void W2(char letter, char owner, int32_t dollars) {
    Store(screens::kScreenW2, letter, [&](ScreenBuf& b) {
      b.text[1] = owner;
      b.numeric[12] = dollars * 100;  // wages in cents
    });
  }
  void Exemptions() {
    Store(screens::kScreenE, ' ', [](ScreenBuf& b) {
      b.text[screens::area_1040a::kLine6aYourself - 1] = 'Y';
      b.text[screens::area_1040a::kLine6bSpouse - 1] = 'Y';
    });
  }
};

// The words after the line's text: its amounts.
std::vector<std::string> AmountsOn(const Lines& lines, const std::string& text) {
  std::string l = LineWith(lines, text);
  std::vector<std::string> words;
  const size_t at = l.find(text);
  // A missing line gives one telling word rather than an empty list, so a test that expects no
  // amounts still fails when the line itself is absent.
  if (at == std::string::npos) return {"(no line with " + text + ")"};
  l = l.substr(at + text.size());
  size_t i = 0;
  while (i < l.size()) {
    while (i < l.size() && l[i] == ' ') ++i;
    size_t j = i;
    while (j < l.size() && l[j] != ' ') ++j;
    std::string w = l.substr(i, j - i);
    // Drops the dot leaders between caption and amounts: "..... 200. 200." gives "200." and
    // "200.". Blank columns leave no entry, and a payer name of two words gives two.
    if (!w.empty() && w.find_first_not_of('.') != std::string::npos) words.push_back(w);
    i = j;
  }
  return words;
}
using Words = std::vector<std::string>;

TEST_F(RetirementPages, EachPagePrintsWhenItsInstanceIsOnFile) {
  struct Case {
    PageId page;
    std::vector<std::pair<int, char>> stored;
    // The number of pages expected. Form 8606 prints one for each person's instance, so S and T
    // together give 2.
    size_t printed;
  } kCases[] = {
      {kPagePensionsWorksheet, {}, 0},
      {kPagePensionsWorksheet, {{screens::kScreenWP2, ' '}}, 1},
      {kPagePensionsWorksheet, {{screens::kScreenWS, ' '}}, 0},
      {kPageSocialSecurityWorksheet, {}, 0},
      {kPageSocialSecurityWorksheet, {{screens::kScreenWS, ' '}}, 1},
      {kPageIraWorksheet, {}, 0},
      {kPageIraWorksheet, {{screens::kScreenWI2N, ' '}}, 1},
      {kPageForm8606, {}, 0},
      {kPageForm8606, {{screens::kScreen8606, 'S'}}, 1},
      {kPageForm8606, {{screens::kScreen8606, 'S'}, {screens::kScreen8606, 'T'}}, 2},
  };
  for (const Case& c : kCases) {
    // Without a new start the social security case with nothing stored would find the WS instance
    // of an earlier case and print a page.
    Fresh();
    SetUp();
    // One number is stored and Calculate is not called, so the count depends on which instances
    // are on file and not on computed results.
    for (auto [screen, letter] : c.stored) Store(screen, letter, [](ScreenBuf& b) { b.numeric[90] = 1; });
    EXPECT_EQ(PrintPlain(c.page).size(), c.printed) << c.page << " " << c.stored.size();
  }
}

// The IRA worksheet prints its common part and the worksheet of the kind the calculation
// chose: worksheet 1 when not covered, worksheet 2 in the phase-out range, neither above it.
TEST_F(RetirementPages, IraWorksheetPrintsTheWorksheetOfItsKind) {
  // The wages act as the income tested against a joint limit of 50,000. At 45,000 there are 5,000
  // left, and at 60,000 nothing is left for a covered filer, while the same wages allow the full
  // 2,000 when not covered. An unanswered question takes worksheet 1 and prints no word.
  struct Case {
    char covered;
    int32_t wages;
    bool sheet1, sheet2;
    std::string covered_word, deduction;
  } kCases[] = {
      {'N', 60000, true, false, "NO", "2,000."},
      {'Y', 45000, false, true, "YES", "1,000."},  // 20 % of 5,000
      {'Y', 60000, false, false, "YES", "0."},
      {' ', 30000, true, false, "", "2,000."},
  };
  for (const Case& c : kCases) {
    Fresh();
    SetUp();
    Exemptions();
    W2('A', 'T', c.wages);
    Store(screens::kScreenWI, ' ', [&](ScreenBuf& b) {
      b.numeric[iw::kContributions] = 2000;
      b.text[iw::kCovered - 1] = c.covered;
    });
    Calculate();
    auto pages = PrintPlain(kPageIraWorksheet);
    // Stops the whole test rather than the one case, because pages[0] must exist for the lines
    // below.
    ASSERT_EQ(pages.size(), 1u);
    const Lines& p = pages[0];
    SCOPED_TRACE(std::string(1, c.covered) + " " + std::to_string(c.wages));
    EXPECT_EQ(!LineWith(p, "IRA DEDUCTION WORKSHEET 1").empty(), c.sheet1);
    EXPECT_EQ(!LineWith(p, "IRA DEDUCTION WORKSHEET 2").empty(), c.sheet2);
    EXPECT_EQ(AmountsOn(p, "Covered by a retirement plan at work (you or spouse)"),
              c.covered_word.empty() ? Words{} : Words{c.covered_word});
    // The second amount is the spouse's, 0 because no spouse contribution is stored.
    EXPECT_EQ(AmountsOn(p, "IRA deduction: Form 1040, lines 24a and 24b"), (Words{c.deduction, "0."}));
  }
}

// The line 21a mark prints for a separate filer who lived apart from the spouse all year.
TEST_F(RetirementPages, SocialSecurityWorksheetMarksLine21a) {
  // The second and third cases each change one condition of the first, which shows that both the
  // status and the answer are needed for the mark.
  struct Case {
    char status, apart;
    Words mark;
  } kCases[] = {{'3', 'Y', {"D"}}, {'3', 'N', {}}, {'2', 'Y', {}}};
  for (const Case& c : kCases) {
    Fresh();
    SetUp();
    // Replaces the status '2' that SetUp has just filed; it must happen before Calculate.
    Taxpayer(c.status);
    Store(screens::kScreenWS, ' ', [&](ScreenBuf& b) {
      b.numeric[sw::kBenefits1] = 9000;
      b.text[sw::kLivedApart - 1] = c.apart;
    });
    Calculate();
    auto pages = PrintPlain(kPageSocialSecurityWorksheet);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(AmountsOn(pages[0], "lived apart all 1991: mark on line 21a"), c.mark) << c.status << c.apart;
  }
}

// A retired couple, calculated: an annuity under the simplified rule and one started before
// 1987, a fully taxable pension, capped social security benefits, and IRA contributions of
// both spouses at the top of the joint phase-out range.
class RetirementReturn : public RetirementPages {
 protected:
  // Calculate comes last, after every input is on file, so the tests of this class need only
  // print.
  void SetUp() override {
    RetirementPages::SetUp();
    Exemptions();
    W2('A', 'T', 25000);
    W2('B', 'S', 4000);
    Store(screens::kScreenWP, ' ', [](ScreenBuf& b) {
      Put(b.text + pw::kPayer1 - 1, "ACME PLAN");
      // First annuity: age 62 gives 240 months, so 12 payments exclude 12 x 100 = 1,200 and 10,800
      // of the 12,000 is taxable.
      b.numeric[pw::kGross1] = 12000;
      b.numeric[pw::kCost1] = 24000;
      b.numeric[pw::kAge1] = 62;
      b.numeric[pw::kPayments1] = 12;
      Put(b.text + pw::kPayer2 - 1, "STATE TRS");
      b.numeric[pw::kGross2] = 6000;
      b.numeric[pw::kCost2] = 13000;
      b.numeric[pw::kAge2] = 58;
      b.numeric[pw::kPayments2] = 12;
      // Leaves 13,000 - 12,600 = 400 of the cost, less than the year's exclusion of 12 x 50 = 600.
      // The kNotLimited2 answer below lets the full 600 stand, so 5,400 is taxable.
      b.numeric[pw::kCostExcludedBefore2] = 12600;
      b.text[pw::kNotLimited2 - 1] = 'Y';
      Put(b.text + pw::kOtherReceived1Text - 1, "UNION PENSION (1099-R)");
      b.numeric[pw::kOtherReceived1] = 1500;
      b.numeric[pw::kOtherTaxable1] = 1500;
    });
    Store(screens::kScreenWS, ' ', [](ScreenBuf& b) {
      Put(b.text + sw::kPayer1 - 1, "ROBERT SSA-1099");
      b.numeric[sw::kBenefits1] = 4000;
      Put(b.text + sw::kPayer2 - 1, "MARY SSA-1099");
      b.numeric[sw::kBenefits2] = 2000;
    });
    Store(screens::kScreenWI, ' ', [](ScreenBuf& b) {
      b.text[iw::kCovered - 1] = 'Y';
      b.numeric[iw::kContributions] = 2000;
      b.numeric[iw::kSpouseContributions] = 1500;
      // Brings the spouse's contributions to 1,500 + 500 = 2,000, the same as the taxpayer's, so
      // both columns of the IRA worksheet show equal amounts.
      b.numeric[iw::kSpouseLaterContributions] = 500;
    });
    Store(screens::kScreen8606, 'T', [](ScreenBuf& b) { b.numeric[f8::kBasisBefore] = 3000; });
    Calculate();
  }
};

TEST_F(RetirementReturn, PensionsWorksheetGolden) {
  auto pages = PrintPlain(kPagePensionsWorksheet);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  EXPECT_EQ(AmountsOn(p, "Payer"), (Words{"ACME", "PLAN", "STATE", "TRS"}));
  EXPECT_EQ(AmountsOn(p, " 4 Number of months for the age"), (Words{"240", "260"}));
  // 24,000 / 240 = 100.00; 13,000 / 260 = 50.00 a month.
  EXPECT_EQ(AmountsOn(p, " 5 Monthly exclusion: 2 / 4"), (Words{"100.00", "50.00"}));
  // Blank columns are dropped, so the single YES does not tell which annuity it belongs to; the
  // golden comparison covers its position.
  EXPECT_EQ(AmountsOn(p, "   Annuity began before 1987"), (Words{"YES"}));
  // The second annuity keeps its exclusion of 600 though only 400 of its cost is left.
  EXPECT_EQ(AmountsOn(p, "10 Exclusion: line 7, at most line 9"), (Words{"1,200.", "600.", "0."}));
  EXPECT_EQ(AmountsOn(p, "11 Taxable amount: line 1 less 10"), (Words{"10,800.", "5,400.", "0."}));
  // Gross 12,000 + 6,000 + 1,500 = 19,500; taxable 10,800 + 5,400 + 1,500 = 17,700.
  EXPECT_EQ(AmountsOn(p, "Total pensions and annuities: line 17a"), (Words{"19,500."}));
  EXPECT_EQ(AmountsOn(p, "Total taxable pensions and annuities: line 17b"), (Words{"17,700."}));
  // Prints the page a second time, now with the printer codes for bold and underline. When golden
  // files are being rewritten nothing is compared here, so the amounts checked above are what
  // still guards the figures.
  testing::ExpectGolden("pages_pensions_worksheet_epson.txt",
                        Print(kPagePensionsWorksheet, testing::EpsonSettings(true, true)));
}

TEST_F(RetirementReturn, SocialSecurityWorksheetGolden) {
  auto pages = PrintPlain(kPageSocialSecurityWorksheet);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  // Wages 29,000 and pensions 17,700: line 4 is 3,000 + 46,700, far over the base of 32,000;
  // the taxable part is half of the benefits.
  EXPECT_EQ(AmountsOn(p, " 1 Total benefits"), (Words{"6,000."}));
  EXPECT_EQ(AmountsOn(p, " 4 Line 2 plus line 3"), (Words{"49,700."}));
  EXPECT_EQ(AmountsOn(p, " 7 Base amount for the filing status"), (Words{"32,000."}));
  // Half of the excess would be (49,700 - 32,000) / 2 = 8,850; half of the benefits, 3,000, is
  // smaller and sets the taxable part.
  EXPECT_EQ(AmountsOn(p, "   Enter on Form 1040, line 21b"), (Words{"3,000."}));
  testing::ExpectGolden("pages_social_security_worksheet_epson.txt",
                        Print(kPageSocialSecurityWorksheet, testing::EpsonSettings(true, true)));
}

TEST_F(RetirementReturn, IraWorksheetGolden) {
  auto pages = PrintPlain(kPageIraWorksheet);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  // Modified AGI 49,700 leaves 300 of the joint range: 20 % is 60, raised to the least
  // reduced limit of 200 for each spouse; the rest of the 2,000 of each is nondeductible.
  EXPECT_EQ(AmountsOn(p, "Modified adjusted gross income"), (Words{"49,700."}));
  EXPECT_EQ(AmountsOn(p, "Worksheet used (1, 2; 0 = no deduction allowed)"), (Words{"2"}));
  EXPECT_EQ(AmountsOn(p, " 5 Line 1 less line 4"), (Words{"300.", "300."}));
  EXPECT_EQ(AmountsOn(p, " 6 20% of line 5, up to $10s, at least $200"), (Words{"200.", "200."}));
  EXPECT_EQ(AmountsOn(p, "IRA deduction: Form 1040, lines 24a and 24b"), (Words{"200.", "200."}));
  EXPECT_EQ(AmountsOn(p, "Nondeductible contributions (Form 8606, line 2)"), (Words{"1,800.", "1,800."}));
  EXPECT_TRUE(LineWith(p, "WORKSHEET 1").empty());
  testing::ExpectGolden("pages_ira_worksheet_epson.txt", Print(kPageIraWorksheet, testing::EpsonSettings(true, true)));
}

// Form 8606 of the taxpayer and the spouse, with the basis 6,000 against a year-end value of
// 18,000 and distributions of 6,000: 0.25 of them nontaxable.
TEST_F(RetirementPages, Form8606Golden) {
  Exemptions();
  Store(screens::kScreen8606, 'S', [](ScreenBuf& b) {
    b.numeric[f8::kYearEndValue] = 18000;
    b.numeric[f8::kBasisBefore] = 6000;
    b.numeric[f8::kDistributions] = 6000;
  });
  Calculate();
  auto pages = PrintPlain(kPageForm8606);
  ASSERT_EQ(pages.size(), 1u);
  const Lines& p = pages[0];
  EXPECT_FALSE(LineWith(p, "MARY K JOHNSON").empty());
  EXPECT_FALSE(LineWith(p, "987-65-4321").empty());
  // The form repeats the line number in front of the amount, so it comes out as the first word.
  EXPECT_EQ(AmountsOn(p, " 6 Subtract line 5 from line 4"), (Words{"6", "6,000."}));
  EXPECT_EQ(AmountsOn(p, " 9 Add lines 7 and 8"), (Words{"9", "24,000."}));
  EXPECT_EQ(AmountsOn(p, "10 Divide line 6 by line 9 (not more than 1.00)"), (Words{"10", "0.25"}));
  EXPECT_EQ(AmountsOn(p, "11 Nontaxable distributions: line 8 times line 10"), (Words{"11", "1,500."}));
  EXPECT_EQ(AmountsOn(p, "Taxable distributions: line 8 less line 11, line 16b"), (Words{"16b", "4,500."}));
  EXPECT_NE(LineWith(p, "Signature").find(std::string(60, '_')), std::string::npos);
  testing::ExpectGolden("pages_form8606_epson.txt", Print(kPageForm8606, testing::EpsonSettings(true, true)));
}

}  // namespace
}  // namespace print
