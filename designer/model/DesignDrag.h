#pragma once
// Dragging on the design surface: the selection moves with the pointer, or
// one of its eight handles resizes it, snapped to the grid unless Alt is held.
//
//   handle    0 1 2      (-1: the control itself, which moves)
//             3   4
//             5 6 7

#include <kelhead/controls/Control.h>
#include <kelhead/core/Types.h>

#include <string>
#include <vector>

namespace kelhead {

constexpr int DesignHandleSize = 5;

// The handle of a frame (form coordinates) under p, or -1.
int HandleAt(const TRect& frame, TPoint p);
// Where a handle of the frame is drawn.
TRect HandleRect(const TRect& frame, int handle);
// The bounds rectangle after dragging a handle (or, -1, the control) by dx,
// dy from start; the moved edges snap to multiples of grid when it is above 1.
// No width or height goes below 0.
TRect DraggedBounds(const TRect& start, int handle, int dx, int dy, int grid);

// The rectangle between two points, either way round, its corners snapped
// to multiples of grid when it is above 1: a rubber band or the area a new
// component is dragged out to.
TRect DraggedArea(TPoint from, TPoint to, int grid);

// A size given by hand (a component dragged out, a handle dragged,
// Shift+arrow, Same Width or Height) is the size the form keeps: a control
// that sizes itself to its content (SelfSizingProperty) stops doing so in
// the same change, or the form would show one size and, saved and read
// again, give another. A move alone leaves it sizing itself.

// Turns control's self-sizing off, through its published property, when it
// is on; returns the property's name, empty when nothing changed.
std::string StopSelfSizing(TControl& control);
// After controls[i] was given new bounds by hand, from from[i]: each whose
// width or height differs from before stops sizing itself. Returns a note
// for the status bar on those that did ("AutoBounds turned off: Banner
// keeps the size you gave it"), empty when none did.
std::string KeepSizesGivenByHand(const std::vector<TControl*>& controls, const std::vector<TRect>& from);

}  // namespace kelhead
