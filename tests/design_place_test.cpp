// Placing components in the designer: what the palette offers, the names new
// components get, and where a click puts them.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StandardClasses.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/headlabel/KelHeadLabel.h>

#include "DesignDrag.h"
#include "DesignHitTest.h"
#include "DesignPlace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelhead;

namespace {

class DesignPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterStandardClasses();
    RegisterKelHeadLabel();
    Form.SetName("Sheet");
    Form.SetBounds(0, 0, 400, 300);
    Panel = new TPanel(&Form);
    Panel->SetName("Panel1");
    Panel->SetParent(&Form);
    Panel->SetBounds(100, 100, 200, 100);
  }
  TForm Form{nullptr};
  TPanel* Panel = nullptr;
};

TEST_F(DesignPlaceTest, PaletteOffersWhatAFormCanHold) {
  std::vector<std::string> names;
  for (const TClassInfo* c : PaletteClasses()) names.push_back(c->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"TEdit", "TKelHeadLabel", "TLabel", "TPanel", "TPopupMenu"}));
}

TEST_F(DesignPlaceTest, NewNamesTakeTheNextFreeNumber) {
  auto* label = new TLabel(&Form);
  label->SetName("label2");  // names match in any case
  struct TCase {
    const char* Class;
    const char* Expected;
  };
  const TCase cases[] = {{"TLabel", "Label1"},
                         {"TPanel", "Panel2"},
                         {"TKelHeadLabel", "KelHeadLabel1"},
                         {"TEdit", "Edit1"},
                         {"Sheet", "Sheet1"}};
  for (const TCase& c : cases) EXPECT_EQ(NextComponentName(Form, c.Class), c.Expected) << c.Class;
  auto* first = new TLabel(&Form);
  first->SetName("Label1");
  EXPECT_EQ(NextComponentName(Form, "TLabel"), "Label3");
}

TEST_F(DesignPlaceTest, ClickPlacesOnTheInnermostWindowedControl) {
  auto* onForm = dynamic_cast<TKelHeadLabel*>(PlaceComponent(Form, *FindClass("TKelHeadLabel"), {10, 20}));
  ASSERT_NE(onForm, nullptr);
  EXPECT_EQ(onForm->Name(), "KelHeadLabel1");
  EXPECT_EQ(onForm->Caption(), "KelHeadLabel1");
  EXPECT_EQ(onForm->Parent(), &Form);
  EXPECT_EQ(onForm->Left(), 10);
  EXPECT_EQ(onForm->Top(), 20);

  auto* inPanel = dynamic_cast<TEdit*>(PlaceComponent(Form, *FindClass("TEdit"), {150, 130}));
  ASSERT_NE(inPanel, nullptr);
  EXPECT_EQ(inPanel->Parent(), Panel);
  EXPECT_EQ(inPanel->Left(), 50);
  EXPECT_EQ(inPanel->Top(), 30);
  EXPECT_EQ(inPanel->Width(), 121);  // its default size
  EXPECT_EQ(inPanel->Owner(), &Form);

  // On a windowless control: onto its parent.
  auto* beside = dynamic_cast<TLabel*>(PlaceComponent(Form, *FindClass("TLabel"), {12, 22}));
  ASSERT_NE(beside, nullptr);
  EXPECT_EQ(beside->Parent(), &Form);

  auto* menu = dynamic_cast<TPopupMenu*>(PlaceComponent(Form, *FindClass("TPopupMenu"), {30, 40}));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Name(), "PopupMenu1");
  EXPECT_EQ(menu->DesignLeft(), 30);
  EXPECT_EQ(menu->DesignTop(), 40);
  EXPECT_EQ(NonVisualAt(Form, {30 + NonVisualIconSize - 1, 40}), menu);
  EXPECT_EQ(NonVisualAt(Form, {30 + NonVisualIconSize, 40}), nullptr);

  // An edit box takes no controls: one placed on it goes beside it.
  auto* onEdit = dynamic_cast<TLabel*>(PlaceComponent(Form, *FindClass("TLabel"), {160, 135}));
  ASSERT_NE(onEdit, nullptr);
  EXPECT_EQ(onEdit->Parent(), Panel);
  EXPECT_EQ(onEdit->Left(), 60);
}

// Whether the control sizes itself now, read through its published switch.
bool SizesItself(TControl& c) {
  const TPropInfo* prop = c.SelfSizingProperty().empty() ? nullptr : c.ClassInfo().FindProp(c.SelfSizingProperty());
  return prop && prop->GetOrd(&c) != 0;
}

TEST_F(DesignPlaceTest, DraggedRectangleGivesTheSizeAndKeepsIt) {
  struct TCase {
    const char* Class;
    TRect Area;
    TRect Expected;  // in the parent's coordinates; empty: its own size there
    bool SizesItself;
    const char* Note;
  };
  const TCase cases[] = {
      {"TPanel", Bounds(10, 20, 64, 48), Bounds(10, 20, 64, 48), false, ""},
      {"TEdit", Bounds(110, 120, 80, 30), Bounds(10, 20, 80, 30), false, ""},  // on the panel
      {"TEdit", Bounds(10, 250, 0, 0), Bounds(10, 250, 121, 21), false, ""},   // no rectangle: the default size
      // Dragged out, a control that sizes itself keeps the size drawn.
      {"TKelHeadLabel", Bounds(0, 0, 384, 24), Bounds(0, 0, 384, 24), false,
       "AutoBounds turned off: KelHeadLabel1 keeps the size you gave it"},
      {"TLabel", Bounds(110, 170, 120, 24), Bounds(10, 70, 120, 24), false,
       "AutoSize turned off: Label1 keeps the size you gave it"},
      // Clicked, it keeps sizing itself to its caption.
      {"TKelHeadLabel", Bounds(16, 250, 0, 0), {}, true, ""},
      {"TLabel", Bounds(16, 280, 0, 0), {}, true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class);
    std::string note = "untouched";
    auto* placed = dynamic_cast<TControl*>(PlaceComponentIn(Form, *FindClass(c.Class), c.Area, &note));
    ASSERT_NE(placed, nullptr);
    const TRect placedAt = placed->BoundsRect();
    if (!c.Expected.IsEmpty()) {
      EXPECT_EQ(placedAt, c.Expected);
    }
    EXPECT_EQ(SizesItself(*placed), c.SizesItself);
    EXPECT_EQ(note, c.Note);
    // Reading the saved form again sizes it as the designer shows it.
    placed->SizeToContent();
    EXPECT_EQ(placed->BoundsRect(), placedAt);
  }
}

// Every control the palette offers that sizes itself to its content names a
// published switch for it, which the designer can turn off to keep a size.
TEST_F(DesignPlaceTest, EveryControlThatSizesItselfCanBeToldToStop) {
  int sizingItself = 0;
  for (const TClassInfo* cls : PaletteClasses()) {
    auto* control = dynamic_cast<TControl*>(PlaceComponent(Form, *cls, {8, 8}));
    if (!control) continue;
    SCOPED_TRACE(cls->Name);
    const TRect odd = Bounds(control->Left(), control->Top(), 333, 44);
    control->SetBounds(odd.Left, odd.Top, odd.Width(), odd.Height());
    control->SizeToContent();
    if (control->BoundsRect() == odd) {
      EXPECT_EQ(StopSelfSizing(*control), "");
      continue;
    }
    ++sizingItself;
    const TPropInfo* prop = cls->FindProp(control->SelfSizingProperty());
    ASSERT_NE(prop, nullptr) << "no published property \"" << control->SelfSizingProperty() << "\"";
    EXPECT_EQ(prop->Type, TPropType::Boolean);
    EXPECT_EQ(StopSelfSizing(*control), prop->Name);
    control->SetBounds(odd.Left, odd.Top, odd.Width(), odd.Height());
    control->SizeToContent();
    EXPECT_EQ(control->BoundsRect(), odd);
  }
  EXPECT_GE(sizingItself, 2);  // at least the label and the header label: the loop tests something
}

TEST_F(DesignPlaceTest, MenuItemsGoAtTheEndOfTheSelectedMenu) {
  auto* popup = dynamic_cast<TPopupMenu*>(PlaceComponent(Form, *FindClass("TPopupMenu"), {8, 8}));
  ASSERT_NE(popup, nullptr);
  TMenuItem* first = AddMenuItem(Form, *popup);
  ASSERT_NE(first, nullptr);
  TMenuItem* second = AddMenuItem(Form, *first);  // beside the selected item, in its menu
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Name(), "MenuItem1");
  EXPECT_EQ(second->Caption(), "MenuItem2");
  EXPECT_EQ(second->Owner(), &Form);
  EXPECT_EQ(popup->Items()->Items(), (std::vector<TMenuItem*>{first, second}));
  EXPECT_EQ(AddMenuItem(Form, *Panel), nullptr);
  EXPECT_EQ(AddMenuItem(Form, Form), nullptr);
}

}  // namespace
