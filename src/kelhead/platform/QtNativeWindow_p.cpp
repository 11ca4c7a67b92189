#include <kelhead/platform/QtNativeWindow_p.h>

#include <kelhead/platform/Accessibility_p.h>
#include <kelhead/platform/HostWidget_p.h>
#include <kelhead/platform/QtInterop.h>
#include <kelhead/platform/ResizeBorder_p.h>

#include <QImage>
#include <QLineEdit>
#include <QWindow>

#include <limits>

namespace kelhead {

TQtNativeWindow::TQtNativeWindow(TWinControl& control, QWidget* widget) : FWidget(widget) {
  BindWidget(widget, &control);
  AdoptAccessible(widget);
}

TQtNativeWindow::~TQtNativeWindow() {
  if (!FWidget) return;
  if (auto* host = dynamic_cast<THostWidget*>(FWidget.data())) host->Detach();
  BindWidget(FWidget, nullptr);
  delete FWidget.data();
}

QWidget* TQtNativeWindow::WidgetOf(TNativeWindow* window) {
  return window ? static_cast<TQtNativeWindow*>(window)->Widget() : nullptr;
}

namespace {

// On a scaled screen the toolkit asks the window manager for sizes in steps
// of the scaled logical pixel, counted from a base size: at 1.5 steps of 2
// device pixels from -2, so a window manager that honours the steps cuts a
// 355 x 150 window (533 x 225 device pixels) to 532 x 224 and its last row
// and column are lost. Counting the steps from the window's own size keeps
// that size reachable. Unscaled, no steps are asked for and this changes nothing.
void KeepSizeReachable(QWidget& widget) {
  if (!widget.isWindow()) return;
  widget.setBaseSize(widget.size());
  // The widget passes its base size on only to a window it already has.
  if (QWindow* window = widget.windowHandle()) window->setBaseSize(widget.size());
}

// A top-level window is made before it maps, so the window manager sees its
// base size at once.
void PrepareToMap(QWidget& widget) {
  if (!widget.isWindow()) return;
  (void)widget.winId();
  KeepSizeReachable(widget);
}

}  // namespace

void TQtNativeWindow::SetParent(TNativeWindow* parent) {
  if (!FWidget) return;
  FWidget->setParent(WidgetOf(parent));
  KeepSizeReachable(*FWidget);
}

void TQtNativeWindow::SetBounds(const TRect& bounds) {
  if (!FWidget) return;
  FWidget->setGeometry(ToQRect(bounds));
  KeepSizeReachable(*FWidget);
}

void TQtNativeWindow::SetVisible(bool on) {
  if (!FWidget) return;
  if (on) PrepareToMap(*FWidget);
  FWidget->setVisible(on);
}

void TQtNativeWindow::SetEnabled(bool on) {
  if (FWidget) FWidget->setEnabled(on);
}

void TQtNativeWindow::SetFont(const TFont& font) {
  if (FWidget) FWidget->setFont(ToQFont(font));
}

void TQtNativeWindow::SetTabStop(bool on) {
  if (FWidget) FWidget->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void TQtNativeWindow::SetTabSuccessor(TNativeWindow& next) {
  QWidget* nextWidget = WidgetOf(&next);
  if (FWidget && nextWidget) QWidget::setTabOrder(FWidget, nextWidget);
}

bool TQtNativeWindow::HasFocus() const { return FWidget && FWidget->hasFocus(); }

void TQtNativeWindow::SetFocus(TFocusCause cause) {
  // A shortcut's focus makes an edit box select its text, as Tab's does.
  if (FWidget) FWidget->setFocus(cause == TFocusCause::Keyboard ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
}

void TQtNativeWindow::Invalidate() {
  if (FWidget) FWidget->update();
}

void TQtNativeWindow::InvalidateRect(const TRect& r) {
  if (FWidget) FWidget->update(ToQRect(r));
}

void TQtNativeWindow::Repaint() {
  if (FWidget) FWidget->repaint();
}

TPoint TQtNativeWindow::ToScreen(TPoint client) const {
  if (!FWidget) return client;
  const QPoint global = FWidget->mapToGlobal(QPoint(client.X, client.Y));
  return {global.x(), global.y()};
}

TPoint TQtNativeWindow::FromScreen(TPoint screen) const {
  if (!FWidget) return screen;
  const QPoint local = FWidget->mapFromGlobal(QPoint(screen.X, screen.Y));
  return {local.x(), local.y()};
}

int TQtNativeWindow::ChildWindowCount() const {
  if (!FWidget) return 0;
  return static_cast<int>(FWidget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
}

void TQtNativeWindow::SetFrame(bool frameless, const std::string& title) {
  if (!FWidget) return;
  Qt::WindowFlags flags = Qt::Window;
  if (frameless) flags |= Qt::FramelessWindowHint;
  FWidget->setWindowFlags(flags);
  FWidget->setWindowTitle(ToQString(title));
}

void TQtNativeWindow::ShowInFront() {
  if (!FWidget) return;
  PrepareToMap(*FWidget);
  FWidget->show();
  FWidget->raise();
  FWidget->activateWindow();
}

void TQtNativeWindow::SetWindowState(TNativeWindowState state) {
  if (!FWidget || !FWidget->isWindow()) return;
  constexpr Qt::WindowStates shapes = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
  Qt::WindowStates wanted = FWidget->windowState() & ~shapes;
  if (state == TNativeWindowState::Minimized)
    wanted |= Qt::WindowMinimized;
  else if (state == TNativeWindowState::Maximized)
    wanted |= Qt::WindowMaximized;
  // A hidden window takes the state as it is shown.
  if (wanted != FWidget->windowState()) FWidget->setWindowState(wanted);
}

void TQtNativeWindow::SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) {
  if (!FWidget) return;
  // Unchanged limits (none, as a widget starts) leave the widget as it is.
  FWidget->setMinimumSize(minWidth, minHeight);
  FWidget->setMaximumSize(maxWidth > 0 ? maxWidth : QWIDGETSIZE_MAX, maxHeight > 0 ? maxHeight : QWIDGETSIZE_MAX);
}

void TQtNativeWindow::SetResizeBorder(int logicalPixels) {
  if (!FWidget) return;
  if (logicalPixels <= 0) {
    delete FResizeBorder.data();
    return;
  }
  if (FResizeBorder)
    FResizeBorder->SetWidth(logicalPixels);
  else
    FResizeBorder = new TResizeBorder(*FWidget, logicalPixels);
}

TBitmap TQtNativeWindow::Render(int deviceWidth, int deviceHeight, double scale) {
  QImage image(deviceWidth, deviceHeight, QImage::Format_RGB32);
  // Logical pixels map to scale device pixels, as on a scaled screen.
  image.setDevicePixelRatio(scale);
  image.fill(Qt::black);
  if (FWidget) FWidget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  image.setDevicePixelRatio(1);
  return FromQImage(image);
}

// ---- TQtEditBox ----

TQtEditBox::TQtEditBox(TWinControl& control, QLineEdit* edit) : TQtNativeWindow(control, edit) {
  // The box holds whatever text it is given, as long as any stored string.
  edit->setMaxLength(std::numeric_limits<int>::max());
}

QLineEdit* TQtEditBox::Edit() const { return static_cast<QLineEdit*>(Widget()); }

std::string TQtEditBox::Text() const { return Edit() ? FromQString(Edit()->text()) : std::string(); }

void TQtEditBox::SetText(const std::string& text) {
  if (Edit()) Edit()->setText(ToQString(text));
}

std::string TQtEditBox::SelectedText() const { return Edit() ? FromQString(Edit()->selectedText()) : std::string(); }

void TQtEditBox::SetReadingOrder(bool rightToLeft, bool alignRight) {
  if (!Edit()) return;
  Edit()->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  Edit()->setAlignment((alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
}

}  // namespace kelhead
