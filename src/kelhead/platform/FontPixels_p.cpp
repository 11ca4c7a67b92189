#include <kelhead/platform/FontPixels_p.h>

#include <algorithm>
#include <cstdint>

namespace kelhead {

int FontPixelHeight(int height) {
  if (height == 0) return DefaultFontPixelHeight;
  // In 64 bits: the magnitude of the smallest int does not fit in an int.
  const std::int64_t magnitude = height < 0 ? -std::int64_t{height} : std::int64_t{height};
  return static_cast<int>(std::min<std::int64_t>(magnitude, MaxFontPixelHeight));
}

}  // namespace kelhead
