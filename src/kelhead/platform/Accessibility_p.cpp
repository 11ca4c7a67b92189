/*
 * Builds Qt accessibility interfaces from each control's own accessible description, and reads the
 * description again on every query. A factory installed with Qt gives a bound line edit a
 * TEditAccessible and any other bound host widget a THostAccessible. A host's children are the
 * control's children in order, followed by its unbound widgets. Each windowless control gets one
 * TControlAccessible, kept in a process-wide registry, and each of its described parts gets a
 * TPartAccessible, made when first asked for. Actions are queued and find their control again by
 * unique id. NoteAccessibleChange turns control changes into Qt events and deletes a destroyed
 * windowless control's interfaces.
 */
#include <kelhead/platform/Accessibility_p.h>

#include <kelhead/controls/Forms.h>
#include <kelhead/platform/HostWidget_p.h>
#include <kelhead/platform/QtInterop.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <exception>
#include <functional>
#include <unordered_map>
#include <vector>

namespace kelhead {

namespace {

// Builds a fresh description for each call, so every answer reflects the control at the moment of
// the query, at the cost of building it again each time.
TAccessibleInfo Describe(const TControl& control) {
  TAccessibleInfo info;
  control.DescribeAccessible(info);
  return info;
}

// Client, and any value the switch does not name, falls through to QAccessible::Client.
QAccessible::Role ToQtRole(TAccessibleRole role) {
  switch (role) {
    case TAccessibleRole::Window:
      return QAccessible::Window;
    case TAccessibleRole::Panel:
      return QAccessible::Pane;
    case TAccessibleRole::Label:
      return QAccessible::StaticText;
    case TAccessibleRole::EditBox:
      return QAccessible::EditableText;
    case TAccessibleRole::Heading:
      return QAccessible::Heading;
    case TAccessibleRole::Button:
      return QAccessible::Button;
    case TAccessibleRole::Picture:
      return QAccessible::Graphic;
    case TAccessibleRole::Client:
      break;
  }
  return QAccessible::Client;
}

QStringList ToQtNames(const std::vector<std::string>& names) {
  QStringList list;
  for (const std::string& name : names) list << ToQString(name);
  return list;
}

// Visible only when it and every parent are.
bool ShownInWindow(const TControl& control) {
  // Walks from the control up its Parent chain, so a hidden ancestor makes the control invisible
  // even when its own Visible is true.
  for (const TControl* c = &control; c; c = c->Parent())
    if (!c->Visible()) return false;
  return true;
}

// The control's client area on the screen; empty while it has no window.
QRect ScreenRect(const TControl& control, const TRect& client) {
  try {
    // Only the top-left corner is mapped; width and height are kept. A part at client (4,2) sized
    // 16×16 becomes a 16×16 rectangle at the screen point ClientToScreen gives for (4,2).
    const TPoint origin = control.ClientToScreen({client.Left, client.Top});
    return QRect(origin.X, origin.Y, client.Width(), client.Height());
  } catch (const std::exception&) {
    return {};
  }
}

// The controls whose description names `control` as the one they label,
// searched in its top-level form.
TControl* LabelOf(const TControl& control) {
  // Climbs to the top-level control. If that control has no window, there is no tree of children
  // to search, so the result is nullptr.
  const TControl* top = &control;
  while (top->Parent()) top = top->Parent();
  if (!top->IsWindowed()) return nullptr;
  // A std::function is used because a lambda cannot name itself to recurse. The search is
  // depth-first in Controls order, so when several controls name the same one, the first found
  // wins.
  std::function<TControl*(const TWinControl&)> search = [&](const TWinControl& parent) -> TControl* {
    for (TControl* c : parent.Controls()) {
      // Builds a description of every control it visits, so one lookup can cost a pass over the
      // whole form.
      if (Describe(*c).LabelFor == &control) return c;
      if (c->IsWindowed())
        if (TControl* found = search(static_cast<const TWinControl&>(*c))) return found;
    }
    return nullptr;
  };
  return search(static_cast<const TWinControl&>(*top));
}

// An action runs event handlers; what they throw must not unwind into the
// toolkit's message dispatch.
void RunAction(TControl& control, int part, const QString& action) {
  try {
    // The part is -1 when the action targets the whole control, or a part index otherwise.
    control.DoAccessibleAction(part, FromQString(action));
  } catch (const std::exception& e) {
    // The failure is only logged, with the control's name and the action's name; nothing is
    // reported back to the tool.
    std::fprintf(stderr, "%s: action %s failed: %s\n", control.Name().c_str(), action.toUtf8().constData(), e.what());
  }
}

// Declared ahead because the deferred action in QueueAction must turn an interface back into its
// control.
TControl* ControlOf(QAccessibleInterface* iface);

// An action runs once the tool's request has been answered: a handler may
// open a menu or a dialog, and the tool would wait on its request until that
// closed. By then the control may be gone, and its interface with it.
void QueueAction(QAccessibleInterface* iface, int part, const QString& action) {
  // Only the unique id is captured, never the pointer. If the interface has been deleted by the
  // time the timer fires, accessibleInterface gives null, ControlOf gives null, and the action is
  // dropped.
  const QAccessible::Id id = QAccessible::uniqueId(iface);
  // A zero-delay single shot runs on a later pass of the event loop, after the tool's request has
  // returned; part and action are copied into the call.
  QTimer::singleShot(0, QCoreApplication::instance(), [id, part, action] {
    if (TControl* control = ControlOf(QAccessible::accessibleInterface(id))) RunAction(*control, part, action);
  });
}

// A top-level control has no parent interface.
QAccessibleInterface* ParentInterface(const TControl& control) {
  return control.Parent() ? AccessibleFor(*control.Parent()) : nullptr;
}

// Declared ahead so that Registry can name the type it stores.
class TControlAccessible;

// Interfaces of windowless controls, by control; the cache owns them.
std::unordered_map<const TControl*, TControlAccessible*>& Registry() {
  // Never destroyed: controls destroyed after main still look themselves up.
  static auto* registry = new std::unordered_map<const TControl*, TControlAccessible*>;
  // Holds at most one interface per windowless control; AccessibleFor fills it and
  // NoteAccessibleChange empties it.
  return *registry;
}

// One part of a windowless control (a header label's glyph).
class TPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // The index is the part's position in the control's Parts list, which is looked up again on each
  // query.
  TPartAccessible(TControl* control, int index) : FControl(control), FIndex(index) {}
  void Forget() { FControl = nullptr; }
  TControl* Control() const { return FControl; }

  // If the control's parts shrink below this index, the interface turns invalid instead of
  // standing for another part.
  bool isValid() const override { return FControl && FIndex < int(Describe(*FControl).Parts.size()); }
  QObject* object() const override { return nullptr; }
  // A part has no window of its own; it reports the window of its control's interface.
  QWindow* window() const override { return FControl ? AccessibleFor(*FControl)->window() : nullptr; }
  QAccessibleInterface* parent() const override { return FControl ? AccessibleFor(*FControl) : nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  // Only the Name text is offered; every other kind is empty.
  QString text(QAccessible::Text t) const override {
    return isValid() && t == QAccessible::Name ? ToQString(Part().Name) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  // The part's Bounds are in its control's client coordinates and are mapped to the screen the
  // same way as the control's own rectangle.
  QRect rect() const override { return isValid() ? ScreenRect(*FControl, Part().Bounds) : QRect(); }
  QAccessible::Role role() const override { return isValid() ? ToQtRole(Part().Role) : QAccessible::NoRole; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) return s;
    // Visibility and enablement come from the owning control, since a part has no flags of its
    // own.
    s.invisible = !ShownInWindow(*FControl);
    s.disabled = !FControl->Enabled();
    return s;
  }
  // A picture offers no action, so a tool offers nothing to press.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface && isValid() && !Part().Actions.empty())
      return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }
  QStringList actionNames() const override { return isValid() ? ToQtNames(Part().Actions) : QStringList(); }
  void doAction(const QString& name) override {
    // The part's index goes with the action so the control knows which part was pressed.
    if (isValid()) QueueAction(this, FIndex, name);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // Copies the part out of a fresh description. Every caller checks isValid first, because the
  // index may no longer be in range.
  TAccessiblePart Part() const { return Describe(*FControl).Parts[std::size_t(FIndex)]; }
  TControl* FControl;
  int FIndex;
};

// A windowless control.
class TControlAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit TControlAccessible(TControl* control) : FControl(control) {}

  // The control is going: its parts' interfaces go, and this one stands for
  // nothing until the cache deletes it.
  void Forget() {
    // Cleared first so the interface is invalid from here on. Each part is deleted through Qt, so
    // its unique id is released with it.
    FControl = nullptr;
    for (TPartAccessible* part : FParts) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(part));
    FParts.clear();
  }

  TControl* Control() const { return FControl; }
  // The parts made so far, for news about their names.
  const std::vector<TPartAccessible*>& Parts() const { return FParts; }

  bool isValid() const override { return FControl != nullptr; }
  QObject* object() const override { return nullptr; }
  // A windowless control has no window; it reports the window of the nearest interface up its
  // parent chain.
  QWindow* window() const override {
    QAccessibleInterface* parent = this->parent();
    return parent ? parent->window() : nullptr;
  }
  QAccessibleInterface* parent() const override { return FControl ? ParentInterface(*FControl) : nullptr; }
  // One child per described part, counted again on each call.
  int childCount() const override { return FControl ? int(Describe(*FControl).Parts.size()) : 0; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Parts are created in order, up to the one asked for, and registered so they get ids. Asking
    // for child 3 first creates parts 0 to 3. They stay in the list even if the parts later
    // shrink, and are then invalid.
    while (int(FParts.size()) <= index) {
      auto* part = new TPartAccessible(FControl, int(FParts.size()));
      QAccessible::registerAccessibleInterface(part);
      FParts.push_back(part);
    }
    return FParts[std::size_t(index)];
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < FParts.size(); ++i)
      if (FParts[i] == child) return int(i) < childCount() ? int(i) : -1;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (QAccessibleInterface* part = child(i); part->rect().contains(x, y)) return part;
    return nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (!FControl) return {};
    const TAccessibleInfo info = Describe(*FControl);
    // Name and Description come from the description; any other kind of text is empty.
    if (t == QAccessible::Name) return ToQString(info.Name);
    if (t == QAccessible::Description) return ToQString(info.Description);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return FControl ? ScreenRect(*FControl, FControl->ClientRect()) : QRect(); }
  QAccessible::Role role() const override {
    return FControl ? ToQtRole(Describe(*FControl).Role) : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!FControl) return s;
    s.invisible = !ShownInWindow(*FControl);
    s.disabled = !FControl->Enabled();
    return s;
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> list;
    // Only a query that includes Labelled gets an answer: a pair made of the interface of the
    // control named in LabelFor and the Labelled relation.
    if (!FControl || !(match & QAccessible::Labelled)) return list;
    if (TControl* named = Describe(*FControl).LabelFor)
      if (QAccessibleInterface* other = AccessibleFor(*named)) list.append({other, QAccessible::Labelled});
    return list;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface && FControl && !Describe(*FControl).Actions.empty())
      return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }
  QStringList actionNames() const override { return FControl ? ToQtNames(Describe(*FControl).Actions) : QStringList(); }
  void doAction(const QString& name) override {
    // -1 asks the control itself, not one of its parts, to act.
    if (FControl) QueueAction(this, -1, name);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  TControl* FControl;
  mutable std::vector<TPartAccessible*> FParts;
};

// The widget of a windowed control: its children are the control's, in the
// control's order, then any widgets of its own that stand for no control. Its
// actions are the widget's, then the control's.
class THostAccessible : public QAccessibleWidget {
 public:
  explicit THostAccessible(QWidget* widget) : QAccessibleWidget(widget) {}
  // The control bound to this widget, or null while none is bound.
  TWinControl* Control() const { return ControlOfWidget(widget()); }

  QStringList actionNames() const override {
    // The widget's own action names come first. The control's names are appended after them,
    // skipping any the widget already offers.
    QStringList names = QAccessibleWidget::actionNames();
    if (const TWinControl* control = Control())
      for (const QString& name : ToQtNames(Describe(*control).Actions))
        if (!names.contains(name)) names << name;
    return names;
  }
  void doAction(const QString& name) override {
    const TWinControl* control = Control();
    // A name the control offers goes to the control, queued, even if the widget offers it too; any
    // other name goes to the widget.
    if (control && ToQtNames(Describe(*control).Actions).contains(name))
      QueueAction(this, -1, name);
    else
      QAccessibleWidget::doAction(name);
  }

  QAccessible::Role role() const override {
    const TWinControl* control = Control();
    // Falls back to the widget's own role while no control is bound.
    return control ? ToQtRole(Describe(*control).Role) : QAccessibleWidget::role();
  }
  QString text(QAccessible::Text t) const override {
    const TWinControl* control = Control();
    if (!control || (t != QAccessible::Name && t != QAccessible::Description)) return QAccessibleWidget::text(t);
    const TAccessibleInfo info = Describe(*control);
    return ToQString(t == QAccessible::Name ? info.Name : info.Description);
  }
  // The children list is built again on every call, so counts and indexes follow the control tree
  // as it is now.
  int childCount() const override { return int(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const auto children = Children();
    return index >= 0 && index < int(children.size()) ? children[std::size_t(index)] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto children = Children();
    for (std::size_t i = 0; i < children.size(); ++i)
      if (children[i] == child) return int(i);
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Topmost first: later children lie above earlier ones.
    const auto children = Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (!(*it)->state().invisible && (*it)->rect().contains(x, y)) return *it;
    return nullptr;
  }

 private:
  // The control's children come first, in Controls order. A windowed child with no window yet has
  // no interface and is left out.
  std::vector<QAccessibleInterface*> Children() const {
    std::vector<QAccessibleInterface*> list;
    if (TWinControl* control = Control())
      for (TControl* c : control->Controls())
        if (QAccessibleInterface* iface = AccessibleFor(*c)) list.push_back(iface);
    for (QObject* object : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(object);
      // A widget bound to a control is already listed through that control, and a top-level window
      // is not part of this tree.
      if (!w || w->isWindow() || ControlOfWidget(w)) continue;
      if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w)) list.push_back(iface);
    }
    return list;
  }
};

// An edit box: its text as the toolkit's line edit holds it, named by the
// label that names it.
class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  explicit TEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  QString text(QAccessible::Text t) const override {
    // The value is the line edit's current text.
    if (t == QAccessible::Value) return Edit()->text();
    if (t == QAccessible::Name) {
      // An accessible name set on the widget takes precedence over the name of the label that
      // names the edit's control.
      if (!Edit()->accessibleName().isEmpty()) return Edit()->accessibleName();
      if (TControl* label = Label()) return ToQString(Describe(*label).Name);
    }
    return QAccessibleWidget::text(t);
  }
  void setText(QAccessible::Text t, const QString& text) override {
    // A read-only edit ignores attempts to set its value.
    if (t == QAccessible::Value && !Edit()->isReadOnly()) Edit()->setText(text);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !Edit()->isReadOnly();
    s.readOnly = Edit()->isReadOnly();
    s.selectableText = true;
    return s;
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto list = QAccessibleWidget::relations(match);
    if (match & QAccessible::Label)
      if (TControl* label = Label())
        if (QAccessibleInterface* iface = AccessibleFor(*label)) list.append({iface, QAccessible::Label});
    return list;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // Text.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // There is only ever one selection, at index 0. Any other index, or no selection, gives 0 to
    // 0.
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *start = Edit()->selectionStart();
    *end = Edit()->selectionEnd();
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  // Qt's setSelection takes a length, not an end. Start 2 and end 5 select 3 characters.
  void addSelection(int start, int end) override { Edit()->setSelection(start, end - start); }
  void removeSelection(int) override { Edit()->deselect(); }
  void setSelection(int, int start, int end) override { Edit()->setSelection(start, end - start); }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  // The range is turned into a start and a length: text "hello" with 1 and 3 gives "el".
  QString text(int start, int end) const override { return Edit()->text().mid(start, end - start); }
  int characterCount() const override { return int(Edit()->text().size()); }
  QRect characterRect(int offset) const override {
    // From the caret's box, by the advance between the caret and the character.
    const QLineEdit* edit = Edit();
    const QString text = edit->text();
    if (offset < 0 || offset > text.size()) return {};
    const QFontMetrics metrics = edit->fontMetrics();
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Moves from the caret by the difference in advance between the text before the offset and the
    // text before the caret. With the caret left at 40 after 4 characters, an advance of 30 for
    // those 4, and 14 for the first 2, offset 2 gives x = 40 + 14 − 30 = 24.
    const int x = caret.left() + metrics.horizontalAdvance(text.left(offset)) -
                  metrics.horizontalAdvance(text.left(edit->cursorPosition()));
    // The offset just past the last character gets a zero-width box at the end of the text.
    const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 0;
    // The caret rectangle is in the edit's coordinates, so the point is mapped to global
    // coordinates.
    return QRect(edit->mapToGlobal(QPoint(x, caret.top())), QSize(width, caret.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    // The global point is mapped back into the edit before the line edit finds the caret position
    // at it.
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
  }
  // Moves the caret to the end of the range; the line edit scrolls to keep its caret in view.
  void scrollToSubstring(int, int end) override { Edit()->setCursorPosition(end); }
  // No attributes are reported: a single run that covers the whole text.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // Editable text. A range that is not within the text changes nothing.
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    QString current = Edit()->text();
    // Nothing changes when the edit is read-only or the range is reversed or out of bounds. Text
    // "abcd" with start 1, end 3 and "X" becomes "aXd".
    if (Edit()->isReadOnly() || start < 0 || start > end || end > current.size()) return;
    Edit()->setText(current.remove(start, end - start).insert(start, text));
  }

 private:
  // The cast holds because this class is only built in the factory, from a widget that
  // qobject_cast showed to be a QLineEdit.
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
  TControl* Label() const {
    TWinControl* control = ControlOfWidget(widget());
    return control ? LabelOf(*control) : nullptr;
  }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  // An unbound widget gets nullptr, so Qt uses its own interface; AdoptAccessible replaces it once
  // the widget is bound.
  if (!widget || !ControlOfWidget(widget)) return nullptr;
  // Line edits are checked before host widgets, so a bound line edit always gets the text
  // interfaces.
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return new TEditAccessible(edit);
  if (dynamic_cast<THostWidget*>(widget)) return new THostAccessible(widget);
  return nullptr;
}

TControl* ControlOf(QAccessibleInterface* iface) {
  // The edit interface is not checked here, so an action never finds its control through it.
  if (auto* own = dynamic_cast<TControlAccessible*>(iface)) return own->Control();
  if (auto* part = dynamic_cast<TPartAccessible*>(iface)) return part->Control();
  if (auto* host = dynamic_cast<THostAccessible*>(iface)) return host->Control();
  return nullptr;
}

bool IsOurs(QAccessibleInterface* iface) {
  return dynamic_cast<THostAccessible*>(iface) || dynamic_cast<TEditAccessible*>(iface);
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(Factory); }

void AdoptAccessible(QWidget* widget) {
  // With no tool listening, Qt has made no interfaces, so there is nothing to replace.
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (!iface || IsOurs(iface)) return;
  // Deleting Qt's cached interface makes the next query go through the factory, which now sees the
  // bound control.
  QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
  QAccessible::queryAccessibleInterface(widget);
}

QAccessibleInterface* AccessibleFor(TControl& control) {
  if (control.IsWindowed()) {
    auto& window = static_cast<TWinControl&>(control);
    // A windowed control is reached through its widget, via Qt's cache and the factory.
    return window.HandleAllocated() ? QAccessible::queryAccessibleInterface(NativeWidget(window)) : nullptr;
  }
  auto& registry = Registry();
  if (const auto it = registry.find(&control); it != registry.end()) return it->second;
  // Made on first request, registered with Qt to get an id, and cached until the control is
  // destroyed.
  auto* iface = new TControlAccessible(&control);
  QAccessible::registerAccessibleInterface(iface);
  registry.emplace(&control, iface);
  return iface;
}

void NoteAccessibleChange(TControl& control, TAccessibleChange change) {
  if (change == TAccessibleChange::Destroyed) {
    auto& registry = Registry();
    if (const auto it = registry.find(&control); it != registry.end()) {
      TControlAccessible* iface = it->second;
      // Announced while the interface still stands for the control and its
      // parent: a tool ignores news about an object that is already invalid.
      if (QAccessible::isActive()) {
        QAccessibleEvent gone(iface, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
      }
      // Erased before being deleted, so AccessibleFor cannot hand out an interface that is about
      // to be freed.
      registry.erase(&control);
      iface->Forget();
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
    return;
  }
  if (!QAccessible::isActive()) return;
  // A windowed control's widget may already be gone, or not there yet.
  if (control.IsWindowed() && !static_cast<TWinControl&>(control).HandleAllocated()) return;
  QAccessibleInterface* iface = AccessibleFor(control);
  if (!iface) return;
  switch (change) {
    case TAccessibleChange::Name: {
      QAccessibleEvent event(iface, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
      // Parts may be named after the control (a glyph after its caption).
      if (auto* own = dynamic_cast<TControlAccessible*>(iface))
        for (TPartAccessible* part : own->Parts())
          if (part->isValid()) {
            QAccessibleEvent renamed(part, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
          }
      // A field named by this control is renamed with it.
      if (TControl* field = Describe(control).LabelFor)
        if (QAccessibleInterface* named = AccessibleFor(*field)) {
          QAccessibleEvent renamed(named, QAccessible::NameChanged);
          QAccessible::updateAccessibility(&renamed);
        }
      break;
    }
    case TAccessibleChange::Description: {
      QAccessibleEvent event(iface, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&event);
      break;
    }
    case TAccessibleChange::State: {
      // Reports only that the disabled flag may have changed; tools read the new state again.
      QAccessible::State changed;
      changed.disabled = true;
      QAccessibleStateChangeEvent event(iface, changed);
      QAccessible::updateAccessibility(&event);
      break;
    }
    case TAccessibleChange::Shown:
    case TAccessibleChange::Hidden: {
      QAccessibleEvent event(iface,
                             change == TAccessibleChange::Shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
      QAccessible::updateAccessibility(&event);
      break;
    }
    case TAccessibleChange::Destroyed:
      break;
  }
}

}  // namespace kelhead
