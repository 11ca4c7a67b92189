// Published-property declarations of the classes in ExtCtrls.h.

#include <kelhead/controls/ExtCtrls.h>

#include <kelhead/controls/StdProps.h>

namespace kelhead {

using namespace Publish;

const TClassInfo& TPanel::StaticClassInfo() {
  // Built on first call, then kept in the static for every later call.
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TPanel", .Parent = &TWinControl::StaticClassInfo(), .Create = StdProp::Creator<TPanel>()};
    // Both bevel properties share the one list of TBevelCut member names.
    const std::vector<std::string> cuts = MemberNames(BevelCutNames);
    // The default is the same constant the field starts with, so an unchanged panel matches its
    // published default.
    TPropInfo bevelWidth = Ordinal("BevelWidth", TPropType::Integer, &TPanel::BevelWidth, &TPanel::SetBevelWidth,
                                   std::int64_t{TPanel::DefaultBevelWidth});
    // These limits match SetBevelWidth's clamp to [1, 255]; the BorderWidth limits below match
    // SetBorderWidth's clamp to [0, 255].
    bevelWidth.Min = TPanel::MinBevelWidth;
    bevelWidth.Max = TPanel::MaxEdgeWidth;
    TPropInfo borderWidth = Ordinal("BorderWidth", TPropType::Integer, &TPanel::BorderWidth, &TPanel::SetBorderWidth,
                                    std::int64_t{TPanel::DefaultBorderWidth});
    borderWidth.Min = 0;
    borderWidth.Max = TPanel::MaxEdgeWidth;
    // Placement properties come first, then the listed ones in order; the mouse and drag events
    // are joined on after them.
    c.Props = StdProp::Join(
        StdProp::Placement(),
        {StdProp::Align(), StdProp::Anchors(),
         Enum("BevelInner", "TBevelCut", cuts, &TPanel::BevelInner, &TPanel::SetBevelInner, TPanel::DefaultBevelInner),
         Enum("BevelOuter", "TBevelCut", cuts, &TPanel::BevelOuter, &TPanel::SetBevelOuter, TPanel::DefaultBevelOuter),
         bevelWidth, StdProp::BiDiMode(), borderWidth, StdProp::Caption(), StdProp::Color(), StdProp::Constraints(),
         StdProp::Enabled(), StdProp::Font(), StdProp::ParentBiDiMode(), StdProp::ParentFont(), StdProp::PopupMenu(),
         StdProp::TabOrder(), StdProp::Visible()});
    c.Props = StdProp::Join(c.Props, StdProp::MouseAndDragEvents());
    return c;
  }();
  return info;
}

}  // namespace kelhead
