// How a picture with an alpha channel (read from a PNG file, say) is stored
// as a bitmap, and how a bitmap keeps that alpha as it is copied and cut.

#include <kelhead/graphics/AlphaKey.h>
#include <kelhead/graphics/Bitmap.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace kelhead;

namespace {

constexpr std::uint32_t Invisible = 0xFF000000u | InvisiblePictureColour;

TEST(AlphaKeyTest, PictureIsStoredAsItLooks) {
  struct TCase {
    const char* Name;
    std::vector<std::uint32_t> Pixels;  // 2 x 2, 0xAARRGGBB
    bool Alpha;                         // stored with its alpha channel
    std::vector<std::uint32_t> Stored;
  };
  const TCase cases[] = {
      {"every alpha kept exactly",
       {0x00ABCDEF, 0xC0102030, 0xFFFF00FF, 0x7FFFFFFF},
       true,
       {0x00ABCDEF, 0xC0102030, 0xFFFF00FF, 0x7FFFFFFF}},
      {"an opaque picture keeps its bottom-left colour",
       {0xFFFF00FF, 0xFF102030, 0xFF00A000, 0xFF00A000},
       true,
       {0xFFFF00FF, 0xFF102030, 0xFF00A000, 0xFF00A000}},
      {"one faint pixel is enough to show",
       {0x00000000, 0x00000000, 0x01FF0000, 0x00000000},
       true,
       {0x00000000, 0x00000000, 0x01FF0000, 0x00000000}},
      {"nothing shows: one colour, the transparent one",
       {0x00ABCDEF, 0x00000000, 0x00FF00FF, 0x00FFFFFF},
       false,
       {Invisible, Invisible, Invisible, Invisible}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap bitmap;
    bitmap.LoadFromData(EncodeWithAlpha(TArgbImage{2, 2, c.Pixels}));
    EXPECT_EQ(bitmap.HasAlpha(), c.Alpha);
    EXPECT_EQ(bitmap.Pixels(), c.Stored);
    if (!c.Alpha) {
      EXPECT_EQ(ColorToPixel(bitmap.TransparentColor()), Invisible);
    }
  }
  EXPECT_THROW(EncodeWithAlpha(TArgbImage{0, 0, {}}), EBmpError);
  EXPECT_THROW(EncodeWithAlpha(TArgbImage{16384, 16384, {}}), EBmpError);
}

// A bitmap with alpha keeps it when copied and when narrowed to its left
// cell, and the cell saves and reads back as it looks.
TEST(AlphaKeyTest, CopiesAndNarrowerWidthsKeepTheAlpha) {
  struct TCut {
    const char* Name;
    TArgbImage Strip;
    int Width;
    bool Alpha;  // after saving and reading back
    std::vector<std::uint32_t> Kept;
  };
  const TCut cuts[] = {
      {"left cell of a strip",
       {4, 2, {0x80FF0000, 0x00ABCDEF, 0xFF00FF00, 0xFF0000FF, 0x00FFFFFF, 0xFF000000, 0x40123456, 0xFFFFFFFF}},
       2,
       true,
       {0x80FF0000, 0x00ABCDEF, 0x00FFFFFF, 0xFF000000}},
      {"left cell that shows nothing", {2, 1, {0x00000000, 0x80FF0000}}, 1, false, {Invisible}},
  };
  for (const TCut& cut : cuts) {
    SCOPED_TRACE(cut.Name);
    TBitmap strip;
    strip.LoadFromData(EncodeWithAlpha(cut.Strip));
    TBitmap cell;
    cell.Assign(&strip);
    EXPECT_TRUE(cell.HasAlpha());
    EXPECT_EQ(cell.Pixels(), cut.Strip.Pixels);
    cell.SetWidth(cut.Width);
    TBitmap read;
    read.LoadFromData(cell.SaveToData());
    EXPECT_EQ(read.HasAlpha(), cut.Alpha);
    EXPECT_EQ(read.Pixels(), cut.Kept);
    if (!cut.Alpha) {
      EXPECT_EQ(ColorToPixel(read.TransparentColor()), Invisible);
    }
    cell.Assign(nullptr);
    EXPECT_FALSE(cell.HasAlpha());
  }
}

}  // namespace
