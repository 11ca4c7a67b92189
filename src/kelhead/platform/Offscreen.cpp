/*
 * Wraps a device-resolution QImage whose pixel ratio lets a painter work in logical pixels.
 * Controls paint into it through their canvas, and ToBitmap copies it out.
 */
#include <kelhead/platform/Offscreen.h>

#include <kelhead/controls/Forms.h>
#include <kelhead/controls/WinControl.h>
#include <kelhead/platform/QtInterop.h>
#include <kelhead/platform/QtPaintEngine_p.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace kelhead {

struct TOffscreenState {
  QImage Image;
};

TOffscreenSurface::TOffscreenSurface(int width, int height, double scale)
    : FState(std::make_unique<TOffscreenState>()) {
  EnsureWindowSystem();
  // The negated test also rejects NaN.
  if (!(scale > 0 && scale <= MaxRenderScale)) throw EInvalidOperation("surface scale out of range");
  // 100 × 1.5 gives 150 device pixels, and a width of 0 still gives 1.
  FState->Image = QImage(std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale))),
                         QImage::Format_RGB32);
  FState->Image.setDevicePixelRatio(scale);
  FState->Image.fill(Qt::black);
}

TOffscreenSurface::~TOffscreenSurface() = default;

void TOffscreenSurface::PaintControl(TGraphicControl& control) {
  QPainter painter(&FState->Image);
  painter.setClipRect(0, 0, control.Width(), control.Height());
  TCanvas& canvas = *control.Canvas();
  TQtPaintEngine engine(painter);
  canvas.BeginPaint(&engine);
  // EndPaint runs on both paths, so the canvas never stays bound to this engine.
  try {
    control.Paint();
  } catch (...) {
    canvas.EndPaint();
    throw;
  }
  canvas.EndPaint();
}

TBitmap TOffscreenSurface::ToBitmap() const {
  // A copy at ratio 1 yields a bitmap measured in device pixels.
  QImage device = FState->Image;
  device.setDevicePixelRatio(1);
  return FromQImage(device);
}

}  // namespace kelhead
