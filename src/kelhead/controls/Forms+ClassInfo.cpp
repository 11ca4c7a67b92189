// Published-property declarations of the classes in Forms.h.

#include <kelhead/controls/Forms.h>

#include <kelhead/controls/StdProps.h>

namespace kelhead {

using namespace Publish;

const TClassInfo& TForm::StaticClassInfo() {
  // Built on first call and kept for every later call.
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TForm", .Parent = &TWinControl::StaticClassInfo(), .Create = StdProp::Creator<TForm>()};
    // With no default, ClientWidth is always stored, as the colour below is.
    TPropInfo clientWidth =
        Ordinal("ClientWidth", TPropType::Integer, &TForm::ClientWidth, &TForm::SetClientWidth, std::nullopt);
    // Same bound TForm::SetBounds clamps widths and heights to, so any published value is one the
    // form keeps.
    clientWidth.Min = 0;
    clientWidth.Max = TForm::MaxClientSize;
    TPropInfo clientHeight =
        Ordinal("ClientHeight", TPropType::Integer, &TForm::ClientHeight, &TForm::SetClientHeight, std::nullopt);
    clientHeight.Min = 0;
    clientHeight.Max = TForm::MaxClientSize;
    TPropInfo font = StdProp::Font();
    font.StoredWhen = nullptr;
    // A form's colour is always stored, as its font is.
    TPropInfo color = StdProp::Color();
    color.Default = std::nullopt;
    TPropInfo ppi =
        Ordinal("PixelsPerInch", TPropType::Integer, &TForm::PixelsPerInch, &TForm::SetPixelsPerInch, std::nullopt);
    // Zero is out of range for PixelsPerInch; the least accepted value is 1.
    ppi.Min = 1;
    ppi.Max = 4800;
    // ApplyScaling compares this stored height with the one measured from the font and scales by
    // measured over stored; e.g. stored 13 and measured 16 turn a width of 100 into 123. Zero
    // turns scaling off.
    TPropInfo textHeight =
        Ordinal("TextHeight", TPropType::Integer, &TForm::TextHeight, &TForm::SetTextHeight, std::nullopt);
    textHeight.Min = 0;
    textHeight.Max = TForm::MaxTextHeight;
    TPropInfo resizeBorder = Ordinal("ResizeBorder", TPropType::Byte, &TForm::ResizeBorder, &TForm::SetResizeBorder,
                                     std::int64_t{TForm::DefaultResizeBorder});
    // Only the upper bound is set here; SetResizeBorder throws for anything outside 0 to
    // MaxResizeBorder.
    resizeBorder.Max = TForm::MaxResizeBorder;
    // Properties are listed by hand here, not joined from the StdProp sets used elsewhere.
    c.Props = {
        StdProp::Tag(),
        StdProp::Left(),
        StdProp::Top(),
        StdProp::BiDiMode(),
        Set("BorderIcons", "TBorderIcons", MemberNames(BorderIconNames), &TForm::BorderIcons, &TForm::SetBorderIcons,
            std::int64_t{TForm::DefaultBorderIcons}),
        Enum("BorderStyle", "TFormBorderStyle", MemberNames(FormBorderStyleNames), &TForm::BorderStyle,
             &TForm::SetBorderStyle, TForm::DefaultBorderStyle),
        StdProp::Caption(),
        clientHeight,
        clientWidth,
        color,
        font,
        Ordinal("OldCreateOrder", TPropType::Boolean, &TForm::OldCreateOrder, &TForm::SetOldCreateOrder, std::nullopt),
        StdProp::PopupMenu(),
        Enum("Position", "TPosition", MemberNames(PositionNames), &TForm::Position, &TForm::SetPosition,
             TForm::DefaultPosition),
        resizeBorder,
        Ordinal("Scaled", TPropType::Boolean, &TForm::Scaled, &TForm::SetScaled, std::int64_t{TForm::DefaultScaled}),
        Enum("WindowState", "TWindowState", MemberNames(WindowStateNames), &TForm::WindowState, &TForm::SetWindowState,
             TForm::DefaultWindowState),
        ppi,
        textHeight,
    };
    return c;
  }();
  return info;
}

}  // namespace kelhead
