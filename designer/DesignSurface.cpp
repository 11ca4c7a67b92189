/*
 * Hosts a designed form on a scrolling sheet and turns input on it into designer edits. An
 * application-wide event filter swallows every input event aimed at the form's widgets, so the
 * designed controls never react. A press either places a pending palette class or selects a
 * control and starts a drag. Mouse moves move or resize the target through the drag geometry, and
 * arrow keys nudge the selection. Refresh redraws the selection frame after each change, and
 * OnSelect, OnPlaced, OnChanged and OnDelete report edits.
 */
#include "DesignSurface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "DesignHitTest.h"
#include "DesignDrag.h"
#include "DesignKeys.h"
#include "DesignPlace.h"
#include "controls/Forms.h"
#include "platform/QtInterop.h"

namespace {

// The gap between the sheet's edge and the form, on every side.
constexpr int SheetMargin = 12;

}  // namespace

// Drawn over the whole form, transparent for the mouse.
class TSelectionFrame : public QWidget {
 public:
  explicit TSelectionFrame(QWidget* parent) : QWidget(parent) {
    // Clicks pass through the frame to the form's widgets, where the event filter picks them up.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }
  void SetRect(const QRect& r) {
    FRect = r;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (FRect.isNull()) return;
    QPainter p(this);
    p.setPen(QPen(QColor(0, 0, 160), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one so the one-pixel outline stays inside the frame's right and
    // bottom edges.
    p.drawRect(FRect.adjusted(0, 0, -1, -1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 160));
    const TRect frame = Bounds(FRect.left(), FRect.top(), FRect.width(), FRect.height());
    for (int h = 0; h < 8; ++h) {
      // This is the same HandleRect that PressAt hit-tests with, so the squares drawn are exactly
      // the ones a press can grab.
      const TRect r = HandleRect(frame, h);
      p.drawRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
    }
  }

 private:
  QRect FRect;
};

TDesignSurface::TDesignSurface(QWidget* parent) : QScrollArea(parent), FSheet(new QWidget) {
  setFocusPolicy(Qt::ClickFocus);
  FSheet->setBackgroundRole(QPalette::Dark);
  FSheet->setAutoFillBackground(true);
  setWidget(FSheet);
  // The sheet keeps the size Refresh gives it, so the view scrolls once the form plus its margins
  // outgrows it.
  setWidgetResizable(false);
  // An application-level filter also sees events for child widgets created later; the destructor
  // removes it before letting go of the form.
  qApp->installEventFilter(this);
}

TDesignSurface::~TDesignSurface() {
  qApp->removeEventFilter(this);
  SetForm(nullptr);
}

void TDesignSurface::SetForm(TForm* form) {
  // The frame is a child of the form's window, so it is deleted before that window leaves the
  // sheet.
  if (FForm && FForm->HandleAllocated()) {
    // The form frees its own window; it must not go down with the sheet.
    delete FFrame;
    NativeWidget(*FForm)->hide();
    NativeWidget(*FForm)->setParent(nullptr);
  }
  FFrame = nullptr;
  FDrag = {};  // whatever it held goes with the form
  FForm = form;
  FSelection = form;
  if (!form) return;
  QWidget* window = NativeWidget(*form);
  window->setParent(FSheet);  // resets the window flags: now a plain child
  // Focus is kept off the form's widgets so key presses reach this surface's keyPressEvent.
  KeepFocusAway();
  FFrame = new TSelectionFrame(window);
  window->show();
  Refresh();
}

void TDesignSurface::KeepFocusAway() {
  QWidget* window = NativeWidget(*FForm);
  window->setFocusPolicy(Qt::NoFocus);
  // Widgets added later, for example by placing a component, need this again; the press handler
  // calls it after each placement.
  for (QWidget* inner : window->findChildren<QWidget*>()) inner->setFocusPolicy(Qt::NoFocus);
}

void TDesignSurface::SetSelection(TComponent* component) {
  FSelection = component;
  Refresh();
}

void TDesignSurface::Refresh() {
  if (!FForm) {
    // With no form, the sheet shrinks to a single pixel.
    FSheet->resize(1, 1);
    return;
  }
  QWidget* window = NativeWidget(*FForm);
  // The form's own geometry follows Left and Top; on the sheet it sits at the margin.
  window->setGeometry(SheetMargin, SheetMargin, FForm->Width(), FForm->Height());
  FSheet->resize(FForm->Width() + 2 * SheetMargin, FForm->Height() + 2 * SheetMargin);
  // The frame spans the whole form and is raised above the form's children so its outline is never
  // covered.
  FFrame->setGeometry(0, 0, FForm->Width(), FForm->Height());
  FFrame->raise();
  FFrame->show();
  auto* control = dynamic_cast<TControl*>(FSelection);
  // Only the form itself or a control that still has a parent gets an outline.
  if (control && (control == FForm || control->Parent())) {
    const TRect r = BoundsInForm(control, FForm);
    FFrame->SetRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
  } else {
    FFrame->SetRect(QRect());  // a component without bounds (a menu) has no frame
  }
}

bool TDesignSurface::IsFormWidget(const QObject* object) const {
  // Input is claimed only while the form has a native window; events for any other widget, this
  // surface included, pass through.
  if (!FForm || !FForm->HandleAllocated() || !object || !object->isWidgetType()) return false;
  auto* widget = static_cast<const QWidget*>(object);
  QWidget* window = NativeWidget(*FForm);
  return widget == window || window->isAncestorOf(widget);
}

bool TDesignSurface::eventFilter(QObject* watched, QEvent* event) {
  // Only input events are considered; painting, resizing and everything else reach their widgets
  // as usual.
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
    // Mapping the global position into the form's window gives form coordinates even when the
    // press lands on a child widget.
    const QPoint p = NativeWidget(*FForm)->mapFromGlobal(mouse->globalPosition().toPoint());
    setFocus(Qt::MouseFocusReason);  // the keyboard now edits the selection
    // A pending palette class is used once: exchange clears it, so the next press selects again.
    if (const TClassInfo* placing = std::exchange(FPlacing, nullptr)) {
      TComponent* placed = PlaceComponent(*FForm, *placing, {p.x(), p.y()});
      // The new control's widgets must lose focus too, and the frame must go back above them.
      KeepFocusAway();
      FFrame->raise();
      SetSelection(placed);
      if (OnPlaced) OnPlaced(placed);
      return true;
    }
    // Only the left button selects or starts a drag; other buttons change nothing except focus.
    if (mouse->button() == Qt::LeftButton) PressAt(p, mouse->globalPosition().toPoint());
  } else if (event->type() == QEvent::MouseMove && FDrag.Control) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Moves with the left button up are ignored. Holding Alt passes a grid of 1, which means no
    // snapping.
    if (mouse->buttons() & Qt::LeftButton)
      DragTo(mouse->globalPosition().toPoint(), mouse->modifiers() & Qt::AltModifier);
  } else if (event->type() == QEvent::MouseButtonRelease && FDrag.Control) {
    // A release ends the drag; OnChanged fires only if the drag actually changed the bounds.
    const bool moved = FDrag.Moved;
    FDrag = {};
    if (moved && OnChanged) OnChanged();
  }
  // The designed controls never see input while designed.
  return true;
}

void TDesignSurface::PressAt(QPoint p, QPoint global) {
  FDrag = {};
  auto* selected = dynamic_cast<TControl*>(FSelection);
  const TPoint at{p.x(), p.y()};
  int handle = -1;
  // Handles on the current selection are tested first, so a press on a handle resizes even where
  // another control lies beneath it.
  if (selected && (selected == FForm || selected->Parent())) handle = HandleAt(BoundsInForm(selected, FForm), at);
  TControl* target = handle >= 0 ? selected : ControlAtDesignPoint(FForm, at);
  if (handle < 0) {
    SetSelection(target);
    if (OnSelect) OnSelect(target);
  }
  // The form stays where it is; it resizes by its right and bottom handles only.
  if (target == FForm && handle != 4 && handle != 6 && handle != 7) return;
  // Later moves are measured from this start point and these original bounds, not from the
  // previous move, so snapping never builds up drift.
  FDrag = {target, handle, global, target == FForm ? FForm->BoundsRect() : target->BoundsRect(), false};
}

void TDesignSurface::DragTo(QPoint global, bool freely) {
  // Example: if the start distance were 10, a first move of (4, 5) has Manhattan length 9 and does
  // nothing.
  const QPoint delta = global - FDrag.Start;
  // A press that stays put only selects.
  if (!FDrag.Moved && delta.manhattanLength() < QApplication::startDragDistance()) return;
  const TRect r = DraggedBounds(FDrag.From, FDrag.Handle, delta.x(), delta.y(), freely ? 1 : DefaultDesignGrid);
  // Unchanged bounds, such as a move inside one grid cell, skip the update and leave Moved as it
  // was.
  if (r == FDrag.Control->BoundsRect()) return;
  FDrag.Control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  FDrag.Moved = true;
  Refresh();
}

void TDesignSurface::keyPressEvent(QKeyEvent* event) {
  auto* control = dynamic_cast<TControl*>(FSelection);
  // Keys fall back to the scroll area unless the selection is the form or a control that still has
  // a parent.
  if (!FForm || !control || (control != FForm && !control->Parent())) return QScrollArea::keyPressEvent(event);
  if (event->key() == Qt::Key_Delete) {
    // The form itself is never deleted, and without OnDelete the key does nothing.
    if (control == FForm || !OnDelete) return;
    FDrag = {};  // a drag under way must not outlive what it drags
    OnDelete(control);
    return;
  }
  TArrow arrow;
  switch (event->key()) {
    case Qt::Key_Left: arrow = TArrow::Left; break;
    case Qt::Key_Right: arrow = TArrow::Right; break;
    case Qt::Key_Up: arrow = TArrow::Up; break;
    case Qt::Key_Down: arrow = TArrow::Down; break;
    default: return QScrollArea::keyPressEvent(event);
  }
  // The nudge result is applied, the frame is redrawn and the change is reported, all at once.
  const TRect r = NudgedBounds(control->BoundsRect(), arrow, event->modifiers() & Qt::ShiftModifier,
                               event->modifiers() & Qt::ControlModifier);
  control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  Refresh();
  if (OnChanged) OnChanged();
}
