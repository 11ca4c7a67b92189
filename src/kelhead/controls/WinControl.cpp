/*
 * Implements a control that owns a native window and hosts child controls. Handle() makes the
 * window lazily, after its parent's, and it is then kept in step with the control's bounds,
 * visibility, enabled state, font, reading order and tab stop. Children sit in FControls in
 * z-order: AlignControls lays out the aligned ones, PaintWindow draws the windowless graphic ones,
 * and ControlAtPos/FindControlAt hit-test them. A windowless child's mouse capture is recorded per
 * window and in a process-wide list, so ReleaseAllCaptures can end all of them.
 */
#include <kelhead/controls/WinControl.h>

#include <kelhead/graphics/PaintEngine.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace kelhead {

namespace {
// Windows in which a windowless child holds the mouse capture.
std::vector<TWinControl*>& CaptureHolders() {
  // Each window is listed here once while its FCaptureControl is non-null; SetMouseCapture adds
  // and removes it.
  static std::vector<TWinControl*> holders;
  return holders;
}
}  // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Children that this control parents but does not own lose their parent;
  // nothing is re-aligned on the way out.
  ++FAlignLevel;
  while (!FControls.empty()) FControls.back()->SetParent(nullptr);
  // Drops this window from the capture list, so ReleaseAllCaptures never reaches a destroyed
  // window.
  SetMouseCapture(nullptr);
  FHandle.reset();
}

std::unique_ptr<TNativeWindow> TWinControl::CreateHandle() {
  // Passing the parent's Handle() makes the parent's window first if it has none; with no parent,
  // nullptr makes the window top-level.
  return WindowSystem().CreateWindow(*this, Parent() ? &Parent()->Handle() : nullptr, TNativeWindowKind::Plain);
}

TNativeWindow& TWinControl::Handle() {
  if (!FHandle) {
    // The parent's window first: making it makes the windows of its windowed
    // children, this one among them, so there is never a second.
    if (Parent()) Parent()->Handle();
    // Already set when the parent's creation made this window, through the loop at the end of the
    // parent's own Handle().
    if (FHandle) return *FHandle;
    FHandle = CreateHandle();
    // A new window receives the control's current tab stop, enabled state, font, reading order and
    // bounds. Only a parented window is shown by this code.
    FHandle->SetTabStop(FTabStop);
    FHandle->SetEnabled(Enabled());
    ApplyFontToHandle();
    ApplyBiDiModeToHandle();
    SyncHandleBounds();
    if (Parent() && Visible()) FHandle->SetVisible(true);
    // Windowed children parented before this window existed get theirs now.
    for (TControl* c : std::vector<TControl*>(FControls))
      if (c->IsWindowed()) static_cast<TWinControl*>(c)->Handle();
  }
  return *FHandle;
}

int TWinControl::NativeChildCount() const { return FHandle ? FHandle->ChildWindowCount() : 0; }

void TWinControl::SyncHandleBounds() {
  // Skipped while AdoptWindowBounds runs, since the window already has these bounds and sending
  // them back would repeat the change.
  if (FHandle && !FAdoptingWindowBounds) FHandle->SetBounds(Bounds(FLeft, FTop, FWidth, FHeight));
}

void TWinControl::AdoptWindowBounds(int left, int top, int width, int height) {
  FAdoptingWindowBounds = true;
  // The flag is cleared on both paths, so a throwing SetBounds cannot leave later bound changes
  // unsent to the window.
  try {
    SetBounds(left, top, width, height);
  } catch (...) {
    FAdoptingWindowBounds = false;
    throw;
  }
  FAdoptingWindowBounds = false;
}

void TWinControl::ApplyFontToHandle() {
  if (FHandle) FHandle->SetFont(*Font());
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  const int oldWidth = FWidth, oldHeight = FHeight;
  TControl::SetBounds(left, top, width, height);
  SyncHandleBounds();
  // Children realign only when the size changes. A move alone, e.g. 100x50 from (0,0) to (10,10),
  // leaves them unchanged in client coordinates.
  if (FWidth != oldWidth || FHeight != oldHeight) AlignControls();
}

void TWinControl::SetParent(TWinControl* parent) {
  TControl::SetParent(parent);
  // An existing window moves natively under the new parent's window, created if need be, or
  // becomes top-level. Without a window, one is made now only when the new parent already has one.
  if (FHandle) {
    FHandle->SetParent(parent ? &parent->Handle() : nullptr);
    SyncHandleBounds();
    if (parent && Visible()) FHandle->SetVisible(true);
  } else if (parent && parent->HandleAllocated()) {
    Handle();
  }
}

void TWinControl::SetVisible(bool on) {
  TControl::SetVisible(on);
  if (FHandle && Parent()) FHandle->SetVisible(on);
}

void TWinControl::SetEnabled(bool on) {
  TControl::SetEnabled(on);
  if (FHandle) FHandle->SetEnabled(on);
}

void TWinControl::InsertControl(TControl* c) {
  FControls.push_back(c);
  if (!c->IsWindowed()) return;
  // A new windowed child comes last in the tab order.
  if (static_cast<TWinControl*>(c)->FTabOrder < 0) static_cast<TWinControl*>(c)->FTabOrder = FWindowedCount;
  ++FWindowedCount;
}

void TWinControl::RemoveControl(TControl* c) {
  // From the back: children usually leave last-placed first (destruction).
  const auto it = std::find(FControls.rbegin(), FControls.rend(), c);
  if (it != FControls.rend()) {
    FControls.erase(std::next(it).base());
    if (c->IsWindowed()) --FWindowedCount;
  }
  // Capture and pointer references to the leaving child are cleared so neither is left dangling.
  if (FCaptureControl == c) SetMouseCapture(nullptr);
  if (FPointerControl == c) FPointerControl = nullptr;
}

void TWinControl::TrackPointer(TControl* over) {
  if (over == FPointerControl) return;
  TControl* left = FPointerControl;
  FPointerControl = over;
  if (left) left->Perform(CM_MOUSELEAVE);
}

void TWinControl::Notification(TComponent* component) {
  TControl::Notification(component);
  if (component == FCaptureControl) SetMouseCapture(nullptr);
}

void TWinControl::SetMouseCapture(TControl* c) {
  if (c == FCaptureControl) return;
  auto& holders = CaptureHolders();
  // Added only on going from no capture to one, and erased only on going back to none. Switching
  // capture between children therefore keeps a single entry.
  if (!FCaptureControl) holders.push_back(this);
  FCaptureControl = c;
  if (!c) std::erase(holders, this);
}

void TWinControl::ReleaseAllCaptures() {
  // Iterates a copy because each SetMouseCapture(nullptr) erases from the list being walked.
  for (TWinControl* window : std::vector<TWinControl*>(CaptureHolders())) window->SetMouseCapture(nullptr);
}

void TWinControl::SetTabStop(bool on) {
  FTabStop = on;
  // A designed window takes no focus, whatever it will do at run time.
  if (FHandle && !IsDesigning()) FHandle->SetTabStop(on);
}

void TWinControl::SetTabOrder(int order) {
  // Siblings are not renumbered, so equal orders can occur; TabList's stable_sort keeps those in
  // child order.
  if (order < 0) order = 0;
  FTabOrder = order;
}

std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> list;
  for (TControl* c : FControls)
    if (c->IsWindowed()) list.push_back(static_cast<TWinControl*>(c));
  std::stable_sort(list.begin(), list.end(),
                   [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
  return list;
}

bool TWinControl::CanFocus() const {
  // Any hidden or disabled control, this one or a parent up the chain, blocks the focus.
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const { return FHandle && FHandle->HasFocus(); }

void TWinControl::SetFocus() {
  if (!CanFocus()) return;
  Handle().SetFocus(TFocusCause::Program);
}

void TWinControl::SetFocusFromKeyboard() {
  if (!CanFocus()) return;
  Handle().SetFocus(TFocusCause::Keyboard);
}

void TWinControl::EnableAlign() {
  // Disable/Enable pairs nest: only the call that brings the level back to 0 aligns, and a call at
  // level 0 does nothing.
  if (FAlignLevel > 0 && --FAlignLevel == 0) AlignControls();
}

void TWinControl::AlignControls() {
  // Refuses re-entry during a layout; the guard clears FAligning even when a child's SetBounds
  // throws.
  if (FAligning || FAlignLevel > 0) return;
  FAligning = true;
  struct TAligningGuard {
    bool& Flag;
    ~TAligningGuard() { Flag = false; }
  } guard{FAligning};

  // Unaligned children follow their anchors; aligned ones are placed below.
  for (TControl* c : FControls) c->ApplyAnchors();
  TRect rect = AlignRect();
  auto placed = [&](TAlign align) {
    std::vector<TControl*> list;
    for (TControl* c : FControls)
      if (c->Align() == align && (c->Visible() || IsDesigning())) list.push_back(c);
    // Nearest the side first. At the same place, a control with no extent
    // across it goes first: the stack built below puts such a control at the
    // very place of the next one, so only that order gives the same stack
    // when placed again, or read back in whatever order a stored form holds.
    auto first = [](std::int64_t nearA, int extentA, std::int64_t nearB, int extentB) {
      // For alTop, tops 10 and 10 with heights 0 and 20 put the zero-height control first; tops 5
      // and 10 order by top alone.
      return nearA != nearB ? nearA < nearB : extentA == 0 && extentB != 0;
    };
    // Negated so the control nearest the bottom or right side sorts first; std::int64_t keeps the
    // sum from overflowing. E.g. bottoms 40 and 20 become -40 and -20.
    auto bottom = [](const TControl* c) { return -(std::int64_t{c->Top()} + c->Height()); };
    auto right = [](const TControl* c) { return -(std::int64_t{c->Left()} + c->Width()); };
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
      switch (align) {
        case alTop:
          return first(a->Top(), a->Height(), b->Top(), b->Height());
        case alBottom:
          return first(bottom(a), a->Height(), bottom(b), b->Height());
        case alLeft:
          return first(a->Left(), a->Width(), b->Left(), b->Width());
        case alRight:
          return first(right(a), a->Width(), right(b), b->Width());
        default:
          return false;
      }
    });
    return list;
  };
  for (TControl* c : placed(alTop)) {
    // Sides fill in the order top, bottom, left, right, so left and right controls span only the
    // height the others leave. E.g. a 200x100 area with a 20-high top and a 10-high bottom control
    // gives left controls height 70, starting at y 20.
    c->SetBounds(rect.Left, rect.Top, rect.Width(), c->Height());
    rect.Top += c->Height();
  }
  for (TControl* c : placed(alBottom)) {
    c->SetBounds(rect.Left, rect.Bottom - c->Height(), rect.Width(), c->Height());
    rect.Bottom -= c->Height();
  }
  for (TControl* c : placed(alLeft)) {
    c->SetBounds(rect.Left, rect.Top, c->Width(), rect.Height());
    rect.Left += c->Width();
  }
  for (TControl* c : placed(alRight)) {
    c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), rect.Height());
    rect.Right -= c->Width();
  }
  for (TControl* c : placed(alClient)) c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TWinControl::InvalidateRect(const TRect& r) {
  if (FHandle && !r.IsEmpty()) FHandle->InvalidateRect(r);
}

TPoint TWinControl::WindowToScreen(TPoint p) { return Handle().ToScreen(p); }

TPoint TWinControl::ScreenToWindow(TPoint p) { return Handle().FromScreen(p); }

void TWinControl::InvalidateWindow() {
  if (FHandle) FHandle->Invalidate();
}

void TWinControl::RepaintWindow() {
  if (FHandle) FHandle->Repaint();
}

void TWinControl::PaintBackground(TPaintEngine& engine) {
  engine.FillRect(Bounds(0, 0, FWidth, FHeight), ColorToRGB(FColor));
}

void TWinControl::PaintWindow(TPaintEngine& engine, const TRect& dirty) {
  PaintBackground(engine);
  for (TControl* c : FControls) {
    // Windowed children paint in their own windows. Only visible windowless TGraphicControl
    // children meeting the dirty area are drawn here.
    if (c->IsWindowed() || !c->Visible()) continue;
    const TRect bounds = c->BoundsRect();
    if (bounds.IsEmpty() || !bounds.Intersects(dirty)) continue;
    auto* graphic = dynamic_cast<TGraphicControl*>(c);
    if (!graphic) continue;
    engine.Save();
    engine.IntersectClip(bounds);
    engine.Translate(bounds.Left, bounds.Top);
    graphic->Canvas()->BeginPaint(&engine);
    try {
      graphic->Paint();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "painting %s failed: %s\n", c->Name().c_str(), e.what());
    }
    graphic->Canvas()->EndPaint();
    engine.Restore();
  }
}

TControl* TWinControl::ControlAtPos(TPoint p) {
  // Searched from the back because later children lie above earlier ones; windowed children are
  // never returned.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (c->IsWindowless() && c->AcceptsMouse() && c->BoundsRect().Contains(p)) return c;
  }
  return this;
}

bool TWinControl::DialogChar(char32_t ch, bool alt) {
  return Perform(CM_DIALOGCHAR, static_cast<std::intptr_t>(ch), alt ? 1 : 0) != 0;
}

void TWinControl::CMDialogChar(TMessage& m) {
  // Each child gets its own copy of the message, and the first that sets Result ends the search.
  // The list is copied so a handler that changes the children does not break the loop.
  for (TControl* c : std::vector<TControl*>(FControls)) {
    if (!c->Visible()) continue;
    TMessage child = m;
    c->WndProc(child);
    if (child.Result) {
      m.Result = 1;
      return;
    }
  }
}

void TWinControl::CMFontChanged(TMessage& m) {
  TControl::CMFontChanged(m);
  ApplyFontToHandle();
  // The window takes the new font first, then each child is told its parent's font changed, then
  // the whole window repaints.
  for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTFONTCHANGED);
  InvalidateWindow();
}

void TWinControl::CMParentFontChanged(TMessage& m) { TControl::CMParentFontChanged(m); }

void TWinControl::CMBiDiModeChanged(TMessage& m) {
  TControl::CMBiDiModeChanged(m);
  ApplyBiDiModeToHandle();
  for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTBIDIMODECHANGED);
  InvalidateWindow();
}

TControl* TWinControl::FindControlAt(TPoint p) {
  // Windowed children lie above windowless ones; later ones above earlier.
  for (int pass = 0; pass < 2; ++pass) {
    const bool windowed = pass == 0;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
      TControl* c = *it;
      if (c->IsWindowed() != windowed || !c->AcceptsMouse() || !c->BoundsRect().Contains(p)) continue;
      // Recurses in the child's client coordinates: p (50,40) over a child at (10,10) becomes
      // (40,30). The child returns itself when nothing inside it is there.
      if (windowed) return static_cast<TWinControl*>(c)->FindControlAt({p.X - c->Left(), p.Y - c->Top()});
      return c;
    }
  }
  return this;
}

}  // namespace kelhead
