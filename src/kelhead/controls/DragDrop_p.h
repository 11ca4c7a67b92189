#pragma once
// Manual drag and drop between the controls of a form: the drag under way,
// as tests read it. A drag starts with TControl::BeginDrag and raises the
// controls' drag events. Internal: not installed.

#include <cstdint>

namespace kelhead {

class TControl;

// The drag under way: the cursor it shows (crDefault when none) and the
// target under the pointer (nullptr when none).
std::int32_t DragCursorNow();
TControl* DragTargetNow();

}  // namespace kelhead
