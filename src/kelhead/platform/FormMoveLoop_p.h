#pragma once
// The window-move loop's view of the pointer (the resize loop shares it).
//
// The move loop (TForm's system move command) ends on the left button's
// release event or, where a window manager that runs the move keeps that
// event to itself, when its pointer check finds the button up. The check asks
// the X server (elsewhere, the toolkit's idea of the pointer); it can be
// replaced so that each of the two endings can be exercised on its own.

#include <kelhead/core/Types.h>

#include <functional>

class QWidget;

namespace kelhead {

class TForm;

struct TMovePointer {
  TPoint Pos;  // on the screen
  bool LeftDown = false;
};

using TMovePointerCheck = std::function<TMovePointer()>;

// Replaces the pointer check for the moves that start from now on; an empty
// function puts the system's back. Returns the check that was in place.
TMovePointerCheck SetMovePointerCheck(TMovePointerCheck check);

// The loop itself (the window system's RunMoveLoop): returns where the
// form's window ended.
TPoint RunFormMoveLoop(TForm& form);

// The pointer as the check reads it now, in logical screen pixels, for the
// screen of window (whose resize loop follows it the same way).
TMovePointer ReadMovePointer(QWidget& window);
// Whether the check sees the button even while the display server runs a
// move or resize (and a window may be moved or resized here at all).
bool MovePointerReadable();

}  // namespace kelhead
