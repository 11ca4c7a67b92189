#pragma once
// UTF-8, the one encoding of every text in the framework: strict decoding
// (no overlong forms, no surrogates, nothing beyond U+10FFFF), encoding, and
// the code-point boundaries that cutting a text must respect.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelhead {

constexpr char32_t MaxCodePoint = 0x10FFFF;

constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the code point at `at` and moves `at` past it. On a malformed
// sequence returns false and leaves `at` unchanged.
bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& codePoint);

// Appends the encoding of a code point; surrogates and values beyond
// U+10FFFF are the caller's to refuse.
void AppendUtf8(std::string& out, char32_t codePoint);

// Offset of the first malformed sequence, or npos when the text is valid.
std::size_t FindInvalidUtf8(std::string_view text);

// The largest offset not above `at` that does not fall inside a sequence.
std::size_t Utf8Floor(std::string_view text, std::size_t at);

// The first code point of a text, or 0 when it is empty or malformed.
char32_t FirstCodePoint(std::string_view text);

}  // namespace kelhead
