/*
 * Reads the pointer position from the window system, and ends capture at the display server before
 * releasing every windowless control's capture.
 */
#include <kelhead/controls/Mouse.h>

#include <kelhead/controls/WinControl.h>
#include <kelhead/controls/WindowSystem.h>

namespace kelhead {

bool GetCursorPos(TPoint& position) { return WindowSystem().CursorPos(position); }

void ReleaseCapture() {
  WindowSystem().ReleaseMouseGrab();
  TWinControl::ReleaseAllCaptures();
}

}  // namespace kelhead
