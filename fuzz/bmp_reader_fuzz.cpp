// Bytes in: a picture, or the reader refuses them with an error. A picture
// read is written again (32 bits when it has an alpha channel, else 24) and
// reads back the same.

#include <kelhead/graphics/BmpCodec.h>

#include <cstddef>
#include <cstdint>
#include <span>

using namespace kelhead;

namespace {
// Larger pictures (run-length files can make them from a few bytes) are only
// read: writing them again would slow the search down for nothing new.
constexpr std::size_t RewrittenPixels = 1 << 16;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBmpImage image;
  try {
    image = DecodeBmp(std::span<const std::uint8_t>(data, size));
  } catch (const EBmpError&) {
    return 0;
  }
  if (image.Pixels.size() != std::size_t(image.Width) * std::size_t(image.Height)) __builtin_trap();
  if (image.Pixels.size() > RewrittenPixels) return 0;
  const TBmpImage again = DecodeBmp(image.Alpha ? EncodeBmp32(image) : EncodeBmp24(image));
  if (again.Width != image.Width || again.Height != image.Height || again.Alpha != image.Alpha ||
      again.Pixels != image.Pixels)
    __builtin_trap();
  return 0;
}
