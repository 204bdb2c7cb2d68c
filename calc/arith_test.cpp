// Tables of the forms' arithmetic: rounded products and quotients, per-mille shares, cents to
// dollars, rounding up to a multiple, and saturating sums, at the ends of the 32-bit range.
#include <gtest/gtest.h>

#include <cstdint>

#include "calc/arith.h"
#include "store/screen_records.h"

namespace calc {
namespace {

constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

struct MulDivCase {
  int32_t a, b, c, want;
};

TEST(Arith, MulDiv) {
  const MulDivCase cases[] = {
      {200, 7, 3, 467},          // 1400 / 3 = 466 remainder 2
      {-75, 1000, 1000, -75},
      {0, 5, 7, 0}, {5, 0, 7, 0}, {5, 7, 0, 0},
      {1, 1, 2, 1},              // exactly half rounds up
      {-1, 1, 2, -1},            // on the magnitude
      {1, 1, 3, 0},              // a third rounds down
      {2, 1, 3, 1},              // two thirds round up
      {5, 3, 1, 15},             // division by 1 is exact
      {-5, -3, 1, 15},           // two negatives give a positive
      {7, -3, 2, -11},           // -10.5 rounds away from zero
      {49, 1, 100, 0}, {50, 1, 100, 1}, {-50, 1, 100, -1},
      {kMax, kMax, kMax, kMax},  // the product needs 62 bits but the quotient fits
      {kMin, 1, 1, kMin},
      {kMin, -1, 1, kMax},       // 2^31 saturates
      {kMin, kMin, kMax, kMax},  // 2^62 / (2^31 - 1) is just above the maximum
      {kMax, 2, 1, kMax},        // products beyond 32 bits saturate
      {kMax, -2, 1, kMin},
      {kMin, 2, 1, kMin},
      {kMin, kMin, 1, kMax},
      {100000, 100000, 1000, 10000000},
      {kMax, 1000, 1000, kMax},
      {kMin, 1000, 1000, kMin},
      {3, 7, -2, -11},           // a negative divisor flips the sign
  };
  for (const MulDivCase& t : cases) {
    EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.want) << t.a << " * " << t.b << " / " << t.c;
  }
}

TEST(Arith, PerMille) {
  const MulDivCase cases[] = {
      // {p, x, -, want}
      {75, 1000, 0, 75},
      {75, 20, 0, 2},     // 1.5 rounds up
      {75, -20, 0, -2},
      {75, 6, 0, 0},      // 0.45
      {1000, kMax, 0, kMax},
      {1000, kMin, 0, kMin},
      {2000, kMax, 0, kMax},  // twice the maximum saturates
      {-2000, kMax, 0, kMin},
      {0, kMax, 0, 0},
  };
  for (const MulDivCase& t : cases) EXPECT_EQ(PerMille(t.a, t.b), t.want) << t.a << " of " << t.b;
}

struct UnaryCase {
  int32_t x, want;
};

TEST(Arith, DollarsFromCents) {
  const UnaryCase cases[] = {
      {331080, 3311}, {-150, -2}, {0, 0}, {49, 0}, {50, 1}, {-49, 0}, {-50, -1},
      {149, 1}, {150, 2}, {-149, -1},
      {kMax, 21474836},   // 21474836.47
      {kMin, -21474836},  // -21474836.48
      {kMax - 47, 21474836}, {kMax - 97, 21474836}, {kMax - 98, 21474835},
  };
  for (const UnaryCase& t : cases) EXPECT_EQ(DollarsFromCents(t.x), t.want) << t.x;
}

TEST(Arith, RoundUpToMultiple) {
  const MulDivCase cases[] = {
      // {x, m, -, want}
      {0, 50, 0, 0}, {1, 50, 0, 50}, {50, 50, 0, 50}, {51, 50, 0, 100},
      {2500, 2500, 0, 2500}, {2501, 2500, 0, 5000},
      {-49, 50, 0, 0},        // negative amounts round up toward zero too
      {-50, 50, 0, -50},      // a multiple stays
      {-51, 50, 0, -50},
      {-100, 50, 0, -100},
      {kMax, 50, 0, kMax},    // the next multiple lies beyond the range: saturates
      {kMax - 100, 50, 0, 2147483550},
      {kMin, 50, 0, -2147483600},
      {kMin, 1, 0, kMin},
      {kMax, kMax, 0, kMax},
      {7, 0, 0, 7},           // no multiple: unchanged
      {7, -5, 0, 7},
  };
  for (const MulDivCase& t : cases) EXPECT_EQ(RoundUpToMultiple(t.a, t.b), t.want) << t.a << " to " << t.b;
}

TEST(Arith, SaturatingAddAndSub) {
  struct Case {
    int32_t a, b, sum, difference;
  };
  const Case cases[] = {
      {1, 2, 3, -1},
      {kMax, 1, kMax, kMax - 1},
      {kMax, kMax, kMax, 0},
      {kMin, -1, kMin, kMin + 1},
      {kMin, kMin, kMin, 0},
      {kMin, kMax, -1, kMin},
      {kMax, kMin, -1, kMax},
      {0, kMin, kMin, kMax},  // 0 - INT32_MIN saturates
      {-5, 5, 0, -10},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(Add(t.a, t.b), t.sum) << t.a << " + " << t.b;
    EXPECT_EQ(Sub(t.a, t.b), t.difference) << t.a << " - " << t.b;
  }
  EXPECT_EQ(Clamp(int64_t{1} << 40), kMax);
  EXPECT_EQ(Clamp(-(int64_t{1} << 40)), kMin);
  EXPECT_EQ(Clamp(-7), -7);
}

TEST(Arith, MinMaxNonNeg) {
  EXPECT_EQ(Min(kMin, kMax), kMin);
  EXPECT_EQ(Max(kMin, kMax), kMax);
  EXPECT_EQ(Min(-3, -4), -4);
  EXPECT_EQ(NonNeg(-1), 0);
  EXPECT_EQ(NonNeg(kMin), 0);
  EXPECT_EQ(NonNeg(kMax), kMax);
}

TEST(Arith, SumAndClearSlotsOfTheCurrentBuffer) {
  store::ResetScreenRecords();
  store::ScreenBuf& b = store::SecondBuf();
  store::UseRec(b);
  b.numeric[3] = kMax;
  b.numeric[4] = kMax;
  b.numeric[5] = -7;
  b.numeric[6] = 11;
  EXPECT_EQ(SumSlots(5, 6), 4);
  EXPECT_EQ(SumSlots(3, 5), kMax);  // saturated, not wrapped
  EXPECT_EQ(SumSlots(-5, 3), kMax); // slots outside the area count as nothing
  EXPECT_EQ(SumSlots(6, 5000), 11);
  ClearSlots(4, 5);
  EXPECT_EQ(b.numeric[3], kMax);
  EXPECT_EQ(b.numeric[4], 0);
  EXPECT_EQ(b.numeric[5], 0);
  EXPECT_EQ(b.numeric[6], 11);
  EXPECT_EQ(store::ScreenBuffer().numeric[6], 0);  // only the current buffer
  ClearSlots(120, 1000);                           // past the last slot: stops there
  store::ResetScreenRecords();
}

}  // namespace
}  // namespace calc
