#include <kelhead/platform/ResizeBorder_p.h>

#include <kelhead/platform/WindowResize_p.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

namespace kelhead {

namespace {

Qt::CursorShape ResizeCursor(Qt::Edges edges) {
  const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
  if (horizontal && vertical)
    return edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge) ? Qt::SizeFDiagCursor
                                                                                              : Qt::SizeBDiagCursor;
  return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

}  // namespace

TResizeBorder::TResizeBorder(QWidget& window, int logicalPixels)
    : QObject(&window), FWindow(window), FWidth(logicalPixels) {
  // The application sees every widget's mouse events, tracked or not.
  qApp->installEventFilter(this);
}

TResizeBorder::~TResizeBorder() {
  if (!qApp) return;
  qApp->removeEventFilter(this);
  ShowCursorFor({});
}

bool TResizeBorder::Active() const {
  return FWidth > 0 && FWindow.isWindow() && FWindow.isVisible() &&
         !(FWindow.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

Qt::Edges TResizeBorder::EdgesAt(QPoint global) const {
  if (!Active()) return {};
  const QPoint p = FWindow.mapFromGlobal(global);
  const int width = FWindow.width(), height = FWindow.height();
  if (!FWindow.rect().contains(p)) return {};
  Qt::Edges edges;
  if (p.x() < FWidth)
    edges |= Qt::LeftEdge;
  else if (p.x() >= width - FWidth)
    edges |= Qt::RightEdge;
  if (p.y() < FWidth)
    edges |= Qt::TopEdge;
  else if (p.y() >= height - FWidth)
    edges |= Qt::BottomEdge;
  return edges;
}

void TResizeBorder::ShowCursorFor(Qt::Edges edges) {
  if (edges == FCursorEdges) return;
  if (!edges)
    QGuiApplication::restoreOverrideCursor();
  else if (!FCursorEdges)
    QGuiApplication::setOverrideCursor(ResizeCursor(edges));
  else
    QGuiApplication::changeOverrideCursor(ResizeCursor(edges));
  FCursorEdges = edges;
}

bool TResizeBorder::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
      type != QEvent::MouseButtonRelease && type != QEvent::Leave && type != QEvent::Hide)
    return false;
  if (!watched->isWidgetType()) return false;
  // The resize cursor belongs over this window only: the pointer gone to
  // another one (a pop-up menu) or this one gone takes it back.
  if (static_cast<QWidget*>(watched)->window() != &FWindow) {
    if (type == QEvent::MouseMove) ShowCursorFor({});
    return false;
  }
  if (type == QEvent::Leave || type == QEvent::Hide) {
    if (watched == &FWindow) ShowCursorFor({});
    return false;
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint global = mouse->globalPosition().toPoint();
  switch (type) {
    case QEvent::MouseMove:
      if (FPressTaken) {
        if (mouse->buttons() & Qt::LeftButton) return true;
        // The display server kept the release: the resize is long over.
        FPressTaken = false;
      }
      if (!(mouse->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))) ShowCursorFor(EdgesAt(global));
      return false;
    case QEvent::MouseButtonRelease:
      if (FPressTaken && mouse->button() == Qt::LeftButton) {
        FPressTaken = false;
        return true;
      }
      return false;
    default: {
      FPressTaken = false;
      const Qt::Edges edges = mouse->button() == Qt::LeftButton ? EdgesAt(global) : Qt::Edges();
      if (!edges) return false;
      // Whoever runs the resize, a release may still come (our own resize
      // ends as soon as it reads the button up): it is the resize's too.
      FPressTaken = true;
      ResizeWindowFrom(FWindow, edges, global);
      return true;
    }
  }
}

}  // namespace kelhead
