/*
 * Implements TControl's placement, inherited font and reading order, visibility, coordinate
 * mapping and message dispatch, plus TSizeConstraints. Every bounds change goes through SetBounds,
 * which clamps to the coordinate range, applies the constraints and then repaints, re-captures the
 * anchor origin and asks the parent to realign. Font and reading-order changes travel as CM_
 * messages through Perform and WndProc to handlers that mostly just Invalidate. Invalidate reaches
 * the parent only for windowless controls, whose area the parent paints. Mouse messages go first
 * to the drag code, and reach the button handlers only when it declines them.
 */
#include <kelhead/controls/Control.h>

#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StdProps.h>
#include <kelhead/controls/WinControl.h>

#include <algorithm>

namespace kelhead {

TControl::TControl(TComponent* owner)
    : TComponent(owner), FFont(std::make_unique<TFont>()), FConstraints(std::make_unique<TSizeConstraints>(this)) {
  // Any font change runs FontChanged, which turns ParentFont off unless TakeParentFont made the
  // change.
  FFont->OnChange = [this](TFont* f) { FontChanged(f); };
}

TControl::~TControl() {
  NotifyAccessible(TAccessibleChange::Destroyed);
  // Unhooked so that no later change to the font calls back into a control that is being torn
  // down.
  FFont->OnChange = nullptr;
  // Clears any drag state pointing at this control, so the shared drag never keeps it as source or
  // target.
  LeaveDrag();
  if (FParent) LeaveParent();
}

// Gives the area back to the parent: it repaints there and re-aligns the
// remaining children, unless the parent goes too (its owner is freeing what
// it owns), so that freeing a form of many aligned controls stays linear.
void TControl::LeaveParent() {
  TWinControl* old = FParent;
  // Runs before FParent is cleared, because Invalidate needs the parent to repaint the area being
  // vacated.
  Invalidate();
  old->RemoveControl(this);
  FParent = nullptr;
  // For example, when a form's owner frees it, each child leaving skips the realign pass, so there
  // is no pass per child.
  const bool parentGoes = old->IsDestroying() || (old->Owner() && old->Owner()->IsDestroying());
  if (FAlign != alNone && !parentGoes) old->AlignControls();
}

void TControl::FontChanged(TFont*) {
  // Font changes made while adopting leave ParentFont on; every other change means the user chose
  // a font.
  if (!FAdoptingParentFont) FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetFont(const TFont* font) {
  if (font) FFont->Assign(*font);
}

void TControl::TakeParentFont() {
  if (!FParent) return;
  FAdoptingParentFont = true;
  try {
    FFont->Assign(*FParent->Font());
  } catch (...) {
    // The flag is reset before rethrowing, so a failed Assign cannot make later user edits count
    // as adopted.
    FAdoptingParentFont = false;
    throw;
  }
  FAdoptingParentFont = false;
}

void TControl::SetParentFont(bool on) {
  FParentFont = on;
  if (on) TakeParentFont();
}

void TControl::SetBiDiMode(TBiDiMode mode) {
  // bdRightToLeftReadingOnly is the last mode, so any larger value is refused.
  if (mode > bdRightToLeftReadingOnly) throw EInvalidOperation("reading order out of range");
  if (mode == FBiDiMode) return;
  FBiDiMode = mode;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED);
}

void TControl::TakeParentBiDiMode() {
  // Does nothing when the parent's mode is already the control's, so no CM_BIDIMODECHANGED is
  // sent.
  if (!FParent || FParent->BiDiMode() == FBiDiMode) return;
  FBiDiMode = FParent->BiDiMode();
  Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool on) {
  if (on == FParentBiDiMode) return;
  FParentBiDiMode = on;
  if (on) TakeParentBiDiMode();
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  // Checked before leaving the old parent, so a refusal leaves the control where it was.
  if (parent == this) throw EInvalidOperation("a control cannot be its own parent");
  if (FParent) LeaveParent();
  FParent = parent;
  if (FParent) {
    // Order matters here: insert first, take the inherited font and mode, repaint the new area,
    // then capture anchors against the new parent's client size and realign.
    FParent->InsertControl(this);
    if (FParentFont) TakeParentFont();
    if (FParentBiDiMode) TakeParentBiDiMode();
    Invalidate();
    CaptureAnchorOrigin();
    RequestAlign();
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Clamping comes before the constraints, so width -10 becomes 0 and then MinWidth 20 raises it
  // to 20.
  left = std::clamp(left, -MaxCoordinate, MaxCoordinate);
  top = std::clamp(top, -MaxCoordinate, MaxCoordinate);
  width = std::clamp(width, 0, MaxCoordinate);
  height = std::clamp(height, 0, MaxCoordinate);
  FConstraints->Apply(width, height);
  // Comparing after the constraints means asking for width 500 with MaxWidth 300, when already 300
  // wide, repaints and realigns nothing.
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  // Invalidated before and after the move, so both the old area and the new one repaint.
  Invalidate();
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  Invalidate();
  // Bounds set by anchoring leave the origin alone, so every anchoring pass starts from the same
  // bounds.
  if (!FAnchoring) CaptureAnchorOrigin();
  if (FAlign != alNone) RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors) {
  // Keeps only the four bits, one per TAnchorKind.
  anchors &= 0x0F;
  if (anchors == FAnchors) return;
  FAnchors = anchors;
  CaptureAnchorOrigin();
}

void TControl::CaptureAnchorOrigin() {
  FAnchorOrigin.Bounds = BoundsRect();
  FAnchorOrigin.ParentWidth = FParent ? FParent->ClientWidth() : 0;
  FAnchorOrigin.ParentHeight = FParent ? FParent->ClientHeight() : 0;
}

namespace {

// One axis of anchoring: where the control's near edge goes and how long it
// is, given its origin and how much the parent grew along the axis.
//   near and far   the near edge stays, the length grows with the parent
//   far only       the control moves with the far edge
//   near only      nothing changes
//   neither        the control moves half the growth, keeping its centre
void AnchorAxis(bool nearEdge, bool farEdge, int origin, int length, int growth, int& position, int& size) {
  // Example with origin 10, length 50 and growth 40: both edges give size 90, far only gives
  // position 50, neither gives 30; growth -3 gives -1, since division truncates.
  position = origin;
  size = length;
  if (nearEdge && farEdge)
    size = length + growth;
  else if (farEdge)
    position = origin + growth;
  else if (!nearEdge)
    position = origin + growth / 2;
}

}  // namespace

void TControl::ApplyAnchors() {
  // With the default left and top anchors nothing moves, and aligned controls are placed by the
  // parent instead.
  if (!FParent || FAlign != alNone || FAnchors == DefaultAnchors) return;
  const TRect& o = FAnchorOrigin.Bounds;
  int left, top, width, height;
  AnchorAxis(FAnchors & AnchorBit(akLeft), FAnchors & AnchorBit(akRight), o.Left, o.Width(),
             FParent->ClientWidth() - FAnchorOrigin.ParentWidth, left, width);
  AnchorAxis(FAnchors & AnchorBit(akTop), FAnchors & AnchorBit(akBottom), o.Top, o.Height(),
             FParent->ClientHeight() - FAnchorOrigin.ParentHeight, top, height);
  // Tells SetBounds not to re-capture the origin; it is reset on a throw so later moves still
  // capture.
  FAnchoring = true;
  try {
    SetBounds(left, top, width, height);
  } catch (...) {
    FAnchoring = false;
    throw;
  }
  FAnchoring = false;
  // A control sized to its content keeps that size: the anchors place it.
  // Stretched instead, it would save a size that opening it again undoes.
  SizeToContent();
}

// ---- size constraints ----

void TSizeConstraints::Apply(int& width, int& height) const {
  // Example with MaxWidth 300 and MinWidth 100: width 400 becomes 300 and width 50 becomes 100; a
  // limit of 0 is skipped.
  if (FMaxWidth > 0) width = std::min(width, FMaxWidth);
  if (FMaxHeight > 0) height = std::min(height, FMaxHeight);
  width = std::max(width, FMinWidth);
  height = std::max(height, FMinHeight);
}

namespace {
// Limits stay within the coordinates, so sizes they impose do too.
void RequireLimit(int v, const char* name) {
  if (v < 0) throw EInvalidOperation(std::string(name) + " cannot be negative (0 means no limit)");
  if (v > MaxCoordinate)
    throw EInvalidOperation(std::string(name) + " cannot be above " + std::to_string(MaxCoordinate));
}
}  // namespace

void TSizeConstraints::SetMinWidth(int v) {
  RequireLimit(v, "MinWidth");
  if (v == FMinWidth) return;
  FMinWidth = v;
  // Raising the minimum past the maximum raises the maximum too: MaxWidth 50 with SetMinWidth(80)
  // gives MaxWidth 80; MaxWidth 0 stays unlimited.
  if (FMaxWidth > 0 && FMaxWidth < v) FMaxWidth = v;
  Changed();
}

void TSizeConstraints::SetMinHeight(int v) {
  RequireLimit(v, "MinHeight");
  if (v == FMinHeight) return;
  FMinHeight = v;
  if (FMaxHeight > 0 && FMaxHeight < v) FMaxHeight = v;
  Changed();
}

void TSizeConstraints::SetMaxWidth(int v) {
  RequireLimit(v, "MaxWidth");
  if (v == FMaxWidth) return;
  FMaxWidth = v;
  // Lowering the maximum below the minimum lowers the minimum; setting 0 removes the limit and
  // leaves the minimum alone.
  if (v > 0 && FMinWidth > v) FMinWidth = v;
  Changed();
}

void TSizeConstraints::SetMaxHeight(int v) {
  RequireLimit(v, "MaxHeight");
  if (v == FMaxHeight) return;
  FMaxHeight = v;
  if (v > 0 && FMinHeight > v) FMinHeight = v;
  Changed();
}

void TSizeConstraints::Changed() {
  // Re-sets the present bounds so new limits take effect at once; when the size already fits,
  // SetBounds returns early.
  FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
}

void TControl::RequestAlign() {
  // While the parent is aligning, its children's SetBounds calls start no second pass.
  if (FParent && !FParent->FAligning) FParent->AlignControls();
}

void TControl::SetAlign(TAlign align) {
  // alClient is the last alignment accepted.
  if (align > alClient) throw EInvalidOperation("alignment out of range");
  if (align == FAlign) return;
  FAlign = align;
  RequestAlign();
}

void TControl::SetCaption(const std::string& text) {
  if (text == FCaption) return;
  FCaption = text;
  Perform(CM_TEXTCHANGED);
  NotifyAccessible(TAccessibleChange::Name);
}

void TControl::SetColor(TColor c) {
  if (c == FColor) return;
  FColor = c;
  Invalidate();
}

void TControl::SetEnabled(bool on) {
  if (on == FEnabled) return;
  FEnabled = on;
  Perform(CM_ENABLEDCHANGED);
  Invalidate();
  // A window announces its own state once it has it.
  if (IsWindowless()) NotifyAccessible(TAccessibleChange::State);
}

void TControl::SetVisible(bool on) {
  if (on == FVisible) return;
  // The repaint request is always made while the control still counts as visible: before hiding,
  // after showing.
  if (!on) Invalidate();
  FVisible = on;
  if (on) Invalidate();
  // Visibility changes realign even non-aligned controls' parents.
  RequestAlign();
  if (IsWindowless()) NotifyAccessible(on ? TAccessibleChange::Shown : TAccessibleChange::Hidden);
}

namespace {
// Whether a right click on the control opens a menu of its own.
bool OpensOwnMenu(const TControl& control) {
  const TPopupMenu* menu = control.PopupMenu();
  return menu && menu->AutoPopup();
}
}  // namespace

void TControl::DescribeAccessible(TAccessibleInfo& info) const {
  info.Role = TAccessibleRole::Client;
  // The accessible name is the caption as shown, with "&" prefixes resolved.
  info.Name = ResolvePrefix(FCaption).Shown;
  if (OpensOwnMenu(*this)) info.Actions.push_back(AccessibleShowMenu);
}

bool TControl::DoAccessibleAction(int part, const std::string& action) {
  // As a right click would, but ready for the keyboard, in the middle of the
  // control, as neither the pointer's place nor mouse events belong to it.
  if (part != -1 || action != AccessibleShowMenu || !AcceptsMouse() || !OpensOwnMenu(*this)) return false;
  // The centre of the client area: an 80 by 24 control opens its menu at (40, 12).
  return ShowPopupAt({FWidth / 2, FHeight / 2}, TMenuCause::Keyboard);
}

void TControl::NotifyAccessible(TAccessibleChange change) { WindowSystem().AccessibleChanged(*this, change); }

void TControl::SetHint(const std::string& hint) {
  if (hint == FHint) return;
  FHint = hint;
  NotifyAccessible(TAccessibleChange::Name);
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
  FPopupMenu = menu;
  // Registers for notification, so Notification clears FPopupMenu when the menu is freed.
  FreeNotification(menu);
}

void TControl::Invalidate() {
  // A windowed control repaints itself; a windowless one asks its parent for its bounds in the
  // parent's client pixels.
  if (FParent && IsWindowless()) FParent->InvalidateRect(BoundsRect());
}

void TControl::Update() {
  if (TWinControl* w = WindowOwner()) w->RepaintWindow();
}

TWinControl* TControl::WindowOwner() const {
  if (IsWindowed()) return const_cast<TWinControl*>(static_cast<const TWinControl*>(this));
  return FParent;
}

TPoint TControl::OriginInWindow() const {
  if (IsWindowed()) return {0, 0};
  // FParent is a TWinControl, so a windowless control's Left and Top are already its offset inside
  // its window owner.
  return {FLeft, FTop};
}

namespace {
EInvalidOperation NoParentWindow(const TControl& control) {
  return EInvalidOperation("Control '" + control.Name() + "' has no parent window");
}
}  // namespace

// The window whose native window carries this control's coordinates; raises when
// there is none.
TWinControl* TControl::RequireWindow() const {
  TWinControl* window = WindowOwner();
  // Raises for a windowless control without a parent, or a top-level window without a native
  // handle.
  if (!window || (IsWindowless() && !FParent) || (window->Parent() == nullptr && !window->HandleAllocated()))
    throw NoParentWindow(*this);
  return window;
}

TPoint TControl::ClientToScreen(TPoint p) const {
  TWinControl* window = RequireWindow();
  // Example: a windowless control at (10, 20) maps client (5, 5) to window (15, 25) before the
  // window maps it to the screen.
  const TPoint origin = OriginInWindow();
  return window->WindowToScreen({p.X + origin.X, p.Y + origin.Y});
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TWinControl* window = RequireWindow();
  const TPoint origin = OriginInWindow();
  const TPoint local = window->ScreenToWindow(p);
  return {local.X - origin.X, local.Y - origin.Y};
}

std::intptr_t TControl::Perform(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) {
  // Result starts at 0 and is returned as left by whichever handler ran.
  TMessage m{msg, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& m) {
  // The drag sees left presses, releases and moves first; a message it takes reaches no handler,
  // so moves during a started drag raise no OnMouseMove.
  if ((m.Msg == WM_MOUSEMOVE || m.Msg == WM_LBUTTONUP || m.Msg == WM_LBUTTONDOWN) && DragMessage(m)) return;
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
      WMLButtonDown(m);
      break;
    case WM_LBUTTONUP:
      WMLButtonUp(m);
      break;
    case WM_LBUTTONDBLCLK:
      WMLButtonDblClk(m);
      break;
    case WM_RBUTTONDOWN:
      WMRButtonDown(m);
      break;
    case WM_RBUTTONUP:
      WMRButtonUp(m);
      break;
    case WM_MBUTTONDOWN:
      WMMButtonDown(m);
      break;
    case WM_MBUTTONUP:
      WMMButtonUp(m);
      break;
    case WM_MOUSEMOVE:
      WMMouseMove(m);
      break;
    case CM_FONTCHANGED:
      CMFontChanged(m);
      break;
    case CM_TEXTCHANGED:
      CMTextChanged(m);
      break;
    case CM_PARENTFONTCHANGED:
      CMParentFontChanged(m);
      break;
    case CM_DIALOGCHAR:
      CMDialogChar(m);
      break;
    case CM_BIDIMODECHANGED:
      CMBiDiModeChanged(m);
      break;
    case CM_PARENTBIDIMODECHANGED:
      CMParentBiDiModeChanged(m);
      break;
    default:
      break;
  }
}

void TControl::WMLButtonDown(TMessage& m) {
  // Windowless controls take the parent's capture on a left press, so moves and the release reach
  // them wherever the pointer goes.
  if (IsWindowless() && FParent) FParent->SetMouseCapture(this);
  MouseDown(mbLeft, TShiftState(m.WParam), ParamX(m.LParam), ParamY(m.LParam));
}

void TControl::WMLButtonUp(TMessage& m) {
  // Capture is released before MouseUp, so a handler that opens a window or frees the control
  // finds it released.
  if (FParent && FParent->MouseCapture() == this) FParent->SetMouseCapture(nullptr);
  MouseUp(mbLeft, TShiftState(m.WParam), ParamX(m.LParam), ParamY(m.LParam));
}

void TControl::WMLButtonDblClk(TMessage& m) {
  // A double click raises a second MouseDown, but takes no capture.
  MouseDown(mbLeft, TShiftState(m.WParam), ParamX(m.LParam), ParamY(m.LParam));
}

void TControl::WMRButtonUp(TMessage& m) {
  TDeletionTracker alive(this);
  MouseUp(mbRight, TShiftState(m.WParam), ParamX(m.LParam), ParamY(m.LParam));
  // The OnMouseUp handler may free the control; the popup opens only if it survived.
  if (alive.Alive()) ShowPopupAt({ParamX(m.LParam), ParamY(m.LParam)});
}

void TControl::WMRButtonDown(TMessage& m) {
  MouseDown(mbRight, TShiftState(m.WParam), ParamX(m.LParam), ParamY(m.LParam));
}

void TControl::WMMButtonDown(TMessage& m) {
  MouseDown(mbMiddle, TShiftState(m.WParam), ParamX(m.LParam), ParamY(m.LParam));
}

void TControl::WMMButtonUp(TMessage& m) {
  MouseUp(mbMiddle, TShiftState(m.WParam), ParamX(m.LParam), ParamY(m.LParam));
}

void TControl::WMMouseMove(TMessage& m) { MouseMove(TShiftState(m.WParam), ParamX(m.LParam), ParamY(m.LParam)); }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (FOnMouseDown) FOnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (FOnMouseUp) FOnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (FOnMouseMove) FOnMouseMove(this, shift, x, y);
}

bool TControl::ShowPopupAt(TPoint clientPoint, TMenuCause cause) {
  for (TControl* c = this; c; c = c->Parent()) {
    if (OpensOwnMenu(*c)) {
      // Uses this control's ClientToScreen even when an ancestor owns the menu, so the menu opens
      // at the point clicked; it can raise as RequireWindow does.
      const TPoint screen = ClientToScreen(clientPoint);
      c->PopupMenu()->Popup(screen.X, screen.Y, cause);
      return true;
    }
  }
  return false;
}

void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMTextChanged(TMessage&) { Invalidate(); }
void TControl::CMParentFontChanged(TMessage&) {
  if (FParentFont) TakeParentFont();
}
void TControl::CMDialogChar(TMessage&) {}
void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }
void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (FParentBiDiMode) TakeParentBiDiMode();
}

void TControl::Loaded() {
  TComponent::Loaded();
  // Once every stored value is in, inherited settings replace whatever the stream set.
  if (FParentFont) TakeParentFont();
  if (FParentBiDiMode) TakeParentBiDiMode();
  // Every stored value is in now: the font and pictures that came after the
  // caption, which by themselves resize nothing.
  SizeToContent();
}

void TControl::Notification(TComponent* component) {
  TComponent::Notification(component);
  // Drops the pointer once the registered menu is freed.
  if (component == FPopupMenu) FPopupMenu = nullptr;
}

void TControlCanvas::RequireHandle() {
  // Only a windowless control without a parent is refused; a windowed one carries its own window.
  if (!FControl->Parent() && FControl->IsWindowless()) throw NoParentWindow(*FControl);
}

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

}  // namespace kelhead
