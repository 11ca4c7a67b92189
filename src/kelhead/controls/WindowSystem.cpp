#include <kelhead/controls/WindowSystem.h>

#include <kelhead/core/Persistent.h>

namespace kelhead {

namespace {

// Set by InstallPlatform(), which a program calls first.
TWindowSystem& (*InstalledWindowSystem)() = nullptr;

}  // namespace

void InstallWindowSystem(TWindowSystem& (*system)()) { InstalledWindowSystem = system; }

TWindowSystem& WindowSystem() {
  if (!InstalledWindowSystem)
    throw EInvalidOperation("no window system: no platform is installed (call kelhead::InstallPlatform() first)");
  return InstalledWindowSystem();
}

}  // namespace kelhead
