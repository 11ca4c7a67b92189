#include <kelhead/graphics/FontFace.h>

#include <kelhead/core/Persistent.h>

namespace kelhead {

namespace {

// Set by the platform layer, which a program installs first.
std::shared_ptr<TFontFace> (*InstalledRealizer)(const TFont& font) = nullptr;

}  // namespace

void InstallFontRealizer(std::shared_ptr<TFontFace> (*realize)(const TFont& font)) { InstalledRealizer = realize; }

std::shared_ptr<TFontFace> RealizeFont(const TFont& font) {
  if (!InstalledRealizer)
    throw EInvalidOperation("no font realiser: no platform is installed (call kelhead::InstallPlatform() first)");
  return InstalledRealizer(font);
}

}  // namespace kelhead
