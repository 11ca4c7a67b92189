/*
 * Geometry for mouse editing in the designer: the eight sizing handles around a frame, and the
 * bounds a move, resize or rubber-band drag gives when snapped to a grid. When controls end up at
 * a size they were not given, KeepSizesGivenByHand turns off each one's self-sizing boolean
 * property and builds a note naming the property and the controls.
 */
#include "DesignDrag.h"

#include <kelhead/core/TypeInfo.h>

#include <algorithm>
#include <cmath>

namespace kelhead {

namespace {

// Rounds to the nearest multiple, halves away from zero: grid 8 sends 11 to 8, 12 to 16 and -12 to
// -16; a grid of 0 or 1 leaves v as it is.
int Snap(int v, int grid) {
  if (grid <= 1) return v;
  return int(std::lround(double(v) / grid)) * grid;
}

// "A", "A and B" or "A, B and C".
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

}  // namespace

TRect HandleRect(const TRect& frame, int handle) {
  // Handles 0 to 7 run top-left, top-middle, top-right, left, right, bottom-left, bottom-middle,
  // bottom-right; r and b are pulled in by the handle size so every handle lies inside frame.
  // handle must be 0 to 7.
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
  // No handle means a move: the top-left corner snaps and the size stays.
  if (handle < 0) {
    const int left = Snap(start.Left + dx, grid), top = Snap(start.Top + dy, grid);
    return Bounds(left, top, start.Width(), start.Height());
  }
  const bool left = handle == 0 || handle == 3 || handle == 5, right = handle == 2 || handle == 4 || handle == 7;
  const bool top = handle <= 2, bottom = handle >= 5;
  // An edge dragged past the opposite one stops there, so the width or height never goes below
  // zero.
  if (left) r.Left = std::min(Snap(start.Left + dx, grid), r.Right);
  if (right) r.Right = std::max(Snap(start.Right + dx, grid), r.Left);
  if (top) r.Top = std::min(Snap(start.Top + dy, grid), r.Bottom);
  if (bottom) r.Bottom = std::max(Snap(start.Bottom + dy, grid), r.Top);
  return r;
}

TRect DraggedArea(TPoint from, TPoint to, int grid) {
  // Taking min and max gives the same rectangle whichever way the drag went, with both corners
  // snapped.
  return {Snap(std::min(from.X, to.X), grid), Snap(std::min(from.Y, to.Y), grid), Snap(std::max(from.X, to.X), grid),
          Snap(std::max(from.Y, to.Y), grid)};
}

std::string StopSelfSizing(TControl& control) {
  const std::string_view name = control.SelfSizingProperty();
  const TPropInfo* prop = name.empty() ? nullptr : control.ClassInfo().FindProp(name);
  // Only a boolean property with both a getter and a setter can be turned off; otherwise nothing
  // is named.
  if (!prop || prop->Type != TPropType::Boolean || !prop->GetOrd || !prop->SetOrd) return {};
  if (prop->GetOrd(&control) == 0) return {};
  prop->SetOrd(&control, 0);
  // The name is returned only when the setter really left it off.
  return prop->GetOrd(&control) == 0 ? prop->Name : std::string();
}

std::string KeepSizesGivenByHand(const std::vector<TControl*>& controls, const std::vector<TRect>& from) {
  std::vector<std::string> names, properties;
  for (std::size_t i = 0; i < controls.size() && i < from.size(); ++i) {
    TControl& c = *controls[i];
    if (c.Width() == from[i].Width() && c.Height() == from[i].Height()) continue;
    const std::string property = StopSelfSizing(c);
    if (property.empty()) continue;
    names.push_back(c.Name());
    if (std::find(properties.begin(), properties.end(), property) == properties.end()) properties.push_back(property);
  }
  if (names.empty()) return {};
  // Each property is named once: two controls whose property P was turned off give "P turned off:
  // Label1 and Label2 keep the sizes you gave them".
  return Listed(properties) + " turned off: " + Listed(names) +
         (names.size() == 1 ? " keeps the size you gave it" : " keep the sizes you gave them");
}

}  // namespace kelhead
