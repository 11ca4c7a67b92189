#pragma once
// The Qt widget behind a windowed control: it hands paint, mouse and close
// events to the control as framework messages. Framework-internal.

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

 private:
  TWinControl* FControl;
};

// Routes one Qt mouse event on a windowed control's widget to the control or
// to the windowless child under it, as a framework message.
void RouteMouse(TWinControl* control, QMouseEvent* event, std::uint32_t message);

// The widget property that names the control a widget stands for.
inline constexpr const char* ControlProperty = "kelControl";
// Marks a widget as standing for the control (nullptr: for none).
void BindWidget(QWidget* widget, TWinControl* control);

}  // namespace kelhead
