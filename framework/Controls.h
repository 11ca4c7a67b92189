#pragma once
// TControl and its two branches: TGraphicControl (windowless, painted by its
// windowed parent) and TWinControl (hosts one native widget and children).

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Component.h"
#include "Font.h"
#include "Messages.h"
#include "Types.h"

class TWinControl;
class TPopupMenu;
class QWidget;
class QPainter;

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
using TShiftState = std::uint8_t;  // MK_ bits
struct TMouseEvent {
  std::string MethodName;
  std::function<void(TObject*, TMouseButton, TShiftState, int, int)> Handler;
  explicit operator bool() const { return static_cast<bool>(Handler); }
};

// Reading order and layout for right-to-left scripts:
//   mode                      reading order   layout mirrored   alignment flipped
//   bdLeftToRight             left to right   no                no
//   bdRightToLeft             right to left   yes               yes
//   bdRightToLeftNoAlign      right to left   yes               no
//   bdRightToLeftReadingOnly  right to left   no                no
enum TBiDiMode : std::uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  // Bounds in the parent's client pixels.
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  virtual TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);

  TAlign Align() const { return FAlign; }
  virtual void SetAlign(TAlign align);

  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* font);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool on);

  // Default bdLeftToRight. Setting it stops taking the parent's mode.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode mode);
  // Default True: the control takes its parent's BiDiMode, as ParentFont does the font.
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool on);
  bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
  bool UseRightToLeftLayout() const { return FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign; }
  bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& text);
  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool on);
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool on);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* menu);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& hint) { FHint = hint; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool on) { FShowHint = on; }
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool on) { FParentShowHint = on; }
  std::int32_t Cursor() const { return FCursor; }
  void SetCursor(std::int32_t c) { FCursor = c; }

  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(const TMouseEvent& e) { FOnMouseDown = e; }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(const TMouseEvent& e) { FOnMouseUp = e; }

  // Asks the parent to repaint this control's area later.
  virtual void Invalidate();
  // Painting happens now, if the control is on screen.
  void Update();

  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  // Position of this control's client origin inside its nearest windowed
  // ancestor's widget (itself for a windowed control).
  TPoint OriginInWindow() const;
  TWinControl* WindowOwner() const;
  TWinControl* RequireWindow() const;

  // One window procedure for every message; Perform sends synchronously.
  std::intptr_t Perform(std::uint32_t msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
  virtual void WndProc(TMessage& message);

  bool IsWindowless() const { return !IsWindowed(); }
  virtual bool IsWindowed() const { return false; }
  // Can a mouse message reach it now?
  bool AcceptsMouse() const { return FVisible && FEnabled; }
  bool Opaque() const { return FOpaque; }

  void Loaded() override;
  void Notification(TComponent* component) override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 protected:
  // Message handlers; overrides run the inherited handler first.
  virtual void WMLButtonDown(TMessage& m);
  virtual void WMLButtonUp(TMessage& m);
  virtual void WMLButtonDblClk(TMessage& m);
  virtual void WMRButtonUp(TMessage& m);
  virtual void WMMouseMove(TMessage& m);
  virtual void CMFontChanged(TMessage& m);
  virtual void CMTextChanged(TMessage& m);
  virtual void CMParentFontChanged(TMessage& m);
  virtual void CMDialogChar(TMessage& m);
  virtual void CMBiDiModeChanged(TMessage& m);
  virtual void CMParentBiDiModeChanged(TMessage& m);

  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // Opens the nearest PopupMenu from here up through the parents.
  bool ShowPopupAt(TPoint clientPoint);

  void SetOpaque(bool on) { FOpaque = on; }
  void RequestAlign();

  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TColor FColor = clBtnFace;

 private:
  void FontChanged(TFont* font);
  void TakeParentFont();
  void TakeParentBiDiMode();
  void LeaveParent();

  TWinControl* FParent = nullptr;
  TAlign FAlign = alNone;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FAdoptingParentFont = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  std::string FCaption;
  bool FEnabled = true;
  bool FVisible = true;
  bool FOpaque = false;
  TPopupMenu* FPopupMenu = nullptr;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  std::int32_t FCursor = 0;
  TMouseEvent FOnMouseDown;
  TMouseEvent FOnMouseUp;
};

// A canvas bound to one control; measuring needs the control to have a parent.
class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl* control) : FControl(control) {}

 protected:
  void RequireHandle() override;

 private:
  TControl* FControl;
};

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

  // Paints the control; the canvas origin is its top-left, clipped to it.
  virtual void Paint() {}

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  bool IsWindowed() const override { return true; }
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
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool on) { FTabStop = on; }
  bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  // Windowed children in tab order.
  std::vector<TWinControl*> TabList() const;

  // The hosted widget, created on first use.
  QWidget* Widget();
  bool HasWidget() const { return FWidget != nullptr; }
  // Native windows directly inside this one's (0 without a widget).
  int NativeChildCount() const;

  // Repaints part of the client area (windowless children call this).
  void InvalidateRect(const TRect& r);
  // Paints own background, then windowless children in z-order.
  virtual void PaintWindow(QPainter& painter, const TRect& dirty);
  // The topmost visible, enabled windowless child at p, or this.
  TControl* ControlAtPos(TPoint p);
  // The windowless child currently holding the mouse capture, if any.
  TControl* MouseCapture() const { return FCaptureControl; }
  void SetMouseCapture(TControl* c) { FCaptureControl = c; }

  // Offers an Alt+key character (a code point) to the children until one accepts it.
  bool DialogChar(char32_t ch, bool alt);

  void Notification(TComponent* component) override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 protected:
  virtual QWidget* CreateWidget();
  virtual void PaintBackground(QPainter& painter);
  void CMDialogChar(TMessage& m) override;
  void CMParentFontChanged(TMessage& m) override;
  void CMFontChanged(TMessage& m) override;
  void CMBiDiModeChanged(TMessage& m) override;
  void SyncWidgetGeometry();
  // Gives the widget the control's reading order; windows that only host
  // children keep the toolkit's.
  virtual void ApplyBiDiModeToWidget() {}
  virtual void ApplyFontToWidget();

 private:
  friend class TControl;
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);

  std::vector<TControl*> FControls;
  QWidget* FWidget = nullptr;
  TControl* FCaptureControl = nullptr;
  int FTabOrder = -1;
  bool FTabStop = false;
  int FAlignLevel = 0;
  bool FAligning = false;
};
