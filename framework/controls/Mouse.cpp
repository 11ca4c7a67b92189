#include "controls/Mouse.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "controls/WinControl.h"
#include "platform/HostWidget_p.h"

bool GetCursorPos(TPoint& position) {
  if (!QCoreApplication::instance()) return false;
  const QPoint p = QCursor::pos();
  position = {p.x(), p.y()};
  return true;
}

void ReleaseCapture() {
  if (!QCoreApplication::instance()) return;
  if (QWidget* grabber = QWidget::mouseGrabber()) {
    if (TWinControl* control = ControlOfWidget(grabber)) control->SetMouseCapture(nullptr);
    grabber->releaseMouse();
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (TWinControl* control = ControlOfWidget(w)) control->SetMouseCapture(nullptr);
    for (QWidget* child : w->findChildren<QWidget*>())
      if (TWinControl* control = ControlOfWidget(child)) control->SetMouseCapture(nullptr);
  }
}
