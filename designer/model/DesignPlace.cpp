/*
 * Decides which classes the palette lists, names new components and creates them on the designed
 * form. PlaceComponentIn finds the container under the area's top-left corner and creates the
 * component owned by the form, named through NextComponentName. For a control it converts the
 * corner into the container's coordinates, sets the bounds, and turns self-sizing off when a size
 * was dragged out; other components are placed as icons. AddMenuItem creates menu items the same
 * way but appends them to a menu.
 */
#include "DesignPlace.h"

#include <kelhead/controls/Menus.h>
#include <kelhead/core/SameText.h>

#include "DesignDrag.h"
#include "DesignHitTest.h"

namespace kelhead {

std::vector<const TClassInfo*> PaletteClasses() {
  std::vector<const TClassInfo*> classes;
  for (const TClassInfo* c : RegisteredClasses())
    if (c->Create && !c->InheritsFrom(TForm::StaticClassInfo()) && !c->InheritsFrom(TMenuItem::StaticClassInfo()))
      classes.push_back(c);
  return classes;
}

bool NameTaken(const TComponent& root, std::string_view name) {
  return SameText(root.Name(), name) || root.FindComponent(name);
}

std::string NextComponentName(const TComponent& root, std::string_view className) {
  return NextComponentName(root, className, [](const std::string&) { return false; });
}

std::string NextComponentName(const TComponent& root, std::string_view className,
                              const std::function<bool(const std::string&)>& taken) {
  std::string base(className);
  // Drops a leading T or t, but keeps a one-letter class name whole, so a class named T gives T1.
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
  // Counts up from 1 until a name is free both in root, in any case, and by taken: with Edit1 and
  // Edit2 taken, the result is Edit3.
  for (int n = 1;; ++n) {
    const std::string name = base + std::to_string(n);
    if (!NameTaken(root, name) && !taken(name)) return name;
  }
}

TComponent* PlaceComponent(TForm& form, const TClassInfo& cls, TPoint p) {
  return PlaceComponentIn(form, cls, Bounds(p.X, p.Y, 0, 0));
}

TComponent* PlaceComponentIn(TForm& form, const TClassInfo& cls, const TRect& area, std::string* note) {
  const TPoint p{area.Left, area.Top};
  TWinControl* container = ContainerFor(ControlAtDesignPoint(&form, p));
  TComponent* component = cls.Create(&form);
  component->SetName(NextComponentName(form, cls.Name));
  if (auto* control = dynamic_cast<TControl*>(component)) {
    const TRect inside = BoundsInForm(container, &form);
    // The form's own offset is taken as 0,0, so form client coordinates pass through unchanged
    // when the form is the container.
    const TPoint origin = container == &form ? TPoint{0, 0} : TPoint{inside.Left, inside.Top};
    control->SetParent(container);
    if (cls.FindProp("Caption")) control->SetCaption(control->Name());
    const bool sized = area.Width() > 0 && area.Height() > 0;
    // natural is the size the control gave itself before SetBounds. With an empty area the size
    // stays the same, so KeepSizesGivenByHand leaves self-sizing on.
    const TRect natural = control->BoundsRect();
    control->SetBounds(p.X - origin.X, p.Y - origin.Y, sized ? area.Width() : control->Width(),
                       sized ? area.Height() : control->Height());
    const std::string kept = KeepSizesGivenByHand({control}, {natural});
    if (note) *note = kept;
  } else {
    MoveNonVisual(*component, p);
  }
  return component;
}

TMenuItem* AddMenuItem(TForm& form, TComponent& menu) {
  TMenuItem* items = nullptr;
  if (auto* popup = dynamic_cast<TPopupMenu*>(&menu))
    items = popup->Items();
  else if (auto* item = dynamic_cast<TMenuItem*>(&menu))
    items = item->ParentItem();
  if (!items) return nullptr;
  auto* added = new TMenuItem(&form);
  added->SetName(NextComponentName(form, TMenuItem::StaticClassInfo().Name));
  added->SetCaption(added->Name());
  items->Add(added);
  return added;
}

}  // namespace kelhead
