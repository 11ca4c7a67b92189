#include <kelhead/graphics/ColorScheme.h>

namespace kelhead {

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

TSystemColors& SchemeInUse() {
  static TSystemColors colors = ClassicColors;
  return colors;
}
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
  for (std::size_t i = 0; i < colors.size(); ++i) SchemeInUse()[i] = colors[i] & 0xFFFFFF;
  ++SchemeVersion();
  return previous;
}

TColor ColorToRGB(TColor c) {
  if (IsSystemColor(c)) {
    const unsigned index = static_cast<std::uint32_t>(c) & 0xFF;
    return index < SchemeInUse().size() ? SchemeInUse()[index] : clBlack;
  }
  return c & 0xFFFFFF;
}

}  // namespace kelhead
