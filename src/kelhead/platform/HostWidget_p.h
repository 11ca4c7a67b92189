#pragma once
// The Qt widget behind a windowed control: it hands paint, mouse and close
// events to the control as framework messages, and a top-level window's own
// changes of size, place, state and activation too. Framework-internal.

#include <QWidget>

#include <cstdint>

namespace kelhead {

class TWinControl;

class THostWidget : public QWidget {
 public:
  THostWidget(TWinControl* control, QWidget* parent);
  TWinControl* Control() const { return FControl; }
  void Detach() { FControl = nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // A top-level window's size, place and state go to the control once the
  // display server's present round of changes is in: a window manager that
  // maximises a window may resize it before it says so, and the control
  // must see the new size with the new state.
  void ReportWindowLater();
  void ReportWindow();
  // Hands a message to the control; false when the widget went with it.
  bool Tell(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam);

  TWinControl* FControl;
  bool FReportPending = false;
};

// Routes one Qt mouse event on a windowed control's widget to the control or
// to the windowless child under it, as a framework message.
void RouteMouse(TWinControl* control, QMouseEvent* event, std::uint32_t message);

// The widget property that names the control a widget stands for.
inline constexpr const char* ControlProperty = "kelControl";
// Marks a widget as standing for the control (nullptr: for none).
void BindWidget(QWidget* widget, TWinControl* control);

}  // namespace kelhead
