// The handlers of self-employment income and its tax: Schedule C (one instance per business,
// each with an owner letter) and Schedule SE (one instance per owner), with the 1991
// constants of the self-employment tax.
#pragma once

#include <cstdint>

namespace calc {

// Schedule C ("C010" with a letter A..Z; screens CN, CI, CD, CC). Computes one business's
// profit or loss and keeps the owner's totals in Summary (sum::kScheduleCGross ..
// sum::kStatutoryReceipts). On the screens code 2 notes what the instance as read adds to the
// totals, code 3 takes that out and adds what it adds now, code 10 takes it out for an erase;
// the complete calculation rebuilds the totals (code 11 clears, code 12 adds one instance).
int ScheduleCHandler(int code);
// Works out every derived line of one Schedule C instance (its numeric slots and string area)
// from its entries, touching no total: for a printout of a stored instance whose derived
// slots may be stale.
void ComputeScheduleCLines(int32_t* slots, const char* text);

// Schedule SE ("S010" with the owner letter T or S; screens SE, ST, SO). Code 3 computes
// the owner's self-employment tax from the Schedule C and F totals, the W-2 wages and the
// unreported tips, and publishes it (sum::kSeTax, its half, the earnings of the owner).
int ScheduleSEHandler(int code);

// What one Schedule C instance adds to its owner's totals, as the handler last counted it.
struct ScheduleCCounted {
  bool valid = false;
  int owner = 0;
  int32_t amounts[5] = {};  // statutory receipts, gross, gross for SE, profit, profit for SE
};

// The 1991 figures of Schedule SE.
inline constexpr int32_t kSeEarningsFactor = 9235;      // 92.35 %, in 1/10000
inline constexpr int32_t kSeMinimumEarnings = 400;      // line 4c
inline constexpr int32_t kChurchMinimumEarnings = 100;  // line 5b
inline constexpr int32_t kSeSocialSecurityBase = 53400;  // line 7
inline constexpr int32_t kSeSocialSecurityPerMille = 124;  // line 10, 12.4 %
inline constexpr int32_t kSeMedicareBase = 125000;      // line 11
inline constexpr int32_t kSeMedicarePerMille = 29;      // line 14, 2.9 %
inline constexpr int32_t kOptionalMethodMaximum = 1600;  // line 16
inline constexpr int32_t kFarmMethodGrossLimit = 2400;  // farm method: gross farm income
inline constexpr int32_t kOptionalMethodNetLimit = 1733;  // both methods: net profit below
inline constexpr int32_t kNonfarmMethodRatio = 72189;   // nonfarm method: 72.189 %, in 1/100000

}  // namespace calc
