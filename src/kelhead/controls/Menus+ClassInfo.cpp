// Published-property declarations of the classes in Menus.h.

#include <kelhead/controls/Menus.h>

#include <kelhead/controls/StdProps.h>

namespace kelhead {

using namespace Publish;

// The record is built once by the lambda that initialises the local static, and every later call
// returns the same reference. Create lets the stored-form reader make instances by name.
const TClassInfo& TMenuItem::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{
        .Name = "TMenuItem", .Parent = &TComponent::StaticClassInfo(), .Create = StdProp::Creator<TMenuItem>()};
    // Checked, Enabled and Visible take the class's Default constants as stored defaults.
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
    TClassInfo c{
        .Name = "TPopupMenu", .Parent = &TComponent::StaticClassInfo(), .Create = StdProp::Creator<TPopupMenu>()};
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

}  // namespace kelhead
