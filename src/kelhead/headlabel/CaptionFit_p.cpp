#include <kelhead/headlabel/CaptionFit_p.h>

#include <kelhead/core/UnicodeText.h>
#include <kelhead/core/Utf8.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelhead {

namespace {

// Cluster boundaries of a caption, found for ever longer prefixes (doubling
// each time) so that a cut near the start never analyses the whole text.
class TClusterBounds {
 public:
  explicit TClusterBounds(std::string_view text) : FText(text) {}

  // Byte length of the first `count` clusters, or nothing when there are fewer.
  std::optional<std::size_t> PrefixBytes(std::size_t count) {
    while (count >= Known() && !FComplete) Extend();
    if (count >= Known()) return std::nullopt;
    return FBounds[count];
  }

  std::size_t ClusterCount() {
    while (!FComplete) Extend();
    return FBounds.size() - 1;
  }

 private:
  // Boundaries that the rest of the text cannot move: in a cut prefix the
  // last one only marks where the cut was made.
  std::size_t Known() const { return FComplete ? FBounds.size() : std::max<std::size_t>(FBounds.size(), 1) - 1; }

  void Extend() {
    std::size_t scan = std::min(FText.size(), std::max<std::size_t>(256, FScanned * 2));
    if (scan < FText.size()) scan = std::max(Utf8Floor(FText, scan), FScanned + 1);
    FBounds = GraphemeBoundaries(FText.substr(0, scan));
    FScanned = scan;
    FComplete = scan == FText.size();
  }

  std::string_view FText;
  std::vector<std::size_t> FBounds;
  std::size_t FScanned = 0;
  bool FComplete = false;
};

}  // namespace

std::string FitCaptionText(std::string_view caption, int available, const std::function<int(std::string_view)>& width) {
  if (!width) throw std::invalid_argument("FitCaptionText needs a width function");
  if (width(caption) <= available) return std::string(caption);

  TClusterBounds clusters(caption);
  auto fits = [&](std::size_t count) { return width(caption.substr(0, *clusters.PrefixBytes(count))) <= available; };

  // Invariant: `kept` clusters fit (or none, which is kept either way) and
  // `tooWide` clusters do not; the whole caption is known to be too wide.
  std::size_t kept = 0;
  std::optional<std::size_t> tooWide;
  for (std::size_t probe = 16; clusters.PrefixBytes(probe + 1); probe *= 2) {
    if (!fits(probe)) {
      tooWide = probe;
      break;
    }
    kept = probe;
  }
  if (!tooWide) tooWide = clusters.ClusterCount();
  while (*tooWide - kept > 1) {
    const std::size_t middle = kept + (*tooWide - kept) / 2;
    if (fits(middle)) {
      kept = middle;
    } else {
      tooWide = middle;
    }
  }
  // Every kept length was measured to fit and every too-wide one not to, so
  // the boundary kept / kept + 1 satisfies the one-at-a-time comparison.
  if (kept == 0) return std::string();
  std::string text(caption.substr(0, *clusters.PrefixBytes(kept)));
  text += "...";
  return text;
}

}  // namespace kelhead
