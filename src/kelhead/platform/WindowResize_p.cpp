// The resize of a top-level window from an edge or corner.
//
// The display server runs it where it can (_NET_WM_MOVERESIZE through
// startSystemResize on X11 with a window manager, the compositor on
// Wayland); the window tells its control each new size as it comes. Without
// a window manager nobody else does: the window follows the pointer here
// until the left button is up, read as the move loop reads it (the X server,
// or the toolkit elsewhere), so that a release kept from the window still ends
// the resize.

#include <kelhead/platform/WindowResize_p.h>

#include <kelhead/platform/FormMoveLoop_p.h>

#include <QApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kelhead {

namespace {

// QT_LOGGING_RULES="kelhead.resize.debug=true" shows how each resize ran.
Q_LOGGING_CATEGORY(lcResize, "kelhead.resize", QtWarningMsg)

// One side's length, the far side moving by travel (or the near side, by
// minus travel), within the limits.
int ResizedLength(int length, int travel, int minimum, int maximum) {
  const int lowest = std::max(1, minimum);
  return std::clamp(length + travel, lowest, std::max(lowest, maximum));
}

// Follows the pointer with the grabbed edges until the left button is up.
class TResizeTracker : public QObject {
 public:
  TResizeTracker(QWidget& window, Qt::Edges edges, QPoint pressedAt)
      : FWindow(window), FEdges(edges), FPressedAt(pressedAt), FStart(window.geometry()) {}

  void Run() {
    // The pointer leaves the window as it grows or shrinks: its events stay here.
    const bool grab = MovePointerReadable();
    if (grab) FWindow.grabMouse();
    qApp->installEventFilter(this);
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    connect(&poll, &QTimer::timeout, this, [this] { Poll(); });
    poll.start(PollMs);
    FLoop.exec();
    qApp->removeEventFilter(this);
    if (grab) FWindow.releaseMouse();
  }

 protected:
  // Mouse input belongs to the resize while it runs.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    switch (event->type()) {
      case QEvent::MouseMove:
        Follow(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) Finish(e->globalPosition().toPoint());
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return true;
      default:
        return false;
    }
  }

 private:
  static constexpr int PollMs = 10;

  void Poll() {
    const TMovePointer pointer = ReadMovePointer(FWindow);
    const QPoint at(pointer.Pos.X, pointer.Pos.Y);
    if (pointer.LeftDown)
      Follow(at);
    else
      Finish(at);
  }

  void Finish(QPoint cursor) {
    Follow(cursor);
    FLoop.quit();
  }

  void Follow(QPoint cursor) {
    const QRect target =
        ResizedGeometry(FStart, FEdges, cursor - FPressedAt, FWindow.minimumSize(), FWindow.maximumSize());
    if (target != FWindow.geometry()) FWindow.setGeometry(target);
  }

  QWidget& FWindow;
  Qt::Edges FEdges;
  QPoint FPressedAt;
  QRect FStart;
  QEventLoop FLoop;
};

}  // namespace

QRect ResizedGeometry(const QRect& start, Qt::Edges edges, QPoint travel, QSize minimum, QSize maximum) {
  int left = start.x(), top = start.y(), width = start.width(), height = start.height();
  if (edges & Qt::LeftEdge) {
    width = ResizedLength(start.width(), -travel.x(), minimum.width(), maximum.width());
    left = start.x() + start.width() - width;
  } else if (edges & Qt::RightEdge) {
    width = ResizedLength(start.width(), travel.x(), minimum.width(), maximum.width());
  }
  if (edges & Qt::TopEdge) {
    height = ResizedLength(start.height(), -travel.y(), minimum.height(), maximum.height());
    top = start.y() + start.height() - height;
  } else if (edges & Qt::BottomEdge) {
    height = ResizedLength(start.height(), travel.y(), minimum.height(), maximum.height());
  }
  return {left, top, width, height};
}

void ResizeWindowFrom(QWidget& window, Qt::Edges edges, QPoint pressedAt) {
  if (!window.isWindow() || !edges) return;
  QWindow* handle = window.windowHandle();
  if (handle && handle->startSystemResize(edges)) {
    qCDebug(lcResize) << "system resize from" << window.geometry() << "by" << edges;
    return;
  }
  // Where nobody else may resize a window (a Wayland compositor that refused),
  // it stays as it is.
  if (!MovePointerReadable()) {
    qCDebug(lcResize) << "no resize: the platform neither resizes the window nor lets it be resized";
    return;
  }
  qCDebug(lcResize) << "own resize from" << window.geometry() << "by" << edges;
  TResizeTracker(window, edges, pressedAt).Run();
  qCDebug(lcResize) << "ended own resize at" << window.geometry();
}

}  // namespace kelhead
