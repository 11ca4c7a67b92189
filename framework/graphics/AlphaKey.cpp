/*
 * Turns an ARGB picture into an opaque picture with a colour key. It marks which colours the kept
 * pixels use, picks an unused colour for the left-out pixels, rewrites the pixels and encodes them
 * as a 24-bit BMP.
 */
#include "graphics/AlphaKey.h"

#include <vector>

namespace {

// Alpha 0x80 (128) and up is kept, so 0x80FF0000 is kept and 0x7FFF0000 is left out.
bool Kept(std::uint32_t pixel) { return (pixel >> 24) >= AlphaOpaqueFrom; }

}  // namespace

std::optional<std::uint32_t> ChooseTransparentKey(std::span<const std::uint32_t> argb) {
  constexpr std::uint32_t colours = 1u << 24;
  // One flag per 24-bit colour, 2^24 entries, indexed by the pixel's low 24 bits.
  std::vector<bool> used(colours, false);
  bool anyLeftOut = false;
  for (std::uint32_t pixel : argb) {
    if (Kept(pixel)) used[pixel & 0xFFFFFF] = true;
    else anyLeftOut = true;
  }
  // With nothing left out, no key is needed at all.
  if (!anyLeftOut) return std::nullopt;
  for (std::uint32_t step = 0; step < colours; ++step) {
    // The mask makes the count wrap round: step 0 gives 0xFF00FF, step 0xFF00FF gives 0x000000,
    // and step 0xFF0100 gives 0xFFFFFF.
    const std::uint32_t candidate = (PreferredTransparentKey - step) & 0xFFFFFF;
    if (!used[candidate]) return candidate;
  }
  return std::nullopt;
}

TBmpImage KeyOutAlpha(const TArgbImage& picture, std::uint32_t key) {
  TBmpImage image;
  image.Width = picture.Width;
  image.Height = picture.Height;
  image.Pixels.reserve(picture.Pixels.size());
  for (std::uint32_t pixel : picture.Pixels)
    image.Pixels.push_back(0xFF000000u | ((Kept(pixel) ? pixel : key) & 0xFFFFFF));
  return image;
}

std::vector<std::uint8_t> EncodeWithTransparentKey(const TArgbImage& picture) {
  if (static_cast<std::int64_t>(picture.Width) * picture.Height > MaxBmpPixels)
    return EncodeBmp24(TBmpImage{picture.Width, picture.Height, {}});  // raises: too large
  // When no pixel is left out, the key is never written, so magenta is only a placeholder.
  const std::uint32_t key = ChooseTransparentKey(picture.Pixels).value_or(PreferredTransparentKey);
  return EncodeBmp24(KeyOutAlpha(picture, key));
}
