#pragma once
// TWinControl: a control with a native window of its own, and the controls placed on it.

#include <kelhead/controls/Control.h>
#include <kelhead/controls/WindowSystem.h>

#include <memory>

namespace kelhead {

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  bool IsWindowed() const override { return true; }
  // Whether a designer places new controls on this one (a panel, a form) or
  // beside it (an edit box).
  virtual bool AcceptsControls() const { return true; }
  void SetBounds(int left, int top, int width, int height) override;
  void SetParent(TWinControl* parent) override;
  void SetVisible(bool on) override;
  void SetEnabled(bool on) override;

  const std::vector<TControl*>& Controls() const { return FControls; }
  // Area in which children are aligned; a bevel insets it.
  virtual TRect AlignRect() const { return ClientRect(); }
  void AlignControls();
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();

  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int order);
  static constexpr bool DefaultTabStop = false;
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool on);
  bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  // Focus as the keyboard gives it (an accelerator, Tab): an edit box then
  // selects its text, so typing replaces it.
  void SetFocusFromKeyboard();
  // Windowed children in tab order.
  std::vector<TWinControl*> TabList() const;

  // The native window, created on first use (with its parent's first).
  TNativeWindow& Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Native windows directly inside this one's (0 before it has one).
  int NativeChildCount() const;

  // Repaints part of the client area (windowless children call this).
  void InvalidateRect(const TRect& r);
  // Repaints the whole window, when it has one: later, or at once.
  void InvalidateWindow();
  void RepaintWindow();
  // Between this window's client coordinates and the screen's; the window is created if need be.
  TPoint WindowToScreen(TPoint p);
  TPoint ScreenToWindow(TPoint p);
  // Paints own background, then windowless children in z-order.
  virtual void PaintWindow(TPaintEngine& engine, const TRect& dirty);
  // The topmost visible, enabled windowless child at p, or this.
  TControl* ControlAtPos(TPoint p);
  // The windowless child the pointer is now over (nullptr: none, or the
  // window itself); the one it was over before gets CM_MOUSELEAVE.
  void TrackPointer(TControl* over);
  // The innermost visible, enabled control at p (client coordinates), windowed
  // children above windowless ones as on screen; this when no child is there.
  TControl* FindControlAt(TPoint p);
  // The windowless child currently holding the mouse capture, if any.
  TControl* MouseCapture() const { return FCaptureControl; }
  void SetMouseCapture(TControl* c);
  // Ends every windowless capture, in every window.
  static void ReleaseAllCaptures();

  // Offers an Alt+key character (a code point) to the children until one accepts it.
  bool DialogChar(char32_t ch, bool alt);

  void Notification(TComponent* component) override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 protected:
  // Makes the native window; a control that needs another kind than a plain
  // window (an edit box, a top-level frame) says so here.
  virtual std::unique_ptr<TNativeWindow> CreateHandle();
  virtual void PaintBackground(TPaintEngine& engine);
  void CMDialogChar(TMessage& m) override;
  void CMParentFontChanged(TMessage& m) override;
  void CMFontChanged(TMessage& m) override;
  void CMBiDiModeChanged(TMessage& m) override;
  void SyncHandleBounds();
  // Takes bounds the native window already has (the window manager or the
  // user changed them): the children realign, nothing is sent back to it.
  void AdoptWindowBounds(int left, int top, int width, int height);
  // Gives the window the control's reading order; windows that only host
  // children keep the system's.
  virtual void ApplyBiDiModeToHandle() {}
  virtual void ApplyFontToHandle();

 private:
  friend class TControl;
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);

  std::vector<TControl*> FControls;
  int FWindowedCount = 0;               // windowed controls in FControls
  TControl* FPointerControl = nullptr;  // see TrackPointer
  std::unique_ptr<TNativeWindow> FHandle;
  TControl* FCaptureControl = nullptr;
  int FTabOrder = -1;
  bool FTabStop = DefaultTabStop;
  int FAlignLevel = 0;
  bool FAligning = false;
  bool FAdoptingWindowBounds = false;
};

}  // namespace kelhead
