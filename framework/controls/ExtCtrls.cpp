/*
 * Implements TPanel, a windowed container. Its outer bevel, border and inner bevel inset the area
 * in which children are aligned, and they are painted as 3D frames over the background colour,
 * with any caption centred on one line. Each setter ignores an unchanged value; otherwise it
 * realigns the children and repaints the widget if one exists.
 */
#include <QPainter>
#include <QWidget>

#include "controls/ExtCtrls.h"
#include "platform/QtBridge_p.h"

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  FWidth = 185;
  FHeight = 41;
}

int TPanel::BevelSize() const {
  // Each bevel that is not bvNone adds BevelWidth; for example a raised outer and a lowered inner
  // bevel of width 2 with border 3 give 2+2+3 = 7 per side.
  return (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0) + FBorderWidth;
}

TRect TPanel::AlignRect() const {
  const int inset = BevelSize();
  TRect r = ClientRect();
  // Right and bottom are clamped to the inset left and top, so a panel narrower than twice the
  // inset yields an empty rect rather than an inverted one.
  return {r.Left + inset, r.Top + inset, std::max(r.Left + inset, r.Right - inset),
          std::max(r.Top + inset, r.Bottom - inset)};
}

void TPanel::SetBevelOuter(TBevelCut v) {
  if (v == FBevelOuter) return;
  FBevelOuter = v;
  AlignControls();
  if (HasWidget()) Widget()->update();
}

void TPanel::SetBevelInner(TBevelCut v) {
  if (v == FBevelInner) return;
  FBevelInner = v;
  AlignControls();
  if (HasWidget()) Widget()->update();
}

void TPanel::SetBevelWidth(int v) {
  // Bevel width is kept in 1..255, while the border below may be 0..255.
  v = std::clamp(v, 1, 255);
  if (v == FBevelWidth) return;
  FBevelWidth = v;
  AlignControls();
  if (HasWidget()) Widget()->update();
}

void TPanel::SetBorderWidth(int v) {
  v = std::clamp(v, 0, 255);
  if (v == FBorderWidth) return;
  FBorderWidth = v;
  AlignControls();
  if (HasWidget()) Widget()->update();
}

namespace {

// Lines along the top and left in one colour, bottom and right in another.
void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
  // Each pass draws one ring and shrinks r by a pixel per side, stopping early once r collapses; r
  // is a reference, so the caller sees the inset.
  for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
    p.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
    p.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
    // The bottom-left and top-right corner pixels take the bottom-right colour.
    p.fillRect(r.left(), r.bottom(), 1, 1, bottomRight);
    p.fillRect(r.right(), r.top(), 1, 1, bottomRight);
    r.adjust(1, 1, -1, -1);
  }
}

}  // namespace

void TPanel::PaintBackground(QPainter& painter) {
  painter.fillRect(0, 0, FWidth, FHeight, ToQColor(FColor));
  QRect r(0, 0, FWidth, FHeight);
  const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvRaised) Frame3D(painter, r, light, dark, FBevelWidth);
    else if (cut == bvLowered) Frame3D(painter, r, dark, light, FBevelWidth);
    else if (cut == bvSpace) r.adjust(FBevelWidth, FBevelWidth, -FBevelWidth, -FBevelWidth);
  };
  bevel(FBevelOuter);
  // The border is an unpainted gap between the two bevels, left in the background colour.
  r.adjust(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
  bevel(FBevelInner);
  if (!Caption().empty()) {
    TCanvas canvas;
    canvas.SetFont(*Font());
    canvas.SetBkMode(TRANSPARENT);
    canvas.BeginPaint(&painter);
    TRect text = ClientRect();
    canvas.DrawText(Caption(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    canvas.EndPaint();
  }
}
