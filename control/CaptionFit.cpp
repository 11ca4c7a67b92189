#include "CaptionFit.h"

#include <cstddef>
#include <stdexcept>

std::string FitCaptionText(std::string_view caption, int available,
                           const std::function<int(std::string_view)>& width) {
  if (!width) throw std::invalid_argument("FitCaptionText needs a width function");
  if (width(caption) <= available) return std::string(caption);

  const std::size_t length = caption.size();
  auto fits = [&](std::size_t prefix) { return width(caption.substr(0, prefix)) <= available; };

  // Invariant: prefix `kept` fits (or is empty, which is kept either way) and
  // prefix `tooWide` does not; the whole caption is known to be too wide.
  std::size_t kept = 0;
  std::size_t tooWide = length;
  for (std::size_t probe = 16; probe < length; probe *= 2) {
    if (!fits(probe)) {
      tooWide = probe;
      break;
    }
    kept = probe;
  }
  while (tooWide - kept > 1) {
    const std::size_t middle = kept + (tooWide - kept) / 2;
    if (fits(middle)) {
      kept = middle;
    } else {
      tooWide = middle;
    }
  }
  // Every kept length was measured to fit and every too-wide one not to, so
  // the boundary kept / kept + 1 satisfies the one-at-a-time comparison.
  if (kept == 0) return std::string();
  std::string text(caption.substr(0, kept));
  text += "...";
  return text;
}
