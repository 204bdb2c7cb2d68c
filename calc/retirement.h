// The handlers of the retirement worksheets: the pension and annuity worksheet ("W040",
// screens WP and WP2: the simplified general rule for up to three annuities, Form 1040 lines
// 17a and 17b), the social security worksheet ("W050", screen WS: lines 21a and 21b), the IRA
// worksheets ("W060", screens WI, WI1, WI2 and WI2N: the deductions of lines 24a and 24b and
// the nondeductible contributions, with the phase-out for people covered by a retirement
// plan) and Form 8606 ("8606A" with the owner letter T or S: the taxable part of the IRA
// distributions, lines 16a and 16b). The complete calculation runs them between the
// computations of Form 1040 page 1, whose totals they read and feed.
#pragma once

#include <cstdint>

namespace calc {

// MulDiv (a, b, c) for a product of the worksheets: a result beyond the 32-bit range stops
// at its end and raises kRemarkAmountTooLarge.
int32_t FitMulDiv(int32_t a, int32_t b, int32_t c);

// Pension worksheet: code 3 the three annuity columns, the totals and sum::kPensions,
// sum::kPensionsTaxable; 1 to every code.
int PensionHandler(int code);
// Months of expected payments by the age at the annuity starting date (1991 simplified
// general rule table); 0 for no age.
int32_t PensionMonthsForAge(int32_t age);

// Social security worksheet: code 3 the taxable benefits, sum::kSocialSecurity,
// sum::kSocialSecurityTaxable and the taxpayer's line 21a mark; 1 to every code.
int SocialSecurityHandler(int code);
// The base amount of the worksheet by filing status index, for a separate filer by whether
// the spouses lived apart all year.
int32_t SocialSecurityBase(int status_index, bool lived_apart);

// IRA worksheets: code 3 the kind of worksheet, both worksheets, sum::kIraDeduction and
// sum::kNondeductibleIra, the taxpayer's worksheet kind, remark 6; 1 to every code.
int IraHandler(int code);
// The 1991 phase-out range of the deduction for a person covered by a retirement plan, by
// filing status index: modified AGI up to the start keeps the whole limit, from the end on
// nothing is deductible. A separate filer who lived apart all year ends at the single end.
int32_t IraPhaseOutStart(int status_index);
int32_t IraPhaseOutEnd(int status_index, bool lived_apart);
inline constexpr int32_t kIraLimit = 2000;          // per person
inline constexpr int32_t kIraSpousalLimit = 2250;   // both spouses, with a non-working spouse
inline constexpr int32_t kIraReducedPerMille = 200;        // 20 % of the room left in the range
inline constexpr int32_t kIraSpousalReducedPerMille = 225;  // 22.5 % for the spousal limit
inline constexpr int32_t kIraReducedMinimum = 200;   // a reduced limit is at least 200
inline constexpr int32_t kIraReducedStep = 10;       // and rounded up to a multiple of 10

// Form 8606: the owner prompt (codes 0, 1, 2), code 0 the erase prompt, code 3 the form,
// sum::kIraDistributions and sum::kIraTaxable of its owner and the Form 8606 data flag.
int Form8606Handler(int code);

}  // namespace calc
