/*
 * TBitmap stores its pixels as a row-major vector of 32-bit values with a width and height, plus
 * the original file bytes in FData when loaded from a BMP. Every change goes through Changed,
 * which assigns a new version and, unless told to keep it, drops FData, so SaveToData then encodes
 * the pixels afresh as a 24-bit BMP. The class info publishes one binary property, Data, which is
 * read through SaveToData. It is written through LoadFromData, or through Assign(nullptr) when the
 * bytes are empty.
 */
#include "Bitmap.h"

#include <fstream>
#include <iterator>

#include "BmpCodec.h"
#include "TypeInfo.h"

namespace {
// Versions are unique across all bitmaps, so a cache keyed by version never
// mistakes one picture for another.
std::uint64_t NextVersion() {
  // The counter starts at 0 and is pre-incremented, so the first version is 1.
  static std::uint64_t counter = 0;
  return ++counter;
}
}  // namespace

void TBitmap::Changed(bool keepData) {
  if (!keepData) FData.clear();
  FVersion = NextVersion();
}

void TBitmap::SetSize(int width, int height) {
  // Negative sizes become 0. An unchanged size keeps the pixels, FData and the version.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight) return;
  // The product is formed in 64 bits so it cannot overflow. Example: 4096 x 4096 equals the limit
  // and passes, while 4097 x 4096 throws.
  if (std::int64_t(width) * height > 16 * 1024 * 1024)
    throw EInvalidOperation("bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
  // New pixels start as 0xFFFFFFFF, and the overlap of the old and new sizes is copied row by row,
  // keeping the top-left. Example: going from 3x2 to 2x4 copies 2 pixels from each of the 2 old
  // rows.
  std::vector<std::uint32_t> pixels(std::size_t(width) * height, 0xFFFFFFFFu);
  const int keepW = std::min(width, FWidth), keepH = std::min(height, FHeight);
  for (int y = 0; y < keepH; ++y)
    std::copy_n(FPixels.begin() + std::ptrdiff_t(y) * FWidth, keepW, pixels.begin() + std::ptrdiff_t(y) * width);
  FPixels = std::move(pixels);
  FWidth = width;
  FHeight = height;
  Changed();
}

void TBitmap::SetWidth(int width) { SetSize(width, FHeight); }
void TBitmap::SetHeight(int height) { SetSize(FWidth, height); }

void TBitmap::Assign(const TBitmap* source) {
  if (source == this) return;
  if (!source) {
    FWidth = FHeight = 0;
    FPixels.clear();
    Changed();
    return;
  }
  FWidth = source->FWidth;
  FHeight = source->FHeight;
  FPixels = source->FPixels;
  FData = source->FData;
  FTransparent = source->FTransparent;
  FTransparentAuto = source->FTransparentAuto;
  FTransparentColor = source->FTransparentColor;
  // Keeping the copied FData lets the copy save the same bytes as its source, while it still gets
  // a version of its own.
  Changed(true);
}

void TBitmap::LoadFromData(std::span<const std::uint8_t> bmpFile) {
  TBmpImage image = DecodeBmp(bmpFile);  // raises before anything changes
  FWidth = image.Width;
  FHeight = image.Height;
  FPixels = std::move(image.Pixels);
  FData.assign(bmpFile.begin(), bmpFile.end());
  Changed(true);
}

void TBitmap::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw EBmpError("cannot open " + path);
  // Sized first, so a huge or endless file is refused before it is read.
  const std::streamoff size = in.tellg();
  // tellg returns -1 when the position cannot be read.
  if (size < 0) throw EBmpError("cannot read " + path);
  if (size > MaxBmpFileBytes)
    throw EBmpError(path + " is too large for a picture (" + std::to_string(size) + " bytes)");
  in.seekg(0);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LoadFromData(bytes);
}

std::vector<std::uint8_t> TBitmap::SaveToData() const {
  if (Empty()) return {};
  // Loaded bytes are returned unchanged until an edit clears them.
  if (!FData.empty()) return FData;
  return EncodeBmp24(TBmpImage{FWidth, FHeight, FPixels});
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  // Coordinates outside the bitmap are ignored.
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  FPixels[std::size_t(y) * FWidth + x] = ColorToPixel(ColorToRGB(color));
  Changed();
}

void TBitmap::SetTransparentColor(TColor color) {
  FTransparentAuto = false;
  FTransparentColor = color;
  // Only the version changes; FData stays, since no pixel changed.
  FVersion = NextVersion();
}

TColor TBitmap::TransparentColor() const {
  // Automatic transparency takes the pixel at x 0 in the last row, and an empty bitmap gives
  // clWhite.
  if (!FTransparentAuto) return FTransparentColor;
  if (Empty()) return clWhite;
  return PixelToColor(Pixel(0, FHeight - 1));
}

const TClassInfo& TBitmap::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TBitmap", .Parent = &TPersistent::StaticClassInfo()};
    TPropInfo data;
    data.Name = "Data";
    data.Type = TPropType::Binary;
    data.GetBinary = [](TPersistent* o) { return static_cast<TBitmap*>(o)->SaveToData(); };
    data.SetBinary = [](TPersistent* o, const std::vector<std::uint8_t>& bytes) {
      if (bytes.empty())
        static_cast<TBitmap*>(o)->Assign(nullptr);
      else
        static_cast<TBitmap*>(o)->LoadFromData(bytes);
    };
    c.Props = {data};
    return c;
  }();
  return info;
}
