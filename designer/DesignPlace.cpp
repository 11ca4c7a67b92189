/*
 * Places new components on a designed form. The palette lists registered classes that have a
 * factory, names are the class name plus the first free number, and a placed control lands in the
 * container under the click.
 */
#include "DesignPlace.h"

#include "DesignHitTest.h"
#include "controls/Menus.h"
#include "core/SameText.h"

std::vector<const TClassInfo*> PaletteClasses() {
  std::vector<const TClassInfo*> classes;
  for (const TClassInfo* c : RegisteredClasses())
    if (c->Create && !c->InheritsFrom(TForm::StaticClassInfo()) && !c->InheritsFrom(TMenuItem::StaticClassInfo()))
      classes.push_back(c);
  return classes;
}

std::string NextComponentName(const TComponent& root, std::string_view className) {
  return NextComponentName(root, className, [](const std::string&) { return false; });
}

std::string NextComponentName(const TComponent& root, std::string_view className,
                              const std::function<bool(const std::string&)>& taken) {
  std::string base(className);
  // A leading T or t is dropped from names longer than one character, so TKelHeadLabel gives
  // KelHeadLabel1, then KelHeadLabel2.
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
  for (int n = 1;; ++n) {
    const std::string name = base + std::to_string(n);
    // A name is free only if no component of root has it, it differs from root's own name ignoring
    // case, and taken does not claim it.
    if (!root.FindComponent(name) && !SameText(root.Name(), name) && !taken(name)) return name;
  }
}

TComponent* PlaceComponent(TForm& form, const TClassInfo& cls, TPoint p) {
  TControl* hit = ControlAtDesignPoint(&form, p);
  // A windowless control cannot hold children, so a click on one gives the new control to that
  // control's parent.
  auto* container = hit->IsWindowed() ? static_cast<TWinControl*>(hit) : hit->Parent();
  TComponent* component = cls.Create(&form);
  component->SetName(NextComponentName(form, cls.Name));
  if (auto* control = dynamic_cast<TControl*>(component)) {
    const TRect inside = BoundsInForm(container, &form);
    // Children of the form use its client origin; otherwise the click is made relative to the
    // container's bounds in the form.
    const TPoint origin = container == &form ? TPoint{0, 0} : TPoint{inside.Left, inside.Top};
    control->SetParent(container);
    control->SetBounds(p.X - origin.X, p.Y - origin.Y, control->Width(), control->Height());
    // Classes that have a Caption property start with their own name as the caption.
    if (cls.FindProp("Caption")) control->SetCaption(control->Name());
  } else if (auto* menu = dynamic_cast<TPopupMenu*>(component)) {
    menu->SetDesignLeft(p.X);
    menu->SetDesignTop(p.Y);
  }
  return component;
}
