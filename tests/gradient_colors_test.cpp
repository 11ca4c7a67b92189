#include <kelhead/headlabel/GradientColors_p.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace kelhead;

namespace {

__extension__ typedef unsigned __int128 UInt128;
__extension__ typedef __int128 Int128;

int Red(TColor c) { return c & 0xFF; }
int Green(TColor c) { return (c >> 8) & 0xFF; }
int Blue(TColor c) { return (c >> 16) & 0xFF; }
TColor Grey(int v) { return v | v << 8 | v << 16; }

std::vector<TColor> Table(TColor first, TColor second, int steps) {
  std::vector<TColor> table(steps, -1);
  BuildGradientTable(first, second, steps, table.data());
  return table;
}

struct EntryCase {
  int index, red, green, blue;
};

TEST(GradientColorsTest, KnownTables) {
  struct TableCase {
    const char* name;
    TColor first, second;
    int steps;
    std::vector<EntryCase> entries;
  };
  const TableCase cases[] = {
      {"navy to white", clNavy, clWhite, 64, {{0, 0, 0, 128}, {1, 3, 3, 129}, {2, 7, 7, 131}, {63, 251, 251, 253}}},
      {"white to silver", clWhite, clSilver, 64, {{0, 255, 255, 255}, {1, 254, 254, 254}, {63, 192, 192, 192}}},
      {"silver to white",
       clSilver,
       clWhite,
       64,
       {{0, 192, 192, 192}, {1, 192, 192, 192}, {2, 193, 193, 193}, {63, 254, 254, 254}}},
      {"one step", 0x123456, clWhite, 1, {{0, 0x56, 0x34, 0x12}}},
      // A system colour is split as it stands, not resolved.
      {"system colour bytes", clBtnFace, clBtnText, 2, {{0, 15, 0, 0}, {1, 16, 0, 0}}},
  };
  for (const TableCase& c : cases) {
    const std::vector<TColor> table = Table(c.first, c.second, c.steps);
    EXPECT_EQ(table[0], c.first & 0xFFFFFF) << c.name;
    for (const EntryCase& e : c.entries) {
      EXPECT_EQ(Red(table[e.index]), e.red) << c.name << " entry " << e.index;
      EXPECT_EQ(Green(table[e.index]), e.green) << c.name << " entry " << e.index;
      EXPECT_EQ(Blue(table[e.index]), e.blue) << c.name << " entry " << e.index;
    }
  }
}

TEST(GradientColorsTest, DefaultGreyToSilverClimbsByOne) {
  const std::vector<TColor> table = Table(clGray, clSilver, 64);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(table[i], Grey(128 + i)) << "entry " << i;
}

// Entries 9 and 18 sit just below an integer; plain double arithmetic rounds
// them up to 170 and 85.
TEST(GradientColorsTest, WhiteToBlackIn27StepsKeepsExtendedPrecision) {
  const int expected[27] = {255, 245, 236, 226, 217, 207, 198, 188, 179, 169, 160, 151, 141, 132,
                            122, 113, 103, 94,  84,  75,  66,  56,  47,  37,  28,  18,  9};
  const std::vector<TColor> table = Table(clWhite, clBlack, 27);
  for (int i = 0; i < 27; ++i) {
    EXPECT_EQ(table[i], Grey(expected[i])) << "entry " << i;
    EXPECT_EQ(GradientChannel(255, 0, 27, i), expected[i]) << "entry " << i;
  }
}

TEST(GradientColorsTest, RejectsBadArguments) {
  TColor table[4];
  EXPECT_THROW(BuildGradientTable(clWhite, clBlack, 0, table), std::invalid_argument);
  EXPECT_THROW(BuildGradientTable(clWhite, clBlack, -3, table), std::invalid_argument);
  EXPECT_THROW(BuildGradientTable(clWhite, clBlack, 4, nullptr), std::invalid_argument);
  EXPECT_THROW(GradientChannel(-1, 0, 4, 0), std::invalid_argument);
  EXPECT_THROW(GradientChannel(0, 256, 4, 0), std::invalid_argument);
  EXPECT_THROW(GradientChannel(0, 255, 0, 0), std::invalid_argument);
  EXPECT_THROW(GradientChannel(0, 255, 4, 4), std::invalid_argument);
  EXPECT_THROW(GradientChannel(0, 255, 4, -1), std::invalid_argument);
}

// Step counts beyond a byte still follow the same arithmetic.
TEST(GradientColorsTest, LargeStepCounts) {
  const int steps = 1 << 30;
  EXPECT_EQ(GradientChannel(0, 255, steps, steps - 1), 254);
  EXPECT_EQ(GradientChannel(255, 0, steps, steps - 1), 0);
  EXPECT_EQ(GradientChannel(0, 255, steps, steps / 2), 127);
}

// ---------------------------------------------------------------------------
// Independent reference, built from exact rationals.

// |(second - first) / steps| rounded to the nearest double, as mantissa / 2^shift,
// using integer division only.
struct ExactIncrement {
  bool negative = false;
  std::uint64_t mantissa = 0;
  int shift = 0;
};

ExactIncrement RoundQuotientToDouble(int difference, int steps) {
  ExactIncrement inc;
  if (difference == 0) return inc;
  inc.negative = difference < 0;
  const UInt128 numerator = static_cast<unsigned>(std::abs(difference));
  // Smallest shift giving a 53-bit integer quotient.
  int shift = 0;
  while ((numerator << shift) < (UInt128(steps) << 52)) ++shift;
  const UInt128 scaled = numerator << shift;
  UInt128 quotient = scaled / steps;
  const UInt128 remainder = scaled % steps;
  if (2 * remainder > UInt128(steps) || (2 * remainder == UInt128(steps) && (quotient & 1) != 0)) {
    ++quotient;
  }
  if (quotient == (UInt128{1} << 53)) {
    quotient >>= 1;
    --shift;
  }
  inc.mantissa = static_cast<std::uint64_t>(quotient);
  inc.shift = shift;
  return inc;
}

// The exact sum S = first + i * increment is non-negative and its floor n is
// representable, so rounding S to 64 bits then truncating gives n, or n + 1
// when S lies within half a unit in the last place below n + 1 (a tie also
// goes to n + 1, whose last significand bit is even). Returns -1 if S < 0.
int ReferenceChannel(int first, const ExactIncrement& inc, int i) {
  const Int128 product = Int128(i) * Int128(inc.mantissa);
  const Int128 scaled = (Int128(first) << inc.shift) + (inc.negative ? -product : product);
  if (scaled < 0) return -1;
  const UInt128 sum = UInt128(scaled);
  const std::uint64_t floor = static_cast<std::uint64_t>(sum >> inc.shift);
  const UInt128 gap = (UInt128(floor + 1) << inc.shift) - sum;  // (n + 1 - S) * 2^shift, in (0, 2^shift]
  // Binade exponent p of S: S in [2^p, 2^(p+1)); -1 covers [1/2, 1), the only
  // part of [0, 1) that can reach 1.
  const int p = floor == 0 ? -1 : 63 - __builtin_clzll(floor);
  // Half a unit in the last place is 2^(p - 64); scaled by 2^shift.
  const int halfUlpExponent = p - 64 + inc.shift;
  const bool carries = halfUlpExponent >= 0 && gap <= (UInt128{1} << halfUlpExponent);
  return static_cast<int>(floor) + (carries ? 1 : 0);
}

#if defined(__x86_64__) || defined(__i386__)
// Second reference: the x87 unit itself. The increment comes from the exact
// reference above (ldexp is exact), so excess precision in a 32-bit build's
// division cannot leak in. i * increment needs at most 53 + 8 bits, so the
// extended product is exact and only the sum is rounded.
static_assert(std::numeric_limits<long double>::digits == 64, "long double is x87 extended");
int X87Channel(int first, long double increment, int i) {
  const long double sum = static_cast<long double>(first) + static_cast<long double>(i) * increment;
  return static_cast<int>(sum);
}
#endif

struct SweepResult {
  long long mismatches = 0;
  std::vector<std::string> examples;
};

void Record(SweepResult& result, const char* against, int first, int second, int steps, int i, int got, int want) {
  ++result.mismatches;
  if (result.examples.size() < 10) {
    std::ostringstream text;
    text << against << ": first " << first << " second " << second << " steps " << steps << " entry " << i << " got "
         << got << " want " << want;
    result.examples.push_back(text.str());
  }
}

// Every (first, second) byte pair for one step count, three pairs per table
// (one in each channel), against both references.
void SweepSteps(int steps, SweepResult& result) {
  std::array<ExactIncrement, 511> increments;
  std::array<long double, 511> increments87{};
  for (int difference = -255; difference <= 255; ++difference) {
    const ExactIncrement inc = RoundQuotientToDouble(difference, steps);
    increments[difference + 255] = inc;
    const double magnitude = std::ldexp(static_cast<double>(inc.mantissa), -inc.shift);
    increments87[difference + 255] = inc.negative ? -magnitude : magnitude;
  }
  std::vector<TColor> table(steps);
  for (int pair = 0; pair < 65536; pair += 3) {
    int firsts[3], seconds[3];
    TColor first = 0, second = 0;
    for (int channel = 0; channel < 3; ++channel) {
      const int p = std::min(pair + channel, 65535);
      firsts[channel] = p >> 8;
      seconds[channel] = p & 0xFF;
      first |= firsts[channel] << (8 * channel);
      second |= seconds[channel] << (8 * channel);
    }
    BuildGradientTable(first, second, steps, table.data());
    for (int channel = 0; channel < 3; ++channel) {
      const int f = firsts[channel], s = seconds[channel];
      const ExactIncrement& inc = increments[s - f + 255];
#if defined(__x86_64__) || defined(__i386__)
      const long double inc87 = increments87[s - f + 255];
#endif
      for (int i = 0; i < steps; ++i) {
        const int got = (table[i] >> (8 * channel)) & 0xFF;
        const int want = ReferenceChannel(f, inc, i);
        if (got != want) Record(result, "exact reference", f, s, steps, i, got, want);
#if defined(__x86_64__) || defined(__i386__)
        const int want87 = X87Channel(f, inc87, i);
        if (got != want87) Record(result, "x87", f, s, steps, i, got, want87);
#endif
      }
    }
    for (int i = 0; i < steps; ++i) {
      if ((table[i] & ~0xFFFFFF) != 0) Record(result, "top byte", firsts[0], seconds[0], steps, i, table[i], 0);
    }
    // The single-channel entry point agrees with the table.
    const int last = GradientChannel(firsts[0], seconds[0], steps, steps - 1);
    if (last != Red(table[steps - 1])) {
      Record(result, "GradientChannel", firsts[0], seconds[0], steps, steps - 1, last, Red(table[steps - 1]));
    }
  }
}

TEST(GradientColorsTest, ExhaustiveAgainstExactReference) {
  const int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<SweepResult> results(workers);
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w) {
    // Interleaved step counts keep the workers' loads even.
    threads.emplace_back([w, workers, &results] {
      for (int steps = 1 + w; steps <= 255; steps += workers) SweepSteps(steps, results[w]);
    });
  }
  for (std::thread& t : threads) t.join();
  long long mismatches = 0;
  for (const SweepResult& r : results) {
    mismatches += r.mismatches;
    for (const std::string& example : r.examples) ADD_FAILURE() << example;
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
