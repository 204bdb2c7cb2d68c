// The handlers of the wage forms: the W-2 form (one instance per employer, with an owner
// letter), the W-2 totals and excess social security and Medicare tax, Form 4137, other
// income, the supplemental schedule and the client invoice.
#pragma once

#include <cstdint>

#include "calc/summary.h"

namespace calc {

// The W-2 form ("W010" with a letter). On the screen, code 2 takes this W-2 out of the
// running totals and code 3 publishes the totals with it to Summary; the complete
// calculation rebuilds them: code 11 clears, code 12 adds one stored instance, code 13
// publishes them with the unreported tips; codes 11 and 12 leave the totals so far in Summary
// for the forms that run before code 13. Totals are kept in cents and published in whole
// dollars.
int W2Handler(int code);
// Set by code 12 when an owner "S" was met on a return that is not joint (remark 12);
// cleared by code 11. It is the complete calculation's W2SpouseFlag (calc/calculate.h).
bool W2SpouseOnSeparateReturn();

// The ten W-2 amounts published per owner: the W-2 slot of amount k is kW2FirstSlot + k,
// its Summary indexes kW2Summary[k] (owner pairs).
inline constexpr int kW2Amounts = 10;
inline constexpr int kW2FirstSlot = 10;
inline constexpr sum::OwnerPair kW2Summary[kW2Amounts] = {
    sum::kAdvanceEic, sum::kFederalWithheld, sum::kW2Wages,          sum::kChurchIncome,  sum::kSsWithheld,
    sum::kSsWages,    sum::kMedicareWages,   sum::kMedicareWithheld, sum::kStateWithheld, sum::kLocalWithheld};
// The 1991 maxima of one employer's withholding, in cents: 6.2 % of the social security
// wage base of 53,400 and 1.45 % of the Medicare wage base of 125,000.
inline constexpr int32_t kMaxSocialSecurityCents = 331080;
inline constexpr int32_t kMaxMedicareCents = 181250;
inline constexpr int32_t kSocialSecurityWageBase = 53400;
inline constexpr int32_t kMedicareWageBase = 125000;

// The W-2 totals ("W012", screens W2T and W2X): the totals per owner from Summary and the
// excess social security and Medicare tax withheld; Summary gets the excess (sum::kExcessSsWithheld).
int W2TotalsHandler(int code);

// Form 4137 ("4137A" with the owner letter T or S): tax on tips not reported to the
// employer; its results go to Summary from sum::kUnreportedTips to sum::kMedicareTaxOnTips.
int Form4137Handler(int code);

// Other income ("W020"): eight described amounts for Form 1040 line 22. Code 3 answers 1
// when the description for line 22 became "SCHEDULE ATTACHED".
int OtherIncomeHandler(int code);

// The supplemental schedule ("W090" with a letter): eighteen described amounts.
int SupplementalHandler(int code);

// The client invoice ("W080"): the preparation fee and four charges.
int InvoiceHandler(int code);

}  // namespace calc
