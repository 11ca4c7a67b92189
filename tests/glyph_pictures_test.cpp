// Checks the demo's stored glyph bitmaps pixel by pixel against their
// drawings, written out here a second time by colour rather than by palette
// index, so a slip in either the generator or the files shows up.

#include <kelhead/graphics/BmpCodec.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace kelhead;

#ifndef KELHEAD_SOURCE_DIR
// Root used to find the demo's glyph files when the build defines no KELHEAD_SOURCE_DIR; each case
// reads "<root>/demo/glyphs/<FileName>".
#define KELHEAD_SOURCE_DIR "/work/main"
#endif

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, which the
// test reports as unreadable rather than as a size mismatch.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One stored glyph and its drawing. The first row's length sets the expected width and the row
// count sets the height, so every row must be as long as the first.
struct TGlyphCase {
  const char* FileName;
  std::vector<std::string> Rows;  // top row first
  // Compared with decoded pixels after an opaque alpha byte is OR-ed in, so 0xRRGGBB is checked as
  // 0xFFRRGGBB.
  std::uint32_t Background;       // 0xRRGGBB
};

// K black, G grey, S silver, Y yellow, W white; "." is the picture's background.
std::uint32_t ExpectedColour(char ch, std::uint32_t background) {
  // Built once, on the first call. at() throws std::out_of_range for any letter not listed, so a
  // typo in a drawing fails the test instead of matching some colour.
  static const std::map<char, std::uint32_t> colours = {
      {'K', 0x000000}, {'G', 0x808080}, {'S', 0xC0C0C0}, {'Y', 0xFFFF00}, {'W', 0xFFFFFF}};
  if (ch == '.') return 0xFF000000u | background;
  return 0xFF000000u | colours.at(ch);
}

// 18 columns by 18 rows; its bottom-left cell is '.', as the corner check at the end needs.
const TGlyphCase Bulb = {"bulb.bmp",
                         {
                             "........GGG.......",
                             "......GGYWYGG.....",
                             ".....GWYWYWYWG....",
                             "....GWWWWWWWWWG...",
                             "...GWYWGWYWGWYWG..",
                             "...GYWKGKKKGKWYG..",
                             "...GWYWGSSSGWYWG..",
                             "...GYWWGSSSGWWYG..",
                             "....GYWYGSGYWYG...",
                             ".....KWWGSGWWG....",
                             "......GYGSGYWK....",
                             "......KWGSGWK.....",
                             "......GKKKKKK.....",
                             "......KKWWSSK.....",
                             "......GKKKKKK.....",
                             "......KKWWSSK.....",
                             "......GKKKKKG.....",
                             ".......GGGGK......",
                         },
                         0xFF00FF};

// 20 columns by 12 rows; the whole bottom row is background.
const TGlyphCase Discs = {"discs.bmp",
                          {
                              "......GGKKKKGG......",
                              ".....GSWWWWWSGG.....",
                              ".....KWSSSSSSSK.....",
                              ".....GGSSSSSSKG.....",
                              ".....GGKKKKKKGG.....",
                              ".....KWSSGGGGGK.....",
                              ".....GGSSSSGGKG.....",
                              ".....GGKKKKKKGG.....",
                              ".....KWSSGGGGGK.....",
                              ".....GGSSSSGGKG.....",
                              "......GKKKKKKG......",
                              "....................",
                          },
                          0x0000FF};

// Lets gtest name a failing case by its file name instead of dumping the struct's bytes.
void PrintTo(const TGlyphCase& glyph, std::ostream* os) { *os << glyph.FileName; }

class GlyphPictureTest : public ::testing::TestWithParam<TGlyphCase> {};

TEST_P(GlyphPictureTest, StoredBitmapMatchesDrawing) {
  const TGlyphCase& glyph = GetParam();
  const std::string path = std::string(KELHEAD_SOURCE_DIR) + "/demo/glyphs/" + glyph.FileName;
  const std::vector<std::uint8_t> file = ReadFile(path);
  ASSERT_FALSE(file.empty()) << "cannot read " << path;

  // Stored as 4 bits per pixel with a 16-colour palette.
  ASSERT_GE(file.size(), 54u);
  // Little-endian 16-bit BMP fields: offset 28 holds the bit count and 46 the number of palette
  // colours. The 54-byte minimum (14-byte file header plus 40-byte info header) keeps both reads
  // in range.
  EXPECT_EQ(file[28] | (file[29] << 8), 4) << "bits per pixel";
  EXPECT_EQ(file[46] | (file[47] << 8), 16) << "colours used";

  const TBmpImage image = DecodeBmp(file);
  const int height = static_cast<int>(glyph.Rows.size());
  const int width = static_cast<int>(glyph.Rows.front().size());
  // These are ASSERTs because the loop below indexes Pixels as y * width + x and would read out of
  // range on a mismatch.
  ASSERT_EQ(image.Width, width);
  ASSERT_EQ(image.Height, height);

  // The test expects Pixels to be top row first, the same order as Rows.
  for (int y = 0; y < height; ++y) {
    // Checked for each row so that a ragged drawing is reported by its row, not as a run of stray
    // pixel mismatches.
    ASSERT_EQ(static_cast<int>(glyph.Rows[y].size()), width) << "drawing row " << y;
    for (int x = 0; x < width; ++x) {
      // EXPECT rather than ASSERT, so one run lists every wrong pixel of a file.
      EXPECT_EQ(image.Pixels[y * width + x], ExpectedColour(glyph.Rows[y][x], glyph.Background))
          << "pixel (" << x << ", " << y << ") drawn as '" << glyph.Rows[y][x] << "'";
    }
  }

  // The bottom-left pixel decides the transparent colour when the glyph is drawn.
  EXPECT_EQ(image.Pixels[(height - 1) * width], 0xFF000000u | glyph.Background);
}

// Each test is named by its file name up to the first dot, so "bulb.bmp" runs as
// DemoGlyphs/GlyphPictureTest.StoredBitmapMatchesDrawing/bulb.
INSTANTIATE_TEST_SUITE_P(DemoGlyphs, GlyphPictureTest, ::testing::Values(Bulb, Discs), [](const auto& info) {
  const std::string name = info.param.FileName;
  return name.substr(0, name.find('.'));
});

}  // namespace
