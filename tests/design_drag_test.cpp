// Dragging on the design surface: which handle a point is on, and the bounds
// a drag of the control or of a handle gives, snapped to the grid or not.

#include <gtest/gtest.h>

#include <string>

#include "DesignDrag.h"

namespace {

TEST(DesignDragTest, HandlesSitOnTheFrameCornersAndEdgeMiddles) {
  const TRect frame{10, 20, 110, 60};  // 100 x 40
  struct TCase {
    TPoint P;
    int Handle;
  };
  const TCase cases[] = {
      {{10, 20}, 0},  {{14, 24}, 0},  {{15, 20}, -1}, {{57, 20}, 1},  {{105, 20}, 2}, {{109, 24}, 2},
      {{10, 37}, 3},  {{105, 37}, 4}, {{10, 55}, 5},  {{57, 59}, 6},  {{109, 59}, 7}, {{110, 60}, -1},
      {{60, 40}, -1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(HandleAt(frame, c.P), c.Handle) << c.P.X << "," << c.P.Y;
}

TEST(DesignDragTest, DragsMoveOrResizeSnappedToTheGrid) {
  const TRect start{13, 20, 63, 40};  // 50 x 20 at (13, 20)
  struct TCase {
    int Handle, Dx, Dy, Grid;
    TRect Expected;
  };
  const TCase cases[] = {
      {-1, 10, 5, 1, {23, 25, 73, 45}},    // freely (Alt)
      {-1, 10, 5, 8, {24, 24, 74, 44}},    // 23 -> 24, 25 -> 24
      {-1, -20, -30, 8, {-8, -8, 42, 12}},
      {7, 10, 10, 1, {13, 20, 73, 50}},    // bottom right corner
      {7, 10, 10, 8, {13, 20, 72, 48}},    // 73 -> 72, 50 -> 48
      {4, 5, 99, 1, {13, 20, 68, 40}},     // right edge: dy does nothing
      {1, 0, 4, 1, {13, 24, 63, 40}},      // top edge
      {0, -3, -4, 8, {8, 16, 63, 40}},     // top left corner, snapped
      {3, 100, 0, 1, {63, 20, 63, 40}},    // left edge past the right: width 0
      {6, 0, -50, 1, {13, 20, 63, 20}},    // bottom edge past the top: height 0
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
    EXPECT_EQ(got, c.Expected) << c.From.X << "," << c.From.Y << " to " << c.To.X << "," << c.To.Y << " grid " << c.Grid;
  }
}

}  // namespace
