// Scaling with a rounded quotient, as the band and layout arithmetic needs it.

#include <kelhead/core/Types.h>

#include <climits>
#include <cstdint>

namespace kelhead {

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;

  // |INT_MIN * INT_MIN| is 2^62, so the product always fits 64 bits.
  const std::int64_t product = std::int64_t{number} * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const std::uint64_t magnitude = product < 0 ? 0 - std::uint64_t(product) : std::uint64_t(product);
  const std::uint64_t divisor =
      denominator < 0 ? 0 - std::uint64_t(std::int64_t{denominator}) : std::uint64_t(denominator);

  // Round the magnitude, halves away from zero, then apply the sign.
  std::uint64_t quotient = magnitude / divisor;
  const std::uint64_t remainder = magnitude % divisor;
  if (remainder >= divisor - remainder) ++quotient;

  if (negative) {
    if (quotient > std::uint64_t{INT_MAX} + 1) return -1;
    return static_cast<int>(-static_cast<std::int64_t>(quotient));
  }
  if (quotient > std::uint64_t{INT_MAX}) return -1;
  return static_cast<int>(quotient);
}

}  // namespace kelhead
