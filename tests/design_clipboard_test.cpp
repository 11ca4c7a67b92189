// Cut, copy and paste in the designer: what the copied text holds, the names
// and references pasted components end with, and text that is not components.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/stored/FormText.h>
#include <kelhead/stored/FormWriter.h>

#include "DesignClipboard.h"
#include "DesignForm.h"
#include "DesignHitTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

constexpr const char* Source = R"(object Source: TSourceForm
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    object KelHeadLabel1: TKelHeadLabel
      Left = 0
      Top = 0
      Width = 200
      Height = 15
      Caption = 'Settings'
      FocusControl = Edit1
      OnGlyphClick = GlyphClicked
    end
    object Edit1: TEdit
      Left = 16
      Top = 40
      Width = 97
      Height = 21
    end
  end
  object Label1: TLabel
    Left = 8
    Top = 120
    Caption = 'Port:'
    FocusControl = Edit1
  end
  object PopupMenu1: TPopupMenu
    Left = 16
    Top = 72
    object Item1: TMenuItem
      Caption = 'Open'
    end
  end
end
)";

constexpr const char* Empty = R"(object Target: TTargetForm
  ClientWidth = 300
  ClientHeight = 200
end
)";

class DesignClipboardTest : public ::testing::Test {
 protected:
  TComponent* In(TForm& form, const char* name) {
    TComponent* c = form.FindComponent(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  TDesignForm Form{nullptr, Source, "source.txt"};
  TDesignForm Target{nullptr, Empty, "target.txt"};
};

TEST_F(DesignClipboardTest, CopiesEachSelectedComponentOnceWithWhatIsOnIt) {
  // The header label lies on the selected panel: it goes with the panel, not twice.
  const std::string text =
      CopiedText(Form, {In(Form, "KelHeadLabel1"), In(Form, "Panel1"), &Form, In(Form, "PopupMenu1")});
  const std::vector<TFormObject> objects = ParseFormObjects(text, "copied");
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].Name, "Panel1");
  ASSERT_EQ(objects[0].Children.size(), 2u);
  EXPECT_EQ(objects[0].Children[0].Name, "KelHeadLabel1");
  EXPECT_EQ(objects[1].Name, "PopupMenu1");
  ASSERT_EQ(objects[1].Children.size(), 1u);
  EXPECT_EQ(objects[1].Children[0].Name, "Item1");
  EXPECT_EQ(CopiedText(Form, {&Form}), "");
}

TEST_F(DesignClipboardTest, PastedCopiesGetFreeNamesAndTheirReferencesFollow) {
  const std::string text = CopiedText(Form, {In(Form, "Panel1"), In(Form, "Label1"), In(Form, "PopupMenu1")});
  const std::vector<TComponent*> pasted = PasteText(Form, Form, text);
  ASSERT_EQ(pasted.size(), 3u);
  EXPECT_EQ(pasted[0]->Name(), "Panel2");
  EXPECT_EQ(pasted[1]->Name(), "Label2");
  EXPECT_EQ(pasted[2]->Name(), "PopupMenu2");
  auto* head = dynamic_cast<TKelHeadLabel*>(In(Form, "KelHeadLabel2"));
  auto* label = dynamic_cast<TLabel*>(pasted[1]);
  ASSERT_TRUE(head && label);
  // Both pointed at Edit1, which was pasted too: both now point at its copy.
  EXPECT_EQ(head->FocusControl(), In(Form, "Edit2"));
  EXPECT_EQ(label->FocusControl(), In(Form, "Edit2"));
  EXPECT_EQ(head->Parent(), pasted[0]);
  EXPECT_EQ(In(Form, "MenuItem1")->Owner(), &Form);   // Item1 is taken: the class's next name
  EXPECT_EQ(NonVisualIconRect(*pasted[2]).Left, 24);  // the menu's icon, too, off its original at (16, 72)
  // Each copy moved off its original, all by the same step.
  EXPECT_EQ(static_cast<TControl*>(pasted[0])->Left(), 16);
  EXPECT_EQ(label->Top(), 128);
  EXPECT_EQ(dynamic_cast<TKelHeadLabel*>(In(Form, "KelHeadLabel1"))->FocusControl(), In(Form, "Edit1"));
  // Copied alone, a label keeps naming the field it named, which is still there.
  const std::vector<TComponent*> alone = PasteText(Form, Form, CopiedText(Form, {In(Form, "Label1")}));
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(dynamic_cast<TLabel*>(alone[0])->FocusControl(), In(Form, "Edit1"));
  // The form with its copies reads back as it was written.
  const std::string written = WriteComponent(&Form);
  TDesignForm again(nullptr, written, "again.txt");
  EXPECT_EQ(WriteComponent(&again), written);
}

TEST_F(DesignClipboardTest, PastedIntoAnotherFormKeepsHandlersAndDropsMissingReferences) {
  const std::vector<TComponent*> pasted =
      PasteText(Target, Target, CopiedText(Form, {In(Form, "KelHeadLabel1"), In(Form, "Label1")}));
  ASSERT_EQ(pasted.size(), 2u);
  // Free names there: nothing renamed, nothing moved.
  EXPECT_EQ(pasted[0]->Name(), "KelHeadLabel1");
  EXPECT_EQ(static_cast<TControl*>(pasted[0])->Left(), 0);
  EXPECT_EQ(static_cast<TControl*>(pasted[0])->Parent(), &Target);
  EXPECT_EQ(dynamic_cast<TLabel*>(pasted[1])->FocusControl(), nullptr);  // Edit1 is not in Target
  const std::string written = WriteComponent(&Target);
  EXPECT_NE(written.find("OnGlyphClick = GlyphClicked"), std::string::npos) << written;
  EXPECT_EQ(written.find("FocusControl"), std::string::npos) << written;
}

TEST_F(DesignClipboardTest, PastedIconsStayOnTheForm) {
  // From a larger form: the menu's design position lies outside this one.
  std::string text = CopiedText(Form, {In(Form, "PopupMenu1")});
  text.replace(text.find("Left = 16"), 9, "Left = 900");
  const std::vector<TComponent*> pasted = PasteText(Target, Target, text);
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(NonVisualIconRect(*pasted[0]), Bounds(300 - NonVisualIconSize, 72, NonVisualIconSize, NonVisualIconSize));
}

TEST_F(DesignClipboardTest, PastesOntoTheGivenWindowedControl) {
  auto* panel = dynamic_cast<TPanel*>(In(Form, "Panel1"));
  const std::vector<TComponent*> pasted = PasteText(Form, *panel, CopiedText(Form, {In(Form, "Label1")}));
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(static_cast<TControl*>(pasted[0])->Parent(), panel);
  // Stored at (8, 120), below the panel's 100 pixels: moved up into it.
  const TRect moved = static_cast<TControl*>(pasted[0])->BoundsRect();
  EXPECT_EQ(moved.Left, 8);
  EXPECT_EQ(moved.Bottom, 100);
  // A pasted edit box comes after the panel's own in the tab order, whatever its stored number.
  const std::vector<TComponent*> edits = PasteText(Form, *panel, CopiedText(Form, {In(Form, "Edit1")}));
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(panel->TabList(), (std::vector<TWinControl*>{static_cast<TWinControl*>(In(Form, "Edit1")),
                                                         static_cast<TWinControl*>(edits[0])}));
  EXPECT_EQ(static_cast<TWinControl*>(edits[0])->TabOrder(), 1);
}

TEST_F(DesignClipboardTest, TextThatIsNotComponentsPastesNothing) {
  struct TCase {
    const char* Text;
    const char* Error;
  };
  const TCase cases[] = {
      {"Hello there", "clipboard:1:1: expected \"object\""},
      {"object A: TLabel\nend\nleftover", "clipboard:3:1: expected \"object\""},
      {"object A: TLabel\nend\nobject B: TNoSuchClass\nend\n", "clipboard:3:1: unknown class TNoSuchClass"},
      {"object A: TLabel\n  Left = 'x'\nend\n", "clipboard:2:10: \"Left\" expects a number, not a string"},
      {"object I: TMenuItem\nend\n", "clipboard:1:1: menu item I must be inside a menu"},
  };
  const std::string before = WriteComponent(&Form);
  const std::size_t count = Form.Components().size();
  for (const TCase& c : cases) {
    try {
      PasteText(Form, Form, c.Text);
      ADD_FAILURE() << "pasted " << c.Text;
    } catch (const EFormError& e) {
      EXPECT_EQ(std::string(e.what()), c.Error);
    }
    EXPECT_EQ(Form.Components().size(), count) << c.Text;
  }
  EXPECT_EQ(WriteComponent(&Form), before);
}

}  // namespace
