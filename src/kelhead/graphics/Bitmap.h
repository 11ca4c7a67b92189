#pragma once
// TBitmap: a picture held as 32-bit pixels, with the file data it was read
// from. Transparent drawing leaves out one colour (by default the bottom-left
// pixel's), or, for a picture with an alpha channel (read from a 32-bit file
// with an alpha mask), lays each pixel over what is beneath by its alpha.

#include <kelhead/core/Persistent.h>
#include <kelhead/core/Types.h>

#include <cstdint>
#include <span>
#include <vector>

namespace kelhead {

// How a bitmap's pixels are sampled when it is drawn at another size: Nearest
// repeats whole pixels (sharp, exact at whole-number scales), Smooth blends
// neighbouring pixels (even, at scales that are no whole number).
enum class TSampling : std::uint8_t { Nearest, Smooth };

class TBitmap : public TPersistent {
 public:
  TBitmap() = default;

  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // A smaller width keeps the left part, with its alpha; a larger one adds
  // opaque white columns.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);

  // Copies the picture, its alpha channel and its transparency settings;
  // nullptr empties it.
  void Assign(const TBitmap* source);

  // Reads a whole BMP file; raises EBmpError and keeps the old picture when
  // the data is broken.
  void LoadFromData(std::span<const std::uint8_t> bmpFile);
  // The picture as a BMP file: the bytes it was read from while unchanged,
  // else 24-bit, or 32-bit with an alpha mask when it has an alpha channel.
  std::vector<std::uint8_t> SaveToData() const;
  void LoadFromFile(const std::string& path);

  // Pixels as 0xAARRGGBB, top row first; alpha is 0xFF unless HasAlpha.
  const std::vector<std::uint32_t>& Pixels() const { return FPixels; }
  std::uint32_t Pixel(int x, int y) const { return FPixels[std::size_t(y) * FWidth + x]; }
  // Sets an opaque pixel.
  void SetPixel(int x, int y, TColor color);

  // Each pixel carries its own alpha, which transparent drawing blends by
  // instead of leaving out the transparent colour.
  bool HasAlpha() const { return FHasAlpha; }

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool on) { FTransparent = on; }
  // tmAuto: the bottom-left pixel's colour; tmFixed: TransparentColor.
  bool TransparentModeAuto() const { return FTransparentAuto; }
  void SetTransparentColor(TColor color);
  TColor TransparentColor() const;

  std::uint64_t Version() const { return FVersion; }

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 private:
  void Changed(bool keepData = false);

  int FWidth = 0;
  int FHeight = 0;
  std::vector<std::uint32_t> FPixels;
  std::vector<std::uint8_t> FData;  // original file bytes while unchanged
  bool FHasAlpha = false;
  bool FTransparent = false;
  bool FTransparentAuto = true;
  TColor FTransparentColor = 0;
  std::uint64_t FVersion = 0;
};

constexpr std::uint32_t ColorToPixel(TColor rgb) {
  const std::uint32_t c = static_cast<std::uint32_t>(rgb);
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr TColor PixelToColor(std::uint32_t p) {
  return static_cast<TColor>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

}  // namespace kelhead
