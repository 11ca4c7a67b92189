/*
 * Strict UTF-8 decoding and encoding, plus helpers that find the first bad sequence, step back to
 * a sequence start and read a text's first code point. All of them go through DecodeUtf8, so they
 * share its one idea of what is malformed.
 */
#include <kelhead/core/Utf8.h>

namespace kelhead {

bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& codePoint) {
  if (at >= text.size()) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // ASCII bytes decode to themselves. Any lead outside C2..F4 falls to the last branch: C0 and C1
  // could only start overlong forms, F5..FF only values beyond U+10FFFF, and 80..BF are stray
  // continuation bytes.
  if (lead < 0x80) {
    codePoint = lead;
    ++at;
    return true;
  }
  std::size_t length;
  char32_t value;
  char32_t smallest;  // below this the form is overlong
  if (lead >= 0xC2 && lead <= 0xDF) {
    // For "é" (C3 A9) the value starts as 3 and becomes 3 << 6 | 0x29 = 0xE9.
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return false;
  }
  // A sequence cut short by the end of the text is malformed, and `at` stays where it was.
  if (text.size() - at < length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsUtf8Continuation(byte(at + i))) return false;
    value = value << 6 | (byte(at + i) & 0x3F);
  }
  // E0 80 80 builds 0, which is below 0x800 and so overlong. F4 90 80 80 builds 0x110000, which is
  // above MaxCodePoint.
  if (value < smallest || value > MaxCodePoint || IsSurrogate(value)) return false;
  codePoint = value;
  at += length;
  return true;
}

// Picks one to four bytes by the value's size. U+00E9 gives C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t FindInvalidUtf8(std::string_view text) {
  std::size_t at = 0;
  char32_t c;
  while (at < text.size()) {
    // Plain ASCII runs are the common case; skip them a byte at a time without decoding.
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    if (!DecodeUtf8(text, at, c)) return at;
  }
  return std::string_view::npos;
}

std::size_t Utf8Floor(std::string_view text, std::size_t at) {
  // An offset at or past the end gives the text's size.
  if (at >= text.size()) return text.size();
  // A sequence is at most four bytes: never step back further than that.
  for (std::size_t back = 0; back < 4 && at > 0; ++back) {
    if (!IsUtf8Continuation(static_cast<unsigned char>(text[at]))) return at;
    --at;
  }
  return at;
}

char32_t FirstCodePoint(std::string_view text) {
  std::size_t at = 0;
  char32_t c = 0;
  // A text that starts with U+0000 also gives 0, the same answer as an empty or malformed one.
  return DecodeUtf8(text, at, c) ? c : 0;
}

}  // namespace kelhead
