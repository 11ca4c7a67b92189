#pragma once
// The Qt widget behind a windowed control: it hands paint, mouse and key
// events to the control as framework messages. Framework-internal.

#include <QWidget>

class TWinControl;
class TControl;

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
  void closeEvent(QCloseEvent* event) override;

 private:
  TWinControl* FControl;
};

// Routes one Qt mouse event on a windowed control's widget to the control or
// to the windowless child under it, as a framework message.
void RouteMouse(TWinControl* control, QMouseEvent* event, std::uint32_t message);

// Called after a hosted widget has painted; with KELHEAD_EXIT_AFTER_FIRST_FRAME
// set, the first such frame reports the resident memory and ends the program
// (start-up benchmarks time the run up to the first painted frame).
void NoteWindowPainted();

// The control a widget stands for (a property set on every hosted widget).
TWinControl* ControlOfWidget(const QWidget* widget);
void BindWidget(QWidget* widget, TWinControl* control);
