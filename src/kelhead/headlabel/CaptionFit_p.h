#pragma once
// Cutting a caption to the width left for it.
//
// The result is what dropping the last character, one at a time, gives: the
// whole caption when it fits; otherwise the longest shorter prefix whose width
// is no greater than `available`, followed by "..." — or nothing at all when
// not even one character fits. A character is what a reader sees as one: a
// grapheme cluster of the UTF-8 caption (a letter with its combining marks,
// an emoji sequence, a flag), so a cut never splits one.
//
// The cut point is found by galloping over prefix lengths of 16, 32, 64, ...
// clusters and then bisecting, so long captions cost a number of measured
// characters proportional to the cut point times its logarithm, plus the one
// full measurement; clusters are found only as far as the gallop reaches.
// For widths that grow with the prefix this is exactly the one-at-a-time
// result; otherwise the returned prefix still fits and the next longer one
// does not.

#include <functional>
#include <string>
#include <string_view>

namespace kelhead {

// Returns the text as drawn: the longest prefix that the rule above keeps, plus "..." when it was cut and is not empty.
// width(s) gives the pixel width of a text in the current font.
// Throws std::invalid_argument when width is empty.
std::string FitCaptionText(std::string_view caption, int available, const std::function<int(std::string_view)>& width);

}  // namespace kelhead
