// Grapheme clusters after the extended rules of Unicode text segmentation
// (UAX #29), with character properties from tables generated at build time
// from the toolkit's Unicode data (general category, case folding) and from
// code point ranges written here (Hangul syllable types, pictographs, Indic
// consonants).

#include <kelhead/core/UnicodeText.h>

#include <kelhead/core/Utf8.h>

#include <algorithm>
#include <iterator>

namespace kelhead {

namespace {

struct TClassRange {
  char32_t From, To;
  int Class;
};
struct TFolding {
  char32_t From, To;
};
#include "UnicodeTables.inc"

enum class TBreakClass { Other, CR, LF, Control, Extend, ZWJ, RegionalIndicator, SpacingMark, L, V, T, LV, LVT };

// The class a code point's general category gives it (the tables' numbers
// 0 to 3 stand for the classes in this order).
TBreakClass CategoryClassOf(char32_t c) {
  constexpr TBreakClass ByNumber[] = {TBreakClass::Other, TBreakClass::Extend, TBreakClass::SpacingMark,
                                      TBreakClass::Control};
  const auto* it = std::upper_bound(std::begin(ClassRanges), std::end(ClassRanges), c,
                                    [](char32_t v, const TClassRange& r) { return v < r.From; });
  if (it == std::begin(ClassRanges) || c > (--it)->To) return TBreakClass::Other;
  return ByNumber[it->Class];
}

bool InRange(char32_t c, char32_t from, char32_t to) { return c >= from && c <= to; }

bool IsExtendedPictographic(char32_t c) {
  return c == 0x00A9 || c == 0x00AE || c == 0x203C || c == 0x2049 || c == 0x2122 || c == 0x2139 ||
         InRange(c, 0x2194, 0x21AA) || InRange(c, 0x2300, 0x23FF) || InRange(c, 0x25A0, 0x27BF) ||
         InRange(c, 0x2B00, 0x2BFF) || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299 ||
         (InRange(c, 0x1F000, 0x1FAFF) && !InRange(c, 0x1F1E6, 0x1F1FF) && !InRange(c, 0x1F3FB, 0x1F3FF)) ||
         InRange(c, 0x1FC00, 0x1FFFD);
}

// Scripts whose virama joins two consonants into one conjunct cluster.
bool IsConjunctLinker(char32_t c) {
  return c == 0x094D || c == 0x09CD || c == 0x0ACD || c == 0x0B4D || c == 0x0C4D || c == 0x0D4D;
}
bool IsConjunctConsonant(char32_t c) {
  return InRange(c, 0x0915, 0x0939) || InRange(c, 0x0958, 0x095F) || InRange(c, 0x0978, 0x097F) ||
         InRange(c, 0x0995, 0x09B9) || InRange(c, 0x09DC, 0x09DF) || c == 0x09F0 || c == 0x09F1 ||
         InRange(c, 0x0A95, 0x0AB9) || c == 0x0AF9 || InRange(c, 0x0B15, 0x0B39) || InRange(c, 0x0B5C, 0x0B5F) ||
         c == 0x0B71 || InRange(c, 0x0C15, 0x0C39) || InRange(c, 0x0C58, 0x0C5A) || InRange(c, 0x0D15, 0x0D3A);
}

TBreakClass BreakClassOf(char32_t c) {
  if (c == '\r') return TBreakClass::CR;
  if (c == '\n') return TBreakClass::LF;
  if (c == 0x200D) return TBreakClass::ZWJ;
  if (InRange(c, 0x1F1E6, 0x1F1FF)) return TBreakClass::RegionalIndicator;
  if (InRange(c, 0x1F3FB, 0x1F3FF) || InRange(c, 0xE0020, 0xE007F) || c == 0x200C || c == 0xFF9E || c == 0xFF9F)
    return TBreakClass::Extend;
  if (InRange(c, 0x1100, 0x115F) || InRange(c, 0xA960, 0xA97C)) return TBreakClass::L;
  if (InRange(c, 0x1160, 0x11A7) || InRange(c, 0xD7B0, 0xD7C6)) return TBreakClass::V;
  if (InRange(c, 0x11A8, 0x11FF) || InRange(c, 0xD7CB, 0xD7FB)) return TBreakClass::T;
  if (InRange(c, 0xAC00, 0xD7A3)) return (c - 0xAC00) % 28 == 0 ? TBreakClass::LV : TBreakClass::LVT;
  if (c == 0x0E33 || c == 0x0EB3) return TBreakClass::SpacingMark;
  return CategoryClassOf(c);
}

// Walks a text one code point at a time and tells where clusters end.
class TClusterScanner {
 public:
  // Whether a cluster boundary lies before `c`, given everything seen so far.
  bool BreaksBefore(char32_t c) {
    const TBreakClass cls = BreakClassOf(c);
    const bool first = !FStarted;
    const bool breaks = first || Breaks(cls, c);
    Remember(cls, c);
    FStarted = true;
    return breaks;
  }

 private:
  bool Breaks(TBreakClass cls, char32_t c) const {
    using B = TBreakClass;
    if (FPrev == B::CR && cls == B::LF) return false;                                                  // GB3
    if (FPrev == B::CR || FPrev == B::LF || FPrev == B::Control) return true;                          // GB4
    if (cls == B::CR || cls == B::LF || cls == B::Control) return true;                                // GB5
    if (FPrev == B::L && (cls == B::L || cls == B::V || cls == B::LV || cls == B::LVT)) return false;  // GB6
    if ((FPrev == B::LV || FPrev == B::V) && (cls == B::V || cls == B::T)) return false;               // GB7
    if ((FPrev == B::LVT || FPrev == B::T) && cls == B::T) return false;                               // GB8
    if (cls == B::Extend || cls == B::ZWJ || cls == B::SpacingMark) return false;                      // GB9, GB9a
    if (FConjunctLinked && IsConjunctConsonant(c)) return false;                                       // GB9c
    if (FPictographZwj && IsExtendedPictographic(c)) return false;                                     // GB11
    if (FPrev == B::RegionalIndicator && cls == B::RegionalIndicator && FRegionalRun % 2 == 1)
      return false;  // GB12, GB13
    return true;     // GB999
  }

  void Remember(TBreakClass cls, char32_t c) {
    using B = TBreakClass;
    FRegionalRun = cls == B::RegionalIndicator ? FRegionalRun + 1 : 0;
    // A pictograph followed by extenders and a joiner asks for the next pictograph.
    if (IsExtendedPictographic(c)) {
      FInPictograph = true;
    } else if (!(cls == B::Extend && FInPictograph)) {
      FInPictograph = false;
    }
    FPictographZwj = cls == B::ZWJ && FPrevInPictograph;
    FPrevInPictograph = FInPictograph;
    // A consonant, then marks with at least one virama, asks for the next consonant.
    if (IsConjunctConsonant(c)) {
      FAfterConsonant = true;
      FConjunctLinked = false;
    } else if (FAfterConsonant && IsConjunctLinker(c)) {
      FConjunctLinked = true;
    } else if (!(FAfterConsonant && (cls == B::Extend || cls == B::ZWJ))) {
      FAfterConsonant = false;
      FConjunctLinked = false;
    }
    FPrev = cls;
  }

  bool FStarted = false;
  TBreakClass FPrev = TBreakClass::Other;
  int FRegionalRun = 0;
  bool FInPictograph = false;
  bool FPrevInPictograph = false;
  bool FPictographZwj = false;
  bool FAfterConsonant = false;
  bool FConjunctLinked = false;
};

}  // namespace

std::vector<std::size_t> GraphemeBoundaries(std::string_view utf8) {
  std::vector<std::size_t> bounds{0};
  TClusterScanner scanner;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t start = at;
    char32_t c;
    if (!DecodeUtf8(utf8, at, c)) {
      // A malformed byte stands alone: it joins nothing and nothing joins it.
      if (start > 0 && bounds.back() != start) bounds.push_back(start);
      scanner = TClusterScanner();
      at = start + 1;
      bounds.push_back(at);
      continue;
    }
    if (scanner.BreaksBefore(c) && start > 0 && bounds.back() != start) bounds.push_back(start);
  }
  if (bounds.back() != utf8.size()) bounds.push_back(utf8.size());
  return bounds;
}

std::size_t NextGraphemeBoundary(std::string_view utf8, std::size_t at) {
  if (at >= utf8.size()) return utf8.size();
  TClusterScanner scanner;
  std::size_t next = at;
  char32_t c;
  if (!DecodeUtf8(utf8, next, c)) return at + 1;
  scanner.BreaksBefore(c);
  for (;;) {
    const std::size_t start = next;
    if (!DecodeUtf8(utf8, next, c) || scanner.BreaksBefore(c)) return start;
  }
}

char32_t FoldCase(char32_t codePoint) {
  const auto* it = std::lower_bound(std::begin(Foldings), std::end(Foldings), codePoint,
                                    [](const TFolding& f, char32_t v) { return f.From < v; });
  return it != std::end(Foldings) && it->From == codePoint ? it->To : codePoint;
}

}  // namespace kelhead
