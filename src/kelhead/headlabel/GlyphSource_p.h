#pragma once
// Which picture the header label's glyph cell is drawn from, and how it is
// sampled, on a screen of a given device pixel ratio.
//
//   ratio              Glyph2x twice Glyph's size      otherwise
//   1                  Glyph, whole pixels             Glyph, whole pixels
//   2, 4               Glyph2x, whole pixels           Glyph, whole pixels
//   1.25, 1.5, 3       Glyph2x, smoothed               Glyph, smoothed (*)
//
// (*) A Glyph with an alpha channel keeps whole pixels at every ratio: its
// blended colours stay exactly those drawn at ratio 1 and 2, block for block.
// The logical rectangle the cell fills never depends on the choice.

#include <kelhead/core/Types.h>
#include <kelhead/graphics/Bitmap.h>

namespace kelhead {

struct TGlyphSource {
  const TBitmap* Picture;  // glyph or glyph2x
  TRect Cell;              // the part of Picture to draw
  TSampling Sampling;
};

// Whether glyph2x can stand in for glyph: exactly twice its width and height.
bool IsDoubleSizeGlyph(const TBitmap& glyph, const TBitmap& glyph2x);

// The source of the cell `cell` of glyph (given in glyph's pixels) at
// deviceScale device pixels per logical pixel.
TGlyphSource ChooseGlyphSource(const TBitmap& glyph, const TBitmap& glyph2x, const TRect& cell, double deviceScale);

}  // namespace kelhead
