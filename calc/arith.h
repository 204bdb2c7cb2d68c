// The arithmetic every form uses: rounded products and quotients, per-mille shares, cents to
// dollars, limits, sums of slots, and saturating addition so that no amount ever wraps.
#pragma once

#include <cstdint>

namespace calc {

// |a|·|b| / c rounded half up on the magnitude, negative when exactly one of a, b is; 0 when
// any is 0. The result saturates at the 32-bit range instead of wrapping.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);
// p per mille of x, rounded: PerMille(75, x) is 7.5 % of x.
int32_t PerMille(int32_t p, int32_t x);
inline int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t NonNeg(int32_t x) { return x < 0 ? 0 : x; }
// (x + 50) / 100, halves away from zero.
int32_t DollarsFromCents(int32_t x);
// The smallest multiple of m not below x, saturated; x itself when m is not positive.
int32_t RoundUpToMultiple(int32_t x, int32_t m);
// a + b and a - b, saturated at the 32-bit range.
int32_t Add(int32_t a, int32_t b);
int32_t Sub(int32_t a, int32_t b);
// Saturates a 64-bit amount into 32 bits.
int32_t Clamp(int64_t v);

// Slots first..last of the current buffer (store::CurrentBuf()).
int32_t SumSlots(int first, int last);
void ClearSlots(int first, int last);

}  // namespace calc
