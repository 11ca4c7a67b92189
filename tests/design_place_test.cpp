// Placing components in the designer: what the palette offers, the names new
// components get, and where a click puts them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesignHitTest.h"
#include "DesignPlace.h"
#include "KelHeadLabel.h"
#include "controls/ExtCtrls.h"
#include "controls/Menus.h"
#include "controls/StandardClasses.h"
#include "controls/StdCtrls.h"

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
  const TCase cases[] = {{"TLabel", "Label1"}, {"TPanel", "Panel2"}, {"TKelHeadLabel", "KelHeadLabel1"},
                         {"TEdit", "Edit1"}, {"Sheet", "Sheet1"}};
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

TEST_F(DesignPlaceTest, DraggedRectangleGivesTheSize) {
  struct TCase {
    const char* Class;
    TRect Area;
    TRect Expected;  // in the parent's coordinates
  };
  const TCase cases[] = {
      {"TPanel", Bounds(10, 20, 64, 48), Bounds(10, 20, 64, 48)},
      {"TEdit", Bounds(110, 120, 80, 30), Bounds(10, 20, 80, 30)},  // on the panel
      {"TEdit", Bounds(10, 250, 0, 0), Bounds(10, 250, 121, 21)},   // no rectangle: the default size
  };
  for (const TCase& c : cases) {
    auto* placed = dynamic_cast<TControl*>(PlaceComponentIn(Form, *FindClass(c.Class), c.Area));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->BoundsRect(), c.Expected) << c.Class;
  }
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
