/*
 * Maps colour and character-set values to and from the identifier strings a stored form writes,
 * using linear searches over two fixed tables. Name lookups compare with SameText and value
 * lookups compare with ==. Each lookup returns the first matching entry, or nullopt when nothing
 * matches.
 */
#include <kelhead/graphics/ColorNames.h>

#include <kelhead/core/SameText.h>

namespace kelhead {

namespace {

// Pairs one colour constant with the identifier written for it.
struct TColorName {
  TColor Value;
  const char* Name;
};

// The 16 plain colours come first, then 21 system colours from clScrollBar to clBtnHighlight, in
// the same order as ColorScheme's scheme table. A lookup returns the first match, so if two
// constants ever shared a value, the earlier name would be the one written.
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

// Character sets are plain ints here. A number that is not listed, such as 100, has no name in
// either direction.
constexpr TCharsetName CharsetNames[] = {
    {0, "ANSI_CHARSET"},       {1, "DEFAULT_CHARSET"},   {2, "SYMBOL_CHARSET"},   {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"}, {134, "GB2312_CHARSET"}, {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},    {162, "TURKISH_CHARSET"}, {177, "HEBREW_CHARSET"}, {178, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET"},   {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},   {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

}  // namespace

// The scan stops at the first name SameText accepts. An unknown name gives nullopt rather than a
// default colour, so the caller decides what to do with it.
std::optional<TColor> ColorFromName(std::string_view name) {
  for (const auto& entry : ColorNames)
    if (SameText(entry.Name, name)) return entry.Value;
  return std::nullopt;
}

// Matching is by exact value, so a colour equal to no constant, such as 0x123456, has no name and
// must be written some other way.
std::optional<std::string> ColorName(TColor c) {
  for (const auto& entry : ColorNames)
    if (entry.Value == c) return std::string(entry.Name);
  return std::nullopt;
}

std::optional<int> CharsetFromName(std::string_view name) {
  for (const auto& entry : CharsetNames)
    if (SameText(entry.Name, name)) return entry.Value;
  return std::nullopt;
}

// The value must equal a listed number exactly; for example, 1 gives DEFAULT_CHARSET.
std::optional<std::string> CharsetName(int charset) {
  for (const auto& entry : CharsetNames)
    if (entry.Value == charset) return std::string(entry.Name);
  return std::nullopt;
}

}  // namespace kelhead
