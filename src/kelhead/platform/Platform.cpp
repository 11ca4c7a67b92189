/*
 * Installs Qt's window system, then its font realiser, into the framework's lower layers.
 */
#include <kelhead/platform/Platform.h>

#include <kelhead/controls/WindowSystem.h>
#include <kelhead/graphics/FontFace.h>
#include <kelhead/platform/FontCache_p.h>
#include <kelhead/platform/QtWindowSystem_p.h>

namespace kelhead {

void InstallPlatform() {
  InstallWindowSystem(QtWindowSystem);
  InstallFontRealizer(QtRealizeFont);
}

}  // namespace kelhead
