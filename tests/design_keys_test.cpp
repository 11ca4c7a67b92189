// The designer's keyboard editing: arrows move, Shift+arrows resize, Ctrl+arrows
// go to the next grid line; Delete takes the controls placed on a control along.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StdCtrls.h>

#include "DesignKeys.h"

#include <gtest/gtest.h>

using namespace kelhead;

namespace {

TEST(DesignKeysTest, ArrowsMoveResizeAndSnap) {
  struct TCase {
    TRect From;  // left, top, right, bottom
    TArrow Arrow;
    bool Shift, Ctrl;
    TRect To;
  };
  const TRect r{13, 20, 63, 40};  // 50 x 20 at (13, 20)
  // Shift cases move only Right or Bottom and keep Left and Top, and a zero width stays zero under
  // Shift+Left. Ctrl cases keep the size and move the whole rectangle as far as its Left or Top
  // edge moves, so 13 to 16 carries Right from 63 to 66; the last two cross zero, -3 going to -8
  // or 0.
  const TCase cases[] = {
      {r, TArrow::Right, false, false, {14, 20, 64, 40}},
      {r, TArrow::Left, false, false, {12, 20, 62, 40}},
      {r, TArrow::Up, false, false, {13, 19, 63, 39}},
      {r, TArrow::Down, false, false, {13, 21, 63, 41}},
      {r, TArrow::Right, true, false, {13, 20, 64, 40}},  // wider at the right
      {r, TArrow::Left, true, false, {13, 20, 62, 40}},
      {r, TArrow::Down, true, false, {13, 20, 63, 41}},
      {r, TArrow::Up, true, false, {13, 20, 63, 39}},
      {{5, 5, 5, 5}, TArrow::Left, true, false, {5, 5, 5, 5}},  // no size below 0
      {r, TArrow::Right, false, true, {16, 20, 66, 40}},        // next grid line
      {r, TArrow::Left, false, true, {8, 20, 58, 40}},
      {r, TArrow::Up, false, true, {13, 16, 63, 36}},  // 20 is on the grid: the one before
      {r, TArrow::Down, false, true, {13, 24, 63, 44}},
      {{-3, 0, 7, 10}, TArrow::Left, false, true, {-8, 0, 2, 10}},
      {{-3, 0, 7, 10}, TArrow::Right, false, true, {0, 0, 10, 10}},
  };
  for (const TCase& c : cases) {
    // The trace names the left edge, the arrow's number and the modifiers, since many cases start
    // from the same rectangle.
    SCOPED_TRACE(std::to_string(c.From.Left) + "," + std::to_string(int(c.Arrow)) + (c.Shift ? " shift" : "") +
                 (c.Ctrl ? " ctrl" : ""));
    const TRect got = NudgedBounds(c.From, c.Arrow, c.Shift, c.Ctrl);
    // Each edge is compared on its own, so a failure reports which edge differs.
    EXPECT_EQ(got.Left, c.To.Left);
    EXPECT_EQ(got.Top, c.To.Top);
    EXPECT_EQ(got.Right, c.To.Right);
    EXPECT_EQ(got.Bottom, c.To.Bottom);
  }
}

TEST(DesignKeysTest, DeletingAPanelTakesItsControlsAlong) {
  TForm form(nullptr);
  // The form owns every control, while deletion follows the parent chain: panel, inner panel,
  // label.
  auto* panel = new TPanel(&form);
  panel->SetName("Panel1");
  panel->SetParent(&form);
  auto* inner = new TPanel(&form);
  inner->SetName("Panel2");
  inner->SetParent(panel);
  auto* label = new TLabel(&form);
  label->SetName("Label1");
  label->SetParent(inner);
  auto* edit = new TEdit(&form);
  edit->SetName("Edit1");
  edit->SetParent(&form);
  // The label refers to an edit outside the deleted panel, and that reference must not take the
  // edit along.
  label->SetFocusControl(edit);

  DeleteDesigned(panel);
  EXPECT_EQ(form.FindComponent("Panel1"), nullptr);
  EXPECT_EQ(form.FindComponent("Panel2"), nullptr);
  EXPECT_EQ(form.FindComponent("Label1"), nullptr);
  // An ASSERT, so the index on the next line never reads an empty list.
  ASSERT_EQ(form.Controls().size(), 1u);
  EXPECT_EQ(form.Controls()[0], edit);
  EXPECT_EQ(form.Components().size(), 1u);
}

TEST(DesignKeysTest, DeletingAMenuOrAnItemTakesTheItemsUnderIt) {
  TForm form(nullptr);
  auto* popup = new TPopupMenu(&form);
  // Each item is owned by the form but nested under its parent through Add, so ownership alone
  // does not say what is under what.
  const auto item = [&form](const char* name, TMenuItem* parent) {
    auto* added = new TMenuItem(&form);
    added->SetName(name);
    parent->Add(added);
    return added;
  };
  TMenuItem* open = item("Open1", popup->Items());
  TMenuItem* recent = item("Recent1", popup->Items());
  item("File1", recent);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);

  // Selected together with the panel, the item goes with what is under it.
  DeleteDesigned(std::vector<TComponent*>{recent, panel});
  EXPECT_EQ(popup->Items()->Items(), std::vector<TMenuItem*>{open});
  // File1, nested under Recent1, went with it, and only Open1 stays beside the pop-up menu.
  EXPECT_EQ(form.Components(), (std::vector<TComponent*>{popup, open}));
  // Deleting the menu takes its remaining item, Open1, along with it.
  DeleteDesigned(std::vector<TComponent*>{popup});
  EXPECT_TRUE(form.Components().empty());
}

}  // namespace
