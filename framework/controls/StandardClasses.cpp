// Published-property declarations of the framework's standard classes.

#include <kelhead/controls/StandardClasses.h>

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/controls/StdProps.h>

namespace kelhead {

using namespace Publish;

namespace {

// Yields the factory stored in TClassInfo::Create: given an owner, it makes a new T under it. The
// abstract bases below set no Create.
template <class T>
std::function<TComponent*(TComponent*)> Creator() {
  return [](TComponent* owner) -> TComponent* { return new T(owner); };
}

// Appends b to a copy of a and returns it, keeping both orders. Published properties therefore
// appear in join order, for example Placement first, then the class's own list, then the mouse and
// drag events.
std::vector<TPropInfo> Join(std::vector<TPropInfo> a, const std::vector<TPropInfo>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

const TClassInfo& TSizeConstraints::StaticClassInfo() {
  // The lambda runs once, on the first call, under C++ static-initialisation rules. If it throws,
  // for instance from MemberNames, nothing is stored and the next call tries again.
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TSizeConstraints", .Parent = &TPersistent::StaticClassInfo()};
    // 0 is no limit; a negative limit, or one past the coordinates, is
    // refused with its place.
    auto limit = [](std::string name, int (TSizeConstraints::*get)() const, void (TSizeConstraints::*set)(int)) {
      // Each limit defaults to NoLimit and is bounded to 0..MaxCoordinate.
      TPropInfo p = Ordinal(std::move(name), TPropType::Integer, get, set, std::int64_t{TSizeConstraints::NoLimit});
      // The type name is TConstraintSize, though getter and setter deal in plain int.
      p.TypeName = "TConstraintSize";
      p.Min = 0;
      p.Max = MaxCoordinate;
      return p;
    };
    c.Props = {
        limit("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight),
        limit("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth),
        limit("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight),
        limit("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth),
    };
    return c;
  }();
  return info;
}

// The abstract control classes publish only StdProp::Placement and set no Create. Each concrete
// class lists its full set itself; TLabel, for one, repeats Placement rather than inheriting it
// from here.
const TClassInfo& TControl::StaticClassInfo() {
  static const TClassInfo info{.Name = "TControl", .Parent = &TComponent::StaticClassInfo(),
                               .Props = StdProp::Placement()};
  return info;
}

const TClassInfo& TGraphicControl::StaticClassInfo() {
  static const TClassInfo info{.Name = "TGraphicControl", .Parent = &TControl::StaticClassInfo(),
                               .Props = StdProp::Placement()};
  return info;
}

const TClassInfo& TWinControl::StaticClassInfo() {
  static const TClassInfo info{.Name = "TWinControl", .Parent = &TControl::StaticClassInfo(),
                               .Props = StdProp::Placement()};
  return info;
}

const TClassInfo& TCustomLabel::StaticClassInfo() {
  static const TClassInfo info{.Name = "TCustomLabel", .Parent = &TGraphicControl::StaticClassInfo(),
                               .Props = StdProp::Placement()};
  return info;
}

// Built in a lambda because the list is joined in steps; the result is stored once like the plain
// initialisers above.
const TClassInfo& TLabel::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TLabel", .Parent = &TCustomLabel::StaticClassInfo(), .Create = Creator<TLabel>()};
    // Alignment, AutoSize, FocusControl, ShowAccelChar and Transparent go through TCustomLabel
    // members, which TLabel gets from its parent class. FocusControl is a component reference
    // whose type name is TWinControl.
    c.Props = Join(StdProp::Placement(),
                   {
                       StdProp::Align(),
                       Enum("Alignment", "TAlignment", MemberNames(AlignmentNames),
                            &TCustomLabel::LabelAlignment, &TCustomLabel::SetLabelAlignment,
                            TCustomLabel::DefaultLabelAlignment),
                       StdProp::Anchors(),
                       Ordinal("AutoSize", TPropType::Boolean, &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize,
                               std::int64_t{TCustomLabel::DefaultAutoSize}),
                       StdProp::BiDiMode(),
                       StdProp::Caption(),
                       StdProp::Color(),
                       StdProp::Constraints(),
                       StdProp::Enabled(),
                       Component("FocusControl", "TWinControl", &TCustomLabel::FocusControl,
                                 &TCustomLabel::SetFocusControl),
                       StdProp::Font(),
                       StdProp::ParentBiDiMode(),
                       StdProp::ParentFont(),
                       StdProp::ParentShowHint(),
                       StdProp::PopupMenu(),
                       Ordinal("ShowAccelChar", TPropType::Boolean, &TCustomLabel::ShowAccelChar,
                               &TCustomLabel::SetShowAccelChar, std::int64_t{TCustomLabel::DefaultShowAccelChar}),
                       StdProp::ShowHint(),
                       Ordinal("Transparent", TPropType::Boolean, &TCustomLabel::Transparent,
                               &TCustomLabel::SetTransparent, std::int64_t{TCustomLabel::DefaultTransparent}),
                       StdProp::Visible(),
                   });
    // Mouse and drag events come last, after the alphabetical list.
    c.Props = Join(c.Props, StdProp::MouseAndDragEvents());
    return c;
  }();
  return info;
}

const TClassInfo& TEdit::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TEdit", .Parent = &TWinControl::StaticClassInfo(), .Create = Creator<TEdit>()};
    // StdProp::Color copied, with TEdit::DefaultColor put in place of its default.
    TPropInfo color = StdProp::Color();
    color.Default = TEdit::DefaultColor;
    // Text is built field by field: a String property with no default, whose accessors cast the
    // object to TEdit. The casts expect only TEdit objects to be handed to this declaration.
    TPropInfo text;
    text.Name = "Text";
    text.Type = TPropType::String;
    text.GetStr = [](TPersistent* o) { return static_cast<TEdit*>(o)->Text(); };
    text.SetStr = [](TPersistent* o, const std::string& v) { static_cast<TEdit*>(o)->SetText(v); };
    // TabStop likewise keeps the standard declaration but takes TEdit::DefaultTabStop as its
    // default.
    TPropInfo tabStop = StdProp::TabStop();
    tabStop.Default = TEdit::DefaultTabStop;
    c.Props = Join(StdProp::Placement(), {StdProp::Anchors(), StdProp::BiDiMode(), color, StdProp::Constraints(),
                                          StdProp::Enabled(), StdProp::Font(), StdProp::ParentBiDiMode(),
                                          StdProp::ParentFont(), StdProp::PopupMenu(), StdProp::TabOrder(), tabStop,
                                          text, StdProp::Visible()});
    c.Props = Join(c.Props, StdProp::MouseAndDragEvents());
    return c;
  }();
  return info;
}

const TClassInfo& TPanel::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TPanel", .Parent = &TWinControl::StaticClassInfo(), .Create = Creator<TPanel>()};
    // One name list serves BevelInner and BevelOuter, both of type TBevelCut.
    const std::vector<std::string> cuts = MemberNames(BevelCutNames);
    TPropInfo bevelWidth = Ordinal("BevelWidth", TPropType::Integer, &TPanel::BevelWidth, &TPanel::SetBevelWidth,
                                   std::int64_t{TPanel::DefaultBevelWidth});
    // BevelWidth is bounded below by MinBevelWidth. BorderWidth, below, shares the MaxEdgeWidth
    // upper bound but may be 0.
    bevelWidth.Min = TPanel::MinBevelWidth;
    bevelWidth.Max = TPanel::MaxEdgeWidth;
    TPropInfo borderWidth = Ordinal("BorderWidth", TPropType::Integer, &TPanel::BorderWidth,
                                    &TPanel::SetBorderWidth, std::int64_t{TPanel::DefaultBorderWidth});
    borderWidth.Min = 0;
    borderWidth.Max = TPanel::MaxEdgeWidth;
    c.Props = Join(StdProp::Placement(),
                   {StdProp::Align(), StdProp::Anchors(),
                    Enum("BevelInner", "TBevelCut", cuts, &TPanel::BevelInner, &TPanel::SetBevelInner,
                         TPanel::DefaultBevelInner),
                    Enum("BevelOuter", "TBevelCut", cuts, &TPanel::BevelOuter, &TPanel::SetBevelOuter,
                         TPanel::DefaultBevelOuter),
                    bevelWidth, StdProp::BiDiMode(), borderWidth, StdProp::Caption(), StdProp::Color(),
                    StdProp::Constraints(), StdProp::Enabled(), StdProp::Font(), StdProp::ParentBiDiMode(),
                    StdProp::ParentFont(), StdProp::PopupMenu(), StdProp::TabOrder(), StdProp::Visible()});
    c.Props = Join(c.Props, StdProp::MouseAndDragEvents());
    return c;
  }();
  return info;
}

// The form lists its properties itself rather than joining Placement and the events. Tag, Left and
// Top come first, and size is published only as ClientWidth and ClientHeight.
const TClassInfo& TForm::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TForm", .Parent = &TWinControl::StaticClassInfo(), .Create = Creator<TForm>()};
    // With nullopt as the default there is nothing to compare against. As with colour below,
    // ClientWidth, ClientHeight, OldCreateOrder, PixelsPerInch and TextHeight are then always
    // stored.
    TPropInfo clientWidth =
        Ordinal("ClientWidth", TPropType::Integer, &TForm::ClientWidth, &TForm::SetClientWidth, std::nullopt);
    clientWidth.Min = 0;
    clientWidth.Max = TForm::MaxClientSize;
    TPropInfo clientHeight =
        Ordinal("ClientHeight", TPropType::Integer, &TForm::ClientHeight, &TForm::SetClientHeight, std::nullopt);
    clientHeight.Min = 0;
    clientHeight.Max = TForm::MaxClientSize;
    TPropInfo font = StdProp::Font();
    // Clearing StoredWhen removes the standard font declaration's store condition.
    font.StoredWhen = nullptr;
    // A form's colour is always stored, as its font is.
    TPropInfo color = StdProp::Color();
    color.Default = std::nullopt;
    TPropInfo ppi = Ordinal("PixelsPerInch", TPropType::Integer, &TForm::PixelsPerInch, &TForm::SetPixelsPerInch,
                            std::nullopt);
    // PixelsPerInch is refused outside 1..4800, so 0 is never accepted.
    ppi.Min = 1;
    ppi.Max = 4800;
    TPropInfo textHeight =
        Ordinal("TextHeight", TPropType::Integer, &TForm::TextHeight, &TForm::SetTextHeight, std::nullopt);
    textHeight.Min = 0;
    textHeight.Max = TForm::MaxTextHeight;
    // BorderIcons is a set, and its default is given as an integer. BorderStyle and Position take
    // their names from their tables through MemberNames.
    c.Props = {
        StdProp::Tag(),
        StdProp::Left(),
        StdProp::Top(),
        StdProp::BiDiMode(),
        Set("BorderIcons", "TBorderIcons", MemberNames(BorderIconNames),
            &TForm::BorderIcons, &TForm::SetBorderIcons, std::int64_t{TForm::DefaultBorderIcons}),
        Enum("BorderStyle", "TFormBorderStyle",
             MemberNames(FormBorderStyleNames), &TForm::BorderStyle,
             &TForm::SetBorderStyle, TForm::DefaultBorderStyle),
        StdProp::Caption(),
        clientHeight,
        clientWidth,
        color,
        font,
        Ordinal("OldCreateOrder", TPropType::Boolean, &TForm::OldCreateOrder, &TForm::SetOldCreateOrder,
                std::nullopt),
        StdProp::PopupMenu(),
        Enum("Position", "TPosition",
             MemberNames(PositionNames),
             &TForm::Position, &TForm::SetPosition, TForm::DefaultPosition),
        Ordinal("Scaled", TPropType::Boolean, &TForm::Scaled, &TForm::SetScaled, std::int64_t{TForm::DefaultScaled}),
        ppi,
        textHeight,
    };
    return c;
  }();
  return info;
}

// OnClick is published as an event, so the handler that Click in Menus.cpp calls can come from a
// stored form. Click runs it only while Enabled is true.
const TClassInfo& TMenuItem::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TMenuItem", .Parent = &TComponent::StaticClassInfo(), .Create = Creator<TMenuItem>()};
    c.Props = {
        StdProp::Tag(),
        String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption),
        Ordinal("Checked", TPropType::Boolean, &TMenuItem::Checked, &TMenuItem::SetChecked,
                std::int64_t{TMenuItem::DefaultChecked}),
        Ordinal("Enabled", TPropType::Boolean, &TMenuItem::Enabled, &TMenuItem::SetEnabled,
                std::int64_t{TMenuItem::DefaultEnabled}),
        Ordinal("Visible", TPropType::Boolean, &TMenuItem::Visible, &TMenuItem::SetVisible,
                std::int64_t{TMenuItem::DefaultVisible}),
        Event("OnClick", &TMenuItem::OnClick, &TMenuItem::SetOnClick),
    };
    return c;
  }();
  return info;
}

const TClassInfo& TPopupMenu::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TPopupMenu", .Parent = &TComponent::StaticClassInfo(), .Create = Creator<TPopupMenu>()};
    // Left and Top are the menu's design position and have no default. They do not place the
    // pop-up, which takes its screen point as Popup's arguments.
    c.Props = {
        StdProp::Tag(),
        Ordinal("Left", TPropType::Integer, &TPopupMenu::DesignLeft, &TPopupMenu::SetDesignLeft, std::nullopt),
        Ordinal("Top", TPropType::Integer, &TPopupMenu::DesignTop, &TPopupMenu::SetDesignTop, std::nullopt),
        Enum("Alignment", "TPopupAlignment", MemberNames(PopupAlignmentNames), &TPopupMenu::Alignment,
             &TPopupMenu::SetAlignment, TPopupMenu::DefaultAlignment),
        Ordinal("AutoPopup", TPropType::Boolean, &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup,
                std::int64_t{TPopupMenu::DefaultAutoPopup}),
    };
    return c;
  }();
  return info;
}

void RegisterStandardClasses() {
  // The static local also makes concurrent first calls wait for the one registration rather than
  // run it twice.
  static const bool done = [] {
    // Six concrete classes are registered. TSizeConstraints and the abstract bases get no
    // registration of their own here.
    for (const TClassInfo* c :
         {&TLabel::StaticClassInfo(), &TEdit::StaticClassInfo(), &TPanel::StaticClassInfo(), &TForm::StaticClassInfo(),
          &TMenuItem::StaticClassInfo(), &TPopupMenu::StaticClassInfo()})
      RegisterClass(*c);
    return true;
  }();
  (void)done;
}

}  // namespace kelhead
