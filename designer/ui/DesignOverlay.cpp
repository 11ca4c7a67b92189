/*
 * Draws the design marks on a transparent widget over the whole form: icons for components without
 * bounds, dashed selection frames and a dotted rubber band. SetContents repaints only the union of
 * the old and new Covered regions. Covered must therefore contain every pixel the paint methods
 * draw, or stale marks stay on screen.
 */
#include "DesignOverlay.h"

#include <kelhead/core/Types.h>
#include <kelhead/platform/QtInterop.h>

#include "DesignDrag.h"
#include "DesignHitTest.h"

#include <QPainter>

#include <utility>

namespace kelhead {

namespace {

const QColor SelectionColor(0, 0, 160);

}  // namespace

// Mouse events pass through to the form's widgets, and the form shows through wherever nothing is
// drawn.
TDesignOverlay::TDesignOverlay(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

void TDesignOverlay::SetContents(std::vector<TFrame> frames, std::vector<TIcon> icons, QRect band) {
  // Only what changed is drawn again: the overlay covers the whole form,
  // and everything under a repainted part of it paints too.
  QRegion dirty = Covered();
  FFrames = std::move(frames);
  FIcons = std::move(icons);
  FBand = band;
  // This region is taken after the members change, so a frame that moved clears its old place and
  // draws at its new one in the same update.
  dirty += Covered();
  update(dirty);
}

void TDesignOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (const TIcon& icon : FIcons) PaintIcon(p, icon);
  for (const TFrame& frame : FFrames) PaintFrame(p, frame);
  if (!FBand.isNull()) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // The band is normalized because a band dragged up or left has a negative size.
    p.drawRect(FBand.normalized().adjusted(0, 0, -1, -1));
  }
}

QRect TDesignOverlay::NameRect(const TIcon& icon) const {
  QRect r = icon.NameRect;
  // With a width of 100, a name at 80..119 moves to 60..99; a name wider than the form ends up
  // starting at 0.
  if (r.right() > width() - 1) r.moveRight(width() - 1);
  if (r.left() < 0) r.moveLeft(0);
  return r;
}

void TDesignOverlay::PaintIcon(QPainter& p, const TIcon& icon) const {
  // A small menu: a raised box with three item lines.
  const QRect r = icon.Rect.adjusted(0, 0, -1, -1);
  p.setPen(QColor(64, 64, 64));
  p.setBrush(QColor(240, 240, 240));
  p.drawRect(r);
  p.setPen(QPen(QColor(0, 0, 128), 2));
  for (int i = 0; i < 3; ++i) {
    const int y = r.top() + 8 + i * 6;
    p.drawLine(r.left() + 6, y, r.right() - 6 - (i == 1 ? 6 : 0), y);
  }
  p.setPen(Qt::black);
  p.drawText(NameRect(icon), Qt::AlignHCenter | Qt::AlignTop, icon.Name);
  if (icon.Selected) PaintFrame(p, {icon.Rect, false});
}

void TDesignOverlay::PaintFrame(QPainter& p, const TFrame& frame) {
  p.setPen(QPen(SelectionColor, 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(frame.Rect.adjusted(0, 0, -1, -1));
  p.setPen(Qt::NoPen);
  const TRect bounds = Bounds(frame.Rect.left(), frame.Rect.top(), frame.Rect.width(), frame.Rect.height());
  p.setBrush(frame.Handles ? SelectionColor : QColor(128, 128, 128));
  // Without handles, only indices 0, 2, 5 and 7 are drawn, as corner marks.
  for (int h = 0; h < 8; ++h)
    if (frame.Handles || h == 0 || h == 2 || h == 5 || h == 7) p.drawRect(ToQRect(HandleRect(bounds, h)));
}

QRegion TDesignOverlay::Covered() const {
  QRegion region;
  const int h = DesignHandleSize;
  const auto outline = [&region, h](const QRect& r) {
    // Four strips 2h thick, centred on the edges and reaching h past each corner, cover the dashed
    // outline and the handles but not the inside.
    region += QRect(r.left() - h, r.top() - h, r.width() + 2 * h, 2 * h);
    region += QRect(r.left() - h, r.bottom() - h + 1, r.width() + 2 * h, 2 * h);
    region += QRect(r.left() - h, r.top() - h, 2 * h, r.height() + 2 * h);
    region += QRect(r.right() - h + 1, r.top() - h, 2 * h, r.height() + 2 * h);
  };
  for (const TFrame& frame : FFrames) outline(frame.Rect);
  for (const TIcon& icon : FIcons) region += icon.Rect.united(NameRect(icon));
  if (!FBand.isNull()) outline(FBand.normalized());
  return region;
}

}  // namespace kelhead
