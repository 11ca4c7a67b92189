/*
 * Checks and applies renames from the inspector. IsValidComponentName tests the shape of an
 * identifier. ComponentNameProblem adds the check against root and the components root owns.
 * TComponentNameProperty::SetValue trims the typed text, refuses it with that problem text,
 * renames the component, and moves a caption that showed the old name over to the new one.
 */
#include <kelhead/design/ComponentNameProperty.h>

#include <kelhead/core/Component.h>
#include <kelhead/core/SameText.h>

namespace kelhead {

namespace {

// ASCII only, so "1Button" and names with accented letters are refused.
bool IdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IdentPart(char c) { return IdentStart(c) || (c >= '0' && c <= '9'); }

// The row's declaration: a string that no stored form holds as a property
// (the name is written on the object line).
const TPropInfo& NameInfo() {
  // Built once, on first call; every Name editor points at this same declaration.
  static const TPropInfo info = [] {
    TPropInfo p;
    p.Name = "Name";
    p.Type = TPropType::String;
    p.TypeName = "TComponentName";
    return p;
  }();
  return info;
}

}  // namespace

bool IsValidComponentName(std::string_view name) {
  if (name.empty() || !IdentStart(name.front())) return false;
  for (char c : name)
    if (!IdentPart(c)) return false;
  return true;
}

std::string ComponentNameProblem(const TComponent* component, const TComponent* root, std::string_view name) {
  const std::string quoted = "'" + std::string(name) + "'";
  // The empty check comes first, so an empty name gets its own message, not the identifier
  // message.
  if (name.empty()) return "a component needs a name";
  if (!IsValidComponentName(name))
    return quoted +
           " is not a valid name: it must start with a letter or \"_\" and hold only letters, digits and \"_\"";
  // Without a root only the shape is checked.
  if (!root) return "";
  const auto taken = [&](const TComponent* other) {
    // The component itself never counts as taken, so changing only the case of its own name
    // passes.
    return other && other != component && SameText(other->Name(), name);
  };
  if (taken(root)) return "the form is already called " + root->Name();
  for (const TComponent* other : root->Components())
    if (taken(other)) return "a component called " + other->Name() + " is already on the form";
  return "";
}

TComponentNameProperty::TComponentNameProperty(TComponent* component, TComponent* root)
    : TPropertyEditor(component, NameInfo(), root) {}

TPropertyAttributes TComponentNameProperty::GetAttributes() { return paRevertable; }

std::string TComponentNameProperty::GetValue() { return static_cast<TComponent*>(Instance())->Name(); }

// Spaces around the name are a slip of the keyboard, not part of it.
void TComponentNameProperty::SetValue(const std::string& text) {
  auto* component = static_cast<TComponent*>(Instance());
  const std::size_t first = text.find_first_not_of(" \t");
  const std::string name =
      first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t") - first + 1);
  // An unchanged name returns before any check.
  if (name == component->Name()) return;
  const std::string problem = ComponentNameProblem(component, Root(), name);
  if (!problem.empty()) throw EPropertyError("cannot rename " + component->Name() + ": " + problem);
  // A caption that still shows the name (as a new component's does) shows the new one.
  const TPropInfo* caption = component->ClassInfo().FindProp("Caption");
  const bool captionIsName =
      caption && caption->GetStr && caption->SetStr && caption->GetStr(component) == component->Name();
  const std::string oldName = component->Name();
  component->SetName(name);
  // Checked again after SetName, so a caption the rename already changed is left alone.
  if (captionIsName && caption->GetStr(component) == oldName) caption->SetStr(component, name);
}

}  // namespace kelhead
