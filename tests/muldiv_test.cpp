/*
 * Checks MulDiv, which scales a number by numerator/denominator and rounds the exact quotient to
 * the nearest integer, with halves going away from zero. Three tables drive it. The first holds
 * hand-picked cases covering every sign combination, a zero divisor and values near the int
 * limits, where -1 is the answer for a result that cannot be represented. The second holds band
 * bounds in 64ths, and the third is a sweep of small values compared against std::round.
 */
#include <kelhead/core/Types.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace kelhead;

namespace {

struct MulDivCase {
  int number, numerator, denominator, expected;
};

// -1 is also the error answer, so the last case checks a true -0.5 quotient: 2^30 / -2^31 rounds
// away from zero to -1. By contrast, (2^30-1) / -2^31 lies just above -0.5 and gives 0.
// INT_MIN*INT_MIN/-1 is -2^62, which does not fit in an int, hence -1.
TEST(MulDivTest, RoundsHalvesAwayFromZeroAndReportsErrors) {
  const MulDivCase cases[] = {
      {0, 5, 7, 0},
      {7, 3, 21, 1},
      {1, 1, 3, 0},    // 0.33
      {2, 1, 3, 1},    // 0.67
      {1, 1, 2, 1},    // 0.5 rounds up
      {3, 1, 2, 2},    // 1.5
      {-1, 1, 2, -1},  // -0.5 rounds away from zero
      {1, -1, 2, -1},
      {1, 1, -2, -1},
      {-1, -1, 2, 1},
      {-1, 1, -2, 1},
      {-3, 1, 2, -2},
      {-5, 1, 3, -2},  // -1.67
      {-4, 1, 3, -1},  // -1.33
      {5, 0, 0, -1},   // zero divisor
      {0, 0, 0, -1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // product needs 62 bits
      {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {INT_MIN, 1, 1, INT_MIN},
      {INT_MIN, -1, 1, -1},  // 2^31 does not fit
      {INT_MAX, 2, 1, -1},
      {INT_MAX, 2, 2, INT_MAX},
      {INT_MAX, INT_MAX, 1, -1},
      {INT_MIN, INT_MIN, -1, -1},   // -2^62
      {1073741823, 1, INT_MIN, 0},  // just above -0.5
      {INT_MIN, 1, INT_MIN, 1},
      {1073741824, 1, INT_MIN, -1},  // exactly -0.5: a result, not the error
  };
  for (const MulDivCase& c : cases) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << "MulDiv(" << c.number << ", " << c.numerator << ", " << c.denominator << ")";
  }
}

// Worked values: i*100/64 for i=3 is 4.6875, giving 5, and for i=63 is 98.4375, giving 98. i*21/64
// for i=2 is about 0.66, giving 1, and for i=5 is about 1.64, giving 2.
TEST(MulDivTest, BandBoundsForWidthAndHeight) {
  const int widthBounds[] = {0, 2, 3, 5, 6, 8, 9, 11};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(MulDiv(i, 100, 64), widthBounds[i]) << "i=" << i;
  EXPECT_EQ(MulDiv(63, 100, 64), 98);
  EXPECT_EQ(MulDiv(64, 100, 64), 100);

  const int heightBounds[] = {0, 0, 1, 1, 1, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(MulDiv(i, 21, 64), heightBounds[i]) << "i=" << i;
  EXPECT_EQ(MulDiv(64, 21, 64), 21);
}

// Small values, all sign combinations, against std::round on the quotient:
// these quotients are exact in long double or at least 1/40 away from a half.
TEST(MulDivTest, MatchesRoundedQuotientForSmallValues) {
  for (int number = -20; number <= 20; ++number) {
    for (int numerator = -20; numerator <= 20; ++numerator) {
      for (int denominator = -20; denominator <= 20; ++denominator) {
        if (denominator == 0) continue;
        const long double quotient =
            static_cast<long double>(number) * numerator / static_cast<long double>(denominator);
        ASSERT_EQ(MulDiv(number, numerator, denominator), static_cast<int>(std::round(quotient)))
            << "MulDiv(" << number << ", " << numerator << ", " << denominator << ")";
      }
    }
  }
}

}  // namespace
