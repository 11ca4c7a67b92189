/*
 * Paints a windowless control into an in-memory black RGB image of at least 1x1 pixels, created
 * once the window system exists, and hands the result back as a bitmap.
 */
#include "Offscreen.h"

#include <QImage>
#include <QPainter>

#include "Controls.h"
#include "Forms.h"
#include "QtBridge.h"

struct TOffscreenState {
  QImage Image;
};

TOffscreenSurface::TOffscreenSurface(int width, int height) : FState(std::make_unique<TOffscreenState>()) {
  EnsureWindowSystem();
  FState->Image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  FState->Image.fill(Qt::black);
}

TOffscreenSurface::~TOffscreenSurface() = default;

void TOffscreenSurface::PaintControl(TGraphicControl& control) {
  QPainter painter(&FState->Image);
  painter.setClipRect(0, 0, control.Width(), control.Height());
  TCanvas& canvas = *control.Canvas();
  canvas.BeginPaint(&painter);
  try {
    control.Paint();
  } catch (...) {
    canvas.EndPaint();
    throw;
  }
  canvas.EndPaint();
}

TBitmap TOffscreenSurface::ToBitmap() const { return FromQImage(FState->Image); }
