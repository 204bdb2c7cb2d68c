// The indexes of Summary, the 300 amounts of the taxpayer record through which the forms
// exchange their results (Summary[k] is numeric slot store::tp::kSummarySlot + k of the
// record). Every form names the amounts it writes and reads here, never by number.
//
// Grouped by the form that writes each amount; each comment gives the line it holds, and
// "<-" the forms that read it. Forms marked "not yet written" have no handler in this
// version: their amounts keep what is stored (0 for a return entered here) until they do.
// Indexes not named here are used by no form.
#pragma once

#include "store/taxpayer.h"

namespace calc::sum {

// An amount kept once per owner: the taxpayer's (owner 0, "T") at taxpayer, the spouse's
// (owner 1, "S") at the next index. pair[owner] is the index of that owner's amount.
struct OwnerPair {
  int taxpayer;
  int spouse;
  constexpr int operator[](int owner) const { return taxpayer + owner; }
};
constexpr OwnerPair Pair(int taxpayer) { return {taxpayer, taxpayer + 1}; }

// --- Taxpayer Information screen ---
inline constexpr int kFilingStatus = 0;  // status number 1..5 (low 16 bits) <- every form by the status; Form 8615

// --- W-2 form (calc/wages.cpp): the W-2 totals per owner, whole dollars ---
inline constexpr OwnerPair kLine7Wages = Pair(2);          // 1040 line 7: W-2 wages + unreported tips + Form 2106 excess reimbursements <- 1040 page 1; Form 2441, IRA worksheets, Form 8615
inline constexpr OwnerPair kChurchIncome = Pair(4);        // W-2 slot 13, church employee income <- W-2 totals; Schedule SE line 5a
inline constexpr OwnerPair kSsWithheld = Pair(6);          // social security tax withheld, capped per W-2 <- W-2 totals
inline constexpr OwnerPair kFederalWithheld = Pair(8);     // federal income tax withheld <- W-2 totals, 1040 line 54; Form 2210
inline constexpr OwnerPair kStateWithheld = Pair(10);      // state income tax withheld <- W-2 totals; Schedule A line 5
inline constexpr OwnerPair kAdvanceEic = Pair(116);        // advance earned income credit payments <- W-2 totals, 1040 line 52
inline constexpr OwnerPair kLocalWithheld = Pair(118);     // local income tax withheld <- W-2 totals; Schedule A line 5
inline constexpr OwnerPair kSsWages = Pair(134);           // social security wages and tips <- W-2 totals, Form 4137; Schedule SE line 8a
inline constexpr OwnerPair kW2Wages = Pair(136);           // wages, tips and other compensation <- W-2 form (line 7 wages), W-2 totals
inline constexpr OwnerPair kMedicareWages = Pair(138);     // Medicare wages and tips <- W-2 totals, Form 4137; Schedule SE line 12a
inline constexpr OwnerPair kMedicareWithheld = Pair(140);  // Medicare tax withheld, capped per W-2 <- W-2 totals

// --- W-2 totals (calc/w2_totals.cpp) ---
inline constexpr int kExcessSsWithheld = 114;  // excess social security and Medicare tax, 1040 line 58 <- 1040 page 2; Form 2210

// --- Form 4137 (calc/form4137.cpp), per owner; cleared by the complete calculation before the W-2 forms ---
inline constexpr OwnerPair kUnreportedTips = Pair(148);     // line 3 <- W-2 form (line 7 wages), W-2 totals
inline constexpr OwnerPair kTipsSubjectToSs = Pair(150);    // tips subject to social security tax <- Schedule SE line 8b
inline constexpr OwnerPair kSsTaxOnTips = Pair(152);        // social security tax on tips <- W-2 totals, 1040 line 50
inline constexpr OwnerPair kTipsSubjectToMedicare = Pair(154);  // tips subject to Medicare tax <- Schedule SE line 12b
inline constexpr OwnerPair kMedicareTaxOnTips = Pair(156);  // Medicare tax on tips <- W-2 totals, 1040 line 50

// --- Other income (calc/other_income.cpp) ---
inline constexpr int kOtherIncome = 15;  // 1040 line 22 <- 1040 page 1

// --- Form 1040 page 1 (calc/form1040.cpp) ---
inline constexpr int kWages = 17;                  // line 7 <- 1040 page 2 (a dependent's earned income); Schedule EIC line 4
inline constexpr int kIncomeForSocialSecurity = 18;  // total income without line 21b, plus line 8b <- social security worksheet
inline constexpr int kAdjustmentsWithoutIra = 19;  // adjustments other than lines 24a, 24b <- IRA worksheets
inline constexpr int kExemptions = 20;             // line 6e <- exemption amount (1040 line 36)
inline constexpr int kTotalIncome = 22;            // line 23 <- social security and IRA worksheets; Forms 2441, 8615, Schedule R
inline constexpr OwnerPair kKeogh = Pair(23);      // line 27, Keogh/SEP deduction <- IRA worksheets
inline constexpr int kAgi = 26;                    // line 31, adjusted gross income <- 1040 page 2, exemption amount, calculation screen, txutil calc; Schedule A, social security worksheet, Forms 2441, 6251, Schedules R, EIC
inline constexpr int kEarlyWithdrawalPenalty = 33;  // line 28 <- Form 8615

// --- Form 1040 page 2 (calc/form1040_page2.cpp) ---
inline constexpr int kRecaptureTaxes = 16;      // line 49 <- Form 2210
inline constexpr int kTotalPayments = 25;       // line 60 <- calculation screen, txutil calc; Form 2210
inline constexpr int kTaxAfterCredits = 27;     // line 46 <- Form 2210
inline constexpr int kStandardDeduction = 28;   // the line 34 standard deduction <- Form 6251
inline constexpr int kTaxableIncome = 29;       // line 35 less line 36, not limited at 0 <- calculation screen, txutil calc (limited at 0); Schedule D, Forms 6251, 8615
inline constexpr int kTaxPlus8814 = 30;         // line 38 tax plus Form 8814 tax <- Form 6251
inline constexpr int kLine40 = 31;              // line 40 <- Form 2441, Schedule R
inline constexpr int kForeignTaxCredit = 32;    // line 43 <- Form 6251
inline constexpr int kForm4136Credit = 34;      // part of line 59 <- Form 2210
inline constexpr int kWithheld1099 = 35;        // part of line 54 <- Form 2210
inline constexpr int kLine35 = 36;              // line 35 <- Schedule D
inline constexpr int kTotalTax = 37;            // line 53 <- calculation screen, txutil calc; Form 2210
inline constexpr int kOwedLessRefunded = 38;    // line 64 less line 62 <- calculation screen, txutil calc
inline constexpr int kAppliedTo1992 = 39;       // line 63

// --- Schedule A (calc/schedule_a.cpp) ---
inline constexpr int kScheduleATaxes = 40;         // line 8 <- Form 6251 line 5d
inline constexpr int kItemizedLimitation = 41;     // limitation worksheet line 9 <- Form 6251 line 3
inline constexpr int kScheduleALine24 = 42;        // line 24 <- Form 6251 line 5c
inline constexpr int kMedical = 43;                // line 4 <- Form 6251 line 5b
inline constexpr int kItemizedDeductions = 44;     // line 26 <- 1040 page 2 line 34; Form 6251

// --- Form-data flags, set by several forms (MarkFormData) ---
inline constexpr int kFormData = 45;  // bit set below <- 1040 page 1 line 14; Schedule D, IRA worksheets, Forms 2441, 6251, Schedule R
inline constexpr int32_t kScheduleDShortData = 0x10;     // Schedule D short-term page has data
inline constexpr int32_t kScheduleDLongData = 0x20;      // Schedule D long-term page has data
inline constexpr int32_t kScheduleDSummaryData = 0x40;   // Schedule D summary pages have data
inline constexpr int32_t kForm2210Data = 0x10000;        // Form 2210 has data
inline constexpr int32_t kForm6251Data = 0x1000000;      // Form 6251 has data
inline constexpr int32_t kForm8606Data = 0x10000000;     // Form 8606 of either owner has data

// --- Schedule B (calc/schedule_b.cpp) ---
inline constexpr int kTaxableInterest = 46;           // 1040 line 8a <- 1040 page 1
inline constexpr int kTaxExemptInterest = 47;         // 1040 line 8b <- 1040 page 1
inline constexpr int kDividends = 48;                 // 1040 line 9 <- 1040 page 1
inline constexpr int kCapitalGainDistributions = 49;  // 1040 line 14 <- 1040 page 1; Schedule D
inline constexpr int kInterestBeforeExclusions = 50;  // Schedule B line 2 <- Schedule B foreign accounts
inline constexpr int kDividendsTotal = 51;            // Schedule B line 6 <- Schedule B foreign accounts

// --- Schedule D (calc/schedule_d.cpp) ---
inline constexpr int kShortTermGain = 55;      // net short-term gain or loss <- Schedule D summary; Form 8615
inline constexpr int kLongTermGain = 56;       // net long-term gain or loss <- Schedule D summary; Form 8615
inline constexpr int kCapitalGain = 57;        // 1040 line 13, gain or allowed loss <- 1040 page 1
inline constexpr int kCapitalGainsRateTax = 58;  // tax by the maximum capital gains rate, 0 when not used <- 1040 page 2 line 38

// --- Schedule E, not yet written ---
inline constexpr int kScheduleEFlags = 59;  // bit k: rental property "A" + k; and the pages below <- print routines
inline constexpr int32_t kScheduleETotalsPage = 0x8000000;
inline constexpr int32_t kScheduleEPartnershipsPage = 0x10000000;
inline constexpr int32_t kScheduleEEstatesPage = 0x20000000;
inline constexpr int32_t kScheduleESummaryPage = 0x40000000;
inline constexpr int kRentalGains = 60;          // sum of the rental gains <- Schedule E
inline constexpr int kRentalLosses = 61;         // sum of the rental losses <- Schedule E
inline constexpr int kPartnerships = 62;         // partnerships and S corporations page <- Schedule E
inline constexpr int kEstates = 63;              // estates and trusts page <- Schedule E
inline constexpr int kScheduleESummary = 64;     // summary page <- Schedule E
inline constexpr int kScheduleETotal = 65;       // line 18 <- 1040 page 1 line 18; Forms 2441, Schedule R
inline constexpr int kRentalPropertyFirst = 234;  // net result of rental property "A" .. "Z", one per letter
inline constexpr int kRentalProperties = 26;
constexpr int RentalProperty(int letter_index) { return kRentalPropertyFirst + letter_index; }

// --- Schedules R and EIC, Forms 2441, 2210, 6251, 8615 (credits and later taxes), not yet written ---
inline constexpr int kElderlyCredit = 70;         // Schedule R, 1040 line 42 <- 1040 page 2
inline constexpr int kEic = 71;                   // Schedule EIC, 1040 line 56 <- 1040 page 2; Form 2210
inline constexpr int kEstimatedTaxPenalty = 84;   // Form 2210, 1040 line 65 <- 1040 page 2
inline constexpr int kPenaltyWaived = 85;         // Form 2210, the penalty waived
inline constexpr int kChildCareCredit = 86;       // Form 2441, 1040 line 41 <- 1040 page 2; Schedule R
inline constexpr int kDependentCareBenefits = 92;  // Form 2441 line 26, part of 1040 line 7 <- 1040 page 1
inline constexpr int kAmtNol = 93;                // Form 6251 line 2 <- Form 2441, Schedule R
inline constexpr int kAmtBondInterest = 94;       // Form 6251 line 6b <- Form 2441, Schedule R
inline constexpr int kAmt24Percent = 95;          // Form 6251 line 18 <- Form 2441, Schedule R
inline constexpr int kAmt = 96;                   // Form 6251 line 22, 1040 line 48 <- 1040 page 2; Form 2210
inline constexpr int kForm8615Tax = 97;           // Form 8615 line 18 <- 1040 page 2 line 38

// --- Schedules C, F and SE, not yet written; per owner ---
inline constexpr OwnerPair kScheduleCGross = Pair(120);       // Schedule C gross income <- complete calculation (remark 13); Forms 2441, Schedule R
inline constexpr OwnerPair kScheduleCProfit = Pair(122);      // net profit or allowed loss, 1040 line 12 <- 1040 pages 1 and 2, complete calculation (remark 13); Form 8615
inline constexpr OwnerPair kScheduleCSeGross = Pair(124);     // gross income subject to self-employment tax <- Schedule SE
inline constexpr OwnerPair kScheduleCSeProfit = Pair(126);    // net profit subject to self-employment tax <- Schedule SE line 2
inline constexpr OwnerPair kStatutoryReceipts = Pair(128);    // statutory-employee gross receipts <- Schedule EIC
inline constexpr OwnerPair kScheduleFGross = Pair(130);       // Schedule F gross income <- complete calculation (remark 14); Schedule SE
inline constexpr OwnerPair kScheduleFProfit = Pair(132);      // net profit or allowed loss, 1040 line 19 <- 1040 pages 1 and 2, complete calculation (remark 14); Schedule SE line 1, Form 8615
inline constexpr OwnerPair kSeCombinedEarnings = Pair(72);    // Schedule SE line 3 <- IRA worksheets
inline constexpr OwnerPair kSeTax = Pair(74);                 // self-employment tax <- 1040 lines 25, 47, complete calculation (forces Schedule SE); Schedule EIC, Form 2210
inline constexpr OwnerPair kSeEicEarnings = Pair(142);        // earnings counted for the earned income credit <- Schedule EIC
inline constexpr OwnerPair kSeEarnings = Pair(144);           // Schedule SE line 3 plus optional-method amounts <- Form 2441
inline constexpr OwnerPair kHalfSeTax = Pair(146);            // half of the self-employment tax <- IRA worksheets, Form 2441

// --- Forms 2106, 3903 (calc/form2106.cpp, calc/form3903.cpp); Form 2119 not yet written ---
inline constexpr OwnerPair kExcessReimbursements = Pair(76);  // Form 2106 excess reimbursements <- W-2 form (line 7 wages), W-2 totals, complete calculation (remark 16)
inline constexpr OwnerPair kPerformingArtist = Pair(78);      // qualified performing artist expenses <- 1040 line 30, complete calculation (remark 16)
inline constexpr OwnerPair kForm2106ScheduleA = Pair(80);     // expenses for Schedule A line 19 <- complete calculation (remark 16); Schedule A
inline constexpr OwnerPair kHandicappedExpenses = Pair(98);   // expenses of a handicapped employee <- Schedule A line 25
inline constexpr int kForm2119ShortGain = 82;                 // Form 2119 taxable gain, short-term (calc/form2119.cpp) <- Schedule D
inline constexpr int kForm2119LongGain = 83;                  // Form 2119 taxable gain, long-term <- Schedule D
inline constexpr int kMovingExpenses = 87;                    // Form 3903 <- Schedule A line 18

// --- Pension, social security and IRA worksheets, Form 8606 (calc/retirement.h) ---
inline constexpr int kPensions = 100;                 // pension worksheet, 1040 line 17a <- 1040 page 1
inline constexpr int kPensionsTaxable = 101;          // pension worksheet, 1040 line 17b <- 1040 page 1
inline constexpr int kSocialSecurity = 102;           // social security worksheet, 1040 line 21a <- 1040 page 1; Schedule R
inline constexpr int kSocialSecurityTaxable = 103;    // social security worksheet, 1040 line 21b <- 1040 page 1; Schedule R
inline constexpr OwnerPair kIraDeduction = Pair(104);  // IRA worksheets, 1040 lines 24a, 24b <- 1040 page 1
inline constexpr OwnerPair kNondeductibleIra = Pair(106);  // IRA worksheets <- complete calculation (forces Form 8606); Form 8606 line 2
inline constexpr OwnerPair kIraDistributions = Pair(110);  // Form 8606, 1040 line 16a <- 1040 page 1, complete calculation (forces the pension worksheet)
inline constexpr OwnerPair kIraTaxable = Pair(112);        // Form 8606, 1040 line 16b <- 1040 page 1, complete calculation (forces the pension worksheet)

static_assert(RentalProperty(kRentalProperties - 1) < store::tp::kSummaryCount, "Summary holds every index");

}  // namespace calc::sum
