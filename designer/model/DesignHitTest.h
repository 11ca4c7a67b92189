#pragma once
// Where the designer's clicks land and where its selection frame goes, in the
// designed form's client coordinates.

#include <kelhead/controls/WinControl.h>

#include <vector>

namespace kelhead {

// The innermost visible control under p, or form itself when none is.
TControl* ControlAtDesignPoint(TWinControl* form, TPoint p);
// The control's bounds in form's client coordinates (form itself: its client area).
TRect BoundsInForm(const TControl* control, const TWinControl* form);
// The visible controls placed straight on container whose bounds share a
// pixel with band (form coordinates), in container's order: what a rubber
// band drawn over container selects.
std::vector<TControl*> ControlsInBand(const TWinControl& container, const TRect& band, const TWinControl& form);
// Where a control placed or pasted at control goes: control itself when it
// takes controls (a panel, the form), else the nearest parent that does.
TWinControl* ContainerFor(TControl* control);

// Whether c is one of components.
bool Contains(const std::vector<TComponent*>& components, const TComponent* c);
// Whether c lies on or inside one of components (one of its parents is one).
bool InsideAnyOf(const TComponent* c, const std::vector<TComponent*>& components);
// components, each once and in their order, without those that lie inside
// another of them: what a selection moves, deletes or copies.
std::vector<TComponent*> Outermost(const std::vector<TComponent*>& components);

// Components without bounds (pop-up menus) show on the design surface as
// icons of this size at their design position.
constexpr int NonVisualIconSize = 28;
// The form's components shown as icons, in the form's order.
std::vector<TComponent*> NonVisualComponents(const TWinControl& form);
// Where a component's icon lies (form coordinates); empty for one with bounds.
TRect NonVisualIconRect(const TComponent& component);
// The strip an icon's name is written in: centred under the icon, or beside
// or above it where the strip under it would cover a control of form (the
// surface then keeps it within the form).
TRect NonVisualNameRect(const TWinControl& form, const TRect& icon);
// The controls on form that the icon or its name would hide: visible ones
// that hold no controls (a panel under the icon is its ground, not hidden).
std::vector<TControl*> ControlsUnderIcon(const TWinControl& form, const TComponent& component);
// The topmost icon under p, or nullptr: of the form's, or of icons (as
// NonVisualComponents gave them).
TComponent* NonVisualAt(const TWinControl& form, TPoint p);
TComponent* NonVisualAt(const std::vector<TComponent*>& icons, TPoint p);
// Moves an icon's design position.
void MoveNonVisual(TComponent& component, TPoint to);

}  // namespace kelhead
