/*
 * Holds the system colour scheme in use, starting from a built-in light grey scheme, with a
 * version that each change of the scheme bumps. It resolves system colours to RGB through that
 * scheme and maps colour and charset constants to and from their names. Name lookup ignores ASCII
 * case, while value lookup returns the first matching entry in table order.
 */
#include "graphics/ColorNames.h"
#include "graphics/ColorScheme.h"

#include <array>

namespace {

// Plain values for the system colours, a light grey desktop scheme.
constexpr TSystemColors ClassicColors = {
    0xC8C8C8,  // clScrollBar
    0x000000,  // clBackground
    0x800000,  // clActiveCaption
    0x808080,  // clInactiveCaption
    0xC0C0C0,  // clMenu
    0xFFFFFF,  // clWindow
    0x000000,  // clWindowFrame
    0x000000,  // clMenuText
    0x000000,  // clWindowText
    0xFFFFFF,  // clCaptionText
    0xC0C0C0,  // clActiveBorder
    0xC0C0C0,  // clInactiveBorder
    0x808080,  // clAppWorkSpace
    0x800000,  // clHighlight
    0xFFFFFF,  // clHighlightText
    0xC0C0C0,  // clBtnFace
    0x808080,  // clBtnShadow
    0x808080,  // clGrayText
    0x000000,  // clBtnText
    0xC0C0C0,  // clInactiveCaptionText
    0xFFFFFF,  // clBtnHighlight
};

// Pairs a colour constant with the name ColorFromName and ColorName use.
struct TColorName {
  TColor Value;
  const char* Name;
};

// ColorName returns the first entry whose value matches, so the order decides which name a shared
// value gets.
constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
};

struct TCharsetName {
  int Value;
  const char* Name;
};

// Charset numbers with their names, searched front to back like the colour table.
constexpr TCharsetName CharsetNames[] = {
    {0, "ANSI_CHARSET"},       {1, "DEFAULT_CHARSET"},   {2, "SYMBOL_CHARSET"},  {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"}, {134, "GB2312_CHARSET"}, {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},    {162, "TURKISH_CHARSET"}, {177, "HEBREW_CHARSET"}, {178, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET"},   {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},   {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

// Compares byte by byte, ignoring ASCII case. The cast to unsigned char keeps bytes above 127
// valid for std::tolower.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

namespace {
TSystemColors& SchemeInUse() {
  // Built from ClassicColors on first use and changed only by SetSystemColors.
  static TSystemColors colors = ClassicColors;
  return colors;
}
// Lets callers notice a scheme change by comparing a version number.
std::uint64_t& SchemeVersion() {
  static std::uint64_t version = 0;
  return version;
}
}  // namespace

const TSystemColors& ClassicSystemColors() { return ClassicColors; }
const TSystemColors& CurrentSystemColors() { return SchemeInUse(); }
std::uint64_t SystemColorsVersion() { return SchemeVersion(); }

TSystemColors SetSystemColors(const TSystemColors& colors) {
  TSystemColors previous = SchemeInUse();
  // Only the low 24 bits of each colour are stored, so system colour values cannot nest in the
  // scheme.
  for (std::size_t i = 0; i < colors.size(); ++i) SchemeInUse()[i] = colors[i] & 0xFFFFFF;
  // The version rises on every call, even when the colours are unchanged.
  ++SchemeVersion();
  return previous;
}

TColor ColorToRGB(TColor c) {
  if (IsSystemColor(c)) {
    // The low byte picks the scheme entry, and an index past the end resolves to black.
    const unsigned index = static_cast<std::uint32_t>(c) & 0xFF;
    return index < SchemeInUse().size() ? SchemeInUse()[index] : clBlack;
  }
  // Any other colour keeps only its RGB bits.
  return c & 0xFFFFFF;
}

// "CLRED" and "clred" both find clRed.
std::optional<TColor> ColorFromName(std::string_view name) {
  for (const auto& entry : ColorNames)
    if (SameName(entry.Name, name)) return entry.Value;
  return std::nullopt;
}

std::optional<std::string> ColorName(TColor c) {
  for (const auto& entry : ColorNames)
    if (entry.Value == c) return std::string(entry.Name);
  return std::nullopt;
}

std::optional<int> CharsetFromName(std::string_view name) {
  for (const auto& entry : CharsetNames)
    if (SameName(entry.Name, name)) return entry.Value;
  return std::nullopt;
}

// A number with no table entry, such as 3, gives nothing.
std::optional<std::string> CharsetName(int charset) {
  for (const auto& entry : CharsetNames)
    if (entry.Value == charset) return std::string(entry.Name);
  return std::nullopt;
}
