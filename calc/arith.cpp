// The forms' arithmetic; see arith.h.
#include "calc/arith.h"

#include "store/screen_records.h"

namespace calc {

int32_t Clamp(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (a == 0 || b == 0 || c == 0) return 0;
  uint64_t ua = a < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(a)) : static_cast<uint64_t>(a);
  uint64_t ub = b < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(b)) : static_cast<uint64_t>(b);
  uint64_t uc = c < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
  unsigned __int128 p = static_cast<unsigned __int128>(ua) * ub;
  unsigned __int128 q = p / uc, r = p % uc;
  // Half up on the magnitude: a remainder of at least half the divisor rounds up. (r >= c / 2
  // in integer division would round 1/3 up and add 1 to every quotient by 1.)
  if (2 * r >= uc) q += 1;
  bool negative = (a < 0) != (b < 0);
  if (c < 0) negative = !negative;
  if (q > static_cast<unsigned __int128>(INT32_MAX) + (negative ? 1 : 0)) return negative ? INT32_MIN : INT32_MAX;
  int64_t v = static_cast<int64_t>(q);
  return static_cast<int32_t>(negative ? -v : v);
}

int32_t PerMille(int32_t p, int32_t x) { return MulDiv(p, x, 1000); }

int32_t DollarsFromCents(int32_t x) {
  int64_t v = x;
  return static_cast<int32_t>(v >= 0 ? (v + 50) / 100 : (v - 50) / 100);
}

int32_t RoundUpToMultiple(int32_t x, int32_t m) {
  if (m <= 0) return x;
  // The smallest multiple not below x. For x < 0 the division's truncation toward zero is
  // already upward; (x + m - 1) / m there would skip to the multiple above (-50 to 0).
  int64_t v = x >= 0 ? (static_cast<int64_t>(x) + m - 1) / m : static_cast<int64_t>(x) / m;
  return Clamp(v * m);
}

int32_t Add(int32_t a, int32_t b) { return Clamp(static_cast<int64_t>(a) + b); }
int32_t Sub(int32_t a, int32_t b) { return Clamp(static_cast<int64_t>(a) - b); }

int32_t SumSlots(int first, int last) {
  store::ScreenBuf& b = store::CurrentBuf();
  int64_t sum = 0;
  for (int i = first; i <= last && i < b.numeric_slots; ++i) {
    if (i >= 0) sum += b.numeric[i];
  }
  return Clamp(sum);
}

void ClearSlots(int first, int last) {
  store::ScreenBuf& b = store::CurrentBuf();
  for (int i = first; i <= last && i < b.numeric_slots; ++i) {
    if (i >= 0) b.numeric[i] = 0;
  }
}

}  // namespace calc
