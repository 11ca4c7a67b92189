// Which colour the pixels an alpha channel leaves out take when a picture
// becomes a glyph with a transparent colour.

#include "graphics/AlphaKey.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

TEST(AlphaKeyTest, KeyIsAColourNoKeptPixelHas) {
  struct TCase {
    const char* Name;
    std::vector<std::uint32_t> Pixels;  // 0xAARRGGBB
    std::optional<std::uint32_t> Key;
  };
  const TCase cases[] = {
      {"nothing left out", {0xFFFF00FF, 0x80123456}, std::nullopt},
      {"magenta free", {0xFF000000, 0x00FF00FF, 0xFFFFFFFF}, 0xFF00FF},
      {"magenta only under a left-out pixel", {0x7FFF00FF, 0xFF102030}, 0xFF00FF},
      {"magenta kept at half alpha", {0x80FF00FF, 0x00000000}, 0xFF00FE},
      {"magenta and its neighbours taken",
       {0xFFFF00FF, 0xFFFF00FE, 0xFFFF00FD, 0x00000000}, 0xFF00FC},
      {"kept alpha does not make colours differ",
       {0xFFFF00FF, 0x90FF00FE, 0x10FF00FD}, 0xFF00FD},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ChooseTransparentKey(c.Pixels), c.Key);
  }
}

TEST(AlphaKeyTest, KeyWrapsRoundWhenEveryColourDownToBlackIsTaken) {
  std::vector<std::uint32_t> pixels;
  for (std::uint32_t c = 0; c <= 0xFF00FF; ++c) pixels.push_back(0xFF000000u | c);
  pixels.push_back(0x00000000u);
  EXPECT_EQ(ChooseTransparentKey(pixels), 0xFFFFFFu);
}

TEST(AlphaKeyTest, EncodedPictureKeepsKeptPixelsOpaqueAndKeysTheRest) {
  const TArgbImage picture{2, 2, {0x00ABCDEF, 0xC0102030, 0xFFFF00FF, 0x20FFFFFF}};
  const TBmpImage decoded = DecodeBmp(EncodeWithTransparentKey(picture));
  EXPECT_EQ(decoded.Width, 2);
  EXPECT_EQ(decoded.Height, 2);
  EXPECT_EQ(decoded.Pixels, (std::vector<std::uint32_t>{0xFFFF00FE, 0xFF102030, 0xFFFF00FF, 0xFFFF00FE}));
  EXPECT_THROW(EncodeWithTransparentKey(TArgbImage{0, 0, {}}), EBmpError);
  EXPECT_THROW(EncodeWithTransparentKey(TArgbImage{16384, 16384, {}}), EBmpError);
}

}  // namespace
