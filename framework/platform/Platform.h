#pragma once
// The one entry to the platform layer: it puts Qt underneath the framework by
// installing, into the layers below, what they reach the system through (the
// window system with its move loop, dialogs and accessibility, and the font
// realiser). It runs as the program starts, before main: the framework's
// CMake target and pkg-config file have the linker keep this file for
// PlatformInstalledAtStart. Internal: not installed.

namespace kelhead {

// Installs the platform; calling it again changes nothing.
void InstallPlatform();

// Initialised by InstallPlatform as the program starts.
extern const bool PlatformInstalledAtStart;

}  // namespace kelhead
