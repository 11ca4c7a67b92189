#pragma once
// An off-screen drawing surface: paints one windowless control into an image
// without a window, for tools, tests and benchmarks.

#include <kelhead/graphics/Bitmap.h>

#include <memory>

namespace kelhead {

class TGraphicControl;
struct TOffscreenState;

class TOffscreenSurface {
 public:
  // width x height logical pixels, at `scale` device pixels each.
  TOffscreenSurface(int width, int height, double scale = 1.0);
  ~TOffscreenSurface();
  TOffscreenSurface(const TOffscreenSurface&) = delete;
  TOffscreenSurface& operator=(const TOffscreenSurface&) = delete;

  // Paints the control with its top-left at the surface's, clipped to its size.
  void PaintControl(TGraphicControl& control);
  // The picture in device pixels.
  TBitmap ToBitmap() const;

 private:
  std::unique_ptr<TOffscreenState> FState;
};

}  // namespace kelhead
