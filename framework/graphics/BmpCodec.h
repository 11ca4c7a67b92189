#pragma once
// Reading and writing Windows device-independent bitmap (.bmp) files.
// Decoding accepts the common uncompressed variants and run-length compressed
// 4- and 8-bit files; encoding always writes a plain 24-bit bottom-up file.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

// Row-major, top row first; each pixel 0xFFRRGGBB (the same layout as a
// 32-bit ARGB raster), so alpha is always opaque.
struct TBmpImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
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

// `file` holds a whole .bmp file, starting with "BM".
TBmpImage DecodeBmp(std::span<const std::uint8_t> file);

// Writes an uncompressed 24-bit bottom-up file with a 40-byte info header.
std::vector<std::uint8_t> EncodeBmp24(const TBmpImage& image);
