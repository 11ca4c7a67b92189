/*
 * Implements TBitmap, which keeps pixels, the BMP bytes they were read from (FData) and a version
 * number. Edits go through Changed(), which drops FData so SaveToData re-encodes the pixels and
 * gives a new version. Assign and LoadFromData keep FData because it still matches the pixels.
 * LoadFromFile checks the path and size, then passes the bytes to LoadFromData. The Data property
 * round-trips through SaveToData and LoadFromData.
 */
#include <kelhead/graphics/Bitmap.h>

#include <kelhead/core/TypeInfo.h>
#include <kelhead/graphics/AlphaKey.h>
#include <kelhead/graphics/BmpCodec.h>

#include <filesystem>
#include <fstream>

namespace kelhead {

namespace {
// Versions are unique across all bitmaps, so a cache keyed by version never
// mistakes one picture for another.
std::uint64_t NextVersion() {
  // A new bitmap's version of 0 is never handed out, because the first call returns 1.
  static std::uint64_t counter = 0;
  return ++counter;
}
}  // namespace

void TBitmap::Changed(bool keepData) {
  if (!keepData) FData.clear();
  FVersion = NextVersion();
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size returns before Changed(), so FData and the version stay the same.
  if (width == FWidth && height == FHeight) return;
  // The product is taken in 64 bits so that 70000 x 70000 cannot overflow int. 4096 x 4096
  // (16777216) is still allowed.
  if (std::int64_t(width) * height > 16 * 1024 * 1024)
    throw EInvalidOperation("bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
  std::vector<std::uint32_t> pixels(std::size_t(width) * height, 0xFFFFFFFFu);
  // Only the overlap is copied: going from 4x3 to 2x5 copies 2 pixels from each of 3 rows. New
  // pixels are opaque white.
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
  // Only the picture is emptied. The transparency settings are left as they are.
  if (!source) {
    FWidth = FHeight = 0;
    FPixels.clear();
    FHasAlpha = false;
    Changed();
    return;
  }
  FWidth = source->FWidth;
  FHeight = source->FHeight;
  FPixels = source->FPixels;
  FData = source->FData;
  FHasAlpha = source->FHasAlpha;
  FTransparent = source->FTransparent;
  FTransparentAuto = source->FTransparentAuto;
  FTransparentColor = source->FTransparentColor;
  // keepData is true because the copied FData matches the copied pixels.
  Changed(true);
}

void TBitmap::LoadFromData(std::span<const std::uint8_t> bmpFile) {
  TBmpImage image = DecodeBmp(bmpFile);  // raises before anything changes
  FWidth = image.Width;
  FHeight = image.Height;
  FPixels = std::move(image.Pixels);
  FHasAlpha = image.Alpha;
  // These bytes are kept so SaveToData returns them unchanged.
  FData.assign(bmpFile.begin(), bmpFile.end());
  Changed(true);
}

void TBitmap::LoadFromFile(const std::string& path) {
  // Only a regular file: a pipe would block the open, a device never end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (!std::filesystem::exists(path, ec)) throw EBmpError("cannot open " + path + ": no such file");
    throw EBmpError("cannot open " + path + ": not a regular file");
  }
  const auto tooLarge = [&path] {
    return EBmpError(path + " is too large for a picture (more than " + std::to_string(MaxBmpFileBytes) + " bytes)");
  };
  // When file_size fails, ec is set and the check is skipped. The piece-by-piece bound below still
  // applies.
  if (std::filesystem::file_size(path, ec) > std::uintmax_t(MaxBmpFileBytes) && !ec) throw tooLarge();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EBmpError("cannot open " + path);
  // Read in bounded pieces as well: the file may have grown since.
  std::vector<std::uint8_t> bytes;
  constexpr std::size_t Piece = 1 << 16;
  while (in) {
    const std::size_t had = bytes.size();
    if (had > std::size_t(MaxBmpFileBytes)) throw tooLarge();
    bytes.resize(had + Piece);
    in.read(reinterpret_cast<char*>(bytes.data() + had), Piece);
    // The vector shrinks to what was actually read, so a short last piece leaves no padding.
    bytes.resize(had + std::size_t(in.gcount()));
  }
  // Reaching end-of-file ends the loop through failbit. Only bad() reports a read error.
  if (in.bad()) throw EBmpError("cannot read " + path);
  LoadFromData(bytes);
}

std::vector<std::uint8_t> TBitmap::SaveToData() const {
  // An empty result is what the Data setter turns back into Assign(nullptr).
  if (Empty()) return {};
  if (!FData.empty()) return FData;
  if (FHasAlpha) return EncodeWithAlpha(TArgbImage{FWidth, FHeight, FPixels});
  return EncodeBmp24(TBmpImage{FWidth, FHeight, FPixels});
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  // Out-of-range coordinates are ignored and do not call Changed().
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  FPixels[std::size_t(y) * FWidth + x] = ColorToPixel(ColorToRGB(color));
  Changed();
}

void TBitmap::SetTransparentColor(TColor color) {
  FTransparentAuto = false;
  FTransparentColor = color;
  // The version is bumped without calling Changed(), so FData is kept; only the transparency
  // setting differs.
  FVersion = NextVersion();
}

TColor TBitmap::TransparentColor() const {
  if (!FTransparentAuto) return FTransparentColor;
  if (Empty()) return clWhite;
  // Rows run top first, so row FHeight-1 is the bottom. The pixel's alpha is dropped.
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

}  // namespace kelhead
