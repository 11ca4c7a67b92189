// Anchors keep a control's distances to the parent's edges as the parent is
// resized; size constraints bound every size change.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelhead;

namespace {

// Single-edge anchor bits, combined with | into the sets the cases use; 0 means no anchor at all.
constexpr TAnchors L = AnchorBit(akLeft), T = AnchorBit(akTop), R = AnchorBit(akRight), B = AnchorBit(akBottom);

// Gives left, top, width and height in one string, so a single comparison checks all four; a
// control at 20,10 that is 50 wide and 30 high reads "20,10 50x30".
std::string Describe(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
         std::to_string(r.Height());
}

// A panel without bevel, 200 x 100, holding one windowless child at 20,10 50x30.
struct TAnchorFixture {
  TForm Form{nullptr};
  TPanel* Panel = new TPanel(&Form);
  TGraphicControl* Child = new TGraphicControl(&Form);
  TAnchorFixture() {
    Panel->SetParent(&Form);
    Panel->SetBevelOuter(bvNone);
    Panel->SetBounds(0, 0, 200, 100);
    Child->SetParent(Panel);
    // The child is placed after the panel has its 200 x 100 size, so its distances to the far
    // edges start at 200 - 70 = 130 on the right and 100 - 40 = 60 at the bottom, the numbers
    // every anchor case below works from.
    Child->SetBounds(20, 10, 50, 30);
  }
};

struct TAnchorCase {
  const char* Name;
  TAnchors Anchors;
  const char* Grown;   // parent 260 x 140
  const char* Shrunk;  // parent 180 x 90
};

// An anchored edge keeps its distance, two opposite anchors stretch the child, and neither moves
// it by half the change. With right and bottom at 260 x 140: left 260 - 130 - 50 = 80, top 140 -
// 60 - 30 = 50; with no anchors the left goes to 20 + 60 / 2 = 50, and when shrunk to 20 - 20 / 2
// = 10.
TEST(AnchorsTest, ChildFollowsTheParentEdgesItIsAnchoredTo) {
  const TAnchorCase cases[] = {
      {"left top (default) stays", L | T, "20,10 50x30", "20,10 50x30"},
      {"right bottom moves with the far edges", R | B, "80,50 50x30", "0,0 50x30"},
      {"top right moves sideways only", T | R, "80,10 50x30", "0,10 50x30"},
      {"all four stretch", L | T | R | B, "20,10 110x70", "20,10 30x20"},
      {"left right stretch, vertically centred", L | R, "20,30 110x30", "20,5 30x30"},
      {"none keeps the centre", 0, "50,30 50x30", "10,5 50x30"},
  };
  for (const TAnchorCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TAnchorFixture f;
    f.Child->SetAnchors(c.Anchors);
    f.Panel->SetBounds(0, 0, 260, 140);
    EXPECT_EQ(Describe(f.Child->BoundsRect()), c.Grown);
    f.Panel->SetBounds(0, 0, 180, 90);
    EXPECT_EQ(Describe(f.Child->BoundsRect()), c.Shrunk);
    f.Panel->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(Describe(f.Child->BoundsRect()), "20,10 50x30");
  }
}

TEST(AnchorsTest, AParentResizedByAlignmentCarriesItsAnchoredChildren) {
  TAnchorFixture f;
  // The form gets the fixture's size before the panel fills it, so the child's distances stay 130
  // and 60; at 300 x 150 that puts it at 300 - 130 - 50 = 120 and 150 - 60 - 30 = 60.
  f.Form.SetBounds(0, 0, 200, 100);
  f.Panel->SetAlign(alClient);
  f.Child->SetAnchors(R | B);
  f.Form.SetBounds(0, 0, 300, 150);
  EXPECT_EQ(Describe(f.Panel->BoundsRect()), "0,0 300x150");
  EXPECT_EQ(Describe(f.Child->BoundsRect()), "120,60 50x30");
}

// Only the right edge is anchored, so at 260 wide the child moves to 80; SetLeft(100) resets its
// right distance to 260 - 150 = 110, and shrinking to 200 puts it at 200 - 110 - 50 = 40, with the
// top unchanged.
TEST(AnchorsTest, BoundsSetByCodeBecomeTheOnesAnchoringKeeps) {
  TAnchorFixture f;
  f.Child->SetAnchors(R);
  f.Panel->SetBounds(0, 0, 260, 100);
  f.Child->SetLeft(100);  // 260 - 150 = 110 from the right edge now
  f.Panel->SetBounds(0, 0, 200, 100);
  EXPECT_EQ(Describe(f.Child->BoundsRect()), "40,10 50x30");
}

// Scaled = False keeps the stored bounds as written, giving the label a right distance of 200 - 70
// = 130; widening the client area to 250 widens the alClient panel, so the label stretches to 250
// - 20 - 130 = 100.
TEST(AnchorsTest, StoredAnchorsReadWriteAndApplyAfterLoading) {
  const char* text =
      "object F: TForm\n"
      "  ClientHeight = 100\n"
      "  ClientWidth = 200\n"
      "  Scaled = False\n"
      "  object P: TPanel\n"
      "    Left = 0\n"
      "    Top = 0\n"
      "    Width = 200\n"
      "    Height = 100\n"
      "    Align = alClient\n"
      "    BevelOuter = bvNone\n"
      "    object H: TKelHeadLabel\n"
      "      Left = 20\n"
      "      Top = 10\n"
      "      Width = 50\n"
      "      Height = 30\n"
      "      AutoBounds = False\n"
      "      Anchors = [akLeft, akTop, akRight]\n"
      "    end\n"
      "  end\n"
      "end\n";
  TComponent owner(nullptr);
  auto* form = static_cast<TForm*>(ReadNewComponent(&owner, text, "anchors.txt"));
  auto* label = static_cast<TControl*>(form->FindComponent("H"));
  EXPECT_EQ(label->Anchors(), L | T | R);
  const std::string written = WriteComponent(form);
  // The written line keeps the six-space indentation of the label's nesting depth and lists the
  // three members as they were stored.
  EXPECT_NE(written.find("      Anchors = [akLeft, akTop, akRight]\n"), std::string::npos) << written;
  form->SetClientWidth(250);
  EXPECT_EQ(Describe(label->BoundsRect()), "20,10 100x30");
}

// Scaling halves 300,20 50x30 to 150,10 25x15 and the client width from 400 to 200, leaving 25 on
// the right; at 300 the label sits at 300 - 25 - 25 = 250, where the stored distance of 50 would
// have given 225.
TEST(AnchorsTest, AFormScaledWhileLoadingKeepsItsAnchoredControlsWhereScalingPutThem) {
  // Stored at twice the text height the form's font has: everything halves.
  const char* text =
      "object F: TForm\n"
      "  ClientHeight = 200\n"
      "  ClientWidth = 400\n"
      "  TextHeight = 26\n"
      "  object H: TKelHeadLabel\n"
      "    Left = 300\n"
      "    Top = 20\n"
      "    Width = 50\n"
      "    Height = 30\n"
      "    AutoBounds = False\n"
      "    Anchors = [akTop, akRight]\n"
      "  end\n"
      "end\n";
  TComponent owner(nullptr);
  auto* form = static_cast<TForm*>(ReadNewComponent(&owner, text, "scaled.txt"));
  ASSERT_EQ(form->TextHeight(), 13);
  auto* label = static_cast<TControl*>(form->FindComponent("H"));
  EXPECT_EQ(Describe(label->BoundsRect()), "150,10 25x15");
  form->SetClientWidth(300);
  EXPECT_EQ(Describe(label->BoundsRect()), "250,10 25x15");
}

// ---- constraints ----

struct TConstraintCase {
  const char* Name;
  int MinWidth, MinHeight, MaxWidth, MaxHeight;
  int Width, Height;   // asked for
  const char* Result;  // size given
};

// Each case sets all four limits, then asks for a size at 10,10; a zero limit leaves that side
// free, so 7 x 900 passes unchanged and a lone maximum width of 30 still lets the height reach
// 400.
TEST(ConstraintsTest, EverySizeSetIsBoundedAndZeroMeansNoLimit) {
  const TConstraintCase cases[] = {
      {"no limits", 0, 0, 0, 0, 7, 900, "10,10 7x900"},
      {"below the minimum", 40, 20, 0, 0, 10, 5, "10,10 40x20"},
      {"above the maximum", 0, 0, 100, 50, 300, 80, "10,10 100x50"},
      {"within", 40, 20, 100, 50, 60, 30, "10,10 60x30"},
      {"width limited only", 0, 0, 30, 0, 60, 400, "10,10 30x400"},
  };
  for (const TConstraintCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TAnchorFixture f;
    TSizeConstraints* limits = f.Child->Constraints();
    limits->SetMinWidth(c.MinWidth);
    limits->SetMinHeight(c.MinHeight);
    limits->SetMaxWidth(c.MaxWidth);
    limits->SetMaxHeight(c.MaxHeight);
    f.Child->SetBounds(10, 10, c.Width, c.Height);
    EXPECT_EQ(Describe(f.Child->BoundsRect()), c.Result);
  }
}

// The fixture's child starts at 50 x 30, so a maximum width of 40 shrinks it at once and a minimum
// height of 45 grows it.
TEST(ConstraintsTest, ANewLimitAppliesToThePresentSize) {
  TAnchorFixture f;
  f.Child->Constraints()->SetMaxWidth(40);
  EXPECT_EQ(f.Child->Width(), 40);
  f.Child->Constraints()->SetMinHeight(45);
  EXPECT_EQ(f.Child->Height(), 45);
  // A minimum above the maximum raises the maximum with it, and back.
  f.Child->Constraints()->SetMinWidth(60);
  EXPECT_EQ(f.Child->Constraints()->MaxWidth(), 60);
  EXPECT_EQ(f.Child->Width(), 60);
  f.Child->Constraints()->SetMaxHeight(20);
  EXPECT_EQ(f.Child->Constraints()->MinHeight(), 20);
  EXPECT_EQ(f.Child->Height(), 20);
  EXPECT_THROW(f.Child->Constraints()->SetMinWidth(-1), EInvalidOperation);
  // A limit past the coordinates would push sizes past them.
  EXPECT_THROW(f.Child->Constraints()->SetMinWidth(MaxCoordinate + 1), EInvalidOperation);
  EXPECT_EQ(f.Child->Constraints()->MinWidth(), 60);
  // No maximum (0) keeps the minimum; each limit changes only what it names.
  TSizeConstraints& limits = *f.Child->Constraints();
  limits.SetMaxWidth(0);
  EXPECT_EQ((std::vector<int>{limits.MinWidth(), limits.MaxWidth(), limits.MinHeight(), limits.MaxHeight()}),
            (std::vector<int>{60, 0, 20, 20}));
  limits.SetMaxHeight(0);
  EXPECT_EQ((std::vector<int>{limits.MinWidth(), limits.MaxWidth(), limits.MinHeight(), limits.MaxHeight()}),
            (std::vector<int>{60, 0, 20, 0}));
  limits.SetMinHeight(5);
  EXPECT_EQ((std::vector<int>{limits.MinWidth(), limits.MaxWidth(), limits.MinHeight(), limits.MaxHeight()}),
            (std::vector<int>{60, 0, 5, 0}));
}

// The top-aligned control takes the panel's 200 width and its 25-pixel minimum height; it is then
// taken off alignment so that only the child's own limits cut its alClient fill to 60 x 40.
TEST(ConstraintsTest, AlignmentAndAnchorsAreBoundedToo) {
  TAnchorFixture f;
  auto* top = new TGraphicControl(&f.Form);
  top->SetParent(f.Panel);
  top->Constraints()->SetMinHeight(25);
  top->SetAlign(alTop);
  EXPECT_EQ(Describe(top->BoundsRect()), "0,0 200x25");
  top->SetAlign(alNone);
  top->SetBounds(0, 0, 1, 1);

  f.Child->Constraints()->SetMaxWidth(60);
  f.Child->Constraints()->SetMaxHeight(40);
  f.Child->SetAlign(alClient);
  EXPECT_EQ(Describe(f.Child->BoundsRect()), "0,0 60x40");
  f.Child->SetAlign(alNone);

  // Stretched against a limit, then back: the limit leaves no trace.
  f.Child->SetBounds(20, 10, 50, 30);
  f.Child->SetAnchors(L | T | R | B);
  // Stretching would give 400 - 20 - 130 = 250 by 300 - 10 - 60 = 230, bounded to 60 x 40; back at
  // 200 x 100 the child is 50 x 30 again, so the limited size did not replace the kept distances.
  f.Panel->SetBounds(0, 0, 400, 300);
  EXPECT_EQ(Describe(f.Child->BoundsRect()), "20,10 60x40");
  f.Panel->SetBounds(0, 0, 200, 100);
  EXPECT_EQ(Describe(f.Child->BoundsRect()), "20,10 50x30");
}

// Setting a caption makes each label size itself, and that size still passes through the limits:
// the long caption is cut to 40 and the one-letter caption raised to 90.
TEST(ConstraintsTest, SelfSizingIsBounded) {
  TForm form(nullptr);
  auto* head = new TKelHeadLabel(&form);
  head->SetParent(&form);
  head->Constraints()->SetMaxWidth(40);
  head->SetCaption("A caption far wider than forty pixels");
  EXPECT_EQ(head->Width(), 40);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->Constraints()->SetMinWidth(90);
  label->SetCaption("i");
  EXPECT_EQ(label->Width(), 90);
}

TEST(ConstraintsTest, StoredConstraintsReadWriteAndRefuseBadValuesWithTheirPlace) {
  const std::string head =
      "object F: TForm\n"
      "  Scaled = False\n"
      "  object P: TPanel\n"
      "    Left = 0\n"
      "    Top = 0\n"
      "    Width = 300\n"
      "    Height = 100\n";
  const std::string good = head +
                           "    Constraints.MaxWidth = 120\n"
                           "    Constraints.MinHeight = 30\n"
                           "  end\n"
                           "end\n";
  TComponent owner(nullptr);
  auto* form = ReadNewComponent(&owner, good, "limits.txt");
  auto* panel = static_cast<TPanel*>(form->FindComponent("P"));
  EXPECT_EQ(panel->Width(), 120);
  EXPECT_EQ(panel->Constraints()->MinHeight(), 30);
  // Width is stored as the limit left it.
  EXPECT_NE(WriteComponent(form).find("    Width = 120\n"), std::string::npos);
  EXPECT_NE(WriteComponent(form).find("    Constraints.MaxWidth = 120\n    Constraints.MinHeight = 30\n"),
            std::string::npos);

  struct TBad {
    const char* Line;
    const char* Error;
  };
  const TBad bad[] = {
      {"    Constraints.MinWidth = -5\n", "bad.txt:8:28: value -5 out of range for \"MinWidth\""},
      {"    Constraints.Colour = 1\n", "bad.txt:8:5: unknown property \"Colour\" of TSizeConstraints"},
      {"    Anchors = [akLeft, akMiddle]\n", "unknown member akMiddle for \"Anchors\" (TAnchors)"},
      {"    Constraints = 4\n", "bad.txt:8:5: \"Constraints\" is a group of values"},
  };
  for (const TBad& b : bad) {
    SCOPED_TRACE(b.Line);
    try {
      ReadNewComponent(&owner, head + b.Line + "  end\nend\n", "bad.txt");
      ADD_FAILURE() << "accepted";
    } catch (const EFormError& e) {
      EXPECT_NE(std::string(e.what()).find(b.Error), std::string::npos) << e.what();
      // rfind at position 0 checks that the message begins with the place, also for the anchors
      // case whose expected fragment leaves the place out.
      EXPECT_EQ(std::string(e.what()).rfind("bad.txt:8:", 0), 0u) << e.what();
    }
  }
}

}  // namespace
