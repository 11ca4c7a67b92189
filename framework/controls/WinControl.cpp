/*
 * Ties a windowed control to a Qt widget made on first need, and copies geometry, visibility,
 * enablement, font, text direction and focus onto that widget whenever it exists. The control
 * keeps its child list, tab order and capture record. It lays out aligned children, paints its
 * windowless graphic children into its own widget and hit-tests them for mouse input. THostWidget
 * takes Qt paint, mouse and close events and turns them into PaintWindow calls and Perform
 * messages on its bound control. BindWidget and ControlOfWidget link a widget back to its control
 * through a Qt property.
 */
#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <cstdio>

#include "controls/WinControl.h"
#include "platform/HostWidget_p.h"
#include "controls/Forms.h"
#include "platform/QtBridge_p.h"
#include "platform/QtPaintEngine_p.h"
#include "graphics/PaintEngine.h"

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Children that this control parents but does not own lose their parent;
  // nothing is re-aligned on the way out.
  ++FAlignLevel;
  while (!FControls.empty()) FControls.back()->SetParent(nullptr);
  if (FWidget) {
    if (auto* host = dynamic_cast<THostWidget*>(FWidget)) host->Detach();
    // Clearing the property makes ControlOfWidget return null for this widget while it is being
    // deleted.
    BindWidget(FWidget, nullptr);
    delete FWidget;
    FWidget = nullptr;
  }
}

QWidget* TWinControl::CreateWidget() {
  QWidget* parentWidget = Parent() ? Parent()->Widget() : nullptr;
  // A control with no parent gets a top-level host widget; otherwise the host is a child of the
  // parent's widget.
  return new THostWidget(this, parentWidget);
}

QWidget* TWinControl::Widget() {
  if (!FWidget) {
    EnsureWindowSystem();
    // The parent's widget first: making it makes the widgets of its windowed
    // children, this one among them, so there is never a second.
    if (Parent()) Parent()->Widget();
    if (FWidget) return FWidget;
    FWidget = CreateWidget();
    BindWidget(FWidget, this);
    // StrongFocus lets a tab stop take focus by both click and Tab; any other control never takes
    // focus.
    FWidget->setFocusPolicy(FTabStop ? Qt::StrongFocus : Qt::NoFocus);
    FWidget->setEnabled(Enabled());
    ApplyFontToWidget();
    ApplyBiDiModeToWidget();
    SyncWidgetGeometry();
    // A parentless widget stays hidden here even when the control is Visible.
    if (Parent() && Visible()) FWidget->show();
    // Windowed children parented before this widget existed get theirs now.
    for (TControl* c : std::vector<TControl*>(FControls))
      if (c->IsWindowed()) static_cast<TWinControl*>(c)->Widget();
  }
  return FWidget;
}

int TWinControl::NativeChildCount() const {
  if (!FWidget) return 0;
  // Counts only direct Qt children, so the widget of a windowed grandchild is not counted.
  return static_cast<int>(FWidget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
}

void TWinControl::SyncWidgetGeometry() {
  if (FWidget) FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
}

void TWinControl::ApplyFontToWidget() {
  if (FWidget) FWidget->setFont(ToQFont(*Font()));
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  const int oldWidth = FWidth, oldHeight = FHeight;
  TControl::SetBounds(left, top, width, height);
  SyncWidgetGeometry();
  // Children are re-aligned only when the size changes. A move such as 10,10,100,50 to
  // 20,20,100,50 calls no AlignControls.
  if (FWidth != oldWidth || FHeight != oldHeight) AlignControls();
}

void TWinControl::SetParent(TWinControl* parent) {
  TControl::SetParent(parent);
  if (FWidget) {
    FWidget->setParent(parent ? parent->Widget() : nullptr);
    SyncWidgetGeometry();
    if (parent && Visible()) FWidget->show();
  } else if (parent && parent->HasWidget()) {
    Widget();
  }
}

void TWinControl::SetVisible(bool on) {
  TControl::SetVisible(on);
  // A parentless widget's visibility is not driven from here.
  if (FWidget && Parent()) FWidget->setVisible(on);
}

void TWinControl::SetEnabled(bool on) {
  TControl::SetEnabled(on);
  if (FWidget) FWidget->setEnabled(on);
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
    // std::next(it).base() turns the reverse iterator into the forward iterator of the same
    // element.
    FControls.erase(std::next(it).base());
    if (c->IsWindowed()) --FWindowedCount;
  }
  // The capture record is dropped even when c was not in the list.
  if (FCaptureControl == c) FCaptureControl = nullptr;
}

void TWinControl::Notification(TComponent* component) {
  TControl::Notification(component);
  if (component == FCaptureControl) FCaptureControl = nullptr;
}

void TWinControl::SetTabOrder(int order) {
  // Negative orders are clamped to 0. Equal orders are allowed, and TabList keeps such children in
  // list order because its sort is stable.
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
  // Walks up from this control itself: any hidden or disabled control on the way to the top makes
  // it unfocusable.
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const { return FWidget && FWidget->hasFocus(); }

void TWinControl::SetFocus() {
  if (!CanFocus()) return;
  // Widget() creates the widget here if it does not exist yet.
  Widget()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::SetFocusFromKeyboard() {
  if (!CanFocus()) return;
  Widget()->setFocus(Qt::ShortcutFocusReason);
}

void TWinControl::EnableAlign() {
  // Each call undoes one raise of FAlignLevel, and the layout runs once, when the level returns to
  // 0. A call at level 0 does nothing.
  if (FAlignLevel > 0 && --FAlignLevel == 0) AlignControls();
}

void TWinControl::AlignControls() {
  // FAligning stops a call made while children are being moved from starting a second pass. The
  // guard clears the flag even if a SetBounds throws.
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
    std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
      switch (align) {
        // Top children stack by their current Top. Bottom ones are sorted by lowest bottom edge
        // first, so the child nearest the edge stays nearest it; left and right follow the same
        // rule.
        case alTop: return a->Top() < b->Top();
        case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
        case alLeft: return a->Left() < b->Left();
        case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
        default: return false;
      }
    });
    return list;
  };
  // Example: with a rect of 0,0,200,100, a top child 20 high and a bottom child 10 high, the top
  // child gets 0..20 and the bottom child 90..100. That leaves 20..90 for the left, right and
  // client children.
  for (TControl* c : placed(alTop)) {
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
  // Each client child gets the same remaining rectangle, so several of them overlap.
  for (TControl* c : placed(alClient)) c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TWinControl::InvalidateRect(const TRect& r) {
  if (FWidget && !r.IsEmpty()) FWidget->update(ToQRect(r));
}

TPoint TWinControl::WindowToScreen(TPoint p) {
  const QPoint global = Widget()->mapToGlobal(QPoint(p.X, p.Y));
  return {global.x(), global.y()};
}

TPoint TWinControl::ScreenToWindow(TPoint p) {
  const QPoint local = Widget()->mapFromGlobal(QPoint(p.X, p.Y));
  return {local.x(), local.y()};
}

void TWinControl::InvalidateWindow() {
  if (FWidget) FWidget->update();
}

void TWinControl::RepaintWindow() {
  if (FWidget) FWidget->repaint();
}

void TWinControl::PaintBackground(TPaintEngine& engine) {
  engine.FillRect(Bounds(0, 0, FWidth, FHeight), ColorToRGB(FColor));
}

// Only windowless TGraphicControl children are painted here; windowed ones paint in their own
// widgets. Each is clipped to its bounds and translated to them, so its Paint draws from 0,0, and
// children outside the dirty rectangle are skipped.
void TWinControl::PaintWindow(TPaintEngine& engine, const TRect& dirty) {
  PaintBackground(engine);
  for (TControl* c : FControls) {
    if (c->IsWindowed() || !c->Visible()) continue;
    const TRect bounds = c->BoundsRect();
    if (bounds.IsEmpty() || !bounds.Intersects(dirty)) continue;
    auto* graphic = dynamic_cast<TGraphicControl*>(c);
    if (!graphic) continue;
    engine.Save();
    engine.IntersectClip(bounds);
    engine.Translate(bounds.Left, bounds.Top);
    graphic->Canvas()->BeginPaint(&engine);
    // A std::exception from Paint is logged and painting goes on with the next child. EndPaint and
    // Restore still run, keeping the engine's save stack balanced.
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
  // Searched from the last child back, so the child added last wins where they overlap. Windowed
  // children are never returned, since their own widgets get their events; when nothing is hit,
  // the result is this control.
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
  // Each visible child gets its own copy of the message. The first child to set a non-zero Result
  // stops the search, and 1 is reported.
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
  ApplyFontToWidget();
  // Each child gets CM_PARENTFONTCHANGED only after this widget's font has been set. The loop runs
  // over a copy of the list.
  for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTFONTCHANGED);
  if (FWidget) FWidget->update();
}

void TWinControl::CMParentFontChanged(TMessage& m) { TControl::CMParentFontChanged(m); }

void TWinControl::CMBiDiModeChanged(TMessage& m) {
  TControl::CMBiDiModeChanged(m);
  ApplyBiDiModeToWidget();
  for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTBIDIMODECHANGED);
  if (FWidget) FWidget->update();
}

// ---- the host widget ----

namespace {
constexpr const char* ControlProperty = "kelControl";
}

TWinControl* ControlOfWidget(const QWidget* widget) {
  if (!widget) return nullptr;
  // A widget that was never bound, or has been unbound, yields null.
  return static_cast<TWinControl*>(widget->property(ControlProperty).value<void*>());
}

void BindWidget(QWidget* widget, TWinControl* control) {
  widget->setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(control)));
}

THostWidget::THostWidget(TWinControl* control, QWidget* parent) : QWidget(parent), FControl(control) {
  // PaintWindow fills the whole background itself, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves without a button held reach OnMouseMove too.
  setMouseTracking(true);
}

void THostWidget::paintEvent(QPaintEvent* event) {
  if (!FControl) return;
  {
    QPainter painter(this);
    TQtPaintEngine engine(painter);
    FControl->PaintWindow(engine, FromQRect(event->rect()));
  }
  // The inner block has ended the painter before NoteWindowPainted runs.
  NoteWindowPainted();
}

void RouteMouse(TWinControl* control, QMouseEvent* event, std::uint32_t message) {
  const QPoint pos = event->position().toPoint();
  TControl* target = control->MouseCapture();
  // Mouse input goes to the capturing control, except presses, the left double-click and the right
  // release, which are hit-tested again.
  if (!target || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
      message == WM_RBUTTONUP || message == WM_MBUTTONDOWN)
    target = control->ControlAtPos({pos.x(), pos.y()});
  if (!target) return;
  // A windowless target that does not accept the mouse gets nothing, and neither does the control
  // itself while disabled.
  if (target != control && !target->AcceptsMouse()) return;
  if (target == control && !control->Enabled()) return;
  const TPoint origin = target->OriginInWindow();
  std::intptr_t keys = 0;
  // The key flags show the buttons held when the event occurs, not the button that changed.
  if (event->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  if (event->buttons() & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  // Coordinates are made relative to the target: a press at 50,30 over a child whose origin is
  // 40,20 reaches the child as 10,10.
  target->Perform(message, keys, MakePointParam(pos.x() - origin.X, pos.y() - origin.Y));
}

void THostWidget::mousePressEvent(QMouseEvent* event) {
  if (!FControl) return;
  if (event->button() == Qt::LeftButton) RouteMouse(FControl, event, WM_LBUTTONDOWN);
  else if (event->button() == Qt::RightButton) RouteMouse(FControl, event, WM_RBUTTONDOWN);
  else if (event->button() == Qt::MiddleButton) RouteMouse(FControl, event, WM_MBUTTONDOWN);
}

void THostWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!FControl) return;
  if (event->button() == Qt::LeftButton) RouteMouse(FControl, event, WM_LBUTTONUP);
  else if (event->button() == Qt::RightButton) RouteMouse(FControl, event, WM_RBUTTONUP);
  else if (event->button() == Qt::MiddleButton) RouteMouse(FControl, event, WM_MBUTTONUP);
}

void THostWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!FControl) return;
  if (event->button() == Qt::LeftButton) RouteMouse(FControl, event, WM_LBUTTONDBLCLK);
  else if (event->button() == Qt::RightButton) RouteMouse(FControl, event, WM_RBUTTONDOWN);
}

void THostWidget::mouseMoveEvent(QMouseEvent* event) {
  if (FControl) RouteMouse(FControl, event, WM_MOUSEMOVE);
}

void THostWidget::closeEvent(QCloseEvent* event) {
  // Forms decide for themselves; a close request becomes WM_CLOSE.
  event->ignore();
  if (FControl) FControl->Perform(WM_CLOSE);
}
