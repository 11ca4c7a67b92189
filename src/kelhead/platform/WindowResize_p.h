#pragma once
// Resizing a top-level window from an edge or corner with the left button
// held. Framework-internal.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kelhead {

// Where a window that started at `start` goes when the pointer has travelled
// `travel` from where the edges were grabbed: the grabbed edges follow it, the
// others stay, and the size keeps within minimum and maximum (never below 1).
QRect ResizedGeometry(const QRect& start, Qt::Edges edges, QPoint travel, QSize minimum, QSize maximum);

// Resizes window from edges, grabbed at `pressedAt` on the screen, as long
// as the left button stays down: the display server runs the resize where it
// offers one (so snapping and tiling behave as for any window); elsewhere
// the window follows the pointer here and this returns once the button is up.
void ResizeWindowFrom(QWidget& window, Qt::Edges edges, QPoint pressedAt);

}  // namespace kelhead
