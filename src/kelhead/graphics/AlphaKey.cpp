/*
 * Encodes an ARGB picture as BMP bytes: a 32-bit file that keeps its alpha when any pixel shows,
 * otherwise a 24-bit picture filled entirely with InvisiblePictureColour.
 */
#include <kelhead/graphics/AlphaKey.h>

#include <algorithm>

namespace kelhead {

bool AnyPixelShows(std::span<const std::uint32_t> argb) {
  return std::any_of(argb.begin(), argb.end(), [](std::uint32_t pixel) { return (pixel >> 24) != 0; });
}

std::vector<std::uint8_t> EncodeWithAlpha(const TArgbImage& picture) {
  if (AnyPixelShows(picture.Pixels)) return EncodeBmp32(TBmpImage{picture.Width, picture.Height, picture.Pixels, true});
  TBmpImage invisible{picture.Width, picture.Height, picture.Pixels};
  // Every pixel becomes 0xFFFFFFFF, so the bottom-left pixel has the same colour as the rest.
  std::fill(invisible.Pixels.begin(), invisible.Pixels.end(), 0xFF000000u | InvisiblePictureColour);
  return EncodeBmp24(invisible);
}

}  // namespace kelhead
