#pragma once
// Placing a new component on the designed form: the classes the palette
// offers, the name a new component gets (its class name without the "T" and
// the next free number: KelHeadLabel4, Edit3), and where it goes.

#include <kelhead/controls/Forms.h>
#include <kelhead/controls/Menus.h>
#include <kelhead/core/TypeInfo.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelhead {

// Every registered class a form can hold, in name order (not forms, not menu items).
std::vector<const TClassInfo*> PaletteClasses();
// Whether root or a component it owns has the name (any case).
bool NameTaken(const TComponent& root, std::string_view name);
// The first free name for a new component of the class in root (any case).
std::string NextComponentName(const TComponent& root, std::string_view className);
// The same, where taken(name) also says a name is not free.
std::string NextComponentName(const TComponent& root, std::string_view className,
                              const std::function<bool(const std::string&)>& taken);
// Creates a component of the class owned by form at p (form client
// coordinates): a control goes onto the innermost control there that takes
// controls, at its default size, captioned with its name; a component
// without bounds (a pop-up menu) keeps p as its design position. Returns it.
TComponent* PlaceComponent(TForm& form, const TClassInfo& cls, TPoint p);
// The same for a rectangle dragged out on the form: a control gets its size
// (an empty one: the default size) and keeps it, so one that sizes itself
// to its content stops doing so (KeepSizesGivenByHand; note, when given,
// gets what it says); a component without bounds gets the corner.
TComponent* PlaceComponentIn(TForm& form, const TClassInfo& cls, const TRect& area, std::string* note = nullptr);

// Adds a menu item at the end of a pop-up menu, or of the menu holding a
// menu item (menu is one or the other), owned by form, named by the naming
// rule and captioned with its name. nullptr when menu is neither.
TMenuItem* AddMenuItem(TForm& form, TComponent& menu);

}  // namespace kelhead
