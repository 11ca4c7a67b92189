// The header label's published interface, in published order.

#include <kelhead/headlabel/KelHeadLabel.h>

#include <kelhead/controls/StdProps.h>

namespace kelhead {

using namespace Publish;

// TGradient publishes four properties in alphabetical order, each Ordinal or Enum carrying its
// class default.
const TClassInfo& TGradient::StaticClassInfo() {
  // The lambda runs once, on the first call, and every later call returns the same object, so
  // Parent pointers into it stay valid.
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TGradient", .Parent = &TPersistent::StaticClassInfo()};
    // ColorSteps gets the type name TColorSteps and the range 1–255. Ordinal takes neither, so
    // they are set on the copy before it goes into Props.
    TPropInfo steps = Ordinal("ColorSteps", TPropType::Integer, &TGradient::ColorSteps, &TGradient::SetColorSteps,
                              TGradient::DefaultColorSteps);
    steps.TypeName = "TColorSteps";
    steps.Min = 1;
    steps.Max = 255;
    c.Props = {
        steps,
        Ordinal("EndColor", TPropType::Color, &TGradient::EndColor, &TGradient::SetEndColor,
                TGradient::DefaultEndColor),
        Ordinal("StartColor", TPropType::Color, &TGradient::StartColor, &TGradient::SetStartColor,
                TGradient::DefaultStartColor),
        Enum("Style", "TGradientStyle", MemberNames(GradientStyleNames), &TGradient::Style, &TGradient::SetStyle,
             TGradient::DefaultStyle),
    };
    return c;
  }();
  return info;
}

// TSubCaption's Ellipsis and Style pass nullopt, so unlike Color, Size and Margin they carry no
// default value.
const TClassInfo& TSubCaption::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TSubCaption", .Parent = &TPersistent::StaticClassInfo()};
    c.Props = {
        String("Caption", &TSubCaption::Caption, &TSubCaption::SetCaption),
        Ordinal("Color", TPropType::Color, &TSubCaption::Color, &TSubCaption::SetColor, TSubCaption::DefaultColor),
        Ordinal("Ellipsis", TPropType::Boolean, &TSubCaption::Ellipsis, &TSubCaption::SetEllipsis, std::nullopt),
        Ordinal("Size", TPropType::Byte, &TSubCaption::Size, &TSubCaption::SetSize, TSubCaption::DefaultSize),
        Ordinal("Margin", TPropType::Byte, &TSubCaption::Margin, &TSubCaption::SetMargin, TSubCaption::DefaultMargin),
        Set("Style", "TFontStyles", MemberNames(FontStyleNames), &TSubCaption::Style, &TSubCaption::SetStyle,
            std::nullopt),
    };
    return c;
  }();
  return info;
}

namespace {

// A designer-only entry: it has a name and an editor type but no getter or setter.
TPropInfo AboutEntry() {
  TPropInfo p;
  p.Name = "About";
  p.Type = TPropType::Editor;
  p.TypeName = "TAboutProperty";
  return p;
}

// Glyph is written only while its bitmap has content. The lambda casts the object to
// TKelHeadLabel, so it holds only for instances of that class, and it relies on Glyph() returning
// a bitmap object.
TPropInfo GlyphPicture() {
  TPropInfo p = Object("Glyph", "TBitmap", &TKelHeadLabel::Glyph, &TKelHeadLabel::SetGlyph);
  p.StoredWhen = [](TPersistent* o) { return !static_cast<TKelHeadLabel*>(o)->Glyph()->Empty(); };
  return p;
}

// Glyph2x is judged on its own, so a form may store either picture, both or neither.
TPropInfo Glyph2xPicture() {
  TPropInfo p = Object("Glyph2x", "TBitmap", &TKelHeadLabel::Glyph2x, &TKelHeadLabel::SetGlyph2x);
  p.StoredWhen = [](TPersistent* o) { return !static_cast<TKelHeadLabel*>(o)->Glyph2x()->Empty(); };
  return p;
}

}  // namespace

// Create lets a reader build a TKelHeadLabel from its class name. The parent is TCustomLabel,
// whose info comes first in the chain.
const TClassInfo& TKelHeadLabel::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TKelHeadLabel",
                 .Parent = &TCustomLabel::StaticClassInfo(),
                 .Create = StdProp::Creator<TKelHeadLabel>()};
    // NumGlyphs is given a minimum of 1 but no maximum.
    TPropInfo numGlyphs = Ordinal("NumGlyphs", TPropType::Integer, &TKelHeadLabel::NumGlyphs,
                                  &TKelHeadLabel::SetNumGlyphs, TKelHeadLabel::DefaultNumGlyphs);
    numGlyphs.TypeName = "TNumGlyphs";
    numGlyphs.Min = 1;
    // About heads the list, so a designer shows it first; it is never stored,
    // so stored forms still start with the placement.
    c.Props = {AboutEntry()};
    // The shared placement entries come right after About and before the label's own properties.
    const std::vector<TPropInfo> placement = StdProp::Placement();
    c.Props.insert(c.Props.end(), placement.begin(), placement.end());
    // Each Ordinal or Enum here passes its class default. BoundLines passes nullopt and
    // WindowButtons passes 0, the empty set. FocusControl is published from TCustomLabel's
    // accessors.
    const std::vector<TPropInfo> own = {
        Enum("Alignment", "TTextAlignmt", MemberNames(TextAlignmtNames), &TKelHeadLabel::Alignment,
             &TKelHeadLabel::SetAlignment, DefaultAlignment),
        StdProp::Align(),
        Ordinal("AutoBounds", TPropType::Boolean, &TKelHeadLabel::AutoBounds, &TKelHeadLabel::SetAutoBounds,
                DefaultAutoBounds),
        Set("BoundLines", "TBoundLines", MemberNames(BoundLineNames), &TKelHeadLabel::BoundLines,
            &TKelHeadLabel::SetBoundLines, std::nullopt),
        Ordinal("BoundColor", TPropType::Color, &TKelHeadLabel::BoundColor, &TKelHeadLabel::SetBoundColor,
                DefaultBoundColor),
        Ordinal("FormMove", TPropType::Boolean, &TKelHeadLabel::FormMove, &TKelHeadLabel::SetFormMove, DefaultFormMove),
        GlyphPicture(),
        Glyph2xPicture(),
        Enum("GlyphMode", "TGlyphMode", MemberNames(GlyphModeNames), &TKelHeadLabel::GlyphMode,
             &TKelHeadLabel::SetGlyphMode, DefaultGlyphMode),
        Object("Gradient", "TGradient", &TKelHeadLabel::Gradient),
        Ordinal("Margin", TPropType::Byte, &TKelHeadLabel::Margin, &TKelHeadLabel::SetMargin, DefaultMargin),
        numGlyphs,
        Ordinal("Spacing", TPropType::Byte, &TKelHeadLabel::Spacing, &TKelHeadLabel::SetSpacing, DefaultSpacing),
        Object("SubCaption", "TSubCaption", &TKelHeadLabel::SubCaption),
        // Title bar behaviour, off by default, so stored forms without it read as before.
        Ordinal("DblClickMaximize", TPropType::Boolean, &TKelHeadLabel::DblClickMaximize,
                &TKelHeadLabel::SetDblClickMaximize, DefaultDblClickMaximize),
        Ordinal("DimInactive", TPropType::Boolean, &TKelHeadLabel::DimInactive, &TKelHeadLabel::SetDimInactive,
                DefaultDimInactive),
        Set("WindowButtons", "TWindowButtons", MemberNames(WindowButtonNames), &TKelHeadLabel::WindowButtons,
            &TKelHeadLabel::SetWindowButtons, 0),
        Ordinal("WindowMenu", TPropType::Boolean, &TKelHeadLabel::WindowMenu, &TKelHeadLabel::SetWindowMenu,
                DefaultWindowMenu),
        StdProp::Anchors(),
        StdProp::BiDiMode(),
        StdProp::Caption(),
        StdProp::Constraints(),
        StdProp::Enabled(),
        Component("FocusControl", "TWinControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl),
        StdProp::Font(),
        StdProp::ParentBiDiMode(),
        StdProp::ParentFont(),
        StdProp::ParentShowHint(),
        StdProp::PopupMenu(),
        StdProp::ShowHint(),
        // The label's own events, then the base control's, the release before the motion.
        Event("OnClick", &TKelHeadLabel::OnClick, &TKelHeadLabel::SetOnClick),
        Event("OnDblClick", &TKelHeadLabel::OnDblClick, &TKelHeadLabel::SetOnDblClick),
        Event("OnGlyphClick", &TKelHeadLabel::OnGlyphClick, &TKelHeadLabel::SetOnGlyphClick),
        Event("OnGlyphDblClick", &TKelHeadLabel::OnGlyphDblClick, &TKelHeadLabel::SetOnGlyphDblClick),
        StdProp::OnDragDrop(),
        StdProp::OnDragOver(),
        StdProp::OnEndDrag(),
        StdProp::OnMouseDown(),
        StdProp::OnMouseUp(),
        StdProp::OnMouseMove(),
        StdProp::OnStartDrag(),
    };
    // Appending here fixes the final order as About, then placement, then this list, which is the
    // published order stored forms follow.
    c.Props.insert(c.Props.end(), own.begin(), own.end());
    return c;
  }();
  return info;
}

// Calling this builds the class info on first use and hands that same shared object to
// RegisterClass.
void RegisterKelHeadLabel() { RegisterClass(TKelHeadLabel::StaticClassInfo()); }

}  // namespace kelhead
