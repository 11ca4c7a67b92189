#pragma once
// The one entry to the platform layer: InstallPlatform() puts Qt underneath
// the framework by installing, into the layers below, what they reach the
// system through (the window system with its move loop, dialogs and
// accessibility, and the font realiser). A program calls it first, before
// Application()->Initialize() or anything that shows or measures:
//
//   int main() {
//     kelhead::InstallPlatform();
//     kelhead::Application()->Initialize();
//     ...
//   }

namespace kelhead {

// Installs the Qt platform under the framework; calling it again changes nothing.
void InstallPlatform();

}  // namespace kelhead
