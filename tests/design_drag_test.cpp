// Dragging on the design surface: which handle a point is on, the bounds a
// drag of the control or of a handle gives, snapped to the grid or not, and
// a size given by hand kept by a control that sized itself.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/headlabel/KelHeadLabel.h>

#include "DesignDrag.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelhead;

namespace {

TEST(DesignDragTest, HandlesSitOnTheFrameCornersAndEdgeMiddles) {
  const TRect frame{10, 20, 110, 60};  // 100 x 40
  struct TCase {
    TPoint P;
    int Handle;
  };
  const TCase cases[] = {
      {{10, 20}, 0},  {{14, 24}, 0}, {{15, 20}, -1}, {{57, 20}, 1},  {{105, 20}, 2},  {{109, 24}, 2}, {{10, 37}, 3},
      {{105, 37}, 4}, {{10, 55}, 5}, {{57, 59}, 6},  {{109, 59}, 7}, {{110, 60}, -1}, {{60, 40}, -1},
  };
  for (const TCase& c : cases) EXPECT_EQ(HandleAt(frame, c.P), c.Handle) << c.P.X << "," << c.P.Y;
}

TEST(DesignDragTest, DragsMoveOrResizeSnappedToTheGrid) {
  const TRect start{13, 20, 63, 40};  // 50 x 20 at (13, 20)
  struct TCase {
    int Handle, Dx, Dy, Grid;
    TRect Expected;
  };
  const TCase cases[] = {
      {-1, 10, 5, 1, {23, 25, 73, 45}},                                       // freely (Alt)
      {-1, 10, 5, 8, {24, 24, 74, 44}},                                       // 23 -> 24, 25 -> 24
      {-1, -20, -30, 8, {-8, -8, 42, 12}}, {7, 10, 10, 1, {13, 20, 73, 50}},  // bottom right corner
      {7, 10, 10, 8, {13, 20, 72, 48}},                                       // 73 -> 72, 50 -> 48
      {4, 5, 99, 1, {13, 20, 68, 40}},                                        // right edge: dy does nothing
      {1, 0, 4, 1, {13, 24, 63, 40}},                                         // top edge
      {0, -3, -4, 8, {8, 16, 63, 40}},                                        // top left corner, snapped
      {3, 100, 0, 1, {63, 20, 63, 40}},                                       // left edge past the right: width 0
      {6, 0, -50, 1, {13, 20, 63, 20}},                                       // bottom edge past the top: height 0
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("handle " + std::to_string(c.Handle) + " by " + std::to_string(c.Dx) + "," + std::to_string(c.Dy) +
                 " grid " + std::to_string(c.Grid));
    const TRect got = DraggedBounds(start, c.Handle, c.Dx, c.Dy, c.Grid);
    EXPECT_EQ(got.Left, c.Expected.Left);
    EXPECT_EQ(got.Top, c.Expected.Top);
    EXPECT_EQ(got.Right, c.Expected.Right);
    EXPECT_EQ(got.Bottom, c.Expected.Bottom);
  }
}

TEST(DesignDragTest, DraggedAreasRunEitherWayAndSnapTheirCorners) {
  struct TCase {
    TPoint From, To;
    int Grid;
    TRect Expected;
  };
  const TCase cases[] = {
      {{10, 20}, {50, 45}, 1, {10, 20, 50, 45}},
      {{50, 45}, {10, 20}, 1, {10, 20, 50, 45}},  // dragged up and left
      {{10, 20}, {50, 45}, 8, {8, 24, 48, 48}},
      {{13, 13}, {13, 13}, 8, {16, 16, 16, 16}},  // a click: an empty area on the grid
      {{-3, 5}, {2, -6}, 1, {-3, -6, 2, 5}},
  };
  for (const TCase& c : cases) {
    const TRect got = DraggedArea(c.From, c.To, c.Grid);
    EXPECT_EQ(got, c.Expected) << c.From.X << "," << c.From.Y << " to " << c.To.X << "," << c.To.Y << " grid "
                               << c.Grid;
  }
}

// Whether the control sizes itself now, read through its published switch.
bool SizesItself(TControl& c) {
  const TPropInfo* prop = c.SelfSizingProperty().empty() ? nullptr : c.ClassInfo().FindProp(c.SelfSizingProperty());
  return prop && prop->GetOrd(&c) != 0;
}

TEST(DesignHandSizeTest, ASizeGivenByHandStopsSelfSizingAndStays) {
  struct TCase {
    const char* Name;
    const char* Class;
    bool SizingBefore;
    TAlign Align;
    int Dx, Dy, Dw, Dh;  // the bounds given, from the control's own
    const char* Note;    // empty: self-sizing left as it was
  };
  const TCase cases[] = {
      {"header label resized", "TKelHeadLabel", true, alNone, 0, 0, 250, 8,
       "AutoBounds turned off: Banner keeps the size you gave it"},
      {"header label made lower only", "TKelHeadLabel", true, alNone, 0, 0, 0, -3,
       "AutoBounds turned off: Banner keeps the size you gave it"},
      {"header label moved and resized", "TKelHeadLabel", true, alNone, 16, 8, 40, 0,
       "AutoBounds turned off: Banner keeps the size you gave it"},
      {"label resized", "TLabel", true, alNone, 0, 0, 30, 10, "AutoSize turned off: Banner keeps the size you gave it"},
      {"header label moved", "TKelHeadLabel", true, alNone, 24, 16, 0, 0, ""},
      {"label moved", "TLabel", true, alNone, -3, 5, 0, 0, ""},
      {"header label not sizing itself", "TKelHeadLabel", false, alNone, 0, 0, 250, 8, ""},
      // Along the top, its width is the parent's: a wider one is put back.
      {"header label at the top, made wider", "TKelHeadLabel", true, alTop, 0, 0, 50, 0, ""},
      {"header label at the top, made taller", "TKelHeadLabel", true, alTop, 0, 0, 0, 9,
       "AutoBounds turned off: Banner keeps the size you gave it"},
      {"panel resized", "TPanel", false, alNone, 0, 0, 30, 10, ""},
  };
  RegisterKelHeadLabel();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm form(nullptr);
    form.SetBounds(0, 0, 600, 300);
    TControl* control = nullptr;
    if (std::string(c.Class) == "TKelHeadLabel") {
      auto* label = new TKelHeadLabel(&form);
      label->SetAutoBounds(c.SizingBefore);
      control = label;
    } else if (std::string(c.Class) == "TLabel") {
      control = new TLabel(&form);
    } else {
      control = new TPanel(&form);
    }
    control->SetName("Banner");
    control->SetParent(&form);
    control->SetBounds(20, 30, 80, 20);
    control->SetCaption("Banner");
    control->SetAlign(c.Align);
    ASSERT_EQ(SizesItself(*control), c.SizingBefore);
    const TRect from = control->BoundsRect();
    control->SetBounds(from.Left + c.Dx, from.Top + c.Dy, from.Width() + c.Dw, from.Height() + c.Dh);
    const TRect given = control->BoundsRect();
    EXPECT_EQ(KeepSizesGivenByHand({control}, {from}), c.Note);
    EXPECT_EQ(SizesItself(*control), c.SizingBefore && std::string(c.Note).empty());
    // What reading the saved form again, or the next inspector edit, does.
    control->SizeToContent();
    EXPECT_EQ(control->BoundsRect(), given);
  }
}

TEST(DesignHandSizeTest, OneNoteNamesEveryControlThatStopped) {
  RegisterKelHeadLabel();
  TForm form(nullptr);
  form.SetBounds(0, 0, 600, 300);
  auto* header = new TKelHeadLabel(&form);
  auto* label = new TLabel(&form);
  auto* other = new TLabel(&form);
  auto* panel = new TPanel(&form);
  std::vector<TControl*> controls = {header, label, other, panel};
  const char* names[] = {"Title", "Proxy", "Port", "Frame"};
  std::vector<TRect> from;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    controls[i]->SetName(names[i]);
    controls[i]->SetParent(&form);
    controls[i]->SetCaption(names[i]);
    from.push_back(controls[i]->BoundsRect());
    controls[i]->SetBounds(from[i].Left, from[i].Top, 200, from[i].Height());
  }
  EXPECT_EQ(KeepSizesGivenByHand(controls, from),
            "AutoBounds and AutoSize turned off: Title, Proxy and Port keep the sizes you gave them");
  // Given a size again, they have nothing left to turn off.
  EXPECT_EQ(KeepSizesGivenByHand(controls, {{}, {}, {}, {}}), "");
}

}  // namespace
