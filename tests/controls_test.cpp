// Controls: panel bevel and alignment, font inheritance, label self-sizing,
// accelerators, mouse routing and component ownership.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelhead;

namespace {

// A plain windowless control.
class TBlank : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
};

template <class T>
T* Place(TWinControl* parent, int left, int top, int width, int height) {
  T* c = new T(parent);
  c->SetParent(parent);
  c->SetBounds(left, top, width, height);
  return c;
}

// ---- panel ----

TEST(PanelTest, RaisedBevelFramesThePanel) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 355, 150);
  auto* panel = Place<TPanel>(&form, 0, 0, 355, 150);
  panel->SetColor(clNavy);  // differs from both bevel colours
  const TBitmap b = RenderToBitmap(&form);
  auto at = [&](int x, int y) { return PixelToColor(b.Pixel(x, y)); };
  const TColor light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
  ASSERT_NE(light, dark);
  for (int x = 0; x < 354; ++x) EXPECT_EQ(at(x, 0), light) << "top " << x;
  for (int y = 0; y < 149; ++y) EXPECT_EQ(at(0, y), light) << "left " << y;
  for (int x = 0; x < 355; ++x) EXPECT_EQ(at(x, 149), dark) << "bottom " << x;
  for (int y = 0; y < 150; ++y) EXPECT_EQ(at(354, y), dark) << "right " << y;
  EXPECT_EQ(at(1, 1), clNavy);
  EXPECT_EQ(at(353, 148), clNavy);
  EXPECT_EQ(at(177, 75), clNavy);
}

TEST(PanelTest, AlignsChildrenInsideTheBevel) {
  TPanel panel(nullptr);
  panel.SetBounds(0, 0, 355, 150);
  auto* top = Place<TBlank>(&panel, 40, 40, 50, 21);
  auto* bottom = Place<TEdit>(&panel, 7, 7, 30, 15);
  auto* client = Place<TPanel>(&panel, 0, 0, 10, 10);
  auto* loose = Place<TBlank>(&panel, 5, 6, 7, 8);
  top->SetAlign(alTop);
  bottom->SetAlign(alBottom);
  client->SetAlign(alClient);
  EXPECT_EQ(top->BoundsRect(), Bounds(1, 1, 353, 21));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(1, 134, 353, 15));
  EXPECT_EQ(client->BoundsRect(), Bounds(1, 22, 353, 112));
  EXPECT_EQ(loose->BoundsRect(), Bounds(5, 6, 7, 8));

  // Resizing the panel or a child re-aligns.
  panel.SetBounds(0, 0, 200, 100);
  EXPECT_EQ(top->BoundsRect(), Bounds(1, 1, 198, 21));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(1, 84, 198, 15));
  EXPECT_EQ(client->BoundsRect(), Bounds(1, 22, 198, 62));
  top->SetHeight(30);
  EXPECT_EQ(client->BoundsRect(), Bounds(1, 31, 198, 53));

  // Without a bevel the whole client area is used.
  panel.SetBevelOuter(bvNone);
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 200, 30));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 85, 200, 15));

  // An aligned control leaving, by a new parent or by being freed, gives its room back.
  top->SetParent(nullptr);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 200, 85));
  delete bottom;
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 200, 100));
  delete top;
}

// ---- fonts ----

TEST(ParentFontTest, FollowsTheParentUntilGivenItsOwnFont) {
  TForm form(nullptr);
  form.Font()->SetHeight(-20);
  form.Font()->SetStyle(FontStyleBit(fsItalic));
  auto* panel = new TPanel(&form);
  auto* label = new TLabel(&form);
  ASSERT_FALSE(label->Font()->SameAs(*form.Font()));

  // Taken on parenting, and through a parent that itself follows its parent.
  panel->SetParent(&form);
  label->SetParent(panel);
  EXPECT_TRUE(label->Font()->SameAs(*form.Font()));
  EXPECT_TRUE(label->ParentFont());

  form.Font()->SetColor(clRed);
  EXPECT_EQ(panel->Font()->Color(), clRed);
  EXPECT_EQ(label->Font()->Color(), clRed);
  EXPECT_TRUE(label->ParentFont());
  EXPECT_TRUE(panel->ParentFont());

  // Its own font stops the inheritance.
  label->Font()->SetStyle(FontStyleBit(fsBold));
  EXPECT_FALSE(label->ParentFont());
  form.Font()->SetHeight(-30);
  EXPECT_EQ(panel->Font()->Height(), -30);
  EXPECT_EQ(label->Font()->Height(), -20);
  EXPECT_EQ(label->Font()->Style(), FontStyleBit(fsBold));

  // Switching back takes the parent's font at once.
  label->SetParentFont(true);
  EXPECT_TRUE(label->Font()->SameAs(*panel->Font()));
  EXPECT_TRUE(label->ParentFont());

  // Assigning an equal font is no change.
  TFont same;
  same.Assign(*label->Font());
  label->SetFont(&same);
  EXPECT_TRUE(label->ParentFont());
}

// ---- labels ----

TEST(LabelTest, AutoSizeFitsTheCaption) {
  TLabel fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 65);
  EXPECT_EQ(fresh.Height(), 17);
  EXPECT_TRUE(fresh.AutoSize());

  TForm form(nullptr);
  auto* label = Place<TLabel>(&form, 8, 9, 65, 17);
  TCanvas measure;
  auto expectExtent = [&](const char* shown) {
    measure.SetFont(*label->Font());
    EXPECT_EQ(label->Width(), measure.TextWidth(shown)) << shown;
    EXPECT_EQ(label->Height(), measure.TextHeight(shown)) << shown;
    EXPECT_EQ(label->Left(), 8);
    EXPECT_EQ(label->Top(), 9);
  };
  label->SetCaption("Hello world");
  expectExtent("Hello world");
  label->SetCaption("&Settings");
  expectExtent("Settings");
  label->SetCaption("");
  expectExtent(" ");
  label->SetCaption("Hello world");
  label->Font()->SetHeight(-24);
  expectExtent("Hello world");
  label->SetShowAccelChar(false);
  label->SetCaption("&Settings");
  expectExtent("&Settings");

  label->SetAutoSize(false);
  label->SetBounds(8, 9, 300, 40);
  label->SetCaption("x");
  EXPECT_EQ(label->Width(), 300);
  EXPECT_EQ(label->Height(), 40);
  label->SetAutoSize(true);
  expectExtent("x");
}

TEST(LabelTest, StoredFormSizesOnlyOnceLoaded) {
  // Sized while reading, the caption would shrink the label before AutoSize
  // is switched off; sized in Loaded, it keeps the stored 300 x 40.
  const char* text =
      "object F: TForm\n"
      "  object Fixed: TLabel\n"
      "    Width = 300\n"
      "    Height = 40\n"
      "    Caption = 'x'\n"
      "    Font.Height = -24\n"
      "    AutoSize = False\n"
      "  end\n"
      "  object Sized: TLabel\n"
      "    Width = 300\n"
      "    Height = 40\n"
      "    Caption = 'Sized'\n"
      "  end\n"
      "end\n";
  TComponent owner(nullptr);
  auto* form = dynamic_cast<TForm*>(ReadNewComponent(&owner, text, "labels.txt"));
  ASSERT_NE(form, nullptr);
  auto* fixed = dynamic_cast<TLabel*>(form->FindComponent("Fixed"));
  auto* sized = dynamic_cast<TLabel*>(form->FindComponent("Sized"));
  ASSERT_TRUE(fixed && sized);
  EXPECT_EQ(fixed->BoundsRect(), Bounds(0, 0, 300, 40));
  TCanvas measure;
  measure.SetFont(*sized->Font());
  EXPECT_EQ(sized->Width(), measure.TextWidth("Sized"));
  EXPECT_EQ(sized->Height(), measure.TextHeight("Sized"));
}

TEST(LabelTest, AcceleratorFocusesTheFocusControl) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 120);
  auto* first = Place<TEdit>(&form, 8, 8, 100, 21);
  auto* target = Place<TEdit>(&form, 8, 60, 100, 21);
  auto* label = Place<TLabel>(&form, 8, 40, 100, 17);
  label->SetCaption("WebServer-&Settings");
  label->SetFocusControl(target);
  form.Show();
  first->SetFocus();
  Application()->ProcessMessages();
  ASSERT_TRUE(first->Focused());

  for (char wrong : {'x', 'w', '-'}) {
    EXPECT_FALSE(form.DialogChar(wrong, true)) << wrong;
    EXPECT_TRUE(first->Focused()) << wrong;
  }
  for (char key : {'s', 'S'}) {
    first->SetFocus();
    EXPECT_TRUE(form.DialogChar(key, true)) << key;
    Application()->ProcessMessages();
    EXPECT_TRUE(target->Focused()) << key;
  }

  // A disabled label, or one without a focus control, takes no accelerator.
  first->SetFocus();
  label->SetEnabled(false);
  EXPECT_FALSE(form.DialogChar('s', true));
  label->SetEnabled(true);
  label->SetFocusControl(nullptr);
  EXPECT_FALSE(form.DialogChar('s', true));
  form.Hide();
}

// ---- mouse ----

TEST(MouseTest, OnlyVisibleEnabledControlsAreHit) {
  // The form's widget hands a mouse message to the control ControlAtPos
  // names, so a control it passes over gets no mouse message.
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 100);
  auto* below = Place<TBlank>(&form, 10, 10, 20, 20);
  auto* above = Place<TBlank>(&form, 20, 20, 20, 20);
  EXPECT_EQ(form.ControlAtPos({25, 25}), above);
  EXPECT_EQ(form.ControlAtPos({15, 15}), below);
  EXPECT_EQ(form.ControlAtPos({39, 39}), above);
  EXPECT_EQ(form.ControlAtPos({40, 40}), &form);  // right and bottom edge are outside
  EXPECT_EQ(form.ControlAtPos({5, 5}), &form);

  above->SetEnabled(false);
  EXPECT_FALSE(above->AcceptsMouse());
  EXPECT_EQ(form.ControlAtPos({25, 25}), below);
  EXPECT_EQ(form.ControlAtPos({35, 35}), &form);

  below->SetVisible(false);
  EXPECT_EQ(form.ControlAtPos({25, 25}), &form);
  EXPECT_EQ(form.ControlAtPos({15, 15}), &form);

  above->SetEnabled(true);
  EXPECT_EQ(form.ControlAtPos({25, 25}), above);
}

// ---- ownership ----

TEST(OwnershipTest, OwnerFreesWhatItOwns) {
  auto* owner = new TComponent(nullptr);
  auto* child = new TComponent(owner);
  auto* grandchild = new TComponent(child);
  auto* removed = new TComponent(owner);
  EXPECT_EQ(owner->Components(), (std::vector<TComponent*>{child, removed}));
  EXPECT_EQ(grandchild->Owner(), child);

  delete removed;  // leaves its owner's list
  EXPECT_EQ(owner->Components(), (std::vector<TComponent*>{child}));

  TDeletionTracker childAlive(child), grandchildAlive(grandchild), ownerAlive(owner);
  EXPECT_TRUE(childAlive.Alive() && grandchildAlive.Alive() && ownerAlive.Alive());
  delete owner;
  EXPECT_FALSE(ownerAlive.Alive());
  EXPECT_FALSE(childAlive.Alive());
  EXPECT_FALSE(grandchildAlive.Alive());
}

TEST(OwnershipTest, DeletionTrackersStayCorrectWhenNestedOrEndedEarly) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  TDeletionTracker first(a);
  {
    auto* middle = new TDeletionTracker(b);
    TDeletionTracker last(a);
    delete middle;  // ends out of order
    delete a;
    EXPECT_FALSE(last.Alive());
  }
  EXPECT_FALSE(first.Alive());
  TDeletionTracker other(b);
  EXPECT_TRUE(other.Alive());
  delete b;
  EXPECT_FALSE(other.Alive());
}

TEST(OwnershipTest, ReferencesAreClearedWhenTheTargetGoes) {
  TForm form(nullptr);
  auto* edit = Place<TEdit>(&form, 0, 0, 10, 10);
  auto* label = Place<TLabel>(&form, 0, 20, 10, 10);
  auto* menu = new TPopupMenu(&form);
  label->SetFocusControl(edit);
  label->SetPopupMenu(menu);
  delete edit;
  EXPECT_EQ(label->FocusControl(), nullptr);
  EXPECT_EQ(label->PopupMenu(), menu);
  delete menu;
  EXPECT_EQ(label->PopupMenu(), nullptr);
  EXPECT_EQ(form.Controls(), (std::vector<TControl*>{label}));
}

// The form owns a menu's items, yet freeing the menu, or an item, frees the
// items beneath it: left over outside any menu they would be stored where
// no menu item may stand, and the form would not read again.
TEST(OwnershipTest, FreeingAMenuOrAnItemFreesTheItemsBeneath) {
  TForm form(nullptr);
  form.SetName("F");
  auto* menu = new TPopupMenu(&form);
  menu->SetName("Menu");
  auto item = [&](TMenuItem* parent, const char* name) {
    auto* i = new TMenuItem(&form);
    i->SetName(name);
    parent->Add(i);
    return i;
  };
  TMenuItem* file = item(menu->Items(), "File");
  item(file, "Open");
  item(menu->Items(), "Quit");
  delete file;
  EXPECT_EQ(form.FindComponent("Open"), nullptr);
  ASSERT_NE(form.FindComponent("Quit"), nullptr);
  EXPECT_EQ(menu->Items()->Items(), (std::vector<TMenuItem*>{static_cast<TMenuItem*>(form.FindComponent("Quit"))}));
  delete menu;
  EXPECT_TRUE(form.Components().empty());
  TComponent owner(nullptr);
  EXPECT_NO_THROW(ReadNewComponent(&owner, WriteComponent(&form), "written.txt"));
}

// A handler may free the menu it was chosen from, and the item with it, and
// still use what it holds (the sanitizer build sees a use after free else).
TEST(OwnershipTest, AMenuItemsHandlerMayFreeItsMenu) {
  TForm form(nullptr);
  auto* menu = new TPopupMenu(&form);
  auto* item = new TMenuItem(&form);
  menu->Items()->Add(item);
  std::string seen;
  const std::string held = "held by the handler";
  item->SetOnClick([&seen, menu, held](TObject*) {
    delete menu;
    seen = held;
  });
  item->Click();
  EXPECT_EQ(seen, held);
  EXPECT_TRUE(form.Components().empty());
}

// The same when the target has another owner, or none, and for the form's
// ActiveControl; and a holder that goes first leaves no link behind.
TEST(OwnershipTest, ReferencesToComponentsOfOtherOwnersAreClearedToo) {
  TComponent elsewhere(nullptr);
  for (TComponent* owner : {&elsewhere, static_cast<TComponent*>(nullptr)}) {
    SCOPED_TRACE(owner ? "another owner" : "no owner");
    TForm form(nullptr);
    auto* label = Place<TLabel>(&form, 0, 20, 10, 10);
    label->SetCaption("&Go");
    auto* edit = new TEdit(owner);
    edit->SetParent(&form);
    auto* menu = new TPopupMenu(owner);
    label->SetFocusControl(edit);
    label->SetPopupMenu(menu);
    form.SetActiveControl(edit);
    delete edit;
    delete menu;
    EXPECT_EQ(label->FocusControl(), nullptr);
    EXPECT_EQ(label->PopupMenu(), nullptr);
    EXPECT_EQ(form.ActiveControl(), nullptr);
    // What used the references before now finds none.
    EXPECT_FALSE(form.DialogChar('g', true));
    form.Show();
    form.Hide();
  }
  auto* edit = new TEdit(nullptr);
  {
    TForm form(nullptr);
    Place<TLabel>(&form, 0, 0, 10, 10)->SetFocusControl(edit);
    form.SetActiveControl(edit);
  }
  delete edit;  // would tell the freed label and form, were they still linked
}

// ---- application ----

// A form the application merely owns is not its main form: Run has nothing
// to show and nothing that could end its loop, so it refuses at once and
// leaves the application's components alone.
TEST(ApplicationTest, RunWithoutAMainFormFailsWithAClearMessage) {
  ASSERT_EQ(Application()->MainForm(), nullptr);
  auto* owned = new TForm(Application());
  TDeletionTracker ownedAlive(owned);
  try {
    Application()->Run();
    ADD_FAILURE() << "Run returned without a main form";
  } catch (const EInvalidOperation& e) {
    EXPECT_NE(std::string(e.what()).find("no main form"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("CreateForm"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(ownedAlive.Alive());
  EXPECT_FALSE(owned->Showing());
  EXPECT_FALSE(Application()->Terminated());
  delete owned;
}

}  // namespace
