#pragma once
// What a canvas draws on during one paint: a window, an off-screen image. The
// platform layer supplies it; the canvas keeps the raster rules (which pixels
// a line or a rectangle covers, where text is placed) and asks the engine
// only for filled rectangles, bitmaps and runs of text.

#include <kelhead/core/Types.h>
#include <kelhead/graphics/Bitmap.h>

#include <string_view>

namespace kelhead {

class TFontFace;

class TPaintEngine {
 public:
  virtual ~TPaintEngine() = default;

  // Fills r (right and bottom edges left out) with an RGB colour.
  virtual void FillRect(const TRect& r, TColor rgb) = 0;
  // Scales the part `source` of the bitmap into r, sampled as asked, never
  // reaching outside `source`; a transparent draw leaves out the bitmap's
  // transparent colour, or, when the bitmap has an alpha channel, lays each
  // pixel over what is beneath by its alpha (source over). An opaque draw
  // copies the colours, alpha ignored.
  virtual void DrawBitmap(const TRect& r, const TBitmap& bitmap, const TRect& source, bool transparent,
                          TSampling sampling) = 0;
  // Device pixels per logical pixel: 1 on a plain screen, 1.5 or 2 on a scaled one.
  virtual double DeviceScale() const = 0;
  // Draws one line of text in face with its left edge at x and its baseline at y.
  virtual void DrawText(TFontFace& face, int x, int baseline, std::string_view text, bool rightToLeft, TColor rgb) = 0;
  // Save keeps the clip and the origin, Restore brings back the last kept ones.
  virtual void Save() = 0;
  virtual void Restore() = 0;
  // Limits drawing to r, within any limit already set.
  virtual void IntersectClip(const TRect& r) = 0;
  // Moves the origin by (dx, dy).
  virtual void Translate(int dx, int dy) = 0;
};

}  // namespace kelhead
