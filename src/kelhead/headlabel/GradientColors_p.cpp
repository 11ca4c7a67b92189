#include <kelhead/headlabel/GradientColors_p.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kelhead {

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// One channel's ramp with its increment held exactly as mantissa * 2^-shift.
// |increment| lies in [1/steps, 255], so shift is between 45 and 84 and
// first * 2^shift + i * mantissa stays far below 2^127.
struct ChannelRamp {
  int first = 0;
  std::int64_t mantissa = 0;  // |mantissa| < 2^53
  int shift = 0;
};

ChannelRamp MakeRamp(int first, int second, int steps) {
  // IEEE division: the exact quotient rounded to the nearest double.
  const double increment = double(second - first) / double(steps);
  int exponent = 0;
  const double fraction = std::frexp(increment, &exponent);  // 0.5 <= |fraction| < 1, or 0
  ChannelRamp ramp;
  ramp.first = first;
  ramp.mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));  // exact: 53 bits
  ramp.shift = 53 - exponent;
  return ramp;
}

// Rounds to 64 significant bits, to nearest with ties to even.
UInt128 RoundTo64Bits(UInt128 magnitude) {
  if ((magnitude >> 64) == 0) return magnitude;
  const int bitLength = 128 - __builtin_clzll(static_cast<std::uint64_t>(magnitude >> 64));
  const int dropped = bitLength - 64;
  const UInt128 half = UInt128{1} << (dropped - 1);
  const UInt128 rest = magnitude & ((half << 1) - 1);
  UInt128 kept = magnitude >> dropped;
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;  // may become 2^64: still exact
  return kept << dropped;
}

int Evaluate(const ChannelRamp& ramp, int i) {
  // The sum scaled by 2^shift: exact, as the product i * increment is.
  const Int128 scaled = (Int128{ramp.first} << ramp.shift) + Int128{i} * ramp.mantissa;
  const bool negative = scaled < 0;
  const UInt128 magnitude = RoundTo64Bits(negative ? UInt128(-scaled) : UInt128(scaled));
  // Truncation toward zero works on the magnitude.
  const int whole = static_cast<int>(magnitude >> ramp.shift);
  return negative ? -whole : whole;
}

void CheckSteps(int steps) {
  if (steps < 1) {
    throw std::invalid_argument("gradient needs at least one step, got " + std::to_string(steps));
  }
}

int ChannelByte(TColor colour, int channel) {
  return static_cast<int>((static_cast<std::uint32_t>(colour) >> (8 * channel)) & 0xFF);
}

}  // namespace

void BuildGradientTable(TColor first, TColor second, int steps, TColor* table) {
  CheckSteps(steps);
  if (table == nullptr) throw std::invalid_argument("gradient table is null");
  ChannelRamp ramps[3];
  for (int channel = 0; channel < 3; ++channel) {
    ramps[channel] = MakeRamp(ChannelByte(first, channel), ChannelByte(second, channel), steps);
  }
  for (int i = 0; i < steps; ++i) {
    const int red = Evaluate(ramps[0], i);
    const int green = Evaluate(ramps[1], i);
    const int blue = Evaluate(ramps[2], i);
    table[i] = static_cast<TColor>(red | green << 8 | blue << 16);
  }
}

int GradientChannel(int firstByte, int secondByte, int steps, int i) {
  if (firstByte < 0 || firstByte > 255 || secondByte < 0 || secondByte > 255) {
    throw std::invalid_argument("gradient channel bytes must be 0..255, got " + std::to_string(firstByte) + " and " +
                                std::to_string(secondByte));
  }
  CheckSteps(steps);
  if (i < 0 || i >= steps) {
    throw std::invalid_argument("gradient entry " + std::to_string(i) + " is outside 0.." + std::to_string(steps - 1));
  }
  return Evaluate(MakeRamp(firstByte, secondByte, steps), i);
}

}  // namespace kelhead
