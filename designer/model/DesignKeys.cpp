#include "DesignKeys.h"

#include "DesignHitTest.h"

#include <algorithm>
#include <vector>

namespace kelhead {

namespace {

// The next multiple of grid above (up) or below v, never v itself.
int NextGridLine(int v, int grid, bool up) {
  const int below = (v >= 0 ? v / grid : (v - grid + 1) / grid) * grid;  // floor to the grid
  if (up) return below + grid;
  return below == v ? v - grid : below;
}

}  // namespace

TRect NudgedBounds(const TRect& bounds, TArrow arrow, bool shift, bool ctrl, int grid) {
  // As left, top, width, height.
  int left = bounds.Left, top = bounds.Top, width = bounds.Width(), height = bounds.Height();
  const bool horizontal = arrow == TArrow::Left || arrow == TArrow::Right;
  const bool forward = arrow == TArrow::Right || arrow == TArrow::Down;
  if (shift) {
    int& size = horizontal ? width : height;
    size = std::max(0, size + (forward ? 1 : -1));
  } else {
    int& pos = horizontal ? left : top;
    pos = ctrl && grid > 1 ? NextGridLine(pos, grid, forward) : pos + (forward ? 1 : -1);
  }
  return Bounds(left, top, width, height);
}

void DeleteDesigned(TControl* control) {
  if (control->IsWindowed()) {
    // Children the form owns would otherwise stay behind without a parent.
    const std::vector<TControl*> children = static_cast<TWinControl*>(control)->Controls();
    for (TControl* child : children) DeleteDesigned(child);
  }
  delete control;
}

void DeleteDesigned(const std::vector<TComponent*>& components) {
  for (TComponent* c : Outermost(components)) {
    if (auto* control = dynamic_cast<TControl*>(c)) {
      DeleteDesigned(control);
      continue;
    }
    delete c;  // a menu or an item takes the items beneath it along
  }
}

}  // namespace kelhead
