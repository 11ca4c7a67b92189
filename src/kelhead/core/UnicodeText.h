#pragma once
// Unicode services that come from the window system's text engine: where a
// reader sees one character (a grapheme cluster: a base with its combining
// marks, an emoji sequence, a flag), and case folding for accelerators.

#include <cstddef>
#include <string_view>
#include <vector>

namespace kelhead {

// Byte offsets of every cluster boundary of a UTF-8 text, from 0 to its size,
// ascending. A malformed byte counts as a cluster of its own.
std::vector<std::size_t> GraphemeBoundaries(std::string_view utf8);

// The end of the cluster that starts at `at` (the text's size at the end).
std::size_t NextGraphemeBoundary(std::string_view utf8, std::size_t at);

// The case-folded form of a code point, so that accelerators match either case.
char32_t FoldCase(char32_t codePoint);

}  // namespace kelhead
