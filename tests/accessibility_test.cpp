// What assistive technology sees of a form: the accessibility objects of its
// windowless controls and their parts (bounds, states, order, hit tests),
// names and relations, and actions that raise what the mouse would.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCursor>
#include <QWidget>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "KelHeadLabel.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"
#include "core/Messages.h"
#include "platform/QtInterop.h"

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
  return {"", [&log, what](TObject*) { log.push_back(what); }};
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
    Head->SetOnGlyphClick(Logged(Log, "glyph click"));
    Head->SetOnGlyphDblClick(Logged(Log, "glyph double click"));
    Head->SetOnMouseDown({"", [this](TObject*, TMouseButton, TShiftState, int x, int) {
                            Log.push_back("down at " + std::to_string(x));
                          }});
    Head->SetOnMouseUp({"", [this](TObject*, TMouseButton, TShiftState, int, int) { Log.push_back("up"); }});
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
      {{10, 15}, form->child(0)},  // the label
      {{100, 20}, form->child(1)},  // the edit box
      {{150, 50}, head},
      {{10, 75}, nullptr},  // only a hidden label there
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
  EXPECT_EQ(head->actionInterface()->actionNames(), QStringList{QStringLiteral("click")});
  EXPECT_EQ(glyph->actionInterface()->actionNames(),
            (QStringList{QStringLiteral("press"), QStringLiteral("doubleClick")}));

  struct TCase {
    QAccessibleInterface* Object;
    const char* Action;
    TLog Expected;
  };
  const TCase cases[] = {
      {head, "click", {"down at 100", "click", "up"}},
      {glyph, "press", {"down at 14", "glyph click", "up"}},
      {glyph, "doubleClick", {"down at 14", "glyph click", "up", "down at 14", "glyph double click", "up"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Action);
    Log.clear();
    c.Object->actionInterface()->doAction(QString::fromUtf8(c.Action));
    EXPECT_EQ(Log, c.Expected);  // and no "move command"
  }

  // Without a double-click handler the glyph offers no double click; a
  // disabled label does nothing.
  Head->SetOnGlyphDblClick({});
  EXPECT_EQ(glyph->actionInterface()->actionNames(), QStringList{QStringLiteral("press")});
  Head->SetEnabled(false);
  Log.clear();
  head->actionInterface()->doAction(QStringLiteral("click"));
  EXPECT_TRUE(Log.empty());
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
  QAccessibleInterface* glyph = FormObject()->child(2)->child(0);
  EXPECT_EQ(glyph->rect(), QRect(Global(177, 41), QSize(18, 18)));
  Log.clear();
  glyph->actionInterface()->doAction(QStringLiteral("press"));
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
      {1, 3, nullptr, "pxy"},        {0, 0, "a", "aproxy"},       {5, 5, "!", "proxy!"},
      {1, 3, "RO", "pROxy"},         {3, 1, nullptr, "proxy"},    {-1, 2, nullptr, "proxy"},
      {2, 99, "x", "proxy"},         {6, 6, "x", "proxy"},        {-5, -1, "x", "proxy"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Start) + ".." + std::to_string(c.End));
    Edit->SetText("proxy");
    if (c.Insert) editable->replaceText(c.Start, c.End, QString::fromUtf8(c.Insert));
    else editable->deleteText(c.Start, c.End);
    EXPECT_EQ(Edit->Text(), c.Expected);
  }
}

TEST_F(AccessibleFormTest, DestroyedControlLeavesTheTree) {
  QAccessibleInterface* form = FormObject();
  QAccessibleInterface* head = form->child(2);
  const QAccessible::Id id = QAccessible::uniqueId(head);
  delete Head;
  EXPECT_EQ(form->childCount(), 4);
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
  EXPECT_EQ(form->child(2)->text(QAccessible::Name), QStringLiteral("Hidden"));
}

}  // namespace
