#pragma once
// What every program does the same way around its own work: asking whether
// there is a display to open windows on, and reporting what a step raised.

#include <exception>
#include <functional>

namespace kelhead {

// A display to open windows on: an X server (DISPLAY), a Wayland compositor
// (WAYLAND_DISPLAY), or a platform the caller chose (QT_QPA_PLATFORM, the
// off-screen one included).
bool HaveDisplay();

// Prints a failure as every program does: a stored form's error as it stands
// ("file:line:column: message"), anything else as "program: message".
void ReportFailure(const char* program, const std::exception& error);

// Runs step; when it raises, reports it and returns false.
bool RunReported(const char* program, const std::function<void()>& step);

}  // namespace kelhead
