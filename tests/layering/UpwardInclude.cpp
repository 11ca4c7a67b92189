// Compiled as if it were part of core/, the lowest layer: its include of the
// platform, a layer far above, must stop the build.
#include <kelhead/platform/Platform.h>

namespace kelhead {

void InstallPlatformFromBelow() { InstallPlatform(); }

}  // namespace kelhead
