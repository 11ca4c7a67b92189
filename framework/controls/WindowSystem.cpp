#include <kelhead/controls/WindowSystem.h>

#include <kelhead/core/Persistent.h>

namespace kelhead {

namespace {

// Set before main, by the platform layer's start-up; constant-initialised,
// so it is in place whatever order the other files start in.
TWindowSystem& (*InstalledWindowSystem)() = nullptr;

}  // namespace

void InstallWindowSystem(TWindowSystem& (*system)()) { InstalledWindowSystem = system; }

TWindowSystem& WindowSystem() {
  if (!InstalledWindowSystem) throw EInvalidOperation("no window system: the platform layer is not linked in");
  return InstalledWindowSystem();
}

}  // namespace kelhead
