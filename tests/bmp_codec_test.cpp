/*
 * Tests the BMP decoder and the 24- and 32-bit encoders by building files byte by byte. PackRows
 * lays out padded pixel rows, Build wraps them in a file header, an info header, optional masks
 * and a palette, and DecodeBmp must return the pixels as 0xAARRGGBB, top row first. The cases
 * cover paletted, direct-colour, bit-field, alpha and run-length data, with the suite's sample
 * files read from the source tree as references. Broken files are made by patching one field of a
 * known-good file, and each must raise EBmpError whose message names the fault and, where it has
 * one, its byte or pixel. A 32-bit file written here is also read back through QImage.
 */
#include <kelhead/graphics/BmpCodec.h>

#include <gtest/gtest.h>
#include <QImage>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

using TBytes = std::vector<std::uint8_t>;

// Byte offsets of fields in a file with a 40-byte info header.
constexpr int OffDataOffset = 10;
// The info header starts after the 14-byte file header, so each field lies at 14 plus its place in
// that header; the colour count is 32 bytes into it, hence 46.
constexpr int OffHeaderSize = 14;
constexpr int OffWidth = 18;
constexpr int OffHeight = 22;
constexpr int OffPlanes = 26;
constexpr int OffBitCount = 28;
constexpr int OffCompression = 30;
constexpr int OffClrUsed = 46;

// Low byte first, as the format stores its fields.
void Put16(TBytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void Put32(TBytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Overwrites a field already in place, so at + 1 must lie inside the buffer.
void Patch16(TBytes& b, int at, std::uint32_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
void Patch32(TBytes& b, int at, std::uint32_t v) {
  Patch16(b, at, v & 0xFFFF);
  Patch16(b, at + 2, v >> 16);
}

// Packs per-pixel values (palette indices, or raw 16/24/32-bit values),
// given top row first, into padded rows in file order.
TBytes PackRows(const std::vector<std::vector<std::uint32_t>>& rows, int bpp, bool topDown) {
  // Every row must have the width of the first.
  const std::size_t width = rows.front().size();
  // Rows are padded to whole 32-bit words: 35 pixels at 1 bit take 35 bits, rounded to 64, so 8
  // bytes; 3 pixels at 24 bits take 72 bits, rounded to 96, so 12 bytes.
  const std::size_t stride = (width * bpp + 31) / 32 * 4;
  TBytes out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Bottom-up files store the last picture row first, so callers always pass rows top first.
    const auto& row = rows[topDown ? r : rows.size() - 1 - r];
    TBytes packed(stride, 0);
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t v = row[x];
      if (bpp < 8) {
        const std::size_t bit = x * bpp;
        // Below 8 bits the leftmost pixel goes in the high bits: at 4 bits pixel 0 shifts by 4
        // into the high nibble and pixel 1 by 0 into the low one; at 1 bit pixel 0 shifts by 7.
        packed[bit / 8] |= std::uint8_t(v << (8 - bpp - bit % 8));
      } else {
        // Wider values are stored low byte first, so 0x112233 at 24 bits becomes 33, 22, 11, blue
        // first.
        for (int i = 0; i < bpp / 8; ++i) packed[x * (bpp / 8) + i] = std::uint8_t(v >> (8 * i));
      }
    }
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

// Describes a file with a 40-byte (or larger) info header.
struct TBmpFile {
  int Width = 0;
  int Height = 0;  // negative for top-down
  int Bpp = 0;
  std::uint32_t Compression = 0;
  std::uint32_t HeaderSize = 40;
  std::vector<std::uint32_t> Palette = {};  // 0xRRGGBB, written as B,G,R,0
  // Zero lets the decoder take the full palette for the depth, 1 << Bpp entries.
  std::uint32_t ClrUsed = 0;
  std::vector<std::uint32_t> Masks = {};  // after a 40-byte header, or inside a larger one
  TBytes Data = {};
};

TBytes Build(const TBmpFile& f) {
  TBytes header;
  Put32(header, f.HeaderSize);
  Put32(header, std::uint32_t(f.Width));
  Put32(header, std::uint32_t(f.Height));
  Put16(header, 1);
  Put16(header, std::uint32_t(f.Bpp));
  Put32(header, f.Compression);
  Put32(header, std::uint32_t(f.Data.size()));
  Put32(header, 2835);
  Put32(header, 2835);
  Put32(header, f.ClrUsed);
  Put32(header, 0);
  for (std::uint32_t m : f.Masks) Put32(header, m);  // masks directly follow the 40 bytes
  // Padding to a larger header size leaves masks written inside it from byte 40 on, where 56-,
  // 108- and 124-byte headers keep them; with a 40-byte header nothing is padded and the masks
  // stay after it.
  if (f.HeaderSize > 40) header.resize(f.HeaderSize, 0);
  for (std::uint32_t c : f.Palette) {
    header.push_back(std::uint8_t(c));
    header.push_back(std::uint8_t(c >> 8));
    header.push_back(std::uint8_t(c >> 16));
    header.push_back(0);
  }
  TBytes file = {'B', 'M'};
  // Pixels begin after the 14-byte file header and everything in header, masks and palette
  // included; for ValidFourBitFile that is 14 + 40 + 64 = 118.
  const std::uint32_t dataOffset = 14 + std::uint32_t(header.size());
  Put32(file, dataOffset + std::uint32_t(f.Data.size()));
  Put32(file, 0);
  Put32(file, dataOffset);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), f.Data.begin(), f.Data.end());
  return file;
}

// The decoder reports opaque pixels with alpha 0xFF, so expected colours are given as RGB and
// raised here.
std::vector<std::uint32_t> Opaque(std::vector<std::uint32_t> rgb) {
  for (auto& c : rgb) c |= 0xFF000000u;
  return rgb;
}

// Returns the message, or "<no error>" when decoding succeeds, so tests can search for a fragment
// and print what they got.
std::string ErrorOf(const TBytes& file) {
  try {
    DecodeBmp(file);
  } catch (const EBmpError& e) {
    return e.what();
  }
  return "<no error>";
}

// --- Paletted depths ------------------------------------------------------

struct TPalettedCase {
  int Bpp;
  int Width;  // chosen so rows need padding
  std::uint32_t ClrUsed;
};

class BmpPalettedTest : public ::testing::TestWithParam<TPalettedCase> {};

TEST_P(BmpPalettedTest, DecodesIndicesThroughPalette) {
  // With ClrUsed 0 the palette holds 1 << Bpp entries, otherwise ClrUsed, so the case {4, 7, 5}
  // has 5.
  const auto [bpp, width, clrUsed] = GetParam();
  const std::vector<std::uint32_t> full = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF, 0xABCDEF};
  const std::size_t count = clrUsed ? clrUsed : (1u << bpp);
  std::vector<std::uint32_t> palette(count);
  // Adding the index keeps repeated entries apart: entry 6 of the 8-bit palette is 0xFF0000 + 6.
  for (std::size_t i = 0; i < count; ++i) palette[i] = full[i % full.size()] + std::uint32_t(i);

  const int height = 3;
  std::vector<std::vector<std::uint32_t>> rows(height, std::vector<std::uint32_t>(width));
  std::vector<std::uint32_t> expected;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Indices run x + 2y modulo the palette size, so each stays inside it and neighbouring rows
      // differ.
      rows[y][x] = std::uint32_t(x + 2 * y) % count;
      expected.push_back(0xFF000000u | palette[rows[y][x]]);
    }

  // The same rows stored either way must decode to the same top-first pixels.
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    const TBytes file = Build({.Width = width,
                               .Height = topDown ? -height : height,
                               .Bpp = bpp,
                               .Palette = palette,
                               .ClrUsed = clrUsed,
                               .Data = PackRows(rows, bpp, topDown)});
    const TBmpImage image = DecodeBmp(file);
    EXPECT_EQ(image.Width, width);
    EXPECT_EQ(image.Height, height);
    EXPECT_EQ(image.Pixels, expected);
  }
}

// Each width leaves padding: 35 at 1 bit fills 35 of 64 bits, 7 at 4 bits 28 of 32, 5 at 8 bits 40
// of 64; the ClrUsed cases use a short palette.
INSTANTIATE_TEST_SUITE_P(Depths, BmpPalettedTest,
                         ::testing::Values(TPalettedCase{1, 35, 0}, TPalettedCase{4, 9, 0}, TPalettedCase{4, 7, 5},
                                           TPalettedCase{8, 5, 0}, TPalettedCase{8, 6, 3}));

// A 12-byte core header holds a 16-bit width and height and is followed by 3-byte palette entries,
// B, G, R, with no fourth byte.
TEST(BmpCodecTest, DecodesCoreHeaderWithThreeBytePaletteEntries) {
  TBytes file = {'B', 'M'};
  Put32(file, 0);  // file size, not relied upon
  Put32(file, 0);
  // Data starts after the file header, the 12-byte header and two 3-byte entries: 14 + 12 + 6 =
  // 32.
  Put32(file, 14 + 12 + 2 * 3);
  Put32(file, 12);
  Put16(file, 3);  // width
  Put16(file, 2);  // height, bottom-up
  Put16(file, 1);
  Put16(file, 1);
  // Entry 0 reads as 0x112233 and entry 1 as 0xAABBCC.
  file.insert(file.end(), {0x33, 0x22, 0x11, 0xCC, 0xBB, 0xAA});
  const TBytes data = PackRows({{0, 1, 1}, {1, 0, 0}}, 1, false);
  file.insert(file.end(), data.begin(), data.end());

  const TBmpImage image = DecodeBmp(file);
  ASSERT_EQ(image.Width, 3);
  ASSERT_EQ(image.Height, 2);
  EXPECT_EQ(image.Pixels, Opaque({0x112233, 0xAABBCC, 0xAABBCC, 0xAABBCC, 0x112233, 0x112233}));
}

// --- Direct colour depths -------------------------------------------------

TEST(BmpCodecTest, Encode24RoundTripsAndPadsRows) {
  const TBmpImage source{3, 2, Opaque({0x010203, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x7F807E})};
  const TBytes file = EncodeBmp24(source);
  const std::size_t stride = 12;  // 9 bytes of pixels padded to 12
  // 54 is the 14-byte file header plus the 40-byte info header; 24-bit files carry no palette.
  ASSERT_EQ(file.size(), 54 + 2 * stride);
  EXPECT_EQ(file[OffBitCount], 24);
  // Bottom-up: the first stored pixel is the bottom-left one, as B,G,R.
  EXPECT_EQ(file[54], 0xFF);
  EXPECT_EQ(file[55], 0x00);
  EXPECT_EQ(file[56], 0x00);

  const TBmpImage back = DecodeBmp(file);
  EXPECT_EQ(back.Width, 3);
  EXPECT_EQ(back.Height, 2);
  EXPECT_EQ(back.Pixels, source.Pixels);
}

TEST(BmpCodecTest, EncodersRejectInconsistentImages) {
  // Both encoders refuse a zero width, a pixel count that does not match 2 x 2, and a side of
  // 16385, one past the limit the decoder also enforces.
  for (const auto& encode : {EncodeBmp24, EncodeBmp32}) {
    EXPECT_THROW(encode(TBmpImage{0, 1, {}}), EBmpError);
    EXPECT_THROW(encode(TBmpImage{2, 2, Opaque({1, 2, 3})}), EBmpError);
    EXPECT_THROW(encode(TBmpImage{16385, 1, std::vector<std::uint32_t>(16385)}), EBmpError);
  }
}

// A negative height marks top-down data, so rows come in picture order.
TEST(BmpCodecTest, Decodes24BitTopDown) {
  const TBytes file = Build(
      {.Width = 2, .Height = -2, .Bpp = 24, .Data = PackRows({{0x112233, 0x445566}, {0x778899, 0xAABBCC}}, 24, true)});
  EXPECT_EQ(DecodeBmp(file).Pixels, Opaque({0x112233, 0x445566, 0x778899, 0xAABBCC}));
}

// Without colour masks the fourth byte is dropped, so 0x80 in the top byte still yields an opaque
// pixel.
TEST(BmpCodecTest, Decodes32BitIgnoringAlphaByte) {
  const TBytes file =
      Build({.Width = 2, .Height = 1, .Bpp = 32, .Data = PackRows({{0x00123456, 0x80FEDCBA}}, 32, false)});
  EXPECT_EQ(DecodeBmp(file).Pixels, Opaque({0x123456, 0xFEDCBA}));
}

// Pixel 0x00563412 yields 0x123456 under these masks; they are found after a 40-byte header and at
// byte 40 of the 108- and 124-byte ones.
TEST(BmpCodecTest, Decodes32BitBitfieldsAfterInfoHeaderAndInsideV5Header) {
  // Red in the lowest byte, blue in the third: the reverse of the default.
  const std::vector<std::uint32_t> masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
  const TBytes data = PackRows({{0x00563412, 0x00BADCFE}}, 32, false);
  for (std::uint32_t headerSize : {40u, 108u, 124u}) {
    SCOPED_TRACE(headerSize);
    const TBytes file = Build(
        {.Width = 2, .Height = 1, .Bpp = 32, .Compression = 3, .HeaderSize = headerSize, .Masks = masks, .Data = data});
    EXPECT_EQ(DecodeBmp(file).Pixels, Opaque({0x123456, 0xFEDCBA}));
  }
}

// Uncompressed 16-bit data has five bits per channel; a full field reads as 0xFF, and 0x4210, 16
// in each field, as 0x84. The masked case is 5-6-5, where green 0x0400 is 32 of 63 and reads as
// 0x82.
TEST(BmpCodecTest, Decodes16Bit555And565) {
  const TBytes rgb555 =
      Build({.Width = 4, .Height = 1, .Bpp = 16, .Data = PackRows({{0x7C00, 0x03E0, 0x001F, 0x4210}}, 16, false)});
  EXPECT_EQ(DecodeBmp(rgb555).Pixels, Opaque({0xFF0000, 0x00FF00, 0x0000FF, 0x848484}));

  const TBytes rgb565 = Build({.Width = 3,
                               .Height = 1,
                               .Bpp = 16,
                               .Compression = 3,
                               .Masks = {0xF800, 0x07E0, 0x001F},
                               .Data = PackRows({{0xF800, 0x07E0, 0x0400}}, 16, false)});
  EXPECT_EQ(DecodeBmp(rgb565).Pixels, Opaque({0xFF0000, 0x00FF00, 0x008200}));
}

// --- Alpha channel --------------------------------------------------------

constexpr std::uint32_t BitFields = 3;
constexpr std::uint32_t AlphaBitFields = 6;

// In these cases alpha is read only with a bit-field compression, a contiguous alpha mask in the
// header or in a fourth mask, and some pixel with nonzero alpha; otherwise each pixel comes back
// opaque and Alpha is false.
TEST(BmpAlphaTest, AlphaIsReadWhereTheFileGivesAnAlphaMask) {
  const std::vector<std::uint32_t> argb = {0x80123456, 0x00FEDCBA, 0xFF010203};
  // Masks come red, green, blue, alpha, the order Build writes them.
  const std::vector<std::uint32_t> masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  const std::vector<std::uint32_t> noAlphaMask = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
  const TBytes data = PackRows({argb}, 32, false);
  const TBytes clear = PackRows({{0x00123456, 0x00FEDCBA, 0x00010203}}, 32, false);
  struct TCase {
    const char* Name;
    TBmpFile File;
    bool Alpha;
    std::vector<std::uint32_t> Expected;
  };
  const TCase cases[] = {
      {"version 5 header",
       {.Width = 3, .Height = 1, .Bpp = 32, .Compression = BitFields, .HeaderSize = 124, .Masks = masks, .Data = data},
       true,
       argb},
      {"version 4 header",
       {.Width = 3, .Height = 1, .Bpp = 32, .Compression = BitFields, .HeaderSize = 108, .Masks = masks, .Data = data},
       true,
       argb},
      {"56-byte header",
       {.Width = 3, .Height = 1, .Bpp = 32, .Compression = BitFields, .HeaderSize = 56, .Masks = masks, .Data = data},
       true,
       argb},
      {"four masks after a 40-byte header",
       {.Width = 3, .Height = 1, .Bpp = 32, .Compression = AlphaBitFields, .Masks = masks, .Data = data},
       true,
       argb},
      {"16 bits with one alpha bit",
       {.Width = 2,
        .Height = 1,
        .Bpp = 16,
        .Compression = BitFields,
        .HeaderSize = 124,
        .Masks = {0x7C00, 0x03E0, 0x001F, 0x8000},
        .Data = PackRows({{0xFC00, 0x001F}}, 16, false)},
       true,
       {0xFFFF0000, 0x000000FF}},
      // The first pixel, right after the masks, would pass for an alpha mask.
      {"three masks after a 40-byte header: opaque",
       {.Width = 3,
        .Height = 1,
        .Bpp = 32,
        .Compression = BitFields,
        .Masks = {masks[0], masks[1], masks[2]},
        .Data = PackRows({{0xFF000000, 0x00FEDCBA, 0x80010203}}, 32, false)},
       false,
       Opaque({0x000000, 0xFEDCBA, 0x010203})},
      {"BI_RGB leaves the header's alpha mask unused",
       {.Width = 3, .Height = 1, .Bpp = 32, .HeaderSize = 124, .Masks = masks, .Data = data},
       false,
       Opaque(argb)},
      {"no alpha mask",
       {.Width = 3,
        .Height = 1,
        .Bpp = 32,
        .Compression = BitFields,
        .HeaderSize = 124,
        .Masks = noAlphaMask,
        .Data = data},
       false,
       Opaque(argb)},
      {"alpha zero everywhere: bits left unused",
       {.Width = 3, .Height = 1, .Bpp = 32, .Compression = BitFields, .HeaderSize = 124, .Masks = masks, .Data = clear},
       false,
       Opaque(argb)},
      {"alpha mask not one run of bits: ignored",
       {.Width = 3,
        .Height = 1,
        .Bpp = 32,
        .Compression = BitFields,
        .HeaderSize = 124,
        .Masks = {masks[0], masks[1], masks[2], 0xA0000000},
        .Data = data},
       false,
       Opaque(argb)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBmpImage image;
    // Build is run again inside the message so that a throw shows its text.
    ASSERT_NO_THROW(image = DecodeBmp(Build(c.File))) << ErrorOf(Build(c.File));
    EXPECT_EQ(image.Alpha, c.Alpha);
    EXPECT_EQ(image.Pixels, c.Expected);
  }
}

TEST(BmpAlphaTest, Encode32KeepsEveryPixelWithItsAlpha) {
  const TBmpImage source{3, 2, {0x80102030, 0x00FF00FF, 0xFFFFFFFF, 0x01000000, 0xFE7F807E, 0x40ABCDEF}, true};
  const TBytes file = EncodeBmp32(source);
  // A 124-byte header follows the file header, and rows of 3 x 4 bytes need no padding: 14 + 124 +
  // 24.
  ASSERT_EQ(file.size(), 14 + 124 + 2 * 12u);
  EXPECT_EQ(file[OffHeaderSize], 124);
  EXPECT_EQ(file[OffBitCount], 32);
  EXPECT_EQ(file[OffCompression], BitFields);
  // Bottom-up: the first stored pixel is the bottom-left one, as B,G,R,A.
  EXPECT_EQ(TBytes(file.begin() + 138, file.begin() + 142), (TBytes{0x00, 0x00, 0x00, 0x01}));

  const TBmpImage back = DecodeBmp(file);
  EXPECT_TRUE(back.Alpha);
  EXPECT_EQ(back.Width, 3);
  EXPECT_EQ(back.Height, 2);
  EXPECT_EQ(back.Pixels, source.Pixels);

  // Another program's reader sees the same pixels.
  QImage other;
  ASSERT_TRUE(other.loadFromData(file.data(), int(file.size()), "BMP"));
  // Converted to non-premultiplied ARGB32, pixel() returns 0xAARRGGBB values that compare directly
  // with the source, row 0 being the top.
  other = other.convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(other.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(other.pixel(x, y), source.Pixels[std::size_t(y) * 3 + x]) << x << "," << y;
}

// --- Malformed input ------------------------------------------------------

// 3 x 2 pixels, 4 bits per pixel, full 16-colour palette: 14 + 40 + 64 + 2 * 4 bytes.
TBytes ValidFourBitFile() {
  std::vector<std::uint32_t> palette(16);
  // Entry i is i * 0x10 in every channel, so index 1 reads 0x101010 and 15 reads 0xF0F0F0.
  for (std::uint32_t i = 0; i < 16; ++i) palette[i] = i * 0x101010;
  return Build(
      {.Width = 3, .Height = 2, .Bpp = 4, .Palette = palette, .Data = PackRows({{1, 2, 3}, {15, 14, 13}}, 4, false)});
}

TEST(BmpCodecTest, ValidFourBitFixtureDecodes) {
  EXPECT_EQ(DecodeBmp(ValidFourBitFile()).Pixels, Opaque({0x101010, 0x202020, 0x303030, 0xF0F0F0, 0xE0E0E0, 0xD0D0D0}));
}

// Each case breaks one thing in a fresh copy of the valid file. The data offset stays 118, so a
// smaller ClrUsed shortens only the palette read; the first pixel in file order, bottom-left and
// so (0, 1) counted from the top, is index 15 and is the first outside. Dropping one byte leaves
// 125 of 126, and a height of 3 needs 118 + 3 * 4 = 130.
TEST(BmpCodecTest, MalformedFilesThrowNamingTheProblem) {
  struct TCase {
    const char* Name;
    std::function<void(TBytes&)> Break;
    const char* Fragment;
  };
  // A palette of 17 entries is one more than 4 bits can index; an offset of 20 lands inside the 54
  // header bytes; INT_MIN cannot be negated into a row count; 5000 x 5000 = 25000000 pixels keeps
  // each side under 16384 but not the total.
  const TCase cases[] = {
      {"empty", [](TBytes& b) { b.clear(); }, "empty file"},
      {"signature", [](TBytes& b) { b[0] = 'X'; }, "bad signature"},
      {"short header size", [](TBytes& b) { Patch32(b, OffHeaderSize, 20); }, "header too short"},
      {"huge header size", [](TBytes& b) { Patch32(b, OffHeaderSize, 0xFFFFFFF0); }, "bitmap header cut short"},
      {"zero width", [](TBytes& b) { Patch32(b, OffWidth, 0); }, "width must be positive"},
      {"negative width", [](TBytes& b) { Patch32(b, OffWidth, std::uint32_t(-3)); }, "width must be positive (got -3)"},
      {"zero height", [](TBytes& b) { Patch32(b, OffHeight, 0); }, "height must not be zero"},
      {"wide", [](TBytes& b) { Patch32(b, OffWidth, 16385); }, "each side at most 16384"},
      {"most negative height", [](TBytes& b) { Patch32(b, OffHeight, std::uint32_t(INT_MIN)); }, "too large"},
      {"too many pixels",
       [](TBytes& b) {
         Patch32(b, OffWidth, 5000);
         Patch32(b, OffHeight, 5000);
       },
       "at most 16777216 pixels"},
      {"planes", [](TBytes& b) { Patch16(b, OffPlanes, 2); }, "plane count must be 1"},
      {"bit depth", [](TBytes& b) { Patch16(b, OffBitCount, 2); }, "unsupported bit depth 2"},
      {"rle8 at 4 bits", [](TBytes& b) { Patch32(b, OffCompression, 1); },
       "RLE8 compression needs 8 bits per pixel (got 4)"},
      {"jpeg", [](TBytes& b) { Patch32(b, OffCompression, 4); }, "unsupported compression type 4"},
      {"bitfields at 4 bits", [](TBytes& b) { Patch32(b, OffCompression, 3); }, "colour masks need 16 or 32 bits"},
      {"palette too large", [](TBytes& b) { Patch32(b, OffClrUsed, 17); },
       "palette of 17 colours is too large for 4 bits"},
      {"index outside palette", [](TBytes& b) { Patch32(b, OffClrUsed, 3); },
       "palette index 15 outside the palette of 3 colours at pixel (0, 1)"},
      {"index equal to the palette size", [](TBytes& b) { Patch32(b, OffClrUsed, 15); },
       "palette index 15 outside the palette of 15 colours at pixel (0, 1)"},
      {"data offset past end", [](TBytes& b) { Patch32(b, OffDataOffset, 0xFFFFFFFF); },
       "data offset 4294967295 outside the file"},
      {"data offset in header", [](TBytes& b) { Patch32(b, OffDataOffset, 20); }, "points into the bitmap header"},
      {"data cut short", [](TBytes& b) { b.pop_back(); }, "bitmap data cut short at byte 125 (needs 126)"},
      {"data needs more rows", [](TBytes& b) { Patch32(b, OffHeight, 3); },
       "bitmap data cut short at byte 126 (needs 130)"},
      {"palette cut short", [](TBytes& b) { b.resize(60); }, "palette cut short at byte 60 (needs 118)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBytes file = ValidFourBitFile();
    c.Break(file);
    EXPECT_NE(ErrorOf(file).find(c.Fragment), std::string::npos)
        << "message: " << ErrorOf(file) << "\nexpected to contain: " << c.Fragment;
  }
}

TEST(BmpCodecTest, NonContiguousColourMaskIsRejected) {
  // The red mask 0xF0F0 has a gap between its bits; unlike an odd alpha mask, which is ignored, a
  // broken colour mask is an error.
  const TBytes file = Build(
      {.Width = 1, .Height = 1, .Bpp = 16, .Compression = 3, .Masks = {0xF0F0, 0x0F00, 0x000F}, .Data = {0, 0, 0, 0}});
  EXPECT_NE(ErrorOf(file).find("red colour mask is not a contiguous"), std::string::npos) << ErrorOf(file);
}

// Every prefix shorter than a decodable file must throw; the 32-bit file covers a 124-byte header
// with masks, the 4-bit one a palette.
TEST(BmpCodecTest, FileCutAtEveryOffsetThrows) {
  const TBytes alpha = EncodeBmp32(TBmpImage{3, 2, {0x80FF0000, 0, 0xFF00FF00, 0x40FFFFFF, 0x12345678, 0xFF}, true});
  for (const TBytes& file : {ValidFourBitFile(), alpha}) {
    SCOPED_TRACE(file.size());
    ASSERT_EQ(ErrorOf(file), "<no error>");
    for (std::size_t length = 0; length < file.size(); ++length) {
      const TBytes cut(file.begin(), file.begin() + std::ptrdiff_t(length));
      EXPECT_THROW(DecodeBmp(cut), EBmpError) << "cut at " << length;
    }
  }
}

// --- Run-length compressed files ------------------------------------------

constexpr std::uint32_t Rle8 = 1;
constexpr std::uint32_t Rle4 = 2;

// Index i is colour 0x0i0i0i + 0x100000 * i, so every index reads distinctly.
std::vector<std::uint32_t> RlePalette(int count) {
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < count; ++i) palette.push_back(std::uint32_t(i) * 0x110101);
  return palette;
}

// Expected pixels, top row first, given as palette indices.
std::vector<std::uint32_t> Indexed(const std::vector<std::uint32_t>& indices) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t i : indices) out.push_back(0xFF000000u | (i * 0x110101));
  return out;
}

// A missing file yields no bytes, which the caller's size check catches.
TBytes ReadFixture(const char* name) {
  const std::filesystem::path path = std::filesystem::path(KELHEAD_SOURCE_DIR) / "tests/images/bmpsuite" / name;
  std::ifstream in(path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), {});
}

// The suite's compressed files show the same picture as their uncompressed
// twins (whose pixels equal the suite's reference PNGs).
TEST(BmpRunLengthTest, SuiteFilesMatchTheirUncompressedTwins) {
  for (const auto& [compressed, plain] : {std::pair{"pal4rle.bmp", "pal4.bmp"}, std::pair{"pal8rle.bmp", "pal8.bmp"}}) {
    SCOPED_TRACE(compressed);
    const TBytes file = ReadFixture(compressed);
    ASSERT_GT(file.size(), 1000u);
    // The compression byte tells the 4-bit run-length file (2) from the 8-bit one (1).
    EXPECT_EQ(file[OffCompression], std::string(compressed) == "pal4rle.bmp" ? Rle4 : Rle8);
    const TBmpImage image = DecodeBmp(file);
    const TBmpImage reference = DecodeBmp(ReadFixture(plain));
    EXPECT_EQ(image.Width, 127);
    EXPECT_EQ(image.Height, 64);
    EXPECT_EQ(image.Pixels, reference.Pixels);
  }
}

struct TRleCase {
  const char* Name;
  int Bpp;
  int Width;
  int Height;
  TBytes Data;
  std::vector<std::uint32_t> Expected;  // palette indices, top row first
};

// Hand-made files: the data is written bottom line first, as the codes run.
TEST(BmpRunLengthTest, DecodesEveryKindOfCode) {
  // Codes are byte pairs: a count and an index fill that many pixels; 0, 0 ends the line, 0, 1 the
  // bitmap, 0, 2 moves right and up by the next two bytes, and 0, n above 2 gives n literal
  // indices padded to an even byte count. In the delta case 6 lands at column 0, the move of 2
  // right and 1 up reaches column 3 of the next line, and 7 goes there.
  const TRleCase cases[] = {
      {"rle8 encoded runs and end of line",
       8,
       3,
       2,
       {2, 5, 1, 7, 0, 0, 3, 9, 0, 1},
       {9, 9, 9,  //
        5, 5, 7}},
      {"rle8 literal run padded to an even length", 8, 4, 1, {0, 3, 1, 2, 3, 0, 1, 4, 0, 1}, {1, 2, 3, 4}},
      {"rle4 encoded run alternates nibbles", 4, 5, 1, {5, 0x3A, 0, 1}, {3, 10, 3, 10, 3}},
      {"rle4 odd literal run, high nibble first, padded", 4, 4, 1, {0, 3, 0x12, 0x30, 1, 0xF0, 0, 1}, {1, 2, 3, 15}},
      {"delta leaves skipped pixels at index 0",
       8,
       4,
       3,
       {1, 6, 0, 2, 2, 1, 1, 7, 0, 1},
       {0, 0, 0, 0,  //
        0, 0, 0, 7,  //
        6, 0, 0, 0}},
      {"early end of line and of bitmap leave index 0",
       8,
       3,
       3,
       {1, 4, 0, 0, 2, 5, 0, 1},
       {0, 0, 0,  //
        5, 5, 0,  //
        4, 0, 0}},
      {"end of line after the last line, no end-of-bitmap mark",
       8,
       2,
       2,
       {2, 1, 0, 0, 2, 2, 0, 0},
       {2, 2,  //
        1, 1}},
  };
  for (const TRleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // ClrUsed 16 gives a 64-byte palette at both depths, so data starts at byte 118, as the error
    // cases count.
    const TBytes file = Build({.Width = c.Width,
                               .Height = c.Height,
                               .Bpp = c.Bpp,
                               .Compression = c.Bpp == 8 ? Rle8 : Rle4,
                               .Palette = RlePalette(16),
                               .ClrUsed = 16,
                               .Data = c.Data});
    TBmpImage image;
    ASSERT_NO_THROW(image = DecodeBmp(file)) << ErrorOf(file);
    EXPECT_EQ(image.Width, c.Width);
    EXPECT_EQ(image.Height, c.Height);
    EXPECT_EQ(image.Pixels, Indexed(c.Expected));
  }
}

// The pixel data starts at byte 14 + 40 + 16 * 4 = 118; messages name the
// byte where the offending code starts.
TEST(BmpRunLengthTest, CorruptRunsAreErrorsNamingTheirPlace) {
  struct TCase {
    const char* Name;
    std::uint32_t Compression;
    int Bpp;
    int Height;  // negative for top-down; the width is always 4
    TBytes Data;
    const char* Fragment;
  };
  const TCase cases[] = {
      {"encoded run past the end of the line",
       Rle8,
       8,
       2,
       {3, 1, 2, 1, 0, 1},
       "run of 2 pixels passes the end of the line (width 4) at byte 120 (line 0 from the "
       "bottom, column 3)"},
      {"literal run past the end of the line",
       Rle4,
       4,
       2,
       {0, 5, 0x11, 0x11, 0x10, 0, 0, 1},
       "run of 5 pixels passes the end of the line (width 4) at byte 118"},
      {"run past the last line",
       Rle8,
       8,
       1,
       {4, 1, 0, 0, 1, 1, 0, 1},
       "run of 1 pixels past the last line at byte 122 (line 1 from the bottom"},
      {"delta past the end of the line",
       Rle8,
       8,
       2,
       {2, 1, 0, 2, 3, 0, 0, 1},
       "delta of 3 pixels passes the end of the line (width 4) at byte 120"},
      {"delta past the last line",
       Rle8,
       8,
       2,
       {0, 2, 0, 2, 0, 1},
       "delta of 2 lines moves past the last line at byte 118"},
      {"delta cut short", Rle8, 8, 2, {0, 2, 1}, "delta cut short at byte 118"},
      {"literal run cut short", Rle8, 8, 2, {0, 4, 1, 2, 3}, "literal run of 4 pixels cut short at byte 118"},
      {"data ends before the picture is complete",
       Rle8,
       8,
       2,
       {4, 1, 0, 0},
       "run-length data ends early at byte 122 (line 1 from the bottom, column 0): no "
       "end-of-bitmap mark"},
      {"data ends inside a code", Rle8, 8, 2, {4, 1, 0}, "run-length data ends early at byte 120"},
      {"index outside the palette",
       Rle8,
       8,
       1,
       {1, 16, 0, 1},
       "palette index 16 outside the palette of 16 colours at pixel (0, 0)"},
      {"rle4 at 8 bits", Rle4, 8, 1, {}, "RLE4 compression needs 4 bits per pixel (got 8)"},
      {"top-down", Rle8, 8, -1, {4, 1, 0, 1}, "run-length compressed bitmaps cannot be top-down"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBytes data = c.Data;
    if (data.empty()) data = {0, 1};  // the header is at fault, not the data
    const TBytes file = Build({.Width = 4,
                               .Height = c.Height,
                               .Bpp = c.Bpp,
                               .Compression = c.Compression,
                               .Palette = RlePalette(16),
                               .ClrUsed = 16,
                               .Data = data});
    EXPECT_NE(ErrorOf(file).find(c.Fragment), std::string::npos)
        << "message: " << ErrorOf(file) << "\nexpected to contain: " << c.Fragment;
  }
}

// Both depths encode the same two lines; cutting off any tail must throw.
TEST(BmpRunLengthTest, FileCutAtEveryOffsetThrows) {
  for (int bpp : {4, 8}) {
    SCOPED_TRACE(bpp);
    // A literal line, an end of line, an encoded line, the end of bitmap.
    const TBytes data =
        bpp == 8 ? TBytes{0, 4, 1, 2, 3, 4, 0, 0, 4, 5, 0, 1} : TBytes{0, 4, 0x12, 0x34, 0, 0, 4, 0x55, 0, 1};
    const TBytes file = Build({.Width = 4,
                               .Height = 2,
                               .Bpp = bpp,
                               .Compression = bpp == 8 ? Rle8 : Rle4,
                               .Palette = RlePalette(16),
                               .ClrUsed = 16,
                               .Data = data});
    ASSERT_EQ(ErrorOf(file), "<no error>");
    for (std::size_t length = 0; length < file.size(); ++length) {
      const TBytes cut(file.begin(), file.begin() + std::ptrdiff_t(length));
      EXPECT_THROW(DecodeBmp(cut), EBmpError) << "cut at " << length;
    }
  }
}

}  // namespace
