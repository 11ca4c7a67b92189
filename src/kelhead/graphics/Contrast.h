#pragma once
// Contrast between colours, as the usual accessibility guidelines measure it,
// and the text colour that stays readable when the colour scheme changes.
//
// A stored form mixes two kinds of colour: plain ones, which the author fixed,
// and system colours (clWindowText, clBtnText, ...), which the scheme in use
// resolves. A system text colour drawn over a plain background was chosen by
// its look in the classic scheme; a dark scheme may turn it light over a
// background that stays light. ReadableTextColor keeps such text readable.

#include <kelhead/core/Types.h>

#include <span>

namespace kelhead {

// The lowest contrast ratio at which normal-sized text counts as readable.
constexpr double ReadableContrast = 4.5;

// Relative luminance (0 for black to 1 for white) of a colour; a system colour
// is resolved through the scheme in use first.
double RelativeLuminance(TColor color);

// (lighter + 0.05) / (darker + 0.05) of the two colours' relative luminances:
// 1 for equal colours, 21 for black against white.
double ContrastRatio(TColor a, TColor b);

// The lowest contrast of text against each of the backgrounds (21 when there are none).
double WorstContrast(TColor text, std::span<const TColor> backgrounds);

// True for a system colour that the scheme in use resolves to another value
// than the classic scheme does.
bool DiffersFromClassic(TColor color);

// The colour to draw text designed in `text` with, over the colours painted
// behind it:
// - a plain colour is the author's and is kept exactly;
// - a system colour is kept while it resolves as in the classic scheme, or
//   reaches ReadableContrast against every background;
// - otherwise black or white, whichever contrasts more with the backgrounds.
TColor ReadableTextColor(TColor text, std::span<const TColor> backgrounds);

}  // namespace kelhead
