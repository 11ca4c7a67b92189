#include <kelhead/graphics/FontFace.h>

#include <kelhead/core/Persistent.h>

namespace kelhead {

namespace {

// Set before main, by the platform layer's start-up (constant-initialised).
std::shared_ptr<TFontFace> (*InstalledRealizer)(const TFont& font) = nullptr;

}  // namespace

void InstallFontRealizer(std::shared_ptr<TFontFace> (*realize)(const TFont& font)) { InstalledRealizer = realize; }

std::shared_ptr<TFontFace> RealizeFont(const TFont& font) {
  if (!InstalledRealizer) throw EInvalidOperation("no font realiser: the platform layer is not linked in");
  return InstalledRealizer(font);
}

}  // namespace kelhead
