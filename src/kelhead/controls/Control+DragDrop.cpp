// Manual drag and drop between the controls of a form.
//
// A drag is driven by the mouse messages its source receives: after a press
// the source holds the capture, so moves and the release come to it wherever
// the pointer is. Targets are found in the model (the innermost visible,
// enabled control under the pointer in the source's form), so a drag works
// the same on screen and off it.
//
//   BeginDrag(immediate)       OnStartDrag at once
//   BeginDrag(not immediate)   pending; OnStartDrag once the pointer has moved
//                              the threshold, nothing if released before
//   move                       OnDragOver(dsDragLeave) to the target left,
//                              OnDragOver(dsDragEnter or dsDragMove) to the one under the pointer
//   left release / EndDrag     OnDragOver(dsDragLeave), OnDragDrop if the target
//                              accepted and the drag drops, then OnEndDrag; the
//                              drag is over for these three (no drag cursor)

#include <kelhead/controls/Control.h>

#include <kelhead/controls/DragDrop_p.h>
#include <kelhead/controls/WinControl.h>
#include <kelhead/controls/WindowSystem.h>

#include <cstdlib>

namespace kelhead {

namespace {

constexpr int DefaultDragThreshold = 5;

struct TDrag {
  TControl* Source = nullptr;
  bool Started = false;
  TPoint PressPoint;  // form coordinates, for the threshold
  int Threshold = DefaultDragThreshold;
  TControl* Target = nullptr;
  TPoint TargetPoint;  // last position in the target's coordinates
  bool Accepted = false;
  bool CursorShown = false;
};

TDrag Drag;

// Where the last left press went, so a drag begun from its handler measures
// the threshold from there.
struct TPress {
  const TControl* Control = nullptr;
  TPoint Point;  // form coordinates
} LastPress;

// Topmost parent and the offset of c's client origin inside it.
TWinControl* FormOf(const TControl* c, TPoint& offset) {
  offset = {0, 0};
  const TControl* top = c;
  while (top->Parent()) {
    offset.X += top->Left();
    offset.Y += top->Top();
    top = top->Parent();
  }
  return top->IsWindowed() ? const_cast<TWinControl*>(static_cast<const TWinControl*>(top)) : nullptr;
}

void ShowDragCursor(std::int32_t cursor) {
  WindowSystem().SetOverrideCursor(cursor == crNoDrop ? crNoDrop : crDrag);
  Drag.CursorShown = true;
}

void HideDragCursor() {
  if (Drag.CursorShown) WindowSystem().SetOverrideCursor(crDefault);
  Drag.CursorShown = false;
}

}  // namespace

std::int32_t DragCursorNow() {
  if (!Drag.Source || !Drag.Started) return crDefault;
  return Drag.Accepted ? Drag.Source->DragCursor() : crNoDrop;
}

TControl* DragTargetNow() { return Drag.Started ? Drag.Target : nullptr; }

void TControl::BeginDrag(bool immediate, int threshold) {
  if (Drag.Source) return;  // one drag at a time
  TPoint offset;
  if (!FormOf(this, offset)) throw EInvalidOperation("Control '" + Name() + "' is not on a form to drag on");
  Drag = TDrag{};
  Drag.Source = this;
  Drag.Threshold = threshold < 0 ? DefaultDragThreshold : threshold;
  Drag.PressPoint = LastPress.Control == this ? LastPress.Point : TPoint{-1, -1};
  if (immediate) {
    Drag.Started = true;
    TDeletionTracker alive(this);
    DoStartDrag();
    if (alive.Alive() && Drag.Source == this) ShowDragCursor(DragCursorNow());
  }
}

bool TControl::Dragging() const { return Drag.Source == this && Drag.Started; }

void TControl::EndDrag(bool drop) {
  if (Drag.Source != this) return;
  const TDrag drag = Drag;
  HideDragCursor();
  Drag = TDrag{};
  if (!drag.Started) return;
  TDeletionTracker alive(this);  // the target's handlers may free the source
  TControl* target = drag.Target;
  bool dropped = false;
  if (target) {
    TDeletionTracker targetAlive(target);
    target->DragOver(this, drag.TargetPoint.X, drag.TargetPoint.Y, dsDragLeave);
    if (targetAlive.Alive() && drop && drag.Accepted) {
      target->DragDrop(this, drag.TargetPoint.X, drag.TargetPoint.Y);
      dropped = targetAlive.Alive();
    }
  }
  if (alive.Alive()) DoEndDrag(dropped ? target : nullptr, drag.TargetPoint.X, drag.TargetPoint.Y);
}

void TControl::LeaveDrag() {
  if (LastPress.Control == this) LastPress = {};
  if (Drag.Target == this) {
    Drag.Target = nullptr;
    Drag.Accepted = false;
  }
  if (Drag.Source == this) {
    HideDragCursor();
    Drag = TDrag{};
  }
}

bool TControl::DragMessage(TMessage& m) {
  if (Drag.Source != this && m.Msg != WM_LBUTTONDOWN) return false;
  TPoint offset;
  TWinControl* form = FormOf(this, offset);
  if (!form) return false;
  const TPoint p{ParamX(m.LParam) + offset.X, ParamY(m.LParam) + offset.Y};
  if (m.Msg == WM_LBUTTONDOWN) {
    LastPress = {this, p};
    return false;
  }
  if (!Drag.Started) {
    if (m.Msg == WM_LBUTTONUP) {
      // Released before the threshold: no drag, and the release is a release.
      Drag = TDrag{};
      return false;
    }
    if (Drag.PressPoint.X < 0) Drag.PressPoint = p;
    if (std::abs(p.X - Drag.PressPoint.X) < Drag.Threshold && std::abs(p.Y - Drag.PressPoint.Y) < Drag.Threshold)
      return false;
    Drag.Started = true;
    TDeletionTracker alive(this);
    DoStartDrag();
    if (!alive.Alive() || Drag.Source != this) return true;
  }
  TDeletionTracker alive(this);
  TControl* target = form->FindControlAt(p);
  TPoint targetOffset;
  FormOf(target, targetOffset);
  const TPoint local{p.X - targetOffset.X, p.Y - targetOffset.Y};
  const bool release = m.Msg == WM_LBUTTONUP;
  if (release && target == Drag.Target && local == Drag.TargetPoint) {
    FinishDrag(true);
    return true;
  }
  if (target != Drag.Target && Drag.Target) {
    TControl* left = Drag.Target;
    Drag.Target = nullptr;
    Drag.Accepted = false;
    TPoint leftOffset;
    FormOf(left, leftOffset);
    left->DragOver(this, p.X - leftOffset.X, p.Y - leftOffset.Y, dsDragLeave);
    if (!alive.Alive() || Drag.Source != this) return true;
  }
  const TDragState state = target == Drag.Target ? dsDragMove : dsDragEnter;
  Drag.Target = target;
  Drag.TargetPoint = local;
  TDeletionTracker targetAlive(target);
  const bool accepted = target->DragOver(this, local.X, local.Y, state);
  if (!alive.Alive() || Drag.Source != this) return true;
  if (!targetAlive.Alive()) {
    Drag.Target = nullptr;
    Drag.Accepted = false;
  } else {
    Drag.Accepted = accepted;
  }
  ShowDragCursor(DragCursorNow());
  if (release) FinishDrag(true);
  return true;
}

void TControl::FinishDrag(bool drop) {
  if (FParent && FParent->MouseCapture() == this) FParent->SetMouseCapture(nullptr);
  EndDrag(drop);
}

void TControl::DoStartDrag() {
  if (FOnStartDrag) FOnStartDrag(this);
}

bool TControl::DragOver(TObject* source, int x, int y, TDragState state) {
  bool accept = false;
  if (FOnDragOver) {
    accept = true;
    FOnDragOver(this, source, x, y, state, accept);
  }
  return accept;
}

void TControl::DragDrop(TObject* source, int x, int y) {
  if (FOnDragDrop) FOnDragDrop(this, source, x, y);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
  if (FOnEndDrag) FOnEndDrag(this, target, x, y);
}

}  // namespace kelhead
