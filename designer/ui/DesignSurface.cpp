/*
 * Hosts the designed form's native window on a scrolled sheet, under an overlay. An
 * application-wide event filter swallows every input event aimed at the form's widgets and turns
 * left-button presses, moves and releases into PressAt, DragTo and Release, which share the FDrag
 * record. PressAt picks the kind of drag and saves the bounds at the press, DragTo reapplies the
 * drag from those bounds on each move, Release commits it or turns it into a selection or a
 * placement, and CancelDrag puts the saved bounds back. Keys reach keyPressEvent once a press has
 * given the surface the focus. Each change ends in Refresh.
 */
#include "DesignSurface.h"

#include <kelhead/controls/Forms.h>
#include <kelhead/platform/QtInterop.h>

#include "DesignDrag.h"
#include "DesignHitTest.h"
#include "DesignKeys.h"
#include "DesignOverlay.h"
#include "DesignPlace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace kelhead {

namespace {

constexpr int SheetMargin = 12;

}  // namespace

// The sheet keeps the size Refresh gives it, which is the form plus a margin on each side, so the
// scroll bars follow the form.
TDesignSurface::TDesignSurface(QWidget* parent) : QScrollArea(parent), FSheet(new QWidget) {
  setFocusPolicy(Qt::ClickFocus);
  FSheet->setBackgroundRole(QPalette::Dark);
  FSheet->setAutoFillBackground(true);
  setWidget(FSheet);
  setWidgetResizable(false);
  // The filter sits on the application, so it also sees events sent straight to the form's nested
  // widgets; IsFormWidget narrows them down.
  qApp->installEventFilter(this);
}

TDesignSurface::~TDesignSurface() {
  qApp->removeEventFilter(this);
  SetForm(nullptr);
}

void TDesignSurface::SetForm(TForm* form) {
  // Only a form with an allocated handle has a window here; the overlay, a child of that window,
  // is deleted so it does not stay behind in it.
  if (FForm && FForm->HandleAllocated()) {
    // The form frees its own window; it must not go down with the sheet.
    delete FOverlay;
    NativeWidget(*FForm)->hide();
    NativeWidget(*FForm)->setParent(nullptr);
  }
  FOverlay = nullptr;
  FDrag = {};  // whatever it held goes with the form
  FForm = form;
  FSelection.clear();
  if (!form) return;
  // A hosted form starts selected alone.
  FSelection = {form};
  QWidget* window = NativeWidget(*form);
  window->setParent(FSheet);  // resets the window flags: now a plain child
  KeepFocusAway();
  // The overlay is a child of the form's window, so it draws in form coordinates, without the
  // sheet's margin.
  FOverlay = new TDesignOverlay(window);
  window->show();
  Refresh();
}

void TDesignSurface::KeepFocusAway() {
  QWidget* window = NativeWidget(*FForm);
  window->setFocusPolicy(Qt::NoFocus);
  // findChildren searches every level, but only finds widgets that exist now; ControlsAdded and
  // Release repeat this for widgets added later.
  for (QWidget* inner : window->findChildren<QWidget*>()) inner->setFocusPolicy(Qt::NoFocus);
}

void TDesignSurface::SetPlacing(const TClassInfo* cls) {
  FPlacing = cls;
  if (cls) setFocus(Qt::OtherFocusReason);  // for Escape
}

void TDesignSurface::CancelDrag() {
  const TDrag drag = std::exchange(FDrag, {});
  // What a move or a resize has changed so far goes back.
  if (drag.Kind == TDragKind::Move || drag.Kind == TDragKind::Resize)
    for (std::size_t i = 0; i < drag.Controls.size(); ++i) {
      const TRect& r = drag.From[i];
      drag.Controls[i]->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
  // A MoveIcon drag keeps one rectangle, the icon's at the press; Band and Place changed nothing
  // that needs restoring.
  if (drag.Kind == TDragKind::MoveIcon) MoveNonVisual(*drag.Icon, {drag.From.front().Left, drag.From.front().Top});
  Refresh();
}

void TDesignSurface::ControlsAdded() {
  if (!FForm) return;
  KeepFocusAway();
  Refresh();
}

void TDesignSurface::SetSelection(TComponent* component) { SetSelection(std::vector<TComponent*>{component}); }

void TDesignSurface::SetSelection(const std::vector<TComponent*>& components) {
  FSelection.clear();
  if (!FForm) return;
  const auto onForm = [this](TComponent* c) {
    if (!c) return false;
    if (c == FForm) return true;
    if (auto* control = dynamic_cast<TControl*>(c)) {
      const TControl* p = control->Parent();
      while (p && p != FForm) p = p->Parent();
      return p == FForm;
    }
    // A control counts when its Parent chain reaches the form; any other component counts only
    // when the form owns it and it shows an icon.
    return c->Owner() == FForm && !NonVisualIconRect(*c).IsEmpty();
  };
  for (TComponent* c : components)
    if (onForm(c)) FSelection.push_back(c);
  // The form is selected alone or not at all. A control inside another
  // selected one goes wherever that one goes: as a selection of its own it
  // would move twice.
  if (FSelection.size() > 1) std::erase(FSelection, static_cast<TComponent*>(FForm));
  FSelection = Outermost(FSelection);
  // An empty result falls back to the form, so the selection is never empty while a form is
  // hosted.
  if (FSelection.empty()) FSelection = {FForm};
  Refresh();
}

std::vector<TControl*> TDesignSurface::SelectedControls() const {
  std::vector<TControl*> controls;
  for (TComponent* c : FSelection)
    if (auto* control = dynamic_cast<TControl*>(c)) controls.push_back(control);
  return controls;
}

void TDesignSurface::SelectAndNotify(std::vector<TComponent*> components) {
  SetSelection(components);
  if (OnSelect) OnSelect();
}

void TDesignSurface::Note(const std::string& note) const {
  if (!note.empty() && OnNote) OnNote(note);
}

void TDesignSurface::Refresh() {
  if (!FForm) {
    FSheet->resize(1, 1);
    return;
  }
  QWidget* window = NativeWidget(*FForm);
  // The form's own geometry follows Left and Top; on the sheet it sits at the margin.
  window->setGeometry(SheetMargin, SheetMargin, FForm->Width(), FForm->Height());
  // A 400×300 form gives a 424×324 sheet.
  FSheet->resize(FForm->Width() + 2 * SheetMargin, FForm->Height() + 2 * SheetMargin);
  FOverlay->setGeometry(0, 0, FForm->Width(), FForm->Height());
  // The overlay is raised each time, since controls added later would otherwise stack above it.
  FOverlay->raise();
  FOverlay->show();
  std::vector<TDesignOverlay::TFrame> frames;
  // With several components selected, every frame gets corner marks only.
  const bool lone = FSelection.size() == 1;
  for (const TControl* control : SelectedControls()) frames.push_back({ToQRect(BoundsInForm(control, FForm)), lone});
  std::vector<TDesignOverlay::TIcon> icons;
  for (TComponent* c : Icons()) {
    const TRect icon = NonVisualIconRect(*c);
    icons.push_back(
        {ToQRect(icon), ToQRect(NonVisualNameRect(*FForm, icon)), ToQString(c->Name()), Contains(FSelection, c)});
  }
  // The band shows only once the pointer has passed the drag distance, so a Place press that stays
  // put draws nothing.
  const bool banding = FDrag.Moved && (FDrag.Kind == TDragKind::Band || FDrag.Kind == TDragKind::Place);
  FOverlay->SetContents(std::move(frames), std::move(icons), banding ? ToQRect(FDrag.Area) : QRect());
}

const std::vector<TComponent*>& TDesignSurface::Icons() {
  if (!FForm)
    FIcons.clear(), FIconsAmong.clear();
  else if (FForm->Components() != FIconsAmong) {
    FIconsAmong = FForm->Components();
    FIcons = NonVisualComponents(*FForm);
  }
  return FIcons;
}

bool TDesignSurface::IsFormWidget(const QObject* object) const {
  if (!FForm || !FForm->HandleAllocated() || !object || !object->isWidgetType()) return false;
  auto* widget = static_cast<const QWidget*>(object);
  QWidget* window = NativeWidget(*FForm);
  return widget == window || window->isAncestorOf(widget);
}

bool TDesignSurface::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
      break;
    default:
      return false;
  }
  if (!IsFormWidget(watched)) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    setFocus(Qt::MouseFocusReason);  // the keyboard now edits the selection
    if (mouse->button() == Qt::LeftButton) {
      const QPoint global = mouse->globalPosition().toPoint();
      // The point is mapped from the global position, so it is in form coordinates whichever
      // nested widget took the press; other buttons are swallowed without effect.
      PressAt(NativeWidget(*FForm)->mapFromGlobal(global), global, mouse->modifiers());
    }
  } else if (event->type() == QEvent::MouseMove && FDrag.Kind != TDragKind::None) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A move without the left button held does nothing; holding Alt drags off the grid.
    if (mouse->buttons() & Qt::LeftButton)
      DragTo(mouse->globalPosition().toPoint(), mouse->modifiers() & Qt::AltModifier);
  } else if (event->type() == QEvent::MouseButtonRelease && FDrag.Kind != TDragKind::None &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Release();
  }
  // The designed controls never see input while designed.
  return true;
}

void TDesignSurface::PressAt(QPoint p, QPoint global, Qt::KeyboardModifiers modifiers) {
  FDrag = {};
  const TPoint at{p.x(), p.y()};
  FDrag.Start = global;
  FDrag.StartAt = at;
  FDrag.Area = Bounds(at.X, at.Y, 0, 0);
  if (FPlacing) {
    FDrag.Kind = TDragKind::Place;
    // Until the pointer moves, Area is the press point on the grid, and Release places the
    // component there.
    FDrag.Area = DraggedArea(at, at, modifiers & Qt::AltModifier ? 1 : FGrid);
    return;
  }
  const bool shift = modifiers & Qt::ShiftModifier;
  // A handle of a lone selected control resizes it; the form stays where it
  // is and resizes by its right and bottom handles only.
  if (auto* lone = FSelection.size() == 1 ? dynamic_cast<TControl*>(FSelection.front()) : nullptr; lone && !shift) {
    const int handle = HandleAt(BoundsInForm(lone, FForm), at);
    // Shift skips this block, so a Shift+click on a handle toggles the selection instead of
    // resizing.
    if (handle >= 0 && (lone != FForm || handle == 4 || handle == 6 || handle == 7)) {
      FDrag.Kind = TDragKind::Resize;
      FDrag.Controls = {lone};
      FDrag.From = {lone->BoundsRect()};
      FDrag.Handle = handle;
      return;
    }
  }
  const auto toggle = [this](TComponent* c) {
    std::vector<TComponent*> next = FSelection;
    if (Contains(next, c))
      std::erase(next, c);
    else
      next.push_back(c);
    // The new selection goes through SetSelection, which filters it. Example: with {A} selected, a
    // Shift+click on A gives {}, which becomes {form}.
    SelectAndNotify(next);
  };
  // Icons are tested before controls because the overlay draws them above the controls.
  if (TComponent* icon = NonVisualAt(Icons(), at)) {
    if (shift) return toggle(icon);
    if (!Contains(FSelection, icon)) SelectAndNotify({icon});
    FDrag.Kind = TDragKind::MoveIcon;
    FDrag.Icon = icon;
    FDrag.From = {NonVisualIconRect(*icon)};
    return;
  }
  TControl* target = ControlAtDesignPoint(FForm, at);
  if (shift) {
    // The form itself is never toggled, so a Shift+click on its empty area changes nothing.
    if (target != FForm) toggle(target);
    return;
  }
  // From the form's empty area, or with Ctrl from a panel's, a drag draws a band.
  if (target == FForm || (modifiers & Qt::ControlModifier && target->IsWindowed() &&
                          static_cast<TWinControl*>(target)->AcceptsControls())) {
    FDrag.Kind = TDragKind::Band;
    FDrag.Container = static_cast<TWinControl*>(target);
    return;
  }
  // Pressing a control that is already selected keeps the whole selection, so all of it moves
  // together.
  if (!Contains(FSelection, target)) SelectAndNotify({target});
  FDrag.Kind = TDragKind::Move;
  FDrag.Controls = {target};  // the one pressed keeps to the grid; the others keep their distance
  for (TControl* c : SelectedControls())
    if (c != target) FDrag.Controls.push_back(c);
  for (TControl* c : FDrag.Controls) FDrag.From.push_back(c->BoundsRect());
}

void TDesignSurface::DragTo(QPoint global, bool freely) {
  // The distance is measured globally from the press. Example: with a drag distance of 10, moving
  // 4 right and 3 down (length 7) changes nothing yet; once Moved is set, every move applies.
  const QPoint delta = global - FDrag.Start;
  // A press that stays put only selects (or places at its default size).
  if (!FDrag.Moved && delta.manhattanLength() < QApplication::startDragDistance()) return;
  FDrag.Moved = true;
  const int grid = freely ? 1 : FGrid;
  switch (FDrag.Kind) {
    case TDragKind::Move: {
      const TRect lead = DraggedBounds(FDrag.From.front(), -1, delta.x(), delta.y(), grid);
      // Only the lead is snapped; the offset it ended with moves every control, so their distances
      // stay the same.
      const int dx = lead.Left - FDrag.From.front().Left, dy = lead.Top - FDrag.From.front().Top;
      for (std::size_t i = 0; i < FDrag.Controls.size(); ++i) {
        const TRect& from = FDrag.From[i];
        FDrag.Controls[i]->SetBounds(from.Left + dx, from.Top + dy, from.Width(), from.Height());
      }
      break;
    }
    case TDragKind::Resize: {
      const TRect r = DraggedBounds(FDrag.From.front(), FDrag.Handle, delta.x(), delta.y(), grid);
      FDrag.Controls.front()->SetBounds(r.Left, r.Top, r.Width(), r.Height());
      break;
    }
    case TDragKind::MoveIcon:
      MoveNonVisual(*FDrag.Icon, {FDrag.From.front().Left + delta.x(), FDrag.From.front().Top + delta.y()});
      break;
    case TDragKind::Band:
    case TDragKind::Place:
      // A band selects what it touches, exactly; a new component goes on the grid.
      FDrag.Area = DraggedArea(FDrag.StartAt, {FDrag.StartAt.X + delta.x(), FDrag.StartAt.Y + delta.y()},
                               FDrag.Kind == TDragKind::Place ? grid : 1);
      break;
    case TDragKind::None:
      return;
  }
  Refresh();
}

void TDesignSurface::Release() {
  // FDrag is cleared first, so callbacks and the Refresh below see no drag.
  const TDrag drag = std::exchange(FDrag, {});
  switch (drag.Kind) {
    case TDragKind::Move:
    case TDragKind::Resize:
    case TDragKind::MoveIcon: {
      // A press that never moved only selected, so nothing changed and OnChanged is not called.
      if (!drag.Moved) return Refresh();
      // A size given by hand stays: in the same change, for one undo step.
      const std::string note = KeepSizesGivenByHand(drag.Controls, drag.From);
      Refresh();
      if (OnChanged) OnChanged();
      return Note(note);
    }
    case TDragKind::Band: {
      std::vector<TComponent*> inside;
      if (drag.Moved)
        for (TControl* c : ControlsInBand(*drag.Container, drag.Area, *FForm)) inside.push_back(c);
      // A band that never moved selects its container: a click on the form's empty area selects
      // the form, and a Ctrl+click on a panel selects the panel.
      if (inside.empty()) inside = {drag.Container};
      return SelectAndNotify(inside);
    }
    case TDragKind::Place: {
      const TClassInfo* cls = std::exchange(FPlacing, nullptr);
      // Placing may have been switched off during the drag; then nothing is placed.
      if (!cls) return Refresh();
      std::string note;
      TComponent* placed = PlaceComponentIn(*FForm, *cls, drag.Area, &note);
      KeepFocusAway();
      // SetSelection is used here, not SelectAndNotify: the owner hears of the new component
      // through OnPlaced instead of OnSelect.
      SetSelection(placed);
      if (OnPlaced) OnPlaced(placed);
      return Note(note);
    }
    case TDragKind::None:
      return;
  }
}

void TDesignSurface::keyPressEvent(QKeyEvent* event) {
  if (!FForm) return QScrollArea::keyPressEvent(event);
  if (event->key() == Qt::Key_Escape && (FPlacing || FDrag.Kind != TDragKind::None)) {
    CancelDrag();
    // CancelDrag runs first; OnPlacingCancelled is called only when placing was on.
    if (std::exchange(FPlacing, nullptr) && OnPlacingCancelled) OnPlacingCancelled();
    return;
  }
  if (event->key() == Qt::Key_Delete) {
    if (OnDelete) OnDelete(FSelection);  // ends a drag first, and never deletes the form
    return;
  }
  TArrow arrow;
  switch (event->key()) {
    case Qt::Key_Left:
      arrow = TArrow::Left;
      break;
    case Qt::Key_Right:
      arrow = TArrow::Right;
      break;
    case Qt::Key_Up:
      arrow = TArrow::Up;
      break;
    case Qt::Key_Down:
      arrow = TArrow::Down;
      break;
    default:
      return QScrollArea::keyPressEvent(event);
  }
  const std::vector<TControl*> controls = SelectedControls();
  // With only icons selected, the arrows scroll the area instead.
  if (controls.empty()) return QScrollArea::keyPressEvent(event);
  std::vector<TRect> from;
  for (TControl* control : controls) {
    from.push_back(control->BoundsRect());
    // Each control is nudged from its own bounds, and those bounds are kept in from, in the same
    // order as controls, for KeepSizesGivenByHand.
    const TRect r = NudgedBounds(from.back(), arrow, event->modifiers() & Qt::ShiftModifier,
                                 event->modifiers() & Qt::ControlModifier, FGrid);
    control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  }
  const std::string note = KeepSizesGivenByHand(controls, from);
  Refresh();
  if (OnChanged) OnChanged();
  Note(note);
}

}  // namespace kelhead
