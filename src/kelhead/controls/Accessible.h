#pragma once
// How a control describes itself to assistive technology (screen readers,
// accessibility inspectors): a role, a name, a description, the actions it
// offers and the parts of it that stand as children of their own. The
// platform layer builds the desktop's accessibility objects from this, and
// only while such a tool asks for them.

#include <kelhead/core/Types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelhead {

class TControl;

// Picture: an image that does nothing when pressed.
enum class TAccessibleRole : std::uint8_t { Client, Window, Panel, Label, EditBox, Heading, Button, Picture };

// What changed, for the tool listening.
enum class TAccessibleChange : std::uint8_t { Name, Description, State, Shown, Hidden, Destroyed };

// Action names as the desktop's tools show them.
inline constexpr const char* AccessibleClick = "click";
inline constexpr const char* AccessiblePress = "press";
inline constexpr const char* AccessibleDoubleClick = "doubleClick";
// The desktop's standard name for opening a control's context menu.
inline constexpr const char* AccessibleShowMenu = "ShowMenu";

// A part of a control that is an object of its own (a header label's glyph).
struct TAccessiblePart {
  TAccessibleRole Role = TAccessibleRole::Picture;
  std::string Name;
  TRect Bounds{};  // in the control's client coordinates
  std::vector<std::string> Actions;
};

struct TAccessibleInfo {
  TAccessibleRole Role = TAccessibleRole::Client;
  std::string Name;
  std::string Description;
  std::vector<std::string> Actions;
  std::vector<TAccessiblePart> Parts;
  // The control this one names ("label for"); it is then labelled by this one.
  TControl* LabelFor = nullptr;
};

}  // namespace kelhead
