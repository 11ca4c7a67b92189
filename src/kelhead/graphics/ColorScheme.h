#pragma once
// The colour scheme system colours resolve through. The classic scheme is
// the default, so stored forms look exactly as designed; a program may switch
// to the desktop's palette (light or dark) instead. Plain colours never change.

#include <kelhead/core/Types.h>

#include <array>
#include <cstdint>

namespace kelhead {

constexpr int SystemColorCount = 21;  // clScrollBar .. clBtnHighlight
using TSystemColors = std::array<TColor, SystemColorCount>;

// The classic light grey scheme.
const TSystemColors& ClassicSystemColors();
// The scheme in use now.
const TSystemColors& CurrentSystemColors();
// Puts a scheme in place (entries are plain colours); painting after this
// resolves system colours through it. Returns the scheme it replaced.
TSystemColors SetSystemColors(const TSystemColors& colors);
// Counts scheme changes, so that a cache of resolved colours can tell it is stale.
std::uint64_t SystemColorsVersion();

}  // namespace kelhead
