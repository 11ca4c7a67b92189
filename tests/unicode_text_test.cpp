// UTF-8 decoding and the cluster boundaries that cutting and underlining use.

#include <kelhead/core/UnicodeText.h>
#include <kelhead/core/Utf8.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

TEST(Utf8Test, DecodesOnlyWellFormedSequences) {
  struct Case {
    std::string bytes;
    std::size_t firstInvalid;  // npos: valid
  };
  // Each index is the first byte of the first bad sequence: overlong forms, surrogates and values
  // past the top code point are refused at their lead byte, and a stray continuation after a
  // complete three-byte character is reported at 3.
  const Case cases[] = {
      {"plain", std::string::npos},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       std::string::npos},
      {"\xF4\x8F\xBF\xBF", std::string::npos},  // U+10FFFF
      {"ab\xFF", 2},
      {"\xC3", 0},              // cut short
      {"\xC0\xAF", 0},          // overlong "/"
      {"\xE0\x80\xAF", 0},      // overlong again
      {"x\xED\xA0\x80", 1},     // a surrogate
      {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
      {"\xE6\x97\xA5\x97", 3},  // stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(FindInvalidUtf8(c.bytes), c.firstInvalid) << c.bytes;
}

TEST(Utf8Test, EncodesWhatItDecodes) {
  // Values on both sides of each change in encoded length, plus the largest code point, each
  // encoded and decoded back.
  for (char32_t c : {char32_t(0), char32_t(0x7F), char32_t(0x80), char32_t(0x7FF), char32_t(0x800), char32_t(0xFFFD),
                     char32_t(0x10000), MaxCodePoint}) {
    std::string bytes;
    AppendUtf8(bytes, c);
    std::size_t at = 0;
    char32_t back = 0;
    ASSERT_TRUE(DecodeUtf8(bytes, at, back)) << std::hex << std::uint32_t(c);
    EXPECT_EQ(std::uint32_t(back), std::uint32_t(c));
    // A single decode must consume the whole encoding.
    EXPECT_EQ(at, bytes.size());
  }
  // Offset 3 falls inside the three-byte character starting at 1, so the floor moves back to 1; 4
  // is its end and stays.
  EXPECT_EQ(Utf8Floor("a\xE6\x97\xA5", 3), 1u);
  EXPECT_EQ(Utf8Floor("a\xE6\x97\xA5", 4), 4u);
}

TEST(GraphemeTest, BoundariesFallBetweenWhatReadersSeeAsCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::size_t> bounds;
  };
  // Each list holds every cluster start plus the text's end; the last case shows a malformed byte
  // forming its own cluster and the combining mark after it standing alone from 2 to 4.
  const Case cases[] = {
      {"ascii", "ab", {0, 1, 2}},
      {"combining acute", "e\xCC\x81x", {0, 3, 4}},
      {"CR LF is one", "\r\nx", {0, 2, 3}},
      {"Hangul jamo L V T", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8!", {0, 9, 10}},
      {"skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDx", {0, 8, 9}},
      {"rainbow flag: variation selector, joiner",
       "\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88x",
       {0, 14, 15}},
      {"person at a laptop: skin tone, joiner",
       "\xF0\x9F\xA7\x91\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x92\xBBx",
       {0, 15, 16}},
      {"family",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6",
       {0, 25}},
      {"three indicators: a flag and a lone one", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB", {0, 8, 12}},
      {"Devanagari conjunct with vowel sign", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBFx", {0, 12, 13}},
      {"malformed byte alone", "a\xFF\xCC\x81", {0, 1, 2, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(GraphemeBoundaries(c.text), c.bounds) << c.name;
  // From a cluster start the next boundary skips the whole cluster; from 3 it steps over the
  // single x.
  EXPECT_EQ(NextGraphemeBoundary("e\xCC\x81x", 0), 3u);
  EXPECT_EQ(NextGraphemeBoundary("e\xCC\x81x", 3), 4u);
}

TEST(GraphemeTest, FoldsCaseBeyondAscii) {
  EXPECT_EQ(std::uint32_t(FoldCase(U'S')), std::uint32_t(U's'));
  EXPECT_EQ(std::uint32_t(FoldCase(U'\u00DC')), 0xFCu);   // U with diaeresis
  EXPECT_EQ(std::uint32_t(FoldCase(U'\u0416')), 0x436u);  // Cyrillic zhe
  // A character without case folds to itself.
  EXPECT_EQ(std::uint32_t(FoldCase(U'\u05E9')), 0x5E9u);  // Hebrew has no case
}

}  // namespace
