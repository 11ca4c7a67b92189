#pragma once
// TControl and its windowless branch TGraphicControl, painted by its windowed
// parent. The windowed branch, TWinControl, is in WinControl.h.

#include <kelhead/controls/Accessible.h>
#include <kelhead/controls/WindowSystem.h>
#include <kelhead/core/Component.h>
#include <kelhead/core/Messages.h>
#include <kelhead/core/Types.h>
#include <kelhead/graphics/Canvas.h>
#include <kelhead/graphics/Font.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelhead {

class TWinControl;
class TPopupMenu;
class TPaintEngine;

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
using TShiftState = std::uint8_t;  // MK_ bits: buttons held, Shift, Ctrl
// Button, shift state and position in the control's client coordinates.
using TMouseEvent = TMethodEvent<TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TMethodEvent<TShiftState, int, int>;

// Manual drag and drop between the controls of a form (BeginDrag):
//   OnStartDrag(source)                          when the drag starts
//   OnDragOver(target, source, x, y, state, accept)  as the pointer enters, moves over and leaves a target;
//                                                the handler sets accept (false without a handler)
//   OnDragDrop(target, source, x, y)             on release over a target that accepted
//   OnEndDrag(source, target or nullptr, x, y)   last, whether dropped or not
// Positions are in the client coordinates of the control raising the event.
enum TDragState : std::uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
using TStartDragEvent = TMethodEvent<>;
using TDragOverEvent = TMethodEvent<TObject* /*source*/, int, int, TDragState, bool& /*accept*/>;
using TDragDropEvent = TMethodEvent<TObject* /*source*/, int, int>;
using TEndDragEvent = TMethodEvent<TObject* /*target*/, int, int>;

// Cursors: 0 is the default; the drag cursors are the system's numbers.
// Stored forms keep the numbers; the inspector shows and takes the names.
enum TCursorName : std::int32_t { crDefault = 0, crDrag = -12, crNoDrop = -13 };
inline constexpr auto CursorNames = EnumNamesInRange<TCursorName, -64, 128>();

// Edges of the parent a control keeps its distance to when the parent is
// resized; two opposite anchors stretch it, none keeps it centred.
enum TAnchorKind : std::uint8_t { akLeft, akTop, akRight, akBottom };
inline constexpr auto AnchorKindNames = EnumNames<TAnchorKind>();
using TAnchors = std::uint8_t;  // bit mask of TAnchorKind
constexpr TAnchors AnchorBit(TAnchorKind k) { return TAnchors(1u << k); }
constexpr TAnchors DefaultAnchors = AnchorBit(akLeft) | AnchorBit(akTop);

class TControl;

// Size limits of a control in pixels; 0 means no limit. Every size change
// passes through them: bounds set from code or a stored form, alignment and
// self-sizing alike. A minimum above the maximum lowers the maximum to it,
// and the other way round.
class TSizeConstraints : public TPersistent {
 public:
  explicit TSizeConstraints(TControl* control) : FControl(control) {}

  // A limit of 0 is no limit.
  static constexpr int NoLimit = 0;
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int v);
  int MinHeight() const { return FMinHeight; }
  void SetMinHeight(int v);
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int v);
  int MaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(int v);

  // Brings a size within the limits.
  void Apply(int& width, int& height) const;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 private:
  // Re-applies the limits to the control's present size.
  void Changed();
  TControl* FControl;
  int FMinWidth = NoLimit;
  int FMinHeight = NoLimit;
  int FMaxWidth = NoLimit;
  int FMaxHeight = NoLimit;
};

// Reading order and layout for right-to-left scripts:
//   mode                      reading order   layout mirrored   alignment flipped
//   bdLeftToRight             left to right   no                no
//   bdRightToLeft             right to left   yes               yes
//   bdRightToLeftNoAlign      right to left   yes               no
//   bdRightToLeftReadingOnly  right to left   no                no
enum TBiDiMode : std::uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
inline constexpr auto BiDiModeNames = EnumNames<TBiDiMode>();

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

  // Default [akLeft, akTop]. Applies to controls that are not aligned.
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors anchors);
  // Follows the parent's client size as the anchors say, from the bounds and
  // parent size last set other than by anchoring (so limits hit on the way
  // never accumulate).
  void ApplyAnchors();
  // Takes the present bounds and parent size as the ones anchoring keeps.
  void CaptureAnchorOrigin();
  TSizeConstraints* Constraints() const { return FConstraints.get(); }

  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* font);
  static constexpr bool DefaultParentFont = true;
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool on);

  // Default bdLeftToRight. Setting it stops taking the parent's mode.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode mode);
  // Default True: the control takes its parent's BiDiMode, as ParentFont does the font.
  static constexpr bool DefaultParentBiDiMode = true;
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool on);
  bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
  bool UseRightToLeftLayout() const { return FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign; }
  bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& text);
  static constexpr TColor DefaultColor = clBtnFace;
  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  static constexpr bool DefaultEnabled = true;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool on);
  static constexpr bool DefaultVisible = true;
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool on);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* menu);
  const std::string& Hint() const { return FHint; }
  // The hint may name a part of the control to assistive technology (a
  // header label's glyph): a change is announced as a change of names.
  void SetHint(const std::string& hint);
  static constexpr bool DefaultShowHint = false;
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool on) { FShowHint = on; }
  static constexpr bool DefaultParentShowHint = true;
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool on) { FParentShowHint = on; }
  static constexpr std::int32_t DefaultCursor = 0;
  std::int32_t Cursor() const { return FCursor; }
  void SetCursor(std::int32_t c) { FCursor = c; }

  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(const TMouseEvent& e) { FOnMouseDown = e; }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(const TMouseEvent& e) { FOnMouseUp = e; }
  const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(const TMouseMoveEvent& e) { FOnMouseMove = e; }
  const TStartDragEvent& OnStartDrag() const { return FOnStartDrag; }
  void SetOnStartDrag(const TStartDragEvent& e) { FOnStartDrag = e; }
  const TDragOverEvent& OnDragOver() const { return FOnDragOver; }
  void SetOnDragOver(const TDragOverEvent& e) { FOnDragOver = e; }
  const TDragDropEvent& OnDragDrop() const { return FOnDragDrop; }
  void SetOnDragDrop(const TDragDropEvent& e) { FOnDragDrop = e; }
  const TEndDragEvent& OnEndDrag() const { return FOnEndDrag; }
  void SetOnEndDrag(const TEndDragEvent& e) { FOnEndDrag = e; }

  // Cursor shown while a drag from this control is over a target that
  // accepts it (default crDrag); elsewhere crNoDrop.
  std::int32_t DragCursor() const { return FDragCursor; }
  void SetDragCursor(std::int32_t c) { FDragCursor = c; }
  // Starts dragging this control: at once, or once the pointer has moved
  // `threshold` pixels (default 5) with the left button held. The drag
  // follows the mouse messages this control receives (it holds the capture
  // after a press) and ends on the left button's release.
  void BeginDrag(bool immediate, int threshold = -1);
  // Ends the drag under way from this control: drops on the target under
  // the pointer when `drop` and it accepts, else cancels.
  void EndDrag(bool drop);
  bool Dragging() const;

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

  // How assistive technology sees the control: by default a client area
  // named by its caption without "&" prefixes, offering AccessibleShowMenu
  // when it has a PopupMenu of its own that opens by itself.
  virtual void DescribeAccessible(TAccessibleInfo& info) const;
  // Runs an action the description offers, on the control itself (part -1)
  // or on one of its parts, as the mouse would; false when there is none.
  virtual bool DoAccessibleAction(int part, const std::string& action);
  // Tells assistive technology, when any listens, that something changed.
  void NotifyAccessible(TAccessibleChange change);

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
  // A control that sizes itself to its content (a label with AutoSize, a
  // header label with AutoBounds) does so now; others stay as they are.
  // Called once it is loaded, once its form has scaled it to a new text
  // height, and by designers after an edit that resized nothing by itself.
  virtual void SizeToContent() {}
  // The published Boolean property that switches that sizing ("AutoSize"),
  // empty for a control that never sizes itself. A designer turns it off
  // when the user gives the control a size by hand, so the size it shows is
  // the one saved and read again.
  virtual std::string_view SelfSizingProperty() const { return {}; }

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

  virtual void WMRButtonDown(TMessage& m);
  virtual void WMMButtonDown(TMessage& m);
  virtual void WMMButtonUp(TMessage& m);

  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  // Drag and drop steps; each raises its event.
  virtual void DoStartDrag();
  // Asks this control, as a drop target, whether it takes source here.
  virtual bool DragOver(TObject* source, int x, int y, TDragState state);
  virtual void DragDrop(TObject* source, int x, int y);
  virtual void DoEndDrag(TObject* target, int x, int y);
  // Opens the nearest PopupMenu from here up through the parents.
  bool ShowPopupAt(TPoint clientPoint, TMenuCause cause = TMenuCause::Pointer);

  void SetOpaque(bool on) { FOpaque = on; }
  void RequestAlign();

  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TColor FColor = DefaultColor;

 private:
  void FontChanged(TFont* font);
  void TakeParentFont();
  void TakeParentBiDiMode();
  void LeaveParent();
  // Mouse messages of a drag from this control (Control+DragDrop.cpp): true when the
  // drag took the message.
  bool DragMessage(TMessage& m);
  // Releases the capture and ends the drag.
  void FinishDrag(bool drop);
  // A control going away leaves any drag it takes part in.
  void LeaveDrag();

  TWinControl* FParent = nullptr;
  TAlign FAlign = alNone;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = DefaultParentFont;
  bool FAdoptingParentFont = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = DefaultParentBiDiMode;
  std::string FCaption;
  bool FEnabled = DefaultEnabled;
  bool FVisible = DefaultVisible;
  bool FOpaque = false;
  TPopupMenu* FPopupMenu = nullptr;
  std::string FHint;
  bool FShowHint = DefaultShowHint;
  bool FParentShowHint = DefaultParentShowHint;
  std::int32_t FCursor = DefaultCursor;
  TMouseEvent FOnMouseDown;
  TMouseEvent FOnMouseUp;
  TMouseMoveEvent FOnMouseMove;
  TStartDragEvent FOnStartDrag;
  TDragOverEvent FOnDragOver;
  TDragDropEvent FOnDragDrop;
  TEndDragEvent FOnEndDrag;
  std::int32_t FDragCursor = crDrag;
  TAnchors FAnchors = DefaultAnchors;
  // Bounds and parent client size that anchoring works from.
  struct TAnchorOrigin {
    TRect Bounds;
    int ParentWidth = 0;
    int ParentHeight = 0;
  } FAnchorOrigin;
  bool FAnchoring = false;
  std::unique_ptr<TSizeConstraints> FConstraints;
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

}  // namespace kelhead
