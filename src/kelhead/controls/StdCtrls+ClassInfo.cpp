// Published-property declarations of the classes in StdCtrls.h.

#include <kelhead/controls/StdCtrls.h>

#include <kelhead/controls/StdProps.h>

namespace kelhead {

using namespace Publish;

// TCustomLabel's record sets no Create and lists only the placement properties. TLabel's record
// names it as its Parent.
const TClassInfo& TCustomLabel::StaticClassInfo() {
  static const TClassInfo info{
      .Name = "TCustomLabel", .Parent = &TGraphicControl::StaticClassInfo(), .Props = StdProp::Placement()};
  return info;
}

const TClassInfo& TLabel::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TLabel", .Parent = &TCustomLabel::StaticClassInfo(), .Create = StdProp::Creator<TLabel>()};
    // Join puts the label's own list after Placement(), and the mouse and drag events are joined
    // after that, so the properties keep that order.
    c.Props = StdProp::Join(
        StdProp::Placement(),
        {
            StdProp::Align(),
            Enum("Alignment", "TAlignment", MemberNames(AlignmentNames), &TCustomLabel::LabelAlignment,
                 &TCustomLabel::SetLabelAlignment, TCustomLabel::DefaultLabelAlignment),
            StdProp::Anchors(),
            Ordinal("AutoSize", TPropType::Boolean, &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize,
                    std::int64_t{TCustomLabel::DefaultAutoSize}),
            StdProp::BiDiMode(),
            StdProp::Caption(),
            StdProp::Color(),
            StdProp::Constraints(),
            StdProp::Enabled(),
            Component("FocusControl", "TWinControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl),
            StdProp::Font(),
            StdProp::ParentBiDiMode(),
            StdProp::ParentFont(),
            StdProp::ParentShowHint(),
            StdProp::PopupMenu(),
            Ordinal("ShowAccelChar", TPropType::Boolean, &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar,
                    std::int64_t{TCustomLabel::DefaultShowAccelChar}),
            StdProp::ShowHint(),
            Ordinal("Transparent", TPropType::Boolean, &TCustomLabel::Transparent, &TCustomLabel::SetTransparent,
                    std::int64_t{TCustomLabel::DefaultTransparent}),
            StdProp::Visible(),
        });
    c.Props = StdProp::Join(c.Props, StdProp::MouseAndDragEvents());
    return c;
  }();
  return info;
}

const TClassInfo& TEdit::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TEdit", .Parent = &TWinControl::StaticClassInfo(), .Create = StdProp::Creator<TEdit>()};
    // Color and TabStop start from the shared descriptors, with only their Default replaced by
    // TEdit's constants (clWindow and true). The stored defaults then match what TEdit's
    // constructor sets.
    TPropInfo color = StdProp::Color();
    color.Default = TEdit::DefaultColor;
    // Text is built by hand. Its getter and setter cast the object to TEdit and go through Text()
    // and SetText(), which read from and write to the native edit box. No Default is given.
    TPropInfo text;
    text.Name = "Text";
    text.Type = TPropType::String;
    text.GetStr = [](TPersistent* o) { return static_cast<TEdit*>(o)->Text(); };
    text.SetStr = [](TPersistent* o, const std::string& v) { static_cast<TEdit*>(o)->SetText(v); };
    TPropInfo tabStop = StdProp::TabStop();
    tabStop.Default = TEdit::DefaultTabStop;
    // Placement comes first, then the listed properties, and finally the mouse and drag events.
    c.Props = StdProp::Join(StdProp::Placement(),
                            {StdProp::Anchors(), StdProp::BiDiMode(), color, StdProp::Constraints(), StdProp::Enabled(),
                             StdProp::Font(), StdProp::ParentBiDiMode(), StdProp::ParentFont(), StdProp::PopupMenu(),
                             StdProp::TabOrder(), tabStop, text, StdProp::Visible()});
    c.Props = StdProp::Join(c.Props, StdProp::MouseAndDragEvents());
    return c;
  }();
  return info;
}

}  // namespace kelhead
