#pragma once
// The colour table behind the header label's gradient bands.
//
// Each channel of entry i is first + i * increment, where increment is
// (second - first) / steps rounded to a double; the product is exact, the sum
// is rounded once to a 64-bit significand (nearest, ties to even) and then
// truncated toward zero. That is the arithmetic of an x87 extended-precision
// unit, reproduced here with integers so every platform gives the same table.
// Colours are split into their three low bytes as they stand (red lowest);
// system colours are not resolved first.

#include <kelhead/core/Types.h>

namespace kelhead {

// Fills table[0..steps-1]; steps must be >= 1.
// Throws std::invalid_argument for steps < 1 or a null table.
void BuildGradientTable(TColor first, TColor second, int steps, TColor* table);

// One channel: the value of entry i, exactly as the arithmetic described above gives it.
// Throws std::invalid_argument unless both bytes are 0..255 and 0 <= i < steps.
int GradientChannel(int firstByte, int secondByte, int steps, int i);

}  // namespace kelhead
