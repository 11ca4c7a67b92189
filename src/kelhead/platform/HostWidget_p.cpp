/*
 * Turns Qt widget events into framework messages for a windowed control. Paints draw through a Qt
 * paint engine and then run the frame-painted handler. Mouse events go through RouteMouse, and
 * close requests become WM_CLOSE. A top-level window's size, place and state changes are merged
 * into one queued WM_SIZE and WM_MOVE report. Activation changes become WM_ACTIVATE. Both go
 * through Tell, which copes with a handler deleting the widget.
 */
#include <kelhead/platform/HostWidget_p.h>

#include <kelhead/controls/Forms.h>
#include <kelhead/platform/FramePainted_p.h>
#include <kelhead/platform/QtInterop.h>
#include <kelhead/platform/QtPaintEngine_p.h>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <exception>

namespace kelhead {

// The control is stored as an untyped void pointer, so reading it back takes a cast to
// TWinControl.
void BindWidget(QWidget* widget, TWinControl* control) {
  widget->setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(control)));
}

// Opaque painting stops Qt from clearing the background first, so PaintWindow must cover every
// pixel of the rectangle it gets.
THostWidget::THostWidget(TWinControl* control, QWidget* parent) : QWidget(parent), FControl(control) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves without a button held reach OnMouseMove too.
  setMouseTracking(true);
}

void THostWidget::paintEvent(QPaintEvent* event) {
  if (!FControl) return;
  {
    QPainter painter(this);
    TQtPaintEngine engine(painter);
    FControl->PaintWindow(engine, FromQRect(event->rect()));
  }
  NoteFramePainted();
}

void RouteMouse(TWinControl* control, QMouseEvent* event, std::uint32_t message) {
  const QPoint pos = event->position().toPoint();
  // Mouse capture normally takes the message. Presses, double-clicks and the right button's
  // release hit-test the point instead, so they reach whatever lies under the pointer.
  TControl* target = control->MouseCapture();
  if (!target || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
      message == WM_RBUTTONUP || message == WM_MBUTTONDOWN)
    target = control->ControlAtPos({pos.x(), pos.y()});
  if (!target) return;
  // Only moves update hover tracking. The control itself is passed as nullptr, just as leaveEvent
  // does.
  if (message == WM_MOUSEMOVE) control->TrackPointer(target == control ? nullptr : target);
  // A windowless child that refuses the mouse, or a disabled control, drops the message after
  // tracking was already updated.
  if (target != control && !target->AcceptsMouse()) return;
  if (target == control && !control->Enabled()) return;
  // Coordinates become the target's own. A widget point (50, 30) over a child whose origin is (10,
  // 5) arrives as (40, 25).
  const TPoint origin = target->OriginInWindow();
  std::intptr_t keys = 0;
  if (event->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  if (event->buttons() & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  // Handlers run inside the toolkit's event dispatch, which an exception must not unwind.
  try {
    target->Perform(message, keys, MakePointParam(pos.x() - origin.X, pos.y() - origin.Y));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: mouse handling failed: %s\n", target->Name().c_str(), e.what());
  }
}

void THostWidget::mousePressEvent(QMouseEvent* event) {
  if (!FControl) return;
  if (event->button() == Qt::LeftButton)
    RouteMouse(FControl, event, WM_LBUTTONDOWN);
  else if (event->button() == Qt::RightButton)
    RouteMouse(FControl, event, WM_RBUTTONDOWN);
  else if (event->button() == Qt::MiddleButton)
    RouteMouse(FControl, event, WM_MBUTTONDOWN);
}

void THostWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!FControl) return;
  if (event->button() == Qt::LeftButton)
    RouteMouse(FControl, event, WM_LBUTTONUP);
  else if (event->button() == Qt::RightButton)
    RouteMouse(FControl, event, WM_RBUTTONUP);
  else if (event->button() == Qt::MiddleButton)
    RouteMouse(FControl, event, WM_MBUTTONUP);
}

// A right double-click goes out as a plain right press, and a middle double-click is dropped.
void THostWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!FControl) return;
  if (event->button() == Qt::LeftButton)
    RouteMouse(FControl, event, WM_LBUTTONDBLCLK);
  else if (event->button() == Qt::RightButton)
    RouteMouse(FControl, event, WM_RBUTTONDOWN);
}

void THostWidget::mouseMoveEvent(QMouseEvent* event) {
  if (FControl) RouteMouse(FControl, event, WM_MOUSEMOVE);
}

void THostWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (FControl) FControl->TrackPointer(nullptr);
}

void THostWidget::closeEvent(QCloseEvent* event) {
  // Forms decide for themselves; a close request becomes WM_CLOSE.
  event->ignore();
  if (FControl) FControl->Perform(WM_CLOSE);
}

void THostWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ReportWindowLater();
}

void THostWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  ReportWindowLater();
}

void THostWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange)
    ReportWindowLater();
  else if (event->type() == QEvent::ActivationChange && isWindow() && FControl)
    Tell(WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, 0);
}

// The pending flag folds a burst of resize, move and state events into one report. That report is
// run later from the event loop, not inside the current event.
void THostWidget::ReportWindowLater() {
  if (!isWindow() || !FControl || FReportPending) return;
  FReportPending = true;
  QMetaObject::invokeMethod(
      this, [this] { ReportWindow(); }, Qt::QueuedConnection);
}

void THostWidget::ReportWindow() {
  // The flag is cleared first, so a change raised while the control handles this report queues
  // another.
  FReportPending = false;
  if (!isWindow() || !FControl) return;
  const QRect area = geometry();
  const Qt::WindowStates state = windowState();
  // Minimised outranks maximised, and full screen counts as maximised.
  const std::intptr_t kind = state & Qt::WindowMinimized                            ? SIZE_MINIMIZED
                             : state & (Qt::WindowMaximized | Qt::WindowFullScreen) ? SIZE_MAXIMIZED
                                                                                    : SIZE_RESTORED;
  // The size first: a maximised window's control keeps the normal bounds it
  // had, place included.
  if (Tell(WM_SIZE, kind, MakePointParam(area.width(), area.height())))
    Tell(WM_MOVE, 0, MakePointParam(area.x(), area.y()));
}

bool THostWidget::Tell(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) {
  // A handler may delete this widget or detach its control. The guarded pointer lets both the
  // error text and the result avoid a dead object.
  const QPointer<THostWidget> alive(this);
  // Handlers run inside the toolkit's event dispatch, which an exception must not unwind.
  try {
    FControl->Perform(message, wParam, lParam);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: window change handling failed: %s\n", alive && FControl ? FControl->Name().c_str() : "",
                 e.what());
  }
  // The result is false when the widget is gone or detached, which keeps ReportWindow from sending
  // WM_MOVE.
  return alive && FControl;
}

}  // namespace kelhead
