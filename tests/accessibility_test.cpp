// What assistive technology sees of a form: the accessibility objects of its
// windowless controls and their parts (bounds, states, order, hit tests),
// names and relations, actions that raise what the mouse would, and the
// pop-up menu an action opens ready for the keyboard.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/core/Messages.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/platform/QtInterop.h>

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace kelhead;

namespace {

using TLog = std::vector<std::string>;

// Records the move command a header label sends its form.
class TLogForm : public TForm {
 public:
  explicit TLogForm(TLog& log) : TForm(nullptr), FLog(log) {}

 protected:
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_SYSCOMMAND) FLog.push_back("move command");
    TForm::WndProc(m);
  }

 private:
  TLog& FLog;
};

TNotifyEvent Logged(TLog& log, const char* what) {
  return [&log, what](TObject*) { log.push_back(what); };
}

class AccessibleFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWindowSystem();
    Form = std::make_unique<TLogForm>(Log);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 80, 300, 200);
    Form->SetCaption("Settings");
    Proxy = Place<TLabel>("Proxy", 8, 12, 48, 13);
    Proxy->SetCaption("&Proxy:");
    Edit = Place<TEdit>("Edit", 60, 8, 100, 21);
    Head = Place<TKelHeadLabel>("Head", 0, 40, 200, 20);
    Head->SetCaption("&Network settings for the proxy server");
    Head->SubCaption()->SetCaption("Proxy");
    Head->SubCaption()->SetEllipsis(true);
    Head->Glyph()->SetSize(18, 18);
    Head->SetFormMove(true);
    Head->SetOnClick(Logged(Log, "click"));
    Head->SetOnDblClick(Logged(Log, "double click"));
    Head->SetOnGlyphClick(Logged(Log, "glyph click"));
    Head->SetOnGlyphDblClick(Logged(Log, "glyph double click"));
    Head->SetOnMouseDown(
        [this](TObject*, TMouseButton, TShiftState, int x, int) { Log.push_back("down at " + std::to_string(x)); });
    Head->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, int, int) { Log.push_back("up"); });
    Hidden = Place<TLabel>("Hidden", 0, 70, 80, 13);
    Hidden->SetVisible(false);
    Disabled = Place<TLabel>("Disabled", 0, 90, 80, 13);
    Disabled->SetEnabled(false);
    Form->Show();
    Origin = NativeWidget(*Form)->mapToGlobal(QPoint(0, 0));
  }

  template <class T>
  T* Place(const char* name, int left, int top, int width, int height) {
    auto* c = new T(Form.get());
    c->SetName(name);
    c->SetParent(Form.get());
    if constexpr (std::is_base_of_v<TCustomLabel, T>) c->SetAutoSize(false);
    if constexpr (std::is_same_v<T, TKelHeadLabel>) c->SetAutoBounds(false);
    c->SetCaption(name);
    c->SetBounds(left, top, width, height);
    return c;
  }

  QAccessibleInterface* FormObject() const { return QAccessible::queryAccessibleInterface(NativeWidget(*Form)); }
  QAccessibleInterface* ChildNamed(const char* name) const {
    QAccessibleInterface* form = FormObject();
    for (int i = 0; i < form->childCount(); ++i)
      if (form->child(i)->text(QAccessible::Name) == QString::fromUtf8(name)) return form->child(i);
    return nullptr;
  }
  QPoint Global(int x, int y) const { return Origin + QPoint(x, y); }
  QAccessibleInterface* Glyph() const { return FormObject()->child(2)->child(0); }

  // Asks for an action as a tool does: it runs once the request is answered,
  // when the program next handles its events.
  void Act(QAccessibleInterface* object, const char* action) {
    object->actionInterface()->doAction(QString::fromUtf8(action));
    EXPECT_TRUE(Log.empty()) << action << " ran before the request was answered";
    QCoreApplication::processEvents();
  }

  TLog Log;
  std::unique_ptr<TLogForm> Form;
  TLabel* Proxy = nullptr;
  TEdit* Edit = nullptr;
  TKelHeadLabel* Head = nullptr;
  TLabel* Hidden = nullptr;
  TLabel* Disabled = nullptr;
  QPoint Origin;
};

TEST_F(AccessibleFormTest, ChildrenFollowTheControlsWithTheirBoundsAndStates) {
  struct TCase {
    const char* Name;
    QAccessible::Role Role;
    QRect InForm;
    bool Invisible;
    bool Disabled;
  };
  const TCase cases[] = {
      {"Proxy:", QAccessible::StaticText, {8, 12, 48, 13}, false, false},
      {"Proxy:", QAccessible::EditableText, {60, 8, 100, 21}, false, false},
      {"Network settings for the proxy server", QAccessible::Heading, {0, 40, 200, 20}, false, false},
      {"Hidden", QAccessible::StaticText, {0, 70, 80, 13}, true, false},
      {"Disabled", QAccessible::StaticText, {0, 90, 80, 13}, false, true},
  };
  QAccessibleInterface* form = FormObject();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->role(), QAccessible::Window);
  EXPECT_EQ(form->text(QAccessible::Name), QStringLiteral("Settings"));
  ASSERT_EQ(form->childCount(), int(std::size(cases)));
  for (int i = 0; i < form->childCount(); ++i) {
    const TCase& expected = cases[i];
    SCOPED_TRACE(expected.Name);
    QAccessibleInterface* child = form->child(i);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->text(QAccessible::Name), QString::fromUtf8(expected.Name));
    EXPECT_EQ(child->role(), expected.Role);
    EXPECT_EQ(child->rect(), expected.InForm.translated(Origin));
    EXPECT_EQ(bool(child->state().invisible), expected.Invisible);
    EXPECT_EQ(bool(child->state().disabled), expected.Disabled);
    EXPECT_EQ(form->indexOfChild(child), i);
    EXPECT_EQ(child->parent(), form);
  }
}

TEST_F(AccessibleFormTest, HitTestsFindTheTopmostVisibleChildAndTheGlyph) {
  QAccessibleInterface* form = FormObject();
  QAccessibleInterface* head = form->child(2);
  struct TCase {
    QPoint InForm;
    QAccessibleInterface* Expected;
  };
  const TCase cases[] = {
      {{10, 15}, form->child(0)},                        // the label
      {{100, 20}, form->child(1)},                       // the edit box
      {{150, 50}, head},           {{10, 75}, nullptr},  // only a hidden label there
      {{250, 150}, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.InForm.x());
    EXPECT_EQ(form->childAt(Global(c.InForm.x(), c.InForm.y()).x(), Global(c.InForm.x(), c.InForm.y()).y()),
              c.Expected);
  }
  // Inside the header label: its glyph (Margin 5, 18 x 18, centred in 20) is a part of its own.
  ASSERT_EQ(head->childCount(), 1);
  QAccessibleInterface* glyph = head->child(0);
  EXPECT_EQ(glyph->role(), QAccessible::Button);
  EXPECT_EQ(glyph->rect(), QRect(Global(5, 41), QSize(18, 18)));
  EXPECT_EQ(head->indexOfChild(glyph), 0);
  EXPECT_EQ(glyph->parent(), head);
  EXPECT_EQ(head->childAt(Global(10, 50).x(), Global(10, 50).y()), glyph);
  EXPECT_EQ(head->childAt(Global(100, 50).x(), Global(100, 50).y()), nullptr);
}

TEST_F(AccessibleFormTest, HeaderLabelIsAHeadingDescribedByItsSubCaptionAsDrawn) {
  QAccessibleInterface* head = FormObject()->child(2);
  // The whole caption, though the 200-pixel label draws it cut short.
  EXPECT_EQ(head->text(QAccessible::Name), QStringLiteral("Network settings for the proxy server"));
  EXPECT_EQ(head->text(QAccessible::Description), QStringLiteral("Proxy..."));
  Head->SubCaption()->SetEllipsis(false);
  EXPECT_EQ(head->text(QAccessible::Description), QStringLiteral("Proxy"));
  Head->SetCaption("Other");
  EXPECT_EQ(head->text(QAccessible::Name), QStringLiteral("Other"));
}

TEST_F(AccessibleFormTest, PlainLabelLabelsTheFieldBesideItAndNamesIt) {
  QAccessibleInterface* label = FormObject()->child(0);
  QAccessibleInterface* edit = FormObject()->child(1);
  EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("Proxy:"));
  const auto labelledBy = edit->relations(QAccessible::Label);
  ASSERT_EQ(labelledBy.size(), 1);
  EXPECT_EQ(labelledBy.front().first, label);
  const auto labelFor = label->relations(QAccessible::Labelled);
  ASSERT_EQ(labelFor.size(), 1);
  EXPECT_EQ(labelFor.front().first, edit);
  // A FocusControl set names the field explicitly, wherever it lies.
  Proxy->SetBounds(8, 150, 48, 13);
  EXPECT_TRUE(label->relations(QAccessible::Labelled).isEmpty());
  Proxy->SetFocusControl(Edit);
  EXPECT_EQ(label->relations(QAccessible::Labelled).size(), 1);
}

TEST_F(AccessibleFormTest, ActionsRaiseWhatTheMouseWouldWithoutMovingTheWindow) {
  QAccessibleInterface* head = FormObject()->child(2);
  QAccessibleInterface* glyph = head->child(0);
  ASSERT_NE(head->actionInterface(), nullptr);
  EXPECT_EQ(head->actionInterface()->actionNames(),
            (QStringList{QStringLiteral("click"), QStringLiteral("doubleClick")}));
  EXPECT_EQ(glyph->actionInterface()->actionNames(),
            (QStringList{QStringLiteral("press"), QStringLiteral("doubleClick")}));

  struct TCase {
    QAccessibleInterface* Object;
    const char* Action;
    TLog Expected;
  };
  const TCase cases[] = {
      {head, "click", {"down at 100", "click", "up"}},
      {head, "doubleClick", {"down at 100", "click", "up", "down at 100", "double click", "up"}},
      {glyph, "press", {"down at 14", "glyph click", "up"}},
      {glyph, "doubleClick", {"down at 14", "glyph click", "up", "down at 14", "glyph double click", "up"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Action);
    Log.clear();
    Act(c.Object, c.Action);
    EXPECT_EQ(Log, c.Expected);  // and no "move command"
  }

  // Without a double-click handler neither offers a double click, nor runs
  // one asked for all the same; a disabled label does nothing.
  Head->SetOnDblClick({});
  Head->SetOnGlyphDblClick({});
  EXPECT_EQ(head->actionInterface()->actionNames(), QStringList{QStringLiteral("click")});
  EXPECT_EQ(glyph->actionInterface()->actionNames(), QStringList{QStringLiteral("press")});
  Log.clear();
  Act(head, "doubleClick");
  Act(glyph, "doubleClick");
  EXPECT_TRUE(Log.empty());
  Head->SetEnabled(false);
  Act(head, "click");
  EXPECT_TRUE(Log.empty());
}

// A screen reader says "<name>, push button" for something to press and
// "<name>, image" for a picture: the glyph is named by the label's Hint, or
// else after the caption it stands beside, and is a button only while a
// glyph handler is there to run.
TEST_F(AccessibleFormTest, GlyphIsNamedByHintOrItsCaptionAndIsAButtonOnlyWithAHandler) {
  struct TCase {
    const char* Hint;
    const char* Caption;
    bool Click, DblClick;
    const char* Name;
    QAccessible::Role Role;
    QStringList Actions;
  };
  const TCase cases[] = {
      {"", "&Network settings", true, true, "Network settings icon", QAccessible::Button, {"press", "doubleClick"}},
      {"Open the log", "&Network settings", true, false, "Open the log", QAccessible::Button, {"press"}},
      {"", "Status", false, true, "Status icon", QAccessible::Button, {"doubleClick"}},
      {"", "Status", false, false, "Status icon", QAccessible::Graphic, {}},
      {"Server state", "Status", false, false, "Server state", QAccessible::Graphic, {}},
      {"", "", false, false, "Icon", QAccessible::Graphic, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Head->SetHint(c.Hint);
    Head->SetCaption(c.Caption);
    Head->SetOnGlyphClick(c.Click ? Logged(Log, "glyph click") : TNotifyEvent{});
    Head->SetOnGlyphDblClick(c.DblClick ? Logged(Log, "glyph double click") : TNotifyEvent{});
    QAccessibleInterface* glyph = Glyph();
    EXPECT_EQ(glyph->text(QAccessible::Name), QString::fromUtf8(c.Name));
    EXPECT_EQ(glyph->role(), c.Role);
    // A picture has no action interface at all, so a tool offers nothing to press.
    QAccessibleActionInterface* actions = glyph->actionInterface();
    if (c.Actions.isEmpty())
      EXPECT_EQ(actions, nullptr);
    else if (actions)
      EXPECT_EQ(actions->actionNames(), c.Actions);
    else
      ADD_FAILURE() << "no actions";
  }
  // A press asked for on a picture raises nothing, though a mouse press there
  // would raise the label's OnClick.
  Log.clear();
  EXPECT_FALSE(Head->DoAccessibleAction(0, "press"));
  EXPECT_TRUE(Log.empty());
}

// A control with a pop-up menu of its own offers the desktop's standard
// action for it; the menu opens in the middle of the control with its first
// item that can be chosen active, so the arrows walk it from there.
class ShowMenuTest : public AccessibleFormTest {
 protected:
  void SetUp() override {
    AccessibleFormTest::SetUp();
    Menu = new TPopupMenu(Form.get());
    for (const char* caption : {"Status:", "-", "Monitor", "Messages"}) {
      auto* item = new TMenuItem(Form.get());
      item->SetCaption(caption);
      item->SetEnabled(std::string(caption) != "Status:");
      Menu->Items()->Add(item);
    }
    Panel = Place<TPanel>("Panel", 0, 110, 200, 60);
  }

  // Runs the action and reads the menu it opens, if one opens: the active
  // item, then the one Down moves to, and where the menu stands. The menu is
  // closed after.
  struct TSeen {
    std::vector<std::string> Items;
    QPoint At;
    bool Done = false;
  };
  TSeen Open(QAccessibleInterface* object) {
    TSeen seen;
    std::function<void(int)> probe = [&](int tries) {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu && menu->activeAction()) {
        seen.At = menu->pos();
        seen.Items.push_back(menu->activeAction()->text().toStdString());
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &down);
        if (menu->activeAction()) seen.Items.push_back(menu->activeAction()->text().toStdString());
        menu->close();
        seen.Done = true;
      } else if (tries == 0) {
        if (menu) menu->close();
        seen.Done = true;
      } else {
        QTimer::singleShot(0, [&probe, tries] { probe(tries - 1); });
      }
    };
    object->actionInterface()->doAction(QStringLiteral("ShowMenu"));
    QTimer::singleShot(0, [&probe] { probe(50); });
    while (!seen.Done) QCoreApplication::processEvents();
    return seen;
  }

  TPopupMenu* Menu = nullptr;
  TPanel* Panel = nullptr;
};

TEST_F(ShowMenuTest, OfferedWhereAMenuOpensByItself) {
  EXPECT_EQ(QString::fromUtf8(AccessibleShowMenu), QAccessibleActionInterface::showMenuAction());
  QAccessibleInterface* head = FormObject()->child(2);
  QAccessibleInterface* label = FormObject()->child(0);
  QAccessibleInterface* panel = FormObject()->child(5);
  ASSERT_EQ(panel->role(), QAccessible::Pane);
  const QString showMenu = QAccessibleActionInterface::showMenuAction();
  EXPECT_FALSE(head->actionInterface()->actionNames().contains(showMenu));
  EXPECT_EQ(label->actionInterface(), nullptr);
  EXPECT_FALSE(panel->actionInterface()->actionNames().contains(showMenu));

  Head->SetPopupMenu(Menu);
  Proxy->SetPopupMenu(Menu);
  Panel->SetPopupMenu(Menu);
  // After the label's own actions, so a tool's default stays the click.
  EXPECT_EQ(head->actionInterface()->actionNames(),
            (QStringList{QStringLiteral("click"), QStringLiteral("doubleClick"), showMenu}));
  ASSERT_NE(label->actionInterface(), nullptr);
  EXPECT_EQ(label->actionInterface()->actionNames(), QStringList{showMenu});
  EXPECT_TRUE(panel->actionInterface()->actionNames().contains(showMenu));
  // A menu the program opens itself is not offered.
  Menu->SetAutoPopup(false);
  EXPECT_EQ(label->actionInterface(), nullptr);
  EXPECT_EQ(head->actionInterface()->actionNames(),
            (QStringList{QStringLiteral("click"), QStringLiteral("doubleClick")}));
}

TEST_F(ShowMenuTest, OpensInTheMiddleReadyForTheKeyboard) {
  Head->SetPopupMenu(Menu);
  Panel->SetPopupMenu(Menu);
  struct TCase {
    const char* Name;
    QAccessibleInterface* Object;
    QPoint Middle;
  };
  const TCase cases[] = {
      {"header label", FormObject()->child(2), Global(100, 50)},
      {"panel", FormObject()->child(5), Global(100, 140)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSeen seen = Open(c.Object);
    // Past the disabled first item and the separator; no mouse event.
    EXPECT_EQ(seen.Items, (std::vector<std::string>{"Monitor", "Messages"}));
    EXPECT_EQ(seen.At, c.Middle);
    EXPECT_TRUE(Log.empty());
    EXPECT_FALSE(Menu->IsOpen());
  }
  // A disabled control opens nothing.
  Head->SetEnabled(false);
  Panel->SetEnabled(false);
  for (const TCase& c : cases) EXPECT_TRUE(Open(c.Object).Items.empty()) << c.Name;
}

// Mirrored, the glyph sits at the right margin: a press there, by the
// screen reader's action or by the mouse, raises the glyph's event, and a
// press where the glyph would be left to right raises the plain one.
TEST_F(AccessibleFormTest, MirroredGlyphIsPressedWhereItIsDrawn) {
  Head->SetFormMove(false);
  Head->SetBiDiMode(bdRightToLeft);
  // Two cells: the first is drawn at the right margin, and a press counts on
  // the glyph across the whole strip's width, leftwards from there.
  Head->Glyph()->SetSize(36, 18);
  Head->SetNumGlyphs(2);
  QAccessibleInterface* glyph = Glyph();
  EXPECT_EQ(glyph->rect(), QRect(Global(177, 41), QSize(18, 18)));
  Log.clear();
  Act(glyph, "press");
  EXPECT_EQ(Log, (TLog{"down at 186", "glyph click", "up"}));

  const std::pair<int, const char*> presses[] = {{186, "glyph click"}, {165, "glyph click"}, {14, "click"}};
  for (const auto& [x, raised] : presses) {
    SCOPED_TRACE(x);
    Log.clear();
    QCursor::setPos(Global(x, 50));
    Head->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(x, 10));
    Head->Perform(WM_LBUTTONUP, 0, MakePointParam(x, 10));
    EXPECT_EQ(Log, (TLog{"down at " + std::to_string(x), raised, "up"}));
  }
}

TEST_F(AccessibleFormTest, EditBoxTextChangesOnlyWithinItsText) {
  QAccessibleInterface* edit = FormObject()->child(1);
  QAccessibleEditableTextInterface* editable = edit->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  struct TCase {
    int Start, End;
    const char* Insert;  // nullptr: delete
    const char* Expected;
  };
  const TCase cases[] = {
      {1, 3, nullptr, "pxy"}, {0, 0, "a", "aproxy"},    {5, 5, "!", "proxy!"},
      {1, 3, "RO", "pROxy"},  {3, 1, nullptr, "proxy"}, {-1, 2, nullptr, "proxy"},
      {2, 99, "x", "proxy"},  {6, 6, "x", "proxy"},     {-5, -1, "x", "proxy"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Start) + ".." + std::to_string(c.End));
    Edit->SetText("proxy");
    if (c.Insert)
      editable->replaceText(c.Start, c.End, QString::fromUtf8(c.Insert));
    else
      editable->deleteText(c.Start, c.End);
    EXPECT_EQ(Edit->Text(), c.Expected);
  }
}

TEST_F(AccessibleFormTest, DestroyedControlLeavesTheTree) {
  QAccessibleInterface* form = FormObject();
  QAccessibleInterface* head = form->child(2);
  const QAccessible::Id id = QAccessible::uniqueId(head);
  // Actions asked for before it went find nothing to run.
  head->actionInterface()->doAction(QStringLiteral("click"));
  head->child(0)->actionInterface()->doAction(QStringLiteral("press"));
  delete Head;
  QCoreApplication::processEvents();
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(form->childCount(), 4);
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
  EXPECT_EQ(form->child(2)->text(QAccessible::Name), QStringLiteral("Hidden"));
}

}  // namespace
