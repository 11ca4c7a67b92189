// Several controls selected in the designer: what a rubber band takes, and
// the align and same-size commands that follow the first one selected.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StdCtrls.h>

#include "DesignAlign.h"
#include "DesignHitTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelhead;

namespace {

TEST(DesignAlignTest, OthersFollowTheFirstRectangle) {
  const std::vector<TRect> rects = {Bounds(10, 20, 100, 30), Bounds(50, 70, 40, 10), Bounds(-5, 3, 121, 51)};
  struct TCase {
    TAlignCommand Command;
    TRect Second, Third;
  };
  const TCase cases[] = {
      {TAlignCommand::LeftEdges, Bounds(10, 70, 40, 10), Bounds(10, 3, 121, 51)},
      {TAlignCommand::RightEdges, Bounds(70, 70, 40, 10), Bounds(-11, 3, 121, 51)},
      {TAlignCommand::Tops, Bounds(50, 20, 40, 10), Bounds(-5, 20, 121, 51)},
      {TAlignCommand::Bottoms, Bounds(50, 40, 40, 10), Bounds(-5, -1, 121, 51)},
      // An odd difference in size rounds toward the lead's left or top.
      {TAlignCommand::HorizontalCentres, Bounds(40, 70, 40, 10), Bounds(0, 3, 121, 51)},
      {TAlignCommand::VerticalCentres, Bounds(50, 30, 40, 10), Bounds(-5, 10, 121, 51)},
      {TAlignCommand::SameWidth, Bounds(50, 70, 100, 10), Bounds(-5, 3, 100, 51)},
      {TAlignCommand::SameHeight, Bounds(50, 70, 40, 30), Bounds(-5, 3, 121, 30)},
  };
  for (const TCase& c : cases) {
    const std::vector<TRect> aligned = AlignedRects(rects, c.Command);
    ASSERT_EQ(aligned.size(), 3u);
    EXPECT_EQ(aligned[0], rects[0]) << int(c.Command);
    EXPECT_EQ(aligned[1], c.Second) << int(c.Command);
    EXPECT_EQ(aligned[2], c.Third) << int(c.Command);
  }
  EXPECT_TRUE(AlignedRects({}, TAlignCommand::Tops).empty());
}

class DesignSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 400, 300);
    Panel->SetParent(&Form);
    Panel->SetBounds(100, 100, 200, 100);
    OnForm->SetParent(&Form);
    OnForm->SetBounds(10, 10, 60, 20);
    OnPanel->SetParent(Panel);
    OnPanel->SetBounds(20, 30, 50, 20);
    Hidden->SetParent(&Form);
    Hidden->SetBounds(10, 40, 60, 20);
    Hidden->SetVisible(false);
  }
  TForm Form{nullptr};
  TPanel* Panel = new TPanel(&Form);
  TEdit* OnForm = new TEdit(&Form);
  TEdit* OnPanel = new TEdit(&Form);
  TLabel* Hidden = new TLabel(&Form);
};

TEST_F(DesignSelectionTest, AlignsAcrossParentsInFormCoordinates) {
  // The panel's edit box lines up on screen with the one on the form.
  AlignControls(Form, {OnForm, OnPanel}, TAlignCommand::LeftEdges);
  EXPECT_EQ(OnPanel->BoundsRect(), Bounds(-90, 30, 50, 20));
  AlignControls(Form, {OnPanel, OnForm}, TAlignCommand::SameWidth);
  EXPECT_EQ(OnForm->BoundsRect(), Bounds(10, 10, 50, 20));
}

// Made the same size as another, a label that sized itself keeps that size;
// lined up without a change of size, it goes on sizing itself.
TEST_F(DesignSelectionTest, ALabelGivenTheSameSizeStopsSizingItself) {
  Hidden->SetName("Hint");
  Hidden->SetCaption("Hint");
  const TRect before = Hidden->BoundsRect();
  EXPECT_EQ(AlignControls(Form, {OnForm, Hidden}, TAlignCommand::LeftEdges), "");
  EXPECT_TRUE(Hidden->AutoSize());
  EXPECT_EQ(AlignControls(Form, {OnForm, Hidden}, TAlignCommand::SameWidth),
            "AutoSize turned off: Hint keeps the size you gave it");
  EXPECT_FALSE(Hidden->AutoSize());
  EXPECT_EQ(Hidden->BoundsRect(), Bounds(10, before.Top, 60, before.Height()));
}

TEST_F(DesignSelectionTest, BandTakesTheVisibleControlsItTouchesOnItsContainer) {
  struct TCase {
    TRect Band;
    std::vector<TControl*> Expected;
  };
  const std::vector<TCase> cases = {
      {Bounds(0, 0, 400, 300), {Panel, OnForm}},  // not the panel's edit box, nor the hidden label
      {Bounds(69, 29, 32, 72), {Panel, OnForm}},  // one pixel of each is enough
      {Bounds(70, 30, 30, 70), {}},               // touching edges share no pixel
      {Bounds(0, 35, 60, 30), {}},                // only the hidden label lies there
  };
  for (const TCase& c : cases) EXPECT_EQ(ControlsInBand(Form, c.Band, Form), c.Expected);
  EXPECT_EQ(ControlsInBand(*Panel, Bounds(0, 0, 400, 300), Form), std::vector<TControl*>{OnPanel});
}

}  // namespace
