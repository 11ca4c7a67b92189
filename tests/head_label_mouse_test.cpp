// The header label's press and double-click handling, driven by messages.
// (Real pointer input, dragging and window managers: tests/e2e.)

#include <kelhead/controls/Forms.h>
#include <kelhead/core/Messages.h>
#include <kelhead/headlabel/KelHeadLabel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelhead;

namespace {

struct TEventLog {
  std::vector<std::string> Lines;
  TNotifyEvent Record(std::string name) {
    return {name, [this, name](TObject*) { Lines.push_back(name); }};
  }
};

void BindAll(TKelHeadLabel& label, TEventLog& log) {
  label.SetOnClick(log.Record("OnClick"));
  label.SetOnDblClick(log.Record("OnDblClick"));
  label.SetOnGlyphClick(log.Record("OnGlyphClick"));
  label.SetOnGlyphDblClick(log.Record("OnGlyphDblClick"));
}

TEST(HeadLabelMouseTest, WithoutAGlyphEveryPressAndDoubleClickIsPlain) {
  TForm form(nullptr);
  auto* label = new TKelHeadLabel(&form);
  label->SetParent(&form);
  TEventLog log;
  BindAll(*label, log);
  // As the system delivers a double click: press, release, double click, release.
  label->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(3, 3));
  label->Perform(WM_LBUTTONUP, 0, MakePointParam(3, 3));
  label->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakePointParam(3, 3));
  label->Perform(WM_LBUTTONUP, 0, MakePointParam(3, 3));
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"OnClick", "OnDblClick"}));
}

TEST(HeadLabelMouseTest, FormMoveWithoutAWindowOwnerStillRaisesTheClick) {
  TForm form(nullptr);
  TKelHeadLabel label(nullptr);  // no owner: the move command has nowhere to go
  label.SetParent(&form);
  label.SetFormMove(true);
  TEventLog log;
  BindAll(label, log);
  label.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(1, 1));
  EXPECT_EQ(log.Lines, std::vector<std::string>{"OnClick"});
  label.SetParent(nullptr);
}

TEST(HeadLabelMouseTest, AHandlerMayFreeTheLabel) {
  TForm form(nullptr);
  auto* label = new TKelHeadLabel(&form);
  label->SetParent(&form);
  int calls = 0;
  label->SetOnClick([&](TObject* sender) {
    ++calls;
    delete static_cast<TKelHeadLabel*>(sender);
  });
  label->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(1, 1));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(form.Controls().empty());
}

TEST(HeadLabelMouseTest, GlyphTestNeedsAParentWindowOnlyWhenThereIsAGlyph) {
  TKelHeadLabel label(nullptr);
  EXPECT_FALSE(label.IsCursorOverGlyph());  // no glyph: false without asking anything
  TBitmap picture;
  picture.SetSize(18, 18);
  label.Glyph()->Assign(&picture);
  EXPECT_THROW(label.IsCursorOverGlyph(), EInvalidOperation);
}

}  // namespace
