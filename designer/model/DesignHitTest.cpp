/*
 * Maps design-surface points and rectangles, all in the designed form's client coordinates, to
 * controls and to the icons that stand for pop-up menus. ControlAtDesignPoint descends through
 * windowed containers, translating the point into each one's coordinates. BoundsInForm goes the
 * other way, summing Left and Top up the parent chain. The selection helpers reduce a selection to
 * its outermost members. The icon helpers place each pop-up menu's icon at its design position and
 * pick a spot for its name that avoids controls.
 */
#include "DesignHitTest.h"

#include <kelhead/controls/Menus.h>

#include <algorithm>

namespace kelhead {

TControl* ControlAtDesignPoint(TWinControl* form, TPoint p) {
  TWinControl* container = form;
  for (;;) {
    TControl* hit = nullptr;
    const auto& controls = container->Controls();
    // Later controls lie on top of earlier ones.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
      if ((*it)->Visible() && (*it)->BoundsRect().Contains(p)) {
        hit = *it;
        break;
      }
    // Nothing lies under p in this container, so the container itself is the innermost hit; on the
    // first round that is the form.
    if (!hit) return container;
    // Puts p into hit's own coordinates: with hit at Left 30, Top 20, p (50,40) becomes (20,20),
    // the frame its children's bounds are measured in.
    p = {p.X - hit->Left(), p.Y - hit->Top()};
    if (!hit->IsWindowed()) return hit;
    container = static_cast<TWinControl*>(hit);
  }
}

TRect BoundsInForm(const TControl* control, const TWinControl* form) {
  if (control == form) return form->ClientRect();
  int x = 0, y = 0;
  const TControl* c = control;
  // The walk stops at form, or at a null parent when control is not placed on form; either way the
  // sum covers only the chain walked.
  for (; c && c != form; c = c->Parent()) {
    x += c->Left();
    y += c->Top();
  }
  return Bounds(x, y, control->Width(), control->Height());
}

bool Contains(const std::vector<TComponent*>& components, const TComponent* c) {
  return std::find(components.begin(), components.end(), c) != components.end();
}

bool InsideAnyOf(const TComponent* c, const std::vector<TComponent*>& components) {
  const auto* control = dynamic_cast<const TControl*>(c);
  for (const TControl* p = control ? control->Parent() : nullptr; p; p = p->Parent())
    if (Contains(components, p)) return true;
  return false;
}

std::vector<TComponent*> Outermost(const std::vector<TComponent*>& components) {
  std::vector<TComponent*> outermost;
  for (TComponent* c : components)
    if (!InsideAnyOf(c, components) && !Contains(outermost, c)) outermost.push_back(c);
  return outermost;
}

std::vector<TControl*> ControlsInBand(const TWinControl& container, const TRect& band, const TWinControl& form) {
  std::vector<TControl*> inside;
  for (TControl* c : container.Controls())
    if (c->Visible() && BoundsInForm(c, &form).Intersects(band)) inside.push_back(c);
  return inside;
}

TWinControl* ContainerFor(TControl* control) {
  if (control->IsWindowed() && static_cast<TWinControl*>(control)->AcceptsControls())
    return static_cast<TWinControl*>(control);
  TWinControl* parent = control->Parent();
  while (parent && !parent->AcceptsControls() && parent->Parent()) parent = parent->Parent();
  return parent;
}

std::vector<TComponent*> NonVisualComponents(const TWinControl& form) {
  std::vector<TComponent*> icons;
  for (TComponent* c : form.Components())
    if (dynamic_cast<TPopupMenu*>(c)) icons.push_back(c);
  return icons;
}

TRect NonVisualIconRect(const TComponent& component) {
  if (auto* menu = dynamic_cast<const TPopupMenu*>(&component))
    return Bounds(menu->DesignLeft(), menu->DesignTop(), NonVisualIconSize, NonVisualIconSize);
  return {};
}

namespace {

void CollectControlsUnder(const TWinControl& container, const TWinControl& form, const TRect& r,
                          std::vector<TControl*>& out) {
  for (TControl* c : container.Controls()) {
    if (!c->Visible()) continue;
    const bool holds = c->IsWindowed() && static_cast<TWinControl*>(c)->AcceptsControls();
    // Containers that accept controls are descended into but never reported, so a panel under an
    // icon is not counted as covered. Windowed controls that refuse controls are both reported and
    // descended into.
    if (!holds && BoundsInForm(c, &form).Intersects(r)) out.push_back(c);
    if (c->IsWindowed()) CollectControlsUnder(static_cast<const TWinControl&>(*c), form, r, out);
  }
}

bool CoversAControl(const TWinControl& form, const TRect& r) {
  std::vector<TControl*> under;
  CollectControlsUnder(form, form, r, under);
  return !under.empty();
}

}  // namespace

TRect NonVisualNameRect(const TWinControl& form, const TRect& icon) {
  // Below the icon, centred; where that covers a control, the first clear
  // one of: right of it, above it, left of it. Only where the name is drawn
  // moves: the icon stays at its stored place.
  constexpr int Width = NonVisualIconSize + 80, Height = 14, Gap = 2;
  // Centres the 14-pixel strip vertically on the icon: for a 28-pixel icon at Top 100 it is 100 +
  // (28 - 14) / 2 = 107.
  const int middle = icon.Top + (icon.Height() - Height) / 2;
  // The strips above and below start 40 pixels left of the icon, which centres a 108-pixel strip
  // on a 28-pixel icon: 28/2 - 108/2 = -40.
  const TRect places[] = {
      Bounds(icon.Left - 40, icon.Bottom, Width, Height),
      Bounds(icon.Right + Gap, middle, Width, Height),
      Bounds(icon.Left - 40, icon.Top - Height, Width, Height),
      Bounds(icon.Left - Gap - Width, middle, Width, Height),
  };
  for (const TRect& place : places)
    if (!CoversAControl(form, place)) return place;
  // When all four places cover a control, the place under the icon is used anyway.
  return places[0];
}

std::vector<TControl*> ControlsUnderIcon(const TWinControl& form, const TComponent& component) {
  std::vector<TControl*> under;
  const TRect icon = NonVisualIconRect(component);
  if (icon.IsEmpty()) return under;
  CollectControlsUnder(form, form, icon, under);
  CollectControlsUnder(form, form, NonVisualNameRect(form, icon), under);
  // The icon and its name strip may both cover one control, so duplicates are dropped while
  // keeping the order in which they were found.
  std::vector<TControl*> once;
  for (TControl* c : under)
    if (std::find(once.begin(), once.end(), c) == once.end()) once.push_back(c);
  return once;
}

TComponent* NonVisualAt(const TWinControl& form, TPoint p) { return NonVisualAt(NonVisualComponents(form), p); }

TComponent* NonVisualAt(const std::vector<TComponent*>& icons, TPoint p) {
  // Searches from last to first, so the icon drawn last, which is on top, is found first.
  for (auto it = icons.rbegin(); it != icons.rend(); ++it)
    if (NonVisualIconRect(**it).Contains(p)) return *it;
  return nullptr;
}

void MoveNonVisual(TComponent& component, TPoint to) {
  // Components other than pop-up menus have no design position and are left unchanged.
  if (auto* menu = dynamic_cast<TPopupMenu*>(&component)) {
    menu->SetDesignLeft(to.X);
    menu->SetDesignTop(to.Y);
  }
}

}  // namespace kelhead
