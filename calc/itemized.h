// The handlers of the itemized deductions: Schedule A ("A010", six screens, one instance per
// return), Form 2106 employee business expenses ("2106A" with the owner letter T or S) and
// Form 3903 moving expenses ("3903A"). Forms 2106 and 3903 publish to Summary what Schedule A
// and the W-2 form read; Schedule A publishes its line 26 for Form 1040 page 2.
#pragma once

#include <cstdint>

namespace calc {

// Schedule A: code 0 the erase prompt, code 3 the whole schedule and its limitation worksheet,
// code 4 the kind (1..3) and limit (20, 30, 50) of a gift row.
int ScheduleAHandler(int code);

// The limitation worksheet of Schedule A on the current buffer (a Schedule A instance whose
// line 26 before the limitation, slot 48, and AGI are computed): fills worksheet lines 1..10,
// publishes line 9 (sum::kItemizedLimitation) and answers line 26 after the limitation.
int32_t ItemizedLimit();

// The 1991 limits of Schedule A, in whole dollars and per mille.
inline constexpr int32_t kMedicalFloorPerMille = 75;        // 7.5 % of AGI
inline constexpr int32_t kMiscellaneousFloorPerMille = 20;  // 2 % of AGI
inline constexpr int32_t kLimitationThreshold = 100000;     // itemized deductions limited above this AGI
inline constexpr int32_t kLimitationThresholdSeparate = 50000;
inline constexpr int32_t kLimitationPerMille = 30;          // 3 % of the AGI over the threshold
inline constexpr int32_t kLimitationCapPerMille = 800;      // at most 80 % of the deductions it applies to

// Form 2106: the owner prompt (codes 0, 1, 2), code 3 the form and its Summary amounts.
int Form2106Handler(int code);
inline constexpr int32_t kMileageRatePerMille = 275;  // 27.5 cents a business mile in 1991
inline constexpr int32_t kMealsCutPerMille = 200;     // 20 % of meals and entertainment not deductible

// Form 3903: code 0 the erase prompt, code 3 the form and sum::kMovingExpenses.
int Form3903Handler(int code);
inline constexpr int32_t kPremoveLimit = 1500;      // house hunting and temporary quarters
inline constexpr int32_t kRealEstateLimit = 3000;   // with the real estate expenses
inline constexpr int32_t kMovingMealsPerMille = 800;  // 80 % of the meals

}  // namespace calc
