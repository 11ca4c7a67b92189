/*
 * Reads the cursor position from the window system, and releases its mouse grab before the
 * controls' captures.
 */
#include "controls/Mouse.h"

#include "controls/WinControl.h"
#include "controls/WindowSystem.h"

bool GetCursorPos(TPoint& position) { return WindowSystem().CursorPos(position); }

void ReleaseCapture() {
  WindowSystem().ReleaseMouseGrab();
  TWinControl::ReleaseAllCaptures();
}
