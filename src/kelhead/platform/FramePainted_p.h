#pragma once
// A call after every frame a window of the program has painted, for the
// start-up benchmark that times a program up to its first frame. Internal:
// not installed.

#include <functional>

namespace kelhead {

// Replaces the handler; an empty function removes it.
void SetFramePaintedHandler(std::function<void()> handler);

// Runs the handler, if any: the host widgets call it after each paint.
void NoteFramePainted();

}  // namespace kelhead
