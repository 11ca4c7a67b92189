// Bytes in: a picture, or the reader refuses them with an error.

#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/BmpCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const TBmpImage image = DecodeBmp(std::span<const std::uint8_t>(data, size));
    if (image.Pixels.size() != std::size_t(image.Width) * std::size_t(image.Height)) __builtin_trap();
  } catch (const EBmpError&) {
  }
  return 0;
}
