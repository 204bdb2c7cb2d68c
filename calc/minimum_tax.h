// The handlers of the taxes that depend on the rest of the return: Form 6251, the alternative
// minimum tax ("6251A", screens 6251 to 6251C), and Form 8615, the tax of a child under 14 at
// the parent's rate ("8615A", screens 8615 to 8615C). Each is kept once per return; both
// answer 1 to every code.
#pragma once

#include <cstdint>

namespace calc {

// Form 6251's tables by filing status index 0..4 (lines 12 and 13) and its rates, per mille.
inline constexpr int32_t kAmtExemption[5] = {30000, 40000, 20000, 30000, 40000};
inline constexpr int32_t kAmtPhaseOutThreshold[5] = {112500, 150000, 75000, 112500, 150000};
inline constexpr int32_t kAmtPhaseOutPerMille = 250;      // 25 % of the income over the threshold
inline constexpr int32_t kAmtRatePerMille = 240;          // the 24 % minimum tax rate
inline constexpr int32_t kEnergyLimitPerMille = 400;      // line 8 at most 40 % of line 7
inline constexpr int32_t kAmtMedicalLimitPerMille = 25;   // line 5b: 2.5 % of the adjusted gross income

// Code 0: the erase prompt; code 3: the form, Summary's line 2, 6b, 18 and 22 amounts and the
// form-data flag.
int Form6251Handler(int code);

// Form 8615's allowances: the investment income a child has without the parent's rate, and
// the part of it that stands for the standard deduction when the child itemizes.
inline constexpr int32_t kChildInvestmentAllowance = 1100;
inline constexpr int32_t kChildItemizedAllowance = 550;

// Code 0: the erase prompt; code 3: the form and the child's tax for Form 1040 line 38;
// code 4: the parent's filing status (special field 1) must be 1 to 5.
int Form8615Handler(int code);

}  // namespace calc
