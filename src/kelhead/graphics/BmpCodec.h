#pragma once
// Reading and writing Windows device-independent bitmap (.bmp) files.
// Decoding accepts the common uncompressed variants and run-length compressed
// 4- and 8-bit files. Encoding writes a plain 24-bit bottom-up file, or, for
// a picture with an alpha channel, a 32-bit one with colour and alpha masks.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace kelhead {

// Row-major, top row first; each pixel 0xAARRGGBB (the same layout as a
// 32-bit ARGB raster). Without Alpha every pixel is opaque (0xFF); with it
// each carries its own alpha, not multiplied into the colour.
struct TBmpImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
  bool Alpha = false;
};

// Raised for any file that cannot be decoded and for images that cannot be
// encoded; the message says what is wrong and, where useful, at which byte.
class EBmpError : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

// Largest side and largest pixel count accepted, checked before allocating.
constexpr int MaxBmpSide = 16384;
constexpr std::int64_t MaxBmpPixels = 16777216;
// Largest file read: the biggest accepted picture at 32 bits with the largest
// headers and palette, plus room for a gap before the pixels.
constexpr std::int64_t MaxBmpFileBytes = MaxBmpPixels * 4 + (1 << 20);

// `file` holds a whole .bmp file, starting with "BM". The picture has an
// alpha channel when the file gives an alpha mask (a 16- or 32-bit file with
// colour masks: inside a header of 56 bytes or more, or as the fourth mask
// after a 40-byte header with BI_ALPHABITFIELDS) and some pixel's alpha is
// not zero. A file whose alpha is zero everywhere is read as opaque, as
// writers that leave the alpha bits unused mean it; an alpha mask that is not
// one run of bits is ignored. Other files, 32-bit BI_RGB among them, are
// opaque.
TBmpImage DecodeBmp(std::span<const std::uint8_t> file);

// Writes an uncompressed 24-bit bottom-up file with a 40-byte info header;
// alpha is dropped.
std::vector<std::uint8_t> EncodeBmp24(const TBmpImage& image);

// Writes an uncompressed 32-bit bottom-up file with a 124-byte (version 5)
// header, BI_BITFIELDS and the masks 0x00FF0000, 0x0000FF00, 0x000000FF and
// alpha 0xFF000000, in the sRGB colour space: each pixel as it is, alpha
// included. A picture whose alpha is zero everywhere reads back opaque.
std::vector<std::uint8_t> EncodeBmp32(const TBmpImage& image);

}  // namespace kelhead
