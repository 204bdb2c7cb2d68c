// txutil calc; see txutil_calc.h. The calculation runs exactly as on the "CALC" screen, with a
// terminal that has no keys: a message box or question that would wait for one is answered
// with ESC, and its text is reported as an error of that return.
#include "tools/txutil/txutil_calc.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "console/boxes.h"
#include "console/picture.h"
#include "console/video.h"
#include "lio/lio.h"
#include "platform/sys.h"
#include "platform/terminal.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "store/tool_session.h"

namespace txutil {
namespace {

using Args = std::vector<std::string>;

// A call that would exceed this count gets the terminate event instead of ESC. The first 1000
// reads of a return are answered, the 1001st is not.
constexpr int kMaxKeyReads = 1000;  // per return: a loop that never accepts ESC ends here

// Collapses a screen row to its printable ASCII text without box frames.
std::string Clean(const std::string& row) {
  // Each run of blanks and unprintable bytes shrinks to one blank, and none is kept at either end.
  // A row holding a frame byte, "  Not  found " and another frame byte comes out as "Not found".
  std::string s;
  for (char c : row) {
    unsigned char u = static_cast<unsigned char>(c);
    bool keep = u >= 32 && u < 127;
    if (!keep || (c == ' ' && (s.empty() || s.back() == ' '))) {
      // A dropped byte still leaves one blank, so that words on both sides of a frame do not run
      // together: "Yes", a frame byte and "No" give "Yes No".
      if (!s.empty() && s.back() != ' ') s += ' ';
      continue;
    }
    s += c;
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The picture has ten digit places, as many as the largest int32_t (2,147,483,647) needs.
std::string Amount(int32_t v) { return console::FormatPicture("-#,###,###,##0", v); }

// n and the noun, in the plural unless n is 1: "3 records".
std::string Count(long n, const char* noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

// Reads the results that the last CalculateReturn left in calc and the taxpayer loaded in store,
// so it has to run after that call and before the next return is loaded. The remarks argument only
// decides the "no remarks" line; the texts come from the list.
void PrintReturn(int32_t ref, int remarks, std::string& out) {
  char line[160];
  std::snprintf(line, sizeof line, "return %05d  %s\n", static_cast<int>(ref), TrimmedRight(store::TaxpayerName()).c_str());
  out += line;
  // One signed figure serves both outcomes. Above zero it prints as the amount owed; otherwise its
  // sign is turned and it prints as a refund, so -250 gives a refund of 250 and 0 a refund of 0.
  const int32_t owed = calc::Sum(calc::sum::kOwedLessRefunded);
  struct Row {
    const char* label;
    int32_t value;
  } rows[] = {
      {"adjusted gross income", calc::Sum(calc::sum::kAgi)},
      {"taxable income", calc::NonNeg(calc::Sum(calc::sum::kTaxableIncome))},
      {"total tax", calc::Sum(calc::sum::kTotalTax)},
      {"total payments", calc::Sum(calc::sum::kTotalPayments)},
      {owed > 0 ? "amount owed" : "refund", owed > 0 ? owed : calc::Sub(0, owed)},
  };
  for (const Row& r : rows) {
    std::snprintf(line, sizeof line, "  %-24s%s\n", r.label, Amount(r.value).c_str());
    out += line;
  }
  const calc::RemarkList& list = calc::Remarks();
  if (remarks == 0) out += "  no remarks\n";
  for (int i = 0; i < list.count; ++i) {
    std::snprintf(line, sizeof line, "  remark %2d: %s\n", list.numbers[i], calc::kRemarkTexts[list.numbers[i]]);
    out += line;
  }
  const calc::CalcReport& rep = calc::LastCalcReport();
  // These ids are printed so that the reader knows which stored figures the calculation did not
  // refresh.
  if (!rep.not_calculated.empty()) {
    out += "  not calculated by this version, kept as stored:";
    for (const std::string& id : rep.not_calculated) out += " " + id;
    out += "\n";
  }
  out += "  " + Count(rep.instances_written, "instance") + " written" +
         (rep.taxpayer_changed ? ", taxpayer record updated" : "") + "\n";
}

// ---- the lines of Form 1040 for --json ----

namespace a = screens::area_1040a;
namespace b = screens::area_1040b;

// The values index the pages array in Form1040Json, so their order must match the order of the
// buffers there.
enum Page { kFront, kBack };

// A line of the form as --json gives it: the JSON name (the line and the field's name in the
// screen source), the page's stored form, and the field: a numeric slot (width 0), a text's
// area (string byte from 1) and width, or the list of dependents (kDependentList).
constexpr int kDependentList = -1;
// Form1040Json chooses how to read a row by the sign of width alone, and area is not used when
// width is negative. The name goes into the JSON without escaping, so it must hold no quotes,
// backslashes or control characters.
struct FormLine {
  const char* name;
  Page page;
  int area;
  int width;
};
// Every field of the Form 1040 screens (E, I, A on the front page, T, C, O, P on the back),
// in the order of the form's lines; a line's several fields in the order of the screens.
const FormLine kFormLines[] = {
    {"line6a_yourself", kFront, a::kLine6aYourself, a::kLine6aYourselfWidth},
    {"line6b_spouse", kFront, a::kLine6bSpouse, a::kLine6bSpouseWidth},
    {"line6ab_boxes_checked", kFront, a::kBoxes6a6b, 0},
    {"line6c_dependents", kFront, 0, kDependentList},
    {"line6c_children_with_you", kFront, a::kChildrenWithYou, 0},
    {"line6c_children_not_with_you", kFront, a::kChildrenNotWithYou, 0},
    {"line6c_other_dependents", kFront, a::kOtherDependents, 0},
    {"line6d_pre1985", kFront, a::kLine6dPre1985, a::kLine6dPre1985Width},
    {"line6e_exemptions", kFront, a::kExemptions, 0},
    {"line7_wages_w2", kFront, a::kWagesW2, 0},
    {"line7_dependent_care_benefits", kFront, a::kDependentCareBenefits, 0},
    {"line7_wages", kFront, a::kWages, 0},
    {"line8a_taxable_interest", kFront, a::kTaxableInterest, 0},
    {"line8b_tax_exempt_interest", kFront, a::kTaxExemptInterest, 0},
    {"line9_dividends", kFront, a::kDividends, 0},
    {"line10_state_refunds", kFront, a::kStateRefunds, 0},
    {"line11_alimony_received", kFront, a::kAlimonyReceived, 0},
    {"line12_business_income", kFront, a::kBusinessIncome, 0},
    {"line13_capital_gain", kFront, a::kCapitalGain, 0},
    {"line14_capital_gain_distributions", kFront, a::kCapitalGainDistributions, 0},
    {"line15_other_gains", kFront, a::kOtherGains, 0},
    {"line16a_ira_distributions", kFront, a::kIraDistributions, 0},
    {"line16b_ira_taxable", kFront, a::kIraTaxable, 0},
    {"line17a_pensions", kFront, a::kPensions, 0},
    {"line17b_pensions_taxable", kFront, a::kPensionsTaxable, 0},
    {"line18_schedule_e", kFront, a::kScheduleE, 0},
    {"line19_farm_income", kFront, a::kFarmIncome, 0},
    {"line20_unemployment", kFront, a::kUnemployment, 0},
    {"line21a_social_security", kFront, a::kSocialSecurity, 0},
    {"line21a_mark", kFront, a::kLine21aMark, a::kLine21aMarkWidth},
    {"line21b_social_security_taxable", kFront, a::kSocialSecurityTaxable, 0},
    {"line22_other_income", kFront, a::kOtherIncome, 0},
    {"line22_other_income_description", kFront, a::kOtherIncomeDescription, a::kOtherIncomeDescriptionWidth},
    {"line23_total_income", kFront, a::kTotalIncome, 0},
    {"line24a_ira_deduction", kFront, a::kIraDeduction, 0},
    {"line24b_spouse_ira_deduction", kFront, a::kSpouseIraDeduction, 0},
    {"line25_half_se_tax", kFront, a::kHalfSeTax, 0},
    {"line26_health_insurance", kFront, a::kHealthInsurance, 0},
    {"line27_keogh_yours", kFront, a::kKeoghYours, 0},
    {"line27_keogh_spouse", kFront, a::kKeoghSpouse, 0},
    {"line27_keogh", kFront, a::kKeogh, 0},
    {"line28_early_withdrawal_penalty", kFront, a::kEarlyWithdrawalPenalty, 0},
    {"line29_alimony_paid", kFront, a::kAlimonyPaid, 0},
    {"line29_alimony_recipient_ssn", kFront, a::kAlimonyRecipientSsn, a::kAlimonyRecipientSsnWidth},
    {"line30_performing_artists", kFront, a::kPerformingArtists, 0},
    {"line30_other_adjustment", kFront, a::kOtherAdjustment, 0},
    {"line30_write_in_adjustments", kFront, a::kWriteInAdjustments, 0},
    {"line30_adjustments", kFront, a::kAdjustments, 0},
    {"line30_description", kFront, a::kLine30Description, a::kLine30DescriptionWidth},
    {"line31_agi", kFront, a::kAgi, 0},
    {"line32_agi", kBack, b::kAgi, 0},
    {"line33a_boxes_checked", kBack, b::kBoxes33a, 0},
    {"line33a_you_65", kBack, b::kYou65, b::kYou65Width},
    {"line33a_you_blind", kBack, b::kYouBlind, b::kYouBlindWidth},
    {"line33a_spouse_65", kBack, b::kSpouse65, b::kSpouse65Width},
    {"line33a_spouse_blind", kBack, b::kSpouseBlind, b::kSpouseBlindWidth},
    {"line33b_dependent", kBack, b::kLine33bDependent, b::kLine33bDependentWidth},
    {"line33c_spouse_itemizes", kBack, b::kLine33cSpouseItemizes, b::kLine33cSpouseItemizesWidth},
    {"line34_itemized", kBack, b::kItemized, 0},
    {"line34_standard_deduction", kBack, b::kStandardDeduction, 0},
    {"line34_dependent_earned_income", kBack, b::kDependentEarnedIncome, 0},
    {"line34_other_earned_income", kBack, b::kOtherEarnedIncome, 0},
    {"line34_total_earned_income", kBack, b::kTotalEarnedIncome, 0},
    {"line34_deduction", kBack, b::kDeduction, 0},
    {"line34_itemizing", kBack, b::kItemizing, b::kItemizingWidth},
    {"line34_itemize_anyway", kBack, b::kItemizeAnyway, b::kItemizeAnywayWidth},
    {"line35", kBack, b::kLine35, 0},
    {"line36_exemption_amount", kBack, b::kExemptionAmount, 0},
    {"line37_taxable_income", kBack, b::kTaxableIncome, 0},
    {"line38_form8615_tax", kBack, b::kForm8615Tax, 0},
    {"line38_tax", kBack, b::kTax, 0},
    {"line38_form8814_tax", kBack, b::kForm8814Tax, 0},
    {"line38_tax_table_box", kBack, b::kTaxTableBox, b::kTaxTableBoxWidth},
    {"line38_rate_schedule_box", kBack, b::kRateScheduleBox, b::kRateScheduleBoxWidth},
    {"line38_schedule_d_box", kBack, b::kScheduleDBox, b::kScheduleDBoxWidth},
    {"line38_form8615_box", kBack, b::kForm8615Box, b::kForm8615BoxWidth},
    {"line39_form4970_tax", kBack, b::kForm4970Tax, 0},
    {"line39_form4972_tax", kBack, b::kForm4972Tax, 0},
    {"line39_additional_taxes", kBack, b::kAdditionalTaxes, 0},
    {"line40_tax_before_credits", kBack, b::kTaxBeforeCredits, 0},
    {"line41_amt", kBack, b::kLine41Amt, b::kLine41AmtWidth},
    {"line41_child_care_credit", kBack, b::kChildCareCredit, 0},
    {"line42_amt", kBack, b::kLine42Amt, b::kLine42AmtWidth},
    {"line42_elderly_credit", kBack, b::kElderlyCredit, 0},
    {"line43_foreign_tax_credit", kBack, b::kForeignTaxCredit, 0},
    {"line44_form3800_credit", kBack, b::kForm3800Credit, 0},
    {"line44_form8396_credit", kBack, b::kForm8396Credit, 0},
    {"line44_form8801_credit", kBack, b::kForm8801Credit, 0},
    {"line44_other_form_credit", kBack, b::kOtherFormCredit, 0},
    {"line44_other_credits", kBack, b::kOtherCredits, 0},
    {"line44_other_credit_form", kBack, b::kOtherCreditForm, b::kOtherCreditFormWidth},
    {"line45_total_credits", kBack, b::kTotalCredits, 0},
    {"line46_tax_after_credits", kBack, b::kTaxAfterCredits, 0},
    {"line47_se_tax", kBack, b::kSeTax, 0},
    {"line48_amt", kBack, b::kAmt, 0},
    {"line49_form4255_recapture", kBack, b::kForm4255Recapture, 0},
    {"line49_form8611_recapture", kBack, b::kForm8611Recapture, 0},
    {"line49_form8828_recapture", kBack, b::kForm8828Recapture, 0},
    {"line49_recapture_taxes", kBack, b::kRecaptureTaxes, 0},
    {"line50_tip_taxes", kBack, b::kTipTaxes, 0},
    {"line50_other_ss_tax", kBack, b::kOtherSsTax, 0},
    {"line50_ss_taxes", kBack, b::kSsTaxes, 0},
    {"line51_ira_tax", kBack, b::kIraTax, 0},
    {"line52_advance_eic", kBack, b::kAdvanceEic, 0},
    {"line53_other_tax", kBack, b::kOtherTax, 0},
    {"line53_total_tax", kBack, b::kTotalTax, 0},
    {"line53_other_tax_description", kBack, b::kOtherTaxDescription, b::kOtherTaxDescriptionWidth},
    {"line54_withheld_w2", kBack, b::kWithheldW2, 0},
    {"line54_withheld_1099", kBack, b::kWithheld1099, 0},
    {"line54_withheld", kBack, b::kWithheld, 0},
    {"line54_withheld_1099_box", kBack, b::kWithheld1099Box, b::kWithheld1099BoxWidth},
    {"line55_estimated_payments", kBack, b::kEstimatedPayments, 0},
    {"line56_eic", kBack, b::kEic, 0},
    {"line57_form4868_payment", kBack, b::kForm4868Payment, 0},
    {"line58_excess_ss", kBack, b::kExcessSs, 0},
    {"line59_form2439_payment", kBack, b::kForm2439Payment, 0},
    {"line59_form4136_credit", kBack, b::kForm4136Credit, 0},
    {"line59_other_payments", kBack, b::kOtherPayments, 0},
    {"line60_total_payments", kBack, b::kTotalPayments, 0},
    {"line61_overpaid", kBack, b::kOverpaid, 0},
    {"line61_apply_to_1992", kBack, b::kApplyTo1992, 0},
    {"line62_refund", kBack, b::kRefund, 0},
    {"line63_applied_to_1992", kBack, b::kAppliedTo1992, 0},
    {"line64_amount_owed", kBack, b::kAmountOwed, 0},
    {"line65_penalty", kBack, b::kPenalty, 0},
    {"date_signed", kBack, b::kDateSigned, b::kDateSignedWidth},
};

// The dependents of line 6c: six rows of name, under-2 box, SSN, relationship, months.
struct DependentFields {
  // Each number is the first byte, counted from 1, of a text field on the front page. Widths are
  // not stored here because DependentsJson uses those of the first dependent for all six rows.
  int name, under1, ssn, relationship, months;
};
// The order of the rows is the order of the JSON list.
const DependentFields kDependents[] = {
    {a::kDependent1Name, a::kDependent1Under1, a::kDependent1Ssn, a::kDependent1Relationship, a::kDependent1Months},
    {a::kDependent2Name, a::kDependent2Under1, a::kDependent2Ssn, a::kDependent2Relationship, a::kDependent2Months},
    {a::kDependent3Name, a::kDependent3Under1, a::kDependent3Ssn, a::kDependent3Relationship, a::kDependent3Months},
    {a::kDependent4Name, a::kDependent4Under1, a::kDependent4Ssn, a::kDependent4Relationship, a::kDependent4Months},
    {a::kDependent5Name, a::kDependent5Under1, a::kDependent5Ssn, a::kDependent5Relationship, a::kDependent5Months},
    {a::kDependent6Name, a::kDependent6Under1, a::kDependent6Ssn, a::kDependent6Relationship, a::kDependent6Months},
};
// Pins the first dependent's widths, which are applied to the other rows too. If a change in the
// screen source moves them, the build stops here and the reading of all six rows has to be looked
// at again.
static_assert(a::kDependent1NameWidth == 24 && a::kDependent1SsnWidth == 11 && a::kDependent1RelationshipWidth == 12 &&
                  a::kDependent1MonthsWidth == 2 && a::kDependent1Under1Width == 1,
              "the widths of a dependent's fields");

// The text of a field of a page: bytes area .. area + width - 1 (from 1), trimmed.
std::string FieldText(const store::ScreenBuf& page, int area, int width) {
  // The last byte of the buffer is kept out of reach. With a text_size of 100, area 90 and width
  // 10 end at byte 99 and are read from indexes 89 to 98; area 91 would end at byte 100 and gives
  // "".
  if (area < 1 || area + width - 1 > page.text_size - 1) return "";
  std::string t(page.text + area - 1, static_cast<size_t>(width));
  // Control bytes, NUL among them, turn into blanks first, so a field that was not filled in trims
  // down to "". Bytes of 127 and above stay and are left for JsonString to escape.
  for (char& c : t) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  // The search for the first nonblank also settles the blank field: with npos there is nothing to
  // cut, and substr would throw on it.
  const size_t first = t.find_first_not_of(' ');
  return first == std::string::npos ? "" : TrimmedRight(t.substr(first));
}

// The dependents of line 6c that have anything filled in, as a JSON list.
std::string DependentsJson(const store::ScreenBuf& page) {
  std::string j = "[";
  // The separator stays empty until a row has been written, so skipped rows at the start leave no
  // stray comma.
  const char* sep = "";
  for (const DependentFields& d : kDependents) {
    const std::string name = FieldText(page, d.name, a::kDependent1NameWidth);
    const std::string under1 = FieldText(page, d.under1, a::kDependent1Under1Width);
    const std::string ssn = FieldText(page, d.ssn, a::kDependent1SsnWidth);
    const std::string relationship = FieldText(page, d.relationship, a::kDependent1RelationshipWidth);
    const std::string months = FieldText(page, d.months, a::kDependent1MonthsWidth);
    // One filled field is enough to keep the row. The list closes up over blank rows: if only rows
    // 1 and 3 are filled, row 3 becomes the second element, and its place on the form is not
    // recorded.
    if ((name + under1 + ssn + relationship + months).empty()) continue;
    // All five values are written as strings, months included, since they come from text fields
    // and need not be numbers.
    j += std::string(sep) + "{\"name\": " + JsonString(name) + ", \"under1\": " + JsonString(under1) +
         ", \"ssn\": " + JsonString(ssn) + ", \"relationship\": " + JsonString(relationship) +
         ", \"months\": " + JsonString(months) + "}";
    sep = ", ";
  }
  return j + "]";
}


}  // namespace

// Returns at once whatever wait is asked for, since the argument is ignored. The fatal case is
// tested first so that it neither uses up a read nor lands in messages, where CalcOpenReturns
// would report it as an ordinary box answered with ESC.
int BatchTerminal::ReadKey(int) {
  // A fatal end (its message is set before its boxes wait) is not answered: the tool
  // session reports it whole, with its explanation, and ends the command.
  if (!console::ExitMessage().empty()) return platform::kEventTerminate;
  // The count goes up before the test and covers one return only, because CalcOpenReturns sets it
  // back to 0 before each calculation.
  if (++reads > kMaxKeyReads) return platform::kEventTerminate;
  // The message or prompt box says what it waits on; a window of another kind is taken
  // whole from the screen.
  std::string text = Clean(console::Con().waiting_text);
  if (text.empty()) {
    // Blank rows are skipped and the others joined with " / ", so rows "A", "" and "B" are
    // reported as "A / B".
    for (int r = 3; r <= 22; ++r) {
      std::string t = Clean(console::RowText(r));
      if (!t.empty()) text += (text.empty() ? "" : " / ") + t;
    }
  }
  // Stored even when no text was found, because it is the presence of a message that makes
  // CalcOpenReturns count the return as failed.
  messages.push_back(text);
  return 27;  // ESC
}

// Gives 0 for anything that is not a reference number, which works because 0 is not a valid one.
// Leading zeros are accepted: "00042" gives 42, while "0", "-5" and "123456" give 0.
int32_t ReferenceArgument(const std::string& s) {
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
  int32_t n = 0;
  // Cannot overflow, since the check above lets through at most five digits.
  for (char c : s) n = n * 10 + (c - '0');
  return n >= 1 && n <= 99999 ? n : 0;
}

std::string JsonString(const std::string& s) {
  std::string j = "\"";
  for (char c : s) {
    // Without the cast a char above 127 could be negative, and the format below would print it as
    // eight hex digits instead of four.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      j += '\\';
      j += c;
    } else if (u >= 32 && u <= 126) {
      j += c;
    } else {
      // Holds the backslash, the "u", four digits and the NUL, seven bytes in all.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", u);
      j += hex;
    }
  }
  return j + "\"";
}

// Takes off blanks only; tabs, NULs and other control bytes at the end stay.
std::string TrimmedRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Walks the index one return at a time instead of one key at a time. It seeks the five-digit
// prefix of the next possible reference, reads the reference from the key found and continues one
// above it. With returns 12 and 40 on file it seeks 00000, 00013 and 00041. The result is
// ascending and free of duplicates.
std::vector<int32_t> ReturnsOnFile() {
  std::vector<int32_t> refs;
  const int slot = store::Files().ScKF;
  char found[lio::kKeyBufferSize] = {};
  int32_t next = 0;
  // Beyond 99999 the prefix would have six digits and no longer match the form of the keys.
  while (next <= 99999) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%05d", static_cast<int>(next));
    if (lio::lioSeek(slot, prefix, found) <= 0) break;
    if (std::strlen(found) < 5 || std::strspn(found, "0123456789") < 5) break;  // the end key
    int32_t ref = 0;
    for (int i = 0; i < 5; ++i) ref = ref * 10 + (found[i] - '0');
    // A key below the one asked for would send the walk backwards and could repeat it without end,
    // so the scan stops there.
    if (ref < next) break;
    char tp_key[16];
    store::FormatStorageKey(tp_key, ref, "0010  ", 0);
    // Other records under a reference are not enough: its "0010  " record must exist too.
    // Reference 0 is passed over without being listed.
    if (ref >= 1 && lio::lioSearch(slot, tp_key) > 0) refs.push_back(ref);
    next = ref + 1;
  }
  return refs;
}

// Must follow CalculateReturn for the same return, as it takes the taxpayer, remarks and report
// from shared state, and it overwrites the second and third screen buffers. The object is left
// open on purpose: CalcOpenReturns adds the messages and the closing brace.
std::string Form1040Json(int32_t reference) {
  // The two pages as stored: the front page in the second buffer, the back in the third.
  store::ScreenBuf* pages[] = {&store::SecondBuf(), &store::ThirdBuf()};
  store::GetRec(*pages[kFront], calc::InstanceId(calc::form::k1040Page1), 0);
  store::GetRec(*pages[kBack], calc::InstanceId(calc::form::k1040Page2), 0);
  const char* tp = store::TaxpayerBuf().text;
  // The offset is used as a plain index from 0, without the minus 1 that FieldText applies to its
  // areas. A status from '1' to '5' is written as a bare number, anything else as null.
  const char status = tp[store::tp::kFilingStatus];
  std::string j = "{\"reference\": " + std::to_string(reference) + ", \"name\": " +
                  JsonString(TrimmedRight(store::TaxpayerName())) + ", \"filing_status\": " +
                  (status >= '1' && status <= '5' ? std::string(1, status) : "null") + ",\n   \"form1040\": {";
  const char* sep = "";
  // No row is skipped, so each return has the same keys, with "" for blank texts and an empty list
  // when there are no dependents.
  for (const FormLine& l : kFormLines) {
    const store::ScreenBuf& page = *pages[l.page];
    j += std::string(sep) + "\"" + l.name + "\": ";
    sep = ", ";
    // Numeric slots go out as bare JSON numbers, without the commas that Amount puts into the text
    // report.
    if (l.width == 0) {
      j += std::to_string(page.numeric[l.area]);
    } else if (l.width > 0) {
      j += JsonString(FieldText(page, l.area, l.width));
    } else {
      j += DependentsJson(page);
    }
  }
  j += "},\n   \"remarks\": [";
  const calc::RemarkList& list = calc::Remarks();
  for (int i = 0; i < list.count; ++i) {
    j += std::string(i ? ", " : "") + "{\"number\": " + std::to_string(list.numbers[i]) +
         ", \"text\": " + JsonString(calc::kRemarkTexts[list.numbers[i]]) + "}";
  }
  j += "], \"not_calculated\": [";
  sep = "";
  for (const std::string& id : calc::LastCalcReport().not_calculated) {
    j += std::string(sep) + JsonString(id);
    sep = ", ";
  }
  return j + "]";
}

// Needs the data files open already, as Calc does with its session. An empty wanted list means all
// returns on file. The result counts the returns that were not on file or raised a message, at
// most one for each entry.
int CalcOpenReturns(const std::vector<int32_t>& wanted, std::string& out, std::string& err, bool json) {
  // The batch terminal lives on this stack frame, so the console must get its former terminal back
  // before the function returns.
  platform::Terminal* before = console::Con().terminal;
  BatchTerminal terminal;
  console::AttachTerminal(&terminal);
  const int32_t saved_reference = store::Nav().reference;
  std::vector<int32_t> refs = wanted.empty() ? ReturnsOnFile() : wanted;
  int failures = 0;
  int calculated = 0;
  long written = 0;
  if (json) out += "{\"format\": \"taxdesk calculation\", \"version\": 1, \"returns\": [";
  // The write-back of a batch of returns commits together: a handful of syncs per batch
  // instead of per return. A crash inside a batch leaves the files refused until a repair,
  // which finds each return's instances as they were before or after its calculation.
  constexpr int kBatch = 64;
  auto batch = std::make_unique<store::SaveGroup>();
  for (int32_t ref : refs) {
    // Fires after 64 calculated returns, just before the next one is loaded; returns not on file
    // do not count towards the 64. The explicit reset matters because assigning alone would build
    // the new group while the old one is still open.
    if (calculated > 0 && calculated % kBatch == 0) {
      batch.reset();  // commits the batch before the next one opens
      batch = std::make_unique<store::SaveGroup>();
    }
    // GetTp takes no argument; the reference set here selects the return it loads.
    store::Nav().reference = ref;
    if (!store::GetTp()) {
      err += "txutil calc: return " + std::to_string(ref) + " is not on file\n";
      // The run goes on with the other returns, and the failure shows in the result.
      ++failures;
      continue;
    }
    // Messages and reads belong to one return. Left uncleared, a message would be reported again
    // for each later return and the read limit would be shared by the whole run.
    terminal.messages.clear();
    terminal.reads = 0;
    int remarks = calc::CalculateReturn();
    ++calculated;
    // Taken now because the report describes only the latest calculation. Three instances and a
    // changed taxpayer record add 4.
    written += calc::LastCalcReport().instances_written + (calc::LastCalcReport().taxpayer_changed ? 1 : 0);
    if (json) {
      // The count was raised just above, so 1 marks the first object, which takes no comma.
      // Returns not on file add no object and so leave no stray comma.
      out += std::string(calculated == 1 ? "\n" : ",\n") + "  " + Form1040Json(ref);
      out += ", \"messages\": [";
      for (size_t i = 0; i < terminal.messages.size(); ++i) out += (i ? ", " : "") + JsonString(terminal.messages[i]);
      out += "]}";
    } else {
      PrintReturn(ref, remarks, out);
    }
    // Messages also go to the error text in JSON mode, so a caller who ignores the JSON list still
    // sees them.
    for (const std::string& m : terminal.messages) {
      err += "txutil calc: return " + std::to_string(ref) + ": a message would have waited for a key: \"" + m +
             "\" (answered with ESC)\n";
    }
    // Counts the return once, however many boxes it raised.
    if (!terminal.messages.empty()) ++failures;
  }
  // Commits the last, usually partial, batch before the totals are written and before Calc closes
  // the session.
  batch.reset();
  if (json) {
    out += std::string(calculated == 0 ? "" : "\n ") + "], \"calculated\": " + std::to_string(calculated) +
           ", \"records_written\": " + std::to_string(written) + "}\n";
  } else {
    out += "calculated " + Count(calculated, "return") + ", " + Count(written, "record") + " written\n";
  }
  store::Nav().reference = saved_reference;
  store::ClrTp();
  console::AttachTerminal(before);
  return failures;
}

// Expects at least a[0], which is handed to the session to open; options and references follow in
// any order. Gives 2 for a bad argument, 1 when the session, a return or a message fails, and 0
// otherwise. Arguments are checked before the session opens, so a typing error touches no data.
int Calc(const Args& a, std::string& out, std::string& err) {
  std::vector<int32_t> refs;
  bool json = false;
  for (size_t i = 1; i < a.size(); ++i) {
    if (a[i] == "--json") {
      json = true;
      continue;
    }
    int32_t n = ReferenceArgument(a[i]);
    if (n == 0) {
      err += "txutil calc: \"" + a[i] + "\" is not a reference number 1 thru 99999\n";
      return 2;
    }
    bool seen = false;
    // Compares numbers, not text, so "12 00012" calculates return 12 once. The order in which
    // references were first given is kept.
    for (int32_t r : refs) seen |= r == n;
    if (!seen) refs.push_back(n);
  }
  lio::lioInit();
  store::ToolSession s;
  std::string error;
  if (!s.Open(a[0], false, &error)) {
    err += "txutil calc: " + error + "\n";
    return 1;
  }
  // Every return named must be on file before any is calculated.
  if (!refs.empty()) {
    // Checking the whole list first keeps the run from writing some returns and then stopping at a
    // wrong number.
    std::vector<int32_t> on_file = ReturnsOnFile();
    for (int32_t r : refs) {
      bool found = false;
      for (int32_t o : on_file) found |= o == r;
      if (!found) {
        err += "txutil calc: return " + std::to_string(r) + " is not on file; nothing was calculated\n";
        return 1;
      }
    }
  }
  int failures = CalcOpenReturns(refs, out, err, json);
  // A failed close gives 1 even if each return succeeded, although out already holds the results
  // by then.
  if (!s.Close(&error)) {
    err += "txutil calc: " + error + "\n";
    return 1;
  }
  // The count is reduced to 0 or 1, since as a process exit status a count of 256 could wrap round
  // to 0 and look like success.
  return failures == 0 ? 0 : 1;
}

}  // namespace txutil
