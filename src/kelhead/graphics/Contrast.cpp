/*
 * Measures contrast with the sRGB relative-luminance formula, after resolving system colours
 * through the scheme in use. ContrastRatio and WorstContrast build on RelativeLuminance.
 * ReadableTextColor replaces a system text colour only when the scheme has moved it away from its
 * classic value and it then falls below ReadableContrast against some background.
 */
#include <kelhead/graphics/Contrast.h>

#include <kelhead/graphics/ColorScheme.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelhead {

namespace {

// One sRGB channel byte as linear light.
double LinearChannel(unsigned byte) {
  const double c = byte / 255.0;
  // Standard sRGB decoding: linear below 0.04045, a 2.4 power curve above it.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(TColor color) {
  const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
  // TColor keeps red in the low byte and blue in the third byte, so the green weight 0.7152 goes
  // to bits 8–15.
  return 0.2126 * LinearChannel(rgb & 0xFF) + 0.7152 * LinearChannel((rgb >> 8) & 0xFF) +
         0.0722 * LinearChannel((rgb >> 16) & 0xFF);
}

double ContrastRatio(TColor a, TColor b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double WorstContrast(TColor text, std::span<const TColor> backgrounds) {
  // 21 is the highest possible ratio, so an empty span leaves it untouched.
  double worst = 21.0;
  for (TColor background : backgrounds) worst = std::min(worst, ContrastRatio(text, background));
  return worst;
}

bool DiffersFromClassic(TColor color) {
  if (!IsSystemColor(color)) return false;
  const unsigned index = static_cast<std::uint32_t>(color) & 0xFF;
  // An index outside the scheme resolves to black in every scheme.
  if (index >= ClassicSystemColors().size()) return false;
  return ColorToRGB(color) != ClassicSystemColors()[index];
}

TColor ReadableTextColor(TColor text, std::span<const TColor> backgrounds) {
  // Short-circuits, so an unmoved system colour or a plain colour is kept without measuring any
  // contrast.
  if (!DiffersFromClassic(text) || WorstContrast(text, backgrounds) >= ReadableContrast) return text;
  // On a tie between the two, black wins.
  return WorstContrast(clBlack, backgrounds) >= WorstContrast(clWhite, backgrounds) ? clBlack : clWhite;
}

}  // namespace kelhead
