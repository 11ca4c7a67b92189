#pragma once
// A windowed control's native window as a Qt widget. Framework-internal.

#include <kelhead/controls/WindowSystem.h>

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace kelhead {

class TResizeBorder;

class TQtNativeWindow : public TNativeWindow {
 public:
  // Takes the widget over and binds it to the control.
  TQtNativeWindow(TWinControl& control, QWidget* widget);
  // Unbinds the widget and deletes it.
  ~TQtNativeWindow() override;
  TQtNativeWindow(const TQtNativeWindow&) = delete;
  TQtNativeWindow& operator=(const TQtNativeWindow&) = delete;

  QWidget* Widget() const { return FWidget; }

  void SetParent(TNativeWindow* parent) override;
  void SetBounds(const TRect& bounds) override;
  void SetVisible(bool on) override;
  void SetEnabled(bool on) override;
  void SetFont(const TFont& font) override;
  void SetTabStop(bool on) override;
  void SetTabSuccessor(TNativeWindow& next) override;
  bool HasFocus() const override;
  void SetFocus(TFocusCause cause) override;
  void Invalidate() override;
  void InvalidateRect(const TRect& r) override;
  void Repaint() override;
  TPoint ToScreen(TPoint client) const override;
  TPoint FromScreen(TPoint screen) const override;
  int ChildWindowCount() const override;
  void SetFrame(bool frameless, const std::string& title) override;
  void ShowInFront() override;
  void SetWindowState(TNativeWindowState state) override;
  void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) override;
  void SetResizeBorder(int logicalPixels) override;
  TBitmap Render(int deviceWidth, int deviceHeight, double scale) override;

  static QWidget* WidgetOf(TNativeWindow* window);

 private:
  // Gone already when Qt deleted it with a parent widget.
  QPointer<QWidget> FWidget;
  // Made on first use; goes with the widget.
  QPointer<TResizeBorder> FResizeBorder;
};

// A single-line edit box.
class TQtEditBox : public TQtNativeWindow, public TNativeEditBox {
 public:
  TQtEditBox(TWinControl& control, QLineEdit* edit);

  TNativeEditBox* EditBox() override { return this; }
  std::string Text() const override;
  void SetText(const std::string& text) override;
  std::string SelectedText() const override;
  void SetReadingOrder(bool rightToLeft, bool alignRight) override;

 private:
  QLineEdit* Edit() const;
};

}  // namespace kelhead
