// Form 1040 page 1: the exemptions of line 6, the income of lines 7 to 23 gathered from the
// other forms' Summary values, the adjustments of lines 24 to 30 and the adjusted gross
// income; and the description fields that carry an amount.
#include "calc/form1040.h"

#include <cstring>
#include <string>
#include <vector>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "console/handler.h"
#include "screens/area_1040a.h"
#include "store/nav.h"

namespace calc {
namespace {

namespace a = screens::area_1040a;

// The ranges of slots that the page adds up, as the lines of the form order them.
static_assert(a::kBoxes6a6b == 51 && a::kOtherDependents == 54);
// The asserts pin the ends of the ranges handed to SumSlots. Renumbering one of these slots in the
// area header stops the build here instead of quietly changing a total.
static_assert(a::kWages == 1 && a::kUnemployment == 12);
// Slots 23 to 29 make up the adjustments. Starting at 25 instead leaves out slots 23 and 24, which
// is how the total without the IRA deductions is formed further down.
static_assert(a::kIraDeduction == 23 && a::kHealthInsurance == 25 && a::kWriteInAdjustments == 29);

// Form-data flags of Schedule D's short-term and long-term pages.
constexpr int32_t kScheduleDParts = sum::kScheduleDShortData | sum::kScheduleDLongData;

// Offsets into the taxpayer's text are used as they stand, from 0, while Field takes an area index
// from 1. Mixing the two up reads the neighbouring byte.
char* TpText() { return store::TaxpayerBuf().text; }
// The page's string bytes of a field, from its area index (string position from 1).
char* Field(int area) { return Text() + (area - 1); }

// A blank is not an amount character, so the backward scan in ClearOldAmount stops at the gap
// between description and amount.
bool IsAmountChar(char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.' || c == '(' || c == ')' || c == '-'; }

// Blanks the amount written last into a description: a trailing run of amount characters
// that ends with its period (" ###,###." or " ###,###.)"), or a run of stars (an amount too
// wide for its room), after a blank or at the start of the field.
void ClearOldAmount(char* field, int width) {
  // With "QPA   1,250." in a field 12 wide, end is 12 and the scan stops at start 6. Cell 5 is
  // blank and the run ends with a period, so cells 6 to 11 are blanked and "QPA" remains.
  int end = width;
  while (end > 0 && field[end - 1] == ' ') --end;
  // The scan takes digits, punctuation and stars alike. Whether the run really is an amount is
  // decided by the tests after it.
  int start = end;
  while (start > 0 && (IsAmountChar(field[start - 1]) || field[start - 1] == '*')) --start;
  // The closing period tells an amount from a number in the user's own text: "FORM 2106" ends in
  // digits alone and is kept. A negative amount ends with ".)", hence the look one character
  // further back.
  const bool ends_like_amount = end > start && (field[end - 1] == '.' || (field[end - 1] == ')' && end - start >= 2 && field[end - 2] == '.'));
  // A run of punctuation without a digit is not an amount. all_stars starts out false for an empty
  // run, so a field ending in a letter, or an entirely blank one, is left alone.
  bool has_digit = false, all_stars = end > start;
  for (int i = start; i < end; ++i) {
    has_digit |= field[i] >= '0' && field[i] <= '9';
    all_stars &= field[i] == '*';
  }
  // The run must stand as a word of its own. In "NO.12." it is ".12." straight after the letter O,
  // so the text stays whole.
  if (((ends_like_amount && has_digit) || all_stars) && (start == 0 || field[start - 1] == ' ')) {
    std::memset(field + start, ' ', static_cast<size_t>(width - start));
  }
}

// The line 30 description: "QPA" while the qualified performing artists' amount is there.
// The program's own amount at its end is no text of the user's.
void Line30Description() {
  // The old amount comes off before the comparisons. Otherwise a field holding nothing but an
  // amount could look like a description of the user's.
  char* d = Field(a::kLine30Description);
  ClearOldAmount(d, a::kLine30DescriptionWidth);
  // Only the first three characters are compared, so whatever follows "QPA" is treated as the
  // program's and goes with it when the field is rewritten.
  const bool qpa = std::memcmp(d, "QPA", 3) == 0;
  if (Slot(a::kPerformingArtists) == 0) {
    // Without a performing artists' amount only a "QPA" description is removed; other text stays
    // for the other adjustment.
    if (qpa) std::memset(d, ' ', a::kLine30DescriptionWidth);
  } else if (qpa || std::memcmp(d, "   ", 3) == 0) {
    std::memset(d, ' ', a::kLine30DescriptionWidth);
    std::memcpy(d, "QPA", 3);
  } else {
    // The user's description already holds the field. It is kept, and a remark is added instead of
    // "QPA".
    AddRemark(5);
  }
}

}  // namespace

// Can be called at every recompute without piling up amounts, because the old one is removed
// first. That depends on FormatAmountText ending its output in a form ClearOldAmount recognizes;
// change the two together.
void AmountIntoDescription(char* field, int width, int32_t amount) {
  if (width <= 0) return;
  // Clearing comes before the test for 0, so an amount that has dropped to 0 disappears from the
  // field.
  ClearOldAmount(field, width);
  if (amount == 0) return;
  // The amount takes the end of the field, after the description's own text and a blank; an
  // amount wider than that room shows as stars, never over the text.
  int text_end = width;
  while (text_end > 0 && field[text_end - 1] == ' ') --text_end;
  // In a field 20 wide holding "QPA", text_end is 3 and room is 20 - 3 - 1 = 16, cells 4 to 19,
  // with cell 3 left blank. An empty field offers its full width.
  const int room = text_end > 0 ? width - text_end - 1 : width;
  // Text that fills the field, or leaves just one cell, wins over the amount, which is then not
  // written.
  if (room <= 0) return;
  std::string formatted(static_cast<size_t>(room), ' ');
  FormatAmountText(formatted.data(), room, amount);
  const size_t first = formatted.find_first_not_of(' ');
  if (first == std::string::npos) return;
  // One blank before the amount where there is room.
  const size_t from = first > 0 ? first - 1 : 0;
  // width - room maps an index in formatted to its cell. With width 20 and room 16, an amount
  // starting at index 10 is copied from index 9, which lands in cell 13.
  for (size_t i = from; i < formatted.size(); ++i) field[static_cast<size_t>(width - room) + i] = formatted[i];
}

int Form1040Page1Handler(int code) {
  if (code == console::kVisitStart) {
    store::Nav().erase_prompt = "ERASE FRONT PAGE OF 1040";
    return 1;
  }
  if (code != console::kRecompute) return 1;

  using trail::Line;
  using trail::Op;
  using trail::Shared;
  // Line 6: exemptions.
  Slot(a::kBoxes6a6b) = (*Field(a::kLine6aYourself) == 'Y' ? 1 : 0) + (*Field(a::kLine6bSpouse) == 'Y' ? 1 : 0);
  trail::Rule(a::kBoxes6a6b, "boxes checked on lines 6a and 6b: {=}");
  TpText()[store::tp::kLine6a] = *Field(a::kLine6aYourself);
  TpText()[store::tp::kLine6b] = *Field(a::kLine6bSpouse);
  // Slot 51, the count of boxes, is the first of this range, so it must be set before the sum.
  Slot(a::kExemptions) = SumSlots(a::kBoxes6a6b, a::kOtherDependents);
  trail::SumRange(a::kExemptions, a::kBoxes6a6b, a::kOtherDependents);
  Sum(sum::kExemptions) = Slot(a::kExemptions);
  trail::ShareSlot(sum::kExemptions, a::kExemptions);

  // Lines 7 to 21: income that the other forms left in Summary.
  Slot(a::kWagesW2) = Add(Sum(sum::kLine7Wages.taxpayer), Sum(sum::kLine7Wages.spouse));
  trail::Set(a::kWagesW2, Op::kSum, {Shared(sum::kLine7Wages.taxpayer), Shared(sum::kLine7Wages.spouse)},
             "wages of the W-2 forms: yours {1} + spouse's {2} = {=}");
  Slot(a::kDependentCareBenefits) = Sum(sum::kDependentCareBenefits);
  trail::Copy(a::kDependentCareBenefits, Shared(sum::kDependentCareBenefits));
  Slot(a::kWages) = Add(Slot(a::kWagesW2), Slot(a::kDependentCareBenefits));
  trail::Set(a::kWages, Op::kSum, {Line(a::kWagesW2), Line(a::kDependentCareBenefits)},
             "wages {1} + taxable dependent care benefits {2} = {=}");
  // Page 2 uses this figure as the wage part of a dependent's earned income.
  Sum(sum::kWages) = Slot(a::kWages);
  trail::ShareSlot(sum::kWages, a::kWages);
  Slot(a::kTaxableInterest) = Sum(sum::kTaxableInterest);
  trail::Copy(a::kTaxableInterest, Shared(sum::kTaxableInterest));
  Slot(a::kTaxExemptInterest) = Sum(sum::kTaxExemptInterest);
  trail::Copy(a::kTaxExemptInterest, Shared(sum::kTaxExemptInterest));
  Slot(a::kDividends) = Sum(sum::kDividends);
  trail::Copy(a::kDividends, Shared(sum::kDividends));
  Slot(a::kBusinessIncome) = Add(Sum(sum::kScheduleCProfit.taxpayer), Sum(sum::kScheduleCProfit.spouse));
  trail::Set(a::kBusinessIncome, Op::kSum,
             {Shared(sum::kScheduleCProfit.taxpayer), Shared(sum::kScheduleCProfit.spouse)},
             "Schedule C: yours {1} + spouse's {2} = {=}");
  Slot(a::kCapitalGain) = Sum(sum::kCapitalGain);
  trail::Copy(a::kCapitalGain, Shared(sum::kCapitalGain));
  // One flag is enough: a Schedule D with only a short-term or only a long-term part also counts.
  const bool schedule_d = (Sum(sum::kFormData) & kScheduleDParts) != 0;
  // With a Schedule D the distributions are part of its result. Showing them here as well would
  // count them twice in total income.
  Slot(a::kCapitalGainDistributions) = schedule_d ? 0 : Sum(sum::kCapitalGainDistributions);
  trail::Rule(a::kCapitalGainDistributions,
              schedule_d ? "0: Schedule D has gains and losses, so the distributions {1} go there"
                         : "capital gain distributions of Schedule B {1}, no Schedule D: {=}",
              {Shared(sum::kCapitalGainDistributions)});
  Slot(a::kIraDistributions) = Add(Sum(sum::kIraDistributions.taxpayer), Sum(sum::kIraDistributions.spouse));
  trail::Set(a::kIraDistributions, Op::kSum,
             {Shared(sum::kIraDistributions.taxpayer), Shared(sum::kIraDistributions.spouse)},
             "IRA distributions: yours {1} + spouse's {2} = {=}");
  Slot(a::kIraTaxable) = Add(Sum(sum::kIraTaxable.taxpayer), Sum(sum::kIraTaxable.spouse));
  trail::Set(a::kIraTaxable, Op::kSum, {Shared(sum::kIraTaxable.taxpayer), Shared(sum::kIraTaxable.spouse)},
             "taxable IRA distributions: yours {1} + spouse's {2} = {=}");
  Slot(a::kPensions) = Sum(sum::kPensions);
  trail::Copy(a::kPensions, Shared(sum::kPensions));
  Slot(a::kPensionsTaxable) = Sum(sum::kPensionsTaxable);
  trail::Copy(a::kPensionsTaxable, Shared(sum::kPensionsTaxable));
  Slot(a::kScheduleE) = Sum(sum::kScheduleETotal);
  trail::Copy(a::kScheduleE, Shared(sum::kScheduleETotal));
  Slot(a::kFarmIncome) = Add(Sum(sum::kScheduleFProfit.taxpayer), Sum(sum::kScheduleFProfit.spouse));
  trail::Set(a::kFarmIncome, Op::kSum, {Shared(sum::kScheduleFProfit.taxpayer), Shared(sum::kScheduleFProfit.spouse)},
             "Schedule F: yours {1} + spouse's {2} = {=}");
  // Benefits of 9,000 with nothing taxable show as 0. Once 1,500 of them is taxable, the full
  // 9,000 appears here and 1,500 in the slot below.
  Slot(a::kSocialSecurity) = Sum(sum::kSocialSecurityTaxable) != 0 ? Sum(sum::kSocialSecurity) : 0;
  trail::Rule(a::kSocialSecurity, "benefits {1}, shown when a part {2} is taxable: {=}",
              {Shared(sum::kSocialSecurity), Shared(sum::kSocialSecurityTaxable)});
  Slot(a::kSocialSecurityTaxable) = Sum(sum::kSocialSecurityTaxable);
  trail::Copy(a::kSocialSecurityTaxable, Shared(sum::kSocialSecurityTaxable));
  *Field(a::kLine21aMark) = TpText()[store::tp::kSeparateLivedApart];
  std::memcpy(Field(a::kOtherIncomeDescription), TpText() + store::tp::kLine22Description,
              a::kOtherIncomeDescriptionWidth);
  Slot(a::kOtherIncome) = Sum(sum::kOtherIncome);
  trail::Copy(a::kOtherIncome, Shared(sum::kOtherIncome));

  // Line 23: P is every income line but 21b.
  const int64_t p = static_cast<int64_t>(SumSlots(a::kWages, a::kUnemployment)) + Slot(a::kIraTaxable) +
                    Slot(a::kOtherIncome) + Slot(a::kCapitalGainDistributions);
  // The taxable benefits are added outside p because p is used again for the social security
  // worksheet, whose income must not contain the benefits it is meant to tax.
  Slot(a::kTotalIncome) = Clamp(p + Slot(a::kSocialSecurityTaxable));
  if (trail::On()) {
    std::vector<trail::Input> in;
    // The loop and the list after it name the same slots as the sum above, with zero lines left
    // out. A slot added to the sum belongs here too.
    for (int n = a::kWages; n <= a::kUnemployment; ++n) {
      if (Slot(n) != 0) in.push_back(Line(n));
    }
    for (int n : {a::kIraTaxable, a::kOtherIncome, a::kCapitalGainDistributions, a::kSocialSecurityTaxable}) {
      if (Slot(n) != 0) in.push_back(Line(n));
    }
    trail::Set(a::kTotalIncome, Op::kSum, in, "the income of lines 7 to 22 added: {=}");
  }
  // Income for the social security worksheet.
  Sum(sum::kIncomeForSocialSecurity) = Clamp(p + Slot(a::kTaxExemptInterest));
  // The trail reaches the same value by way of the total. With p 20,000, taxable benefits 1,500
  // and tax-exempt interest 300, total income is 21,500 and this is 21,500 - 1,500 + 300 = 20,300.
  trail::SetShared(sum::kIncomeForSocialSecurity, Op::kRule,
                   {Line(a::kTotalIncome), Line(a::kSocialSecurityTaxable), Line(a::kTaxExemptInterest)},
                   "total income {1} - taxable benefits {2} + tax-exempt interest {3} = {=}");
  Sum(sum::kTotalIncome) = Slot(a::kTotalIncome);
  trail::ShareSlot(sum::kTotalIncome, a::kTotalIncome);

  // Lines 24 to 30: adjustments.
  Slot(a::kIraDeduction) = Sum(sum::kIraDeduction.taxpayer);
  trail::Copy(a::kIraDeduction, Shared(sum::kIraDeduction.taxpayer));
  Slot(a::kSpouseIraDeduction) = Sum(sum::kIraDeduction.spouse);
  trail::Copy(a::kSpouseIraDeduction, Shared(sum::kIraDeduction.spouse));
  Slot(a::kPerformingArtists) = Add(Sum(sum::kPerformingArtist.taxpayer), Sum(sum::kPerformingArtist.spouse));
  trail::Set(a::kPerformingArtists, Op::kSum,
             {Shared(sum::kPerformingArtist.taxpayer), Shared(sum::kPerformingArtist.spouse)},
             "performing artists' expenses of Form 2106: yours {1} + spouse's {2} = {=}");
  const int32_t se_tax = Add(Sum(sum::kSeTax.taxpayer), Sum(sum::kSeTax.spouse));
  // 500 per mille is one half, taken after both spouses' taxes are added so that a fraction can
  // arise only once: 3,001 + 2,001 = 5,002 gives 2,501.
  Slot(a::kHalfSeTax) = PerMille(500, se_tax);
  trail::Rule(a::kHalfSeTax, "half of the self-employment tax (yours {1} + spouse's {2}) = {=}",
              {Shared(sum::kSeTax.taxpayer), Shared(sum::kSeTax.spouse)});
  // From here to the withdrawal penalty the page is the source: its own slots are passed on to
  // Summary, not filled from it.
  Sum(sum::kKeogh.taxpayer) = Slot(a::kKeoghYours);
  trail::ShareSlot(sum::kKeogh.taxpayer, a::kKeoghYours);
  Sum(sum::kKeogh.spouse) = Slot(a::kKeoghSpouse);
  trail::ShareSlot(sum::kKeogh.spouse, a::kKeoghSpouse);
  Slot(a::kKeogh) = Add(Slot(a::kKeoghYours), Slot(a::kKeoghSpouse));
  trail::Set(a::kKeogh, Op::kSum, {Line(a::kKeoghYours), Line(a::kKeoghSpouse)}, "yours {1} + spouse's {2} = {=}");
  Sum(sum::kEarlyWithdrawalPenalty) = Slot(a::kEarlyWithdrawalPenalty);
  trail::ShareSlot(sum::kEarlyWithdrawalPenalty, a::kEarlyWithdrawalPenalty);
  // Needs the performing artists' slot set above and must run before the amount is written below,
  // since it removes the amount and may blank the whole field.
  Line30Description();
  Slot(a::kWriteInAdjustments) = Add(Slot(a::kPerformingArtists), Slot(a::kOtherAdjustment));
  trail::Set(a::kWriteInAdjustments, Op::kSum, {Line(a::kPerformingArtists), Line(a::kOtherAdjustment)},
             "performing artists {1} + other adjustments {2} = {=}");
  AmountIntoDescription(Field(a::kLine30Description), a::kLine30DescriptionWidth, Slot(a::kWriteInAdjustments));
  // The write-in total is slot 29, the end of this range, so it has to be ready by now. Half the
  // self-employment tax is added separately.
  Slot(a::kAdjustments) = Add(SumSlots(a::kIraDeduction, a::kWriteInAdjustments), Slot(a::kHalfSeTax));
  if (trail::On()) {
    std::vector<trail::Input> in;
    for (int n = a::kIraDeduction; n <= a::kWriteInAdjustments; ++n) {
      if (Slot(n) != 0) in.push_back(Line(n));
    }
    if (Slot(a::kHalfSeTax) != 0) in.push_back(Line(a::kHalfSeTax));
    trail::Set(a::kAdjustments, Op::kSum, in, "the adjustments of lines 24 to 29 added: {=}");
  }

  // Line 31: adjusted gross income.
  Slot(a::kAgi) = Sub(Slot(a::kTotalIncome), Slot(a::kAdjustments));
  trail::Set(a::kAgi, Op::kDifference, {Line(a::kTotalIncome), Line(a::kAdjustments)},
             "total income {1} - adjustments {2} = {=}");
  Sum(sum::kAdjustmentsWithoutIra) = Add(SumSlots(a::kHealthInsurance, a::kWriteInAdjustments), Slot(a::kHalfSeTax));
  trail::SetShared(sum::kAdjustmentsWithoutIra, Op::kDifference,
                   {Line(a::kAdjustments), Line(a::kIraDeduction), Line(a::kSpouseIraDeduction)},
                   "adjustments {1} without the IRA deductions {2} and {3}: {=}");
  Sum(sum::kAgi) = Slot(a::kAgi);
  trail::ShareSlot(sum::kAgi, a::kAgi);
  return 1;
}

}  // namespace calc
