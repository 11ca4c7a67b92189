/*
 * Provides the geometry behind the designer's mouse work: the eight resize handles of a frame,
 * which handle a point hits, and the bounds a drag produces, snapped to a grid. Handles are
 * numbered 0..7 row by row: top left, top middle, top right, middle left, middle right, bottom
 * left, bottom middle, bottom right.
 */
#include "DesignDrag.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest multiple of grid, and a grid of 1 or less leaves v unchanged. Example: v =
// 13 with grid 8 gives 1.625, which rounds to 2, so the result is 16.
int Snap(int v, int grid) {
  if (grid <= 1) return v;
  return int(std::lround(double(v) / grid)) * grid;
}

}  // namespace

TRect HandleRect(const TRect& frame, int handle) {
  // Right and bottom are pulled in by the handle size, so the last handles end on the frame's edge
  // instead of hanging past it.
  const int l = frame.Left, t = frame.Top, r = frame.Right - DesignHandleSize, b = frame.Bottom - DesignHandleSize;
  const int cx = (l + r) / 2, cy = (t + b) / 2;
  const TPoint corners[8] = {{l, t}, {cx, t}, {r, t}, {l, cy}, {r, cy}, {l, b}, {cx, b}, {r, b}};
  const TPoint at = corners[handle];
  return Bounds(at.X, at.Y, DesignHandleSize, DesignHandleSize);
}

int HandleAt(const TRect& frame, TPoint p) {
  for (int h = 0; h < 8; ++h)
    if (HandleRect(frame, h).Contains(p)) return h;
  return -1;
}

TRect DraggedBounds(const TRect& start, int handle, int dx, int dy, int grid) {
  TRect r = start;
  // A handle below zero means the body was grabbed, so the control moves at its old size with its
  // top-left corner snapped.
  if (handle < 0) {
    const int left = Snap(start.Left + dx, grid), top = Snap(start.Top + dy, grid);
    return Bounds(left, top, start.Width(), start.Height());
  }
  const bool left = handle == 0 || handle == 3 || handle == 5, right = handle == 2 || handle == 4 || handle == 7;
  const bool top = handle <= 2, bottom = handle >= 5;
  // Each dragged edge is clamped so it cannot cross the opposite edge; width or height may reach
  // zero but never go negative.
  if (left) r.Left = std::min(Snap(start.Left + dx, grid), r.Right);
  if (right) r.Right = std::max(Snap(start.Right + dx, grid), r.Left);
  if (top) r.Top = std::min(Snap(start.Top + dy, grid), r.Bottom);
  if (bottom) r.Bottom = std::max(Snap(start.Bottom + dy, grid), r.Top);
  return r;
}

TRect DraggedArea(TPoint from, TPoint to, int grid) {
  return {Snap(std::min(from.X, to.X), grid), Snap(std::min(from.Y, to.Y), grid), Snap(std::max(from.X, to.X), grid),
          Snap(std::max(from.Y, to.Y), grid)};
}
