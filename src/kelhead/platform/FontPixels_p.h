#pragma once
// The pixel height a font's Height draws at. Internal: not installed.

namespace kelhead {

// Text is never drawn taller than this.
constexpr int MaxFontPixelHeight = 4096;
// What a Height of 0 draws at.
constexpr int DefaultFontPixelHeight = 11;

// Height's magnitude (negative and positive heights alike), at most
// MaxFontPixelHeight, or DefaultFontPixelHeight for 0: for every int, so
// larger magnitudes never draw smaller.
int FontPixelHeight(int height);

}  // namespace kelhead
