#pragma once
// Pictures with an alpha channel as bitmap files that read back as they
// look. A 32-bit file with an alpha mask keeps every pixel's alpha exactly;
// only a picture that shows nothing at all cannot be said that way, since a
// reader takes alpha that is zero everywhere for unused bits (DecodeBmp). It
// becomes a 24-bit picture of one colour, which transparent drawing leaves
// out whole, as that colour is also the bottom-left pixel's.

#include <kelhead/graphics/BmpCodec.h>

#include <cstdint>
#include <span>
#include <vector>

namespace kelhead {

// A picture read from a file of any format: 0xAARRGGBB pixels, top row first,
// alpha not multiplied into the colour.
struct TArgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

// The colour (0xRRGGBB) of every pixel of a stored picture that shows nothing.
constexpr std::uint32_t InvisiblePictureColour = 0xFFFFFF;

// True when some pixel's alpha is not zero.
bool AnyPixelShows(std::span<const std::uint32_t> argb);

// The picture as the bytes of a BMP file, as above. Raises EBmpError for an
// empty or too large picture.
std::vector<std::uint8_t> EncodeWithAlpha(const TArgbImage& picture);

}  // namespace kelhead
