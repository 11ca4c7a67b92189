// A form's window of its own: its state, its activation, its size limits and
// resize band, and what the window tells the form of its changes.

#include <kelhead/controls/Forms.h>

#include <deque>
#include <functional>

namespace kelhead {

void TForm::ApplyWindowSizing(TNativeWindow& window) const {
  // A placed form is sized by its parent's layout alone.
  const bool ownWindow = !Parent();
  const TSizeConstraints& c = *Constraints();
  if (ownWindow)
    window.SetSizeLimits(c.MinWidth(), c.MinHeight(), c.MaxWidth(), c.MaxHeight());
  else
    window.SetSizeLimits(0, 0, 0, 0);
  // A designed form is edited, not resized as a window.
  window.SetResizeBorder(ownWindow && FBorderStyle == bsNone && !IsDesigning() ? FResizeBorder : 0);
}

void TForm::SetResizeBorder(int logicalPixels) {
  if (logicalPixels < 0 || logicalPixels > MaxResizeBorder)
    throw EInvalidOperation("resize border " + std::to_string(logicalPixels) + " is out of range (0 to " +
                            std::to_string(MaxResizeBorder) + ")");
  FResizeBorder = static_cast<std::uint8_t>(logicalPixels);
  if (HandleAllocated()) ApplyWindowSizing(Handle());
}

namespace {

TNativeWindowState NativeState(TWindowState s) {
  switch (s) {
    case wsMinimized:
      return TNativeWindowState::Minimized;
    case wsMaximized:
      return TNativeWindowState::Maximized;
    default:
      return TNativeWindowState::Normal;
  }
}

}  // namespace

void TForm::SetWindowState(TWindowState s) {
  if (s > wsMaximized) throw EInvalidOperation("window state out of range");
  if (s == FWindowState) return;
  if (HandleAllocated() && !Parent() && !IsDesigning()) Handle().SetWindowState(NativeState(s));
  ChangeWindowState(s);
  NotifyControls(CM_WINDOWSTATECHANGED);
}

void TForm::ChangeWindowState(TWindowState s) {
  if (s == FWindowState) return;
  // The normal bounds are kept from the moment a shown window leaves them;
  // one not shown yet still has them.
  if (s == wsNormal)
    FRestoredBounds = {};
  else if (FWindowState == wsNormal && Showing())
    FRestoredBounds = BoundsRect();
  FWindowState = s;
}

void TForm::ApplyWindowStateAtShow(TNativeWindow& window) {
  if (Parent()) return;
  // The designed bounds are the normal ones of a form shown maximised.
  if (FWindowState != wsNormal && FRestoredBounds.IsEmpty()) FRestoredBounds = BoundsRect();
  window.SetWindowState(NativeState(FWindowState));
}

TRect TForm::RestoredBounds() const {
  return FWindowState != wsNormal && !FRestoredBounds.IsEmpty() ? FRestoredBounds : BoundsRect();
}

void TForm::WindowSized(std::intptr_t kind, int width, int height) {
  // A placed form's window is not its own to size; a designed one is sized
  // by its designer alone.
  if (Parent() || IsDesigning()) return;
  TWindowState s;
  if (kind == SIZE_RESTORED)
    s = wsNormal;
  else if (kind == SIZE_MINIMIZED)
    s = wsMinimized;
  else if (kind == SIZE_MAXIMIZED)
    s = wsMaximized;
  else
    return;
  const bool changed = s != FWindowState;
  ChangeWindowState(s);
  // A minimised window keeps the size it shows again at.
  if (s != wsMinimized) AdoptWindowBounds(FLeft, FTop, width, height);
  if (changed) NotifyControls(CM_WINDOWSTATECHANGED);
}

void TForm::WindowMoved(TPoint position) {
  if (Parent() || IsDesigning() || FWindowState == wsMinimized) return;
  AdoptWindowBounds(position.X, position.Y, FWidth, FHeight);
}

void TForm::WindowActivated(bool active) {
  if (Parent() || active == FActive) return;
  FActive = active;
  NotifyControls(CM_ACTIVECHANGED);
}

void TForm::NotifyControls(std::uint32_t msg) {
  std::vector<TControl*> all;
  std::function<void(const TWinControl*)> collect = [&](const TWinControl* parent) {
    for (TControl* c : parent->Controls()) {
      all.push_back(c);
      if (c->IsWindowed()) collect(static_cast<const TWinControl*>(c));
    }
  };
  collect(this);
  // A handler may free controls, or the form itself, on the way.
  TDeletionTracker form(this);
  std::deque<TDeletionTracker> alive;
  for (TControl* c : all) alive.emplace_back(c);
  for (std::size_t i = 0; i < all.size() && form.Alive(); ++i)
    if (alive[i].Alive()) all[i]->Perform(msg);
}

}  // namespace kelhead
