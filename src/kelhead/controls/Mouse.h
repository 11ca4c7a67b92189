#pragma once
// The pointer as the system sees it.

#include <kelhead/core/Types.h>

namespace kelhead {

// The cursor position in screen coordinates; false when it cannot be read.
bool GetCursorPos(TPoint& position);
// Ends any mouse capture, windowless or native.
void ReleaseCapture();

}  // namespace kelhead
