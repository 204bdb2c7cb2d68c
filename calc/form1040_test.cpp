// Tests of the Form 1040 handlers: the lines of both pages from Summary, the deduction,
// exemptions, tax, payments and the refund or amount owed, the description fields with
// amounts, the screens' fields against what the handlers compute, and the 32-bit extremes.
#include "calc/form1040.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "calc/framework.h"
#include "calc/handler_table.h"
#include "calc/summary.h"
#include "calc/tax.h"
#include "console/field_desc.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "screens/screen_ids.h"
#include "screens/screens.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

namespace a = screens::area_1040a;
namespace b = screens::area_1040b;

// The filing status lives in two places that have to agree: the store holds a zero-based index
// with flags for joint and separate, Summary holds the number itself. For 3 the index is 2, joint
// is false, separate is true and Summary gets 3.
void SetStatus(int number) {
  store::Status().index = number - 1;
  store::Status().joint = number == 2;
  store::Status().separate = number == 3;
  Sum(sum::kFilingStatus) = number;
}

// Runs the two page handlers on one shared buffer while keeping each page's contents outside it.
// The bool parameter picks the buffer: false is the screen buffer, true the second buffer. A test
// sets fields through P1 and P2, calls RunPage1 or RunPage2, and reads the results back through
// the same accessors; Summary carries values from page 1 to page 2.
class Form1040 : public ::testing::TestWithParam<bool> {
 protected:
  // The status is set after the resets so that nothing they do can undo it. Tests that need
  // another status call SetStatus again themselves.
  void SetUp() override {
    store::ResetScreenRecords();
    store::ResetNavigation();
    Remarks() = RemarkList();
    SetStatus(1);
    page1_ = &store::ThirdBuf();  // a page buffer of its own
  }
  // Remarks, status and screen records are global and outlive the fixture, so they are put back
  // here for whatever test runs next.
  void TearDown() override {
    Remarks() = RemarkList();
    store::Status() = store::FilingStatus();
    store::ResetScreenRecords();
  }
  // The buffer the pages run in: the screen buffer on the screens, the second buffer in the
  // complete calculation.
  store::ScreenBuf& Buf() { return GetParam() ? store::SecondBuf() : store::ScreenBuffer(); }
  // The buffer this run does not use. A test can check that it stays zero, which shows the handler
  // worked only through the selected record.
  store::ScreenBuf& Other() { return GetParam() ? store::ScreenBuffer() : store::SecondBuf(); }
  // Page 1 is computed into its own buffer's copy, page 2 into Buf(): both pages share one
  // buffer in the program (one at a time), so each is run in Buf() from its own contents.
  void RunPage1() {
    // The handler takes no buffer argument, so the record has to be selected before the call.
    store::UseRec(Buf());
    // The kept page goes in before the handler and comes out after it: 130 numeric slots and 769
    // bytes of text, the last byte being the terminator. A second run therefore starts from the
    // results of the first, as a recalculation does.
    std::memcpy(Buf().numeric, page1_->numeric, sizeof(int32_t) * 130);
    std::memcpy(Buf().text, page1_->text, 769);
    Form1040Page1Handler(3);
    std::memcpy(page1_->numeric, Buf().numeric, sizeof(int32_t) * 130);
    std::memcpy(page1_->text, Buf().text, 769);
  }
  void RunPage2() {
    // The same round trip as page 1, except that page 2 is kept in the fixture's own arrays, whose
    // sizes give the byte counts.
    store::UseRec(Buf());
    std::memcpy(Buf().numeric, page2_, sizeof page2_);
    std::memcpy(Buf().text, page2_text_, sizeof page2_text_);
    Form1040Page2Handler(3);
    std::memcpy(page2_, Buf().numeric, sizeof page2_);
    std::memcpy(page2_text_, Buf().text, sizeof page2_text_);
  }
  // Refers to the kept copy, not to the buffer the handler works in. A value set here takes effect
  // at the next RunPage1.
  int32_t& P1(int slot) { return page1_->numeric[slot]; }
  // Text areas count from 1, so area 1 is byte 0 of the text.
  char* P1Text(int area) { return page1_->text + area - 1; }
  int32_t& P2(int slot) { return page2_[slot]; }
  char* P2Text(int area) { return page2_text_ + area - 1; }
  // The width is passed explicitly because a field is padded with blanks and has no terminator of
  // its own. Comparisons therefore include the padding.
  std::string P2Str(int area, int width) { return std::string(P2Text(area), static_cast<size_t>(width)); }
  std::string P1Str(int area, int width) { return std::string(P1Text(area), static_cast<size_t>(width)); }
  // Page 2 text starts as zero bytes, not blanks, so a test calls this before its first RunPage2.
  // It fills 768 blanks and the terminator and leaves Summary and the taxpayer record as they are.
  void ClearPage2() {
    std::memset(page2_, 0, sizeof page2_);
    std::memset(page2_text_, ' ', sizeof page2_text_ - 1);
    page2_text_[sizeof page2_text_ - 1] = '\0';
  }

  // Borrowed from the store in SetUp; the fixture does not own it.
  store::ScreenBuf* page1_ = nullptr;
  int32_t page2_[130] = {};
  char page2_text_[769] = {};
};

// Each TEST_P of the fixture runs twice, once for each buffer, and the lambda puts the buffer's
// name into the test name so that a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(Buffers, Form1040, ::testing::Values(false, true),
                         [](const auto& param_info) { return param_info.param ? "SecondBuffer" : "ScreenBuffer"; });

TEST_P(Form1040, AnEmptyReturnHasTheStandardDeductionAndNoTax) {
  ClearPage2();
  Remarks().collecting = true;
  RunPage1();
  RunPage2();
  EXPECT_EQ(Sum(sum::kExemptions), 0);
  EXPECT_EQ(Sum(sum::kTotalIncome), 0);
  EXPECT_EQ(Sum(sum::kAgi), 0);
  EXPECT_EQ(P2(b::kStandardDeduction), 3400);
  EXPECT_EQ(Sum(sum::kStandardDeduction), 3400);
  EXPECT_EQ(P2(b::kLine35), -3400);
  EXPECT_EQ(Sum(sum::kTaxableIncome), -3400);
  EXPECT_EQ(P2(b::kTaxableIncome), 0);
  EXPECT_EQ(P2(b::kTax), 0);
  EXPECT_EQ(*P2Text(b::kTaxTableBox), 'Y');
  EXPECT_EQ(P2Str(b::kItemizing, 1), "N");
  EXPECT_EQ(P2(b::kOverpaid), 0);
  EXPECT_EQ(P2(b::kAmountOwed), 0);
  EXPECT_EQ(Sum(sum::kOwedLessRefunded), 0);
  // Neither 6a nor 33b checked.
  ASSERT_EQ(Remarks().count, 1);
  EXPECT_EQ(Remarks().numbers[0], 27);
}

// Married filing jointly, two W-2 forms (the W-2 handler's Summary values set directly),
// both exempt, two children at home.
TEST_P(Form1040, AJointReturnWithTwoW2sFromTotalIncomeToTheAmountOwed) {
  // Replaces the single status of SetUp, and has to come before either page runs because the
  // deduction and the tax depend on it.
  SetStatus(2);
  Sum(sum::kLine7Wages.taxpayer) = 30000;      // wages, taxpayer
  Sum(sum::kLine7Wages.spouse) = 25000;        // wages, spouse
  Sum(sum::kFederalWithheld.taxpayer) = 3000;  // federal tax withheld, taxpayer
  Sum(sum::kFederalWithheld.spouse) = 2500;    // spouse
  Sum(sum::kTaxableInterest) = 700;            // taxable interest
  *P1Text(a::kLine6aYourself) = 'Y';
  *P1Text(a::kLine6bSpouse) = 'Y';
  P1(a::kChildrenWithYou) = 2;
  RunPage1();
  EXPECT_EQ(P1(a::kBoxes6a6b), 2);
  // Two checked boxes and two children make 4.
  EXPECT_EQ(P1(a::kExemptions), 4);
  EXPECT_EQ(Sum(sum::kExemptions), 4);
  // Page 1 also leaves the 6a answer in the taxpayer record, where page 2 finds it for its
  // remarks.
  EXPECT_EQ(store::TaxpayerBuf().text[store::tp::kLine6a], 'Y');
  EXPECT_EQ(P1(a::kWages), 55000);
  EXPECT_EQ(Sum(sum::kWages), 55000);
  EXPECT_EQ(P1(a::kTotalIncome), 55700);
  EXPECT_EQ(Sum(sum::kTotalIncome), 55700);
  EXPECT_EQ(P1(a::kAgi), 55700);
  EXPECT_EQ(Sum(sum::kAgi), 55700);

  ClearPage2();
  // Page 1 has to run first: page 2 takes the adjusted gross income and the number of exemptions
  // from Summary, where page 1 has just stored them.
  RunPage2();
  EXPECT_EQ(P2(b::kAgi), 55700);
  EXPECT_EQ(P2(b::kStandardDeduction), 5700);
  EXPECT_EQ(P2(b::kDeduction), 5700);
  EXPECT_EQ(P2(b::kLine35), 50000);
  // 4 exemptions at 2,150 are 8,600, and 50,000 - 8,600 leaves the 41,400 of the next check.
  EXPECT_EQ(P2(b::kExemptionAmount), 8600);
  EXPECT_EQ(P2(b::kTaxableIncome), 41400);
  // Tax table row 41,400-41,450, middle 41,425: 5,100 + 28 % of 7,425 = 7,179.
  EXPECT_EQ(P2(b::kTax), 7179);
  EXPECT_EQ(*P2Text(b::kTaxTableBox), 'Y');
  EXPECT_EQ(P2(b::kTotalTax), 7179);
  EXPECT_EQ(Sum(sum::kTotalTax), 7179);
  EXPECT_EQ(P2(b::kWithheldW2), 5500);
  EXPECT_EQ(P2(b::kTotalPayments), 5500);
  EXPECT_EQ(Sum(sum::kTotalPayments), 5500);
  // 7,179 of tax less 5,500 withheld is 1,679. Summary holds the same figure with a sign: positive
  // when owed, negative when refunded.
  EXPECT_EQ(P2(b::kAmountOwed), 1679);
  EXPECT_EQ(P2(b::kOverpaid), 0);
  EXPECT_EQ(Sum(sum::kOwedLessRefunded), 1679);
  // The other buffer was not touched.
  for (int i = 0; i < 130; ++i) ASSERT_EQ(Other().numeric[i], 0) << i;
}

// Almost every source of income and adjustment gets an amount here, so a source that is dropped or
// counted twice shifts one of the totals below.
TEST_P(Form1040, IncomeAndAdjustmentLinesComeFromSummary) {
  Sum(sum::kDependentCareBenefits) = 400;                                                // dependent care benefits
  Sum(sum::kTaxExemptInterest) = 120;                                                    // tax-exempt interest
  Sum(sum::kDividends) = 300;                                                            // dividends
  Sum(sum::kScheduleCProfit.taxpayer) = 1000, Sum(sum::kScheduleCProfit.spouse) = -200;  // Schedule C
  Sum(sum::kCapitalGain) = -3000;                                                        // capital loss
  Sum(sum::kCapitalGainDistributions) = 50;                                              // distributions, no Schedule D
  Sum(sum::kIraDistributions.taxpayer) = 900, Sum(sum::kIraTaxable.taxpayer) = 800;      // IRA distributions
  Sum(sum::kPensions) = 600, Sum(sum::kPensionsTaxable) = 500;                           // pensions
  Sum(sum::kScheduleETotal) = 250;                                                       // Schedule E
  Sum(sum::kScheduleFProfit.taxpayer) = -100;                                            // Schedule F
  Sum(sum::kSocialSecurity) = 2000, Sum(sum::kSocialSecurityTaxable) = 1000;             // social security
  Sum(sum::kOtherIncome) = 75;                                                           // other income
  Sum(sum::kIraDeduction.taxpayer) = 2000;                                               // IRA deduction
  Sum(sum::kSeTax.taxpayer) = 1413;                                                      // self-employment tax
  Sum(sum::kPerformingArtist.taxpayer) = 30;                                             // performing artists
  // The description goes into the taxpayer record, not onto the page; page 1 has to copy it to its
  // own field.
  std::memcpy(store::TaxpayerBuf().text + store::tp::kLine22Description, "Jury duty            ",
              store::tp::kLine22DescriptionWidth);
  P1(a::kStateRefunds) = 10;
  P1(a::kKeoghYours) = 40;
  P1(a::kEarlyWithdrawalPenalty) = 5;
  RunPage1();
  // No wages are set, so the 400 of dependent care benefits is all that this line holds.
  EXPECT_EQ(P1(a::kWages), 400);
  EXPECT_EQ(P1(a::kBusinessIncome), 800);
  EXPECT_EQ(P1(a::kCapitalGainDistributions), 50);
  // The page shows the full 2,000 of benefits, but only the taxable 1,000 enters total income.
  EXPECT_EQ(P1(a::kSocialSecurity), 2000);
  EXPECT_EQ(P1Str(a::kOtherIncomeDescription, a::kOtherIncomeDescriptionWidth), "Jury duty            ");
  // P = 400 + 0 + 300 + 10 + 0 + 800 - 3000 + 0 + 500 + 250 - 100 + 0 + 800 + 75 + 50 = 85.
  EXPECT_EQ(P1(a::kTotalIncome), 85 + 1000);
  // This base leaves out the taxable benefits themselves and adds the tax-exempt interest: 85 +
  // 120 = 205.
  EXPECT_EQ(Sum(sum::kIncomeForSocialSecurity), 85 + 120);
  EXPECT_EQ(P1(a::kHalfSeTax), 707);  // 706.5 rounded half up
  EXPECT_EQ(P1(a::kKeogh), 40);
  EXPECT_EQ(Sum(sum::kKeogh.taxpayer), 40);
  EXPECT_EQ(Sum(sum::kEarlyWithdrawalPenalty), 5);
  EXPECT_EQ(P1(a::kWriteInAdjustments), 30);
  EXPECT_EQ(P1(a::kAdjustments), 2000 + 40 + 5 + 30 + 707);
  // The same adjustments without the 2,000 IRA deduction: 782 instead of 2,782.
  EXPECT_EQ(Sum(sum::kAdjustmentsWithoutIra), 40 + 5 + 30 + 707);
  // 1,085 - 2,782 = -1,697: adjusted gross income is not held at zero.
  EXPECT_EQ(P1(a::kAgi), 1085 - 2782);
  // With Schedule D carrying the distributions, line 14 is empty.
  Sum(sum::kFormData) = 0x20;
  RunPage1();
  // The 50 is still in Summary, so it is the changed form data alone that empties the line.
  EXPECT_EQ(P1(a::kCapitalGainDistributions), 0);
}

// The runs build on one another: the description stays in the kept page, so each RunPage1 has to
// recognise and replace the amount the run before it wrote. The field is 15 wide, with the text at
// the left and the amount ending at the right edge.
TEST_P(Form1040, TheLine30DescriptionCarriesQpaAndTheAmount) {
  Remarks().collecting = true;
  Sum(sum::kPerformingArtist.taxpayer) = 1200;
  RunPage1();
  EXPECT_EQ(P1Str(a::kLine30Description, 15), "QPA      1,200.");
  RunPage1();  // recomputing keeps it
  EXPECT_EQ(P1Str(a::kLine30Description, 15), "QPA      1,200.");
  // The artists' amount gone and only another write-in left: QPA goes, the amount stays.
  Sum(sum::kPerformingArtist.taxpayer) = 0;
  P1(a::kOtherAdjustment) = 75;
  RunPage1();
  // The typed 75 is now the whole amount. The handler takes back the QPA it wrote itself, whereas
  // the user's own text further down stays.
  EXPECT_EQ(P1Str(a::kLine30Description, 15), "            75.");
  // A description of the user's own with an artists' amount: kept, remark 5.
  std::memcpy(P1Text(a::kLine30Description), "Jury pay       ", 15);
  Sum(sum::kPerformingArtist.taxpayer) = 20;
  RunPage1();
  // Both write-ins share the line: 20 for the artist and the 75 still in the entry field make 95.
  EXPECT_EQ(P1Str(a::kLine30Description, 15), "Jury pay    95.");
  ASSERT_EQ(Remarks().count, 1);
  EXPECT_EQ(Remarks().numbers[0], 5);
  // No amount left: the old figure does not stay in the description.
  Sum(sum::kPerformingArtist.taxpayer) = 0;
  P1(a::kOtherAdjustment) = 0;
  RunPage1();
  EXPECT_EQ(P1Str(a::kLine30Description, 15), "Jury pay       ");
}

// An old amount is recognised at the right end by its period, its brackets or its stars; other
// trailing digits count as text. Zero removes the old amount and writes none, and a negative
// amount is shown in brackets.
TEST(AmountIntoDescription, KeepsTheTextAndReplacesTheOldAmount) {
  struct Case {
    const char* before;
    int32_t amount;
    // Its length also sets the width of the field, so it has to be at least as long as the text
    // before.
    const char* after;
  } cases[] = {
      {"          ", 5, "        5."},
      {"Tax 2106  ", 0, "Tax 2106  "},       // digits without a period are the user's text
      {"Tax 2106  ", 7, "Tax 2106 7."},
      {"Lump   12.", 3456, "Lump 3,456."},
      {"Lump   12.", -4, "Lump   (4.)"},
      {"Lump  (4.)", 9, "Lump     9."},
      {"1,000.    ", 0, "          "},
      // An amount wider than the room after the text shows as stars and leaves the text whole.
      {"QPA", 123456789, "QPA ***********"},
      {"QPA ***********", 5, "QPA          5."},
      {"QPA    1,000.  ", 12345678, "QPA 12,345,678."},
  };
  for (const Case& c : cases) {
    // The widest case takes 15 characters, so zero bytes remain behind the field.
    char field[20] = {};
    std::memcpy(field, c.before, std::strlen(c.before));
    const int width = static_cast<int>(std::strlen(c.after));
    for (int i = static_cast<int>(std::strlen(c.before)); i < width; ++i) field[i] = ' ';
    // In a field of 15, "QPA" and one blank leave 11 places. 12,345,678. takes exactly 11 and
    // fits; 123,456,789. needs 12 and turns into 11 stars.
    AmountIntoDescription(field, width, c.amount);
    EXPECT_EQ(std::string(field, static_cast<size_t>(width)), c.after) << c.before << " / " << c.amount;
  }
}

struct DeductionCase {
  const char* name;
  int status;
  const char* boxes;  // text 0..3 of page 2
  bool dependent, spouse_itemizes, itemize_anyway;
  int32_t itemized, earned_wages;
  int32_t want_standard, want_deduction;
  char want_itemizing;
};

// The itemized amount is taken when it is larger than the standard deduction or when the
// itemize-anyway box is checked; a tie goes to the standard. A spouse who itemizes brings the
// standard deduction down to 0, and the mark is then Y only if there is something to itemize.
TEST_P(Form1040, TheDeductionOfLine34) {
  // A checked box adds 850 for a single filer and 650 on a joint return: 3,400 + 2 x 850 = 5,100
  // and 5,700 + 4 x 650 = 8,300. A dependent gets earned income, but at least 550 and at most the
  // usual amount: 300 gives 550, 4,000 gives 3,400. The box is added afterwards: 1,000 + 850 =
  // 1,850.
  const DeductionCase cases[] = {
      {"single, two boxes", 1, "YY  ", false, false, false, 0, 0, 5100, 5100, 'N'},
      {"single counts only its own boxes", 1, "YYYY", false, false, false, 0, 0, 5100, 5100, 'N'},
      {"head of household likewise", 4, "Y YY", false, false, false, 0, 0, 5850, 5850, 'N'},
      {"joint, four boxes", 2, "YYYY", false, false, false, 0, 0, 8300, 8300, 'N'},
      {"separate, spouse boxes count", 3, "  YY", false, false, false, 0, 0, 4150, 4150, 'N'},
      {"itemized larger", 1, "    ", false, false, false, 3401, 0, 3400, 3401, 'Y'},
      {"itemized equal takes the standard", 1, "    ", false, false, false, 3400, 0, 3400, 3400, 'N'},
      {"equal, but itemize anyway", 1, "    ", false, false, true, 3400, 0, 3400, 3400, 'Y'},
      {"itemize anyway with less", 1, "    ", false, false, true, 1000, 0, 3400, 1000, 'Y'},
      {"spouse itemizes", 3, "    ", false, true, false, 900, 0, 0, 900, 'Y'},
      {"spouse itemizes, nothing itemized", 3, "    ", false, true, false, 0, 0, 0, 0, 'N'},
      {"dependent with 300 earned", 1, "    ", true, false, false, 0, 300, 550, 550, 'N'},
      {"dependent with 4000 earned", 1, "    ", true, false, false, 0, 4000, 3400, 3400, 'N'},
      {"blind dependent with 1000 earned", 1, " Y  ", true, false, false, 0, 1000, 1850, 1850, 'N'},
  };
  for (const DeductionCase& c : cases) {
    // The rows share Summary and the taxpayer record, so each starts from a reset, and the status
    // is set again after it.
    store::ResetScreenRecords();
    SetStatus(c.status);
    ClearPage2();
    // The four boxes lie next to each other in the text, starting at this area, so one copy sets
    // them all.
    std::memcpy(P2Text(b::kYou65), c.boxes, 4);
    *P2Text(b::kLine33bDependent) = c.dependent ? 'Y' : ' ';
    *P2Text(b::kLine33cSpouseItemizes) = c.spouse_itemizes ? 'Y' : ' ';
    *P2Text(b::kItemizeAnyway) = c.itemize_anyway ? 'Y' : ' ';
    Sum(sum::kItemizedDeductions) = c.itemized;
    Sum(sum::kWages) = c.earned_wages;
    RunPage2();
    EXPECT_EQ(P2(b::kStandardDeduction), c.want_standard) << c.name;
    EXPECT_EQ(P2(b::kDeduction), c.want_deduction) << c.name;
    EXPECT_EQ(*P2Text(b::kItemizing), c.want_itemizing) << c.name;
    EXPECT_EQ(store::TaxpayerBuf().text[store::tp::kItemizing], c.want_itemizing) << c.name;
    EXPECT_EQ(Sum(sum::kStandardDeduction), c.want_standard) << c.name;
    if (c.dependent) {
      EXPECT_EQ(P2(b::kTotalEarnedIncome), c.earned_wages) << c.name;
    }
  }
}

// 1,000 - 71 + 200 + 500 is 1,629, and the typed 100 makes 1,729. That lies between the floor of
// 550 and the ceiling of 3,400, so it becomes the deduction unchanged.
TEST_P(Form1040, ADependentsEarnedIncomeAddsTheOtherEarnedIncome) {
  ClearPage2();
  *P2Text(b::kLine33bDependent) = 'Y';
  Sum(sum::kScheduleCProfit.taxpayer) = 1000;  // Schedule C profit
  Sum(sum::kSeTax.taxpayer) = 141;             // self-employment tax: half is 71 (70.5 rounded up)
  Sum(sum::kScheduleFProfit.taxpayer) = 200;   // Schedule F
  Sum(sum::kWages) = 500;                      // wages
  P2(b::kOtherEarnedIncome) = 100;
  RunPage2();
  EXPECT_EQ(P2(b::kDependentEarnedIncome), 1000 - 71 + 200 + 500);
  EXPECT_EQ(P2(b::kTotalEarnedIncome), 1729);
  EXPECT_EQ(P2(b::kStandardDeduction), 1729);
}

// Remark 23 comes when both lines are checked, 27 when neither is; exactly one checked gives none.
TEST_P(Form1040, RemarksOfLines6aAnd33b) {
  struct Case {
    char line6a;
    char line33b;
    int remark;  // 0 = none
  } cases[] = {{'Y', 'Y', 23}, {' ', ' ', 27}, {'Y', ' ', 0}, {' ', 'Y', 0}};
  for (const Case& c : cases) {
    // A new list for each case, so that the count belongs to this run alone.
    Remarks() = RemarkList();
    Remarks().collecting = true;
    ClearPage2();
    // Page 1 does not run here, so its answer is put directly where page 2 reads it.
    store::TaxpayerBuf().text[store::tp::kLine6a] = c.line6a;
    *P2Text(b::kLine33bDependent) = c.line33b;
    RunPage2();
    if (c.remark == 0) {
      EXPECT_EQ(Remarks().count, 0);
    } else {
      ASSERT_EQ(Remarks().count, 1);
      EXPECT_EQ(Remarks().numbers[0], c.remark);
    }
  }
}

// The tax has an order of choice: Form 8615, then the Schedule D computation, then the table or
// the rate schedule. Four neighbouring boxes show the choice, in the order table, rate schedule,
// Schedule D, Form 8615, and exactly one holds Y.
TEST_P(Form1040, Form8615TaxComesBeforeTheScheduleDTax) {
  ClearPage2();
  Sum(sum::kAgi) = 80000;
  Sum(sum::kForm8615Tax) = 1234;
  Sum(sum::kCapitalGainsRateTax) = 999;
  RunPage2();
  EXPECT_EQ(P2(b::kTax), 1234);
  EXPECT_EQ(P2(b::kForm8615Tax), 1234);
  EXPECT_EQ(P2Str(b::kTaxTableBox, 4), "   Y");
  Sum(sum::kForm8615Tax) = 0;
  // The page still holds the results of the run before, so this also checks that the old box and
  // the old Form 8615 amount are removed.
  RunPage2();
  EXPECT_EQ(P2(b::kTax), 999);
  EXPECT_EQ(P2(b::kForm8615Tax), 0);
  EXPECT_EQ(P2Str(b::kTaxTableBox, 4), "  Y ");
  Sum(sum::kCapitalGainsRateTax) = 0;  // taxable 80,000 - 3,400 - 0 exemptions: the rate schedule
  RunPage2();
  EXPECT_EQ(P2(b::kTax), ComputeTax(76600, 1));
  EXPECT_EQ(P2Str(b::kTaxTableBox, 4), " Y  ");
}

// Follows page 2 from the tax to the refund with small, mostly different amounts, so that a wrong
// total points to the line that was missed.
TEST_P(Form1040, CreditsOtherTaxesAndPayments) {
  ClearPage2();
  Sum(sum::kAgi) = 30000 + 3400;  // taxable income 30,000 for a single filer: tax 5,762
  store::TaxpayerBuf().text[store::tp::kChildCareAmtLimit] = 'Y';
  Sum(sum::kChildCareCredit) = 100;  // child care credit
  Sum(sum::kElderlyCredit) = 50;     // credit for the elderly
  P2(b::kForeignTaxCredit) = 25;
  P2(b::kForm3800Credit) = 10;
  P2(b::kOtherFormCredit) = 5;
  P2(b::kForm8814Tax) = 20;
  P2(b::kForm4972Tax) = 30;
  Sum(sum::kSeTax.taxpayer) = 400, Sum(sum::kSeTax.spouse) = 300;  // self-employment tax
  Sum(sum::kAmt) = 70;                                             // minimum tax
  P2(b::kForm8611Recapture) = 8;
  Sum(sum::kSsTaxOnTips.taxpayer) = 3, Sum(sum::kMedicareTaxOnTips.spouse) = 4;  // tip taxes
  P2(b::kIraTax) = 9;
  Sum(sum::kAdvanceEic.taxpayer) = 11;  // advance EIC
  P2(b::kOtherTax) = 12;
  std::memcpy(P2Text(b::kOtherTaxDescription), "Recapture", 9);
  Sum(sum::kFederalWithheld.taxpayer) = 6000;
  P2(b::kWithheld1099) = 100;
  P2(b::kEstimatedPayments) = 200;
  Sum(sum::kEic) = 300, Sum(sum::kExcessSsWithheld) = 40;
  P2(b::kForm4136Credit) = 7;
  RunPage2();
  EXPECT_EQ(P2(b::kTax), 5762);
  // Form 8814 joins the tax first, 5,762 + 20 = 5,782, and Form 4972 after it, + 30 = 5,812.
  // Summary keeps the step in between.
  EXPECT_EQ(Sum(sum::kTaxPlus8814), 5782);
  EXPECT_EQ(P2(b::kTaxBeforeCredits), 5812);
  EXPECT_EQ(P2Str(b::kLine41Amt, 3), "AMT");
  EXPECT_EQ(P2Str(b::kLine42Amt, 3), "   ");
  EXPECT_EQ(Sum(sum::kForeignTaxCredit), 25);
  EXPECT_EQ(P2(b::kOtherCredits), 15);
  // 100 child care + 50 elderly + 25 foreign tax + 15 other = 190, which leaves 5,812 - 190 =
  // 5,622.
  EXPECT_EQ(P2(b::kTotalCredits), 190);
  EXPECT_EQ(P2(b::kTaxAfterCredits), 5622);
  EXPECT_EQ(Sum(sum::kTaxAfterCredits), 5622);
  EXPECT_EQ(P2(b::kSeTax), 700);
  EXPECT_EQ(Sum(sum::kRecaptureTaxes), 8);
  // The taxpayer's 3 and the spouse's 4 come from two different taxes on tips, yet share one line.
  EXPECT_EQ(P2(b::kSsTaxes), 7);
  EXPECT_EQ(P2(b::kTotalTax), 5622 + 700 + 70 + 8 + 7 + 9 + 11 + 12);
  EXPECT_EQ(P2Str(b::kOtherTaxDescription, b::kOtherTaxDescriptionWidth), "Recapture           12.");
  EXPECT_EQ(P2(b::kWithheld), 6100);
  EXPECT_EQ(Sum(sum::kWithheld1099), 100);
  EXPECT_EQ(Sum(sum::kForm4136Credit), 7);
  EXPECT_EQ(P2(b::kTotalPayments), 6100 + 200 + 300 + 40 + 7);
  // Payments of 6,647 against a total tax of 6,439 leave 208. With nothing to be applied and no
  // penalty, all of it is refunded.
  EXPECT_EQ(P2(b::kOverpaid), 6647 - 6439);
  EXPECT_EQ(P2(b::kRefund), 208);
  EXPECT_EQ(Sum(sum::kOwedLessRefunded), -208);
}

// In each row overpaid equals refund plus applied, and net is owed less refund, so a refund counts
// as negative.
struct RefundCase {
  const char* name;
  int32_t tax, payments, penalty, apply;
  int32_t overpaid, refund, applied, owed, net;
};

// The amount to apply is taken by its size and limited to what was overpaid. A penalty is taken
// off the overpayment first: 50 overpaid against a penalty of 80 leaves 30 owed. The extreme rows
// need wider arithmetic, since the size of INT32_MIN does not fit in 32 bits.
TEST_P(Form1040, RefundAppliedAmountOrAmountOwed) {
  const RefundCase cases[] = {
      {"owed", 5000, 4000, 0, 0, 0, 0, 0, 1000, 1000},
      {"refund", 4000, 5000, 0, 0, 1000, 1000, 0, 0, -1000},
      {"part applied to 1992", 4000, 5000, 0, 300, 1000, 700, 300, 0, -700},
      {"more applied than overpaid", 4000, 5000, 0, 1500, 1000, 0, 1000, 0, 0},
      {"a negative amount to apply is its size", 4000, 5000, 0, -300, 1000, 700, 300, 0, -700},
      {"the penalty turns a refund into an amount owed", 4000, 4050, 80, 0, 0, 0, 0, 30, 30},
      {"a negative penalty is none", 4000, 4050, -80, 0, 50, 50, 0, 0, -50},
      {"the most negative amount to apply", 0, 10, 0, INT32_MIN, 10, 0, 10, 0, 0},
      {"payments at the edge", 0, INT32_MAX, 0, 0, INT32_MAX, INT32_MAX, 0, 0, -INT32_MAX},
      {"tax at the edge, negative payments", INT32_MAX, INT32_MIN, INT32_MAX, 0, 0, 0, 0, INT32_MAX, INT32_MAX},
  };
  for (const RefundCase& c : cases) {
    ClearPage2();
    Sum(sum::kEstimatedTaxPenalty) = c.penalty;
    P2(b::kOtherTax) = c.tax;          // the total tax, through the write-in of line 53
    P2(b::kEstimatedPayments) = c.payments;
    P2(b::kApplyTo1992) = c.apply;
    // With no income the computed tax is 0, so the write-in amount is the whole total tax.
    Sum(sum::kAgi) = 0;
    RunPage2();
    // The checks that follow mean nothing if the total tax is wrong, so a failure here ends the
    // test, including the remaining rows.
    ASSERT_EQ(P2(b::kTotalTax), c.tax) << c.name;
    EXPECT_EQ(P2(b::kOverpaid), c.overpaid) << c.name;
    EXPECT_EQ(P2(b::kRefund), c.refund) << c.name;
    EXPECT_EQ(P2(b::kAppliedTo1992), c.applied) << c.name;
    EXPECT_EQ(Sum(sum::kAppliedTo1992), c.applied) << c.name;
    EXPECT_EQ(P2(b::kAmountOwed), c.owed) << c.name;
    EXPECT_EQ(Sum(sum::kOwedLessRefunded), c.net) << c.name;
  }
}

// Sums beyond 32 bits have to stop at the nearest limit and not wrap, since a wrapped total would
// turn a huge income into a loss.
TEST_P(Form1040, IncomesAtTheEdgesOfTheRangeSaturate) {
  SetStatus(2);
  for (int k : {sum::kLine7Wages.taxpayer,
                sum::kLine7Wages.spouse,
                sum::kTaxableInterest,
                sum::kDividends,
                sum::kCapitalGain,
                sum::kScheduleETotal,
                sum::kPensions,
                sum::kPensionsTaxable,
                sum::kSocialSecurity,
                sum::kSocialSecurityTaxable,
                sum::kIraDistributions.taxpayer,
                sum::kIraDistributions.spouse,
                sum::kIraTaxable.taxpayer,
                sum::kIraTaxable.spouse,
                sum::kScheduleCProfit.taxpayer,
                sum::kScheduleCProfit.spouse,
                sum::kScheduleFProfit.taxpayer,
                sum::kScheduleFProfit.spouse,
                sum::kOtherIncome,
                sum::kCapitalGainDistributions})
    Sum(k) = INT32_MAX;
  P1(a::kStateRefunds) = INT32_MAX;
  // Two deductions at the negative limit drive the Keogh sum past the bottom of the range, where
  // it has to stay at INT32_MIN.
  P1(a::kKeoghYours) = INT32_MIN;
  P1(a::kKeoghSpouse) = INT32_MIN;
  *P1Text(a::kLine6aYourself) = 'Y';
  // The filer's own box adds 1 to this maximum, which would overflow a plain 32-bit sum.
  P1(a::kOtherDependents) = INT32_MAX;
  RunPage1();
  EXPECT_EQ(P1(a::kWages), INT32_MAX);
  EXPECT_EQ(P1(a::kTotalIncome), INT32_MAX);
  EXPECT_EQ(P1(a::kKeogh), INT32_MIN);
  EXPECT_EQ(P1(a::kAgi), INT32_MAX);  // income less negative adjustments saturates upwards
  EXPECT_EQ(P1(a::kExemptions), INT32_MAX);
  ClearPage2();
  // Set after page 1 has run, so half of this tax is not among the adjustments computed above.
  Sum(sum::kSeTax.taxpayer) = Sum(sum::kSeTax.spouse) = INT32_MAX;
  RunPage2();
  EXPECT_EQ(P2(b::kExemptionAmount), 0);  // far past the phase-out
  EXPECT_EQ(P2(b::kTaxableIncome), INT32_MAX - 5700);
  EXPECT_EQ(P2(b::kTax), ComputeTax(INT32_MAX - 5700, 2));
  EXPECT_EQ(P2(b::kSeTax), INT32_MAX);
  EXPECT_EQ(P2(b::kTotalTax), INT32_MAX);
  // No payments are set, so the whole total tax is owed.
  EXPECT_EQ(P2(b::kAmountOwed), INT32_MAX);
}

TEST_P(Form1040, LossesGiveANegativeIncomeAndNoTax) {
  Sum(sum::kScheduleCProfit.taxpayer) = -60000;  // business loss
  Sum(sum::kLine7Wages.taxpayer) = 10000;
  Sum(sum::kCapitalGain) = -3000;
  RunPage1();
  // -60,000 + 10,000 - 3,000 = -53,000.
  EXPECT_EQ(P1(a::kTotalIncome), -53000);
  EXPECT_EQ(Sum(sum::kAgi), -53000);
  ClearPage2();
  store::TaxpayerBuf().text[store::tp::kLine6a] = 'Y';
  // Set after page 1, which stores its own exemption count in Summary and would overwrite a value
  // set earlier.
  Sum(sum::kExemptions) = 1;
  RunPage2();
  EXPECT_EQ(P2(b::kLine35), -56400);
  EXPECT_EQ(P2(b::kExemptionAmount), 2150);
  // -53,000 - 3,400 - 2,150 = -58,550. Exemptions are still taken off a negative income, and only
  // the page's own field stops at 0.
  EXPECT_EQ(Sum(sum::kTaxableIncome), -58550);
  EXPECT_EQ(P2(b::kTaxableIncome), 0);
  EXPECT_EQ(P2(b::kTax), 0);
  EXPECT_EQ(P2(b::kTaxAfterCredits), 0);
}

// Code 0 sets the prompt for erasing the page. The codes in the loop are checked only for the
// return value 1; code 3, which computes, is left to the other tests.
TEST(Form1040Handlers, EraseAndOtherCodes) {
  store::ResetNavigation();
  EXPECT_EQ(Form1040Page1Handler(0), 1);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE FRONT PAGE OF 1040");
  EXPECT_EQ(Form1040Page2Handler(0), 1);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE BACK PAGE OF 1040");
  for (int code : {1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13}) {
    EXPECT_EQ(Form1040Page1Handler(code), 1) << code;
    EXPECT_EQ(Form1040Page2Handler(code), 1) << code;
  }
  store::ResetNavigation();
}

// The screens of each page, with the number of fields each has.
struct PageScreen {
  int screen;
  int fields;
};
// Index 0 holds the screens of page 1 and index 1 those of page 2, the same numbering as the page
// loop further down.
const std::vector<PageScreen> kPageScreens[2] = {
    {{screens::kScreenE, 38}, {screens::kScreenI, 25}, {screens::kScreenA, 17}},
    {{screens::kScreenT, 30}, {screens::kScreenC, 14}, {screens::kScreenO, 15}, {screens::kScreenP, 20}},
};

TEST(Form1040Handlers, TheTableOfFormsGivesEachPageItsScreens) {
  for (const PageScreen& p : kPageScreens[0]) {
    EXPECT_EQ(HandlerFor(p.screen), &Form1040Page1Handler) << screens::CodeOf(p.screen);
  }
  for (const PageScreen& p : kPageScreens[1]) {
    EXPECT_EQ(HandlerFor(p.screen), &Form1040Page2Handler) << screens::CodeOf(p.screen);
  }
}

// Every field of the seven screens: the counts of the screen table, and a numeric field is
// an entry field exactly when the handler leaves its slot as typed. Each slot starts with
// its own value; after the handler, the computed ones hold something else.
TEST(Form1040Screens, EntryFieldsAreTheSlotsTheHandlersLeaveAlone) {
  for (int page = 0; page < 2; ++page) {
    store::ResetScreenRecords();
    store::Status() = store::FilingStatus();
    store::ScreenBuf& buf = store::ScreenBuffer();
    store::UseRec(buf);
    // Slot 5 starts as 105,000 and slot 6 as 106,000, so even a slot that merely receives a copy
    // of another shows up as changed.
    for (int i = 0; i < buf.numeric_slots; ++i) buf.numeric[i] = 100000 + 1000 * i;
    // Q is neither a Y nor a blank, so no box counts as checked and any text the handler writes
    // over it can be told apart. The terminator stays.
    std::memset(buf.text, 'Q', static_cast<size_t>(buf.text_size - 1));
    int32_t before[130];
    std::memcpy(before, buf.numeric, sizeof before);
    std::string text_before(buf.text, static_cast<size_t>(buf.text_size - 1));
    (page == 0 ? Form1040Page1Handler : Form1040Page2Handler)(3);
    for (const PageScreen& p : kPageScreens[page]) {
      const screens::CompiledScreen& cs = screens::kScreens[p.screen];
      const int n = cs.text_block[screens::kTextBlockFieldCount];
      EXPECT_EQ(n, p.fields) << "screen " << screens::CodeOf(p.screen);
      for (int f = 0; f < n; ++f) {
        // The descriptors are packed one after another at a fixed size, so field f begins f
        // descriptor sizes into the table.
        console::FieldDesc d = console::DecodeFieldDesc(cs.field_table + console::kFieldDescSize * f);
        const std::string what =
            std::string("screen ") + screens::CodeOf(p.screen) + ", field " + std::to_string(f + 1);
        if (console::IsNumericType(d.type)) {
          const bool kept = buf.numeric[d.area] == before[d.area];
          // Works in both directions: an entry field that the handler overwrites fails, and so
          // does a display field that it leaves alone.
          EXPECT_EQ(d.entry_class != 0, kept) << what << " (slot " << d.area << ")";
        } else if (d.entry_class == 0) {
          // A shown text is one the handler writes.
          EXPECT_NE(std::string(buf.text + d.area - 1, static_cast<size_t>(d.width)),
                    text_before.substr(static_cast<size_t>(d.area - 1), static_cast<size_t>(d.width)))
              << what << " (text " << d.area - 1 << ")";
        }
      }
    }
  }
  // The screen buffer is global and still full of the made-up values, so it is reset for the tests
  // that follow.
  store::ResetScreenRecords();
}

}  // namespace
}  // namespace calc
