/*
 * Holds the attributes of text. Each setter stores a value only when it differs and then calls
 * Changed, which bumps the version and raises OnChange, so observers get one notification per real
 * change. StaticClassInfo publishes the five stored attributes for streaming.
 */
#include <kelhead/graphics/Font.h>

#include <kelhead/core/TypeInfo.h>

namespace kelhead {

TFont::TFont() = default;

void TFont::Changed() {
  ++FVersion;
  if (OnChange) OnChange(this);
}

void TFont::SetName(const std::string& name) {
  // An empty name is ignored, so the font always keeps a typeface name.
  if (name == FName || name.empty()) return;
  FName = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == FHeight) return;
  FHeight = height;
  Changed();
}

// Height -16 gives -MulDiv(-16, 72, 96) = 12 points.
int TFont::Size() const { return -MulDiv(FHeight, 72, ScreenPixelsPerInch); }

// SetSize(12) becomes Height -MulDiv(12, 96, 72) = -16. Size is not stored itself; only Height is.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, ScreenPixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles style) {
  // Only the low four style bits survive; for example, 0x1F becomes 0x0F before the comparison.
  style &= 0x0F;
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  Changed();
}

void TFont::SetCharset(std::uint8_t charset) {
  if (charset == FCharset) return;
  FCharset = charset;
  Changed();
}

bool TFont::SameAs(const TFont& o) const {
  return FName == o.FName && FHeight == o.FHeight && FStyle == o.FStyle && FColor == o.FColor && FCharset == o.FCharset;
}

void TFont::Assign(const TFont& source) {
  // Self-assignment or an equal source raises no OnChange and leaves the version unchanged.
  if (&source == this || SameAs(source)) return;
  FName = source.FName;
  FHeight = source.FHeight;
  FStyle = source.FStyle;
  FColor = source.FColor;
  FCharset = source.FCharset;
  // One Changed covers all five fields, however many of them differed.
  Changed();
}

const TClassInfo& TFont::StaticClassInfo() {
  static const TClassInfo info = [] {
    using namespace Publish;
    TClassInfo c{.Name = "TFont", .Parent = &TPersistent::StaticClassInfo()};
    // Charset is published with the range 0–255; Ordinal takes no range, so Min and Max are set
    // afterwards.
    TPropInfo charset = Ordinal("Charset", TPropType::Charset, &TFont::Charset, &TFont::SetCharset, std::nullopt);
    charset.Min = 0;
    charset.Max = 255;
    c.Props = {
        charset,
        Ordinal("Color", TPropType::Color, &TFont::Color, &TFont::SetColor, std::nullopt),
        Ordinal("Height", TPropType::Integer, &TFont::Height, &TFont::SetHeight, std::nullopt),
        String("Name", &TFont::Name, &TFont::SetName),
        Set("Style", "TFontStyles", MemberNames(FontStyleNames), &TFont::Style, &TFont::SetStyle, std::nullopt),
    };
    return c;
  }();
  return info;
}

}  // namespace kelhead
