#include <kelhead/headlabel/GlyphSource_p.h>

#include <cmath>

namespace kelhead {

namespace {
// Whether a picture drawn at `factor` device pixels per picture pixel maps
// each of its pixels onto whole device pixels.
bool WholePixels(double factor) { return std::abs(factor - std::round(factor)) < 1e-9; }
}  // namespace

bool IsDoubleSizeGlyph(const TBitmap& glyph, const TBitmap& glyph2x) {
  return !glyph.Empty() && glyph2x.Width() == 2 * glyph.Width() && glyph2x.Height() == 2 * glyph.Height();
}

TGlyphSource ChooseGlyphSource(const TBitmap& glyph, const TBitmap& glyph2x, const TRect& cell, double deviceScale) {
  if (deviceScale > 1 && IsDoubleSizeGlyph(glyph, glyph2x)) {
    const TRect doubled{2 * cell.Left, 2 * cell.Top, 2 * cell.Right, 2 * cell.Bottom};
    return {&glyph2x, doubled, WholePixels(deviceScale / 2) ? TSampling::Nearest : TSampling::Smooth};
  }
  const bool smooth = !WholePixels(deviceScale) && !glyph.HasAlpha();
  return {&glyph, cell, smooth ? TSampling::Smooth : TSampling::Nearest};
}

}  // namespace kelhead
