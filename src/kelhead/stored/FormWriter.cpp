// Writes components as stored-form text, omitting values equal to their defaults.

#include <kelhead/stored/FormWriter.h>

#include <kelhead/controls/Menus.h>
#include <kelhead/controls/WinControl.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/stored/FormText.h>
#include <kelhead/stored/PropertyText.h>

#include <unordered_map>
#include <vector>

namespace kelhead {

namespace {

TFormValue Ident(std::string name) {
  TFormValue v;
  v.kind = TFormValue::Kind::Ident;
  v.Text = std::move(name);
  return v;
}

// An ordinal is written only when it has both a getter and a setter, and only when it differs from
// its Default; with no Default it is always written.
std::optional<TFormValue> StoredValue(TPersistent* o, const TPropInfo& p) {
  if (p.IsOrdinal()) {
    if (!p.GetOrd || !p.SetOrd) return std::nullopt;
    const std::int64_t value = p.GetOrd(o);
    if (p.Default && *p.Default == value) return std::nullopt;
    return StoredOrdinal(p, value);
  }
  switch (p.Type) {
    case TPropType::String: {
      if (!p.GetStr || !p.SetStr) return std::nullopt;
      std::string s = p.GetStr(o);
      // An empty string, empty binary data, an unbound event or an unnamed or missing component is
      // not written, so reading the text back leaves the component's own value.
      if (s.empty()) return std::nullopt;
      TFormValue v;
      v.kind = TFormValue::Kind::String;
      v.Text = std::move(s);
      return v;
    }
    case TPropType::Binary: {
      TFormValue v;
      v.kind = TFormValue::Kind::Binary;
      v.Bytes = p.GetBinary(o);
      if (v.Bytes.empty()) return std::nullopt;
      return v;
    }
    case TPropType::Event: {
      const TNotifyEvent e = p.GetEvent(o);
      if (e.MethodName.empty()) return std::nullopt;
      return Ident(e.MethodName);
    }
    case TPropType::Component: {
      TComponent* c = p.GetComponent(o);
      if (!c || c->Name().empty()) return std::nullopt;
      return Ident(c->Name());
    }
    // Object and Editor properties never yield a value here; WriteProperties handles Object by
    // recursing.
    default:
      return std::nullopt;
  }
}

// Properties come in class-info order, and positions are left zero, meaning "not from text".
void WriteProperties(TPersistent* o, const std::string& prefix, std::vector<TFormProperty>& out) {
  for (const TPropInfo& p : o->ClassInfo().Props) {
    if (p.StoredWhen && !p.StoredWhen(o)) continue;
    if (p.Type == TPropType::Editor) continue;
    if (p.Type == TPropType::Object) {
      // A sub-object's members are written with a dotted name, such as "Font." followed by the
      // member name, which the reader resolves back through FindPropertyPath.
      if (TPersistent* sub = p.GetObject(o)) WriteProperties(sub, prefix + p.Name + ".", out);
      continue;
    }
    if (auto value = StoredValue(o, p)) out.push_back({prefix + p.Name, *value, {}});
  }
}

// Where a component sits in the stored tree: its parent control, its menu, or
// the root. menus maps the invisible root item of each pop-up menu to the menu.
const TComponent* Container(const TComponent* c, const TComponent* root,
                            const std::unordered_map<const TMenuItem*, const TComponent*>& menus) {
  if (auto* control = dynamic_cast<const TControl*>(c); control && control->Parent()) return control->Parent();
  if (auto* item = dynamic_cast<const TMenuItem*>(c); item && item->ParentItem()) {
    const TMenuItem* top = item->ParentItem();
    // A parent item with no owner is the hidden root item of a pop-up menu, so the object goes
    // under the menu itself.
    if (!top->Owner()) {
      const auto menu = menus.find(top);
      if (menu != menus.end()) return menu->second;
    }
    return top;
  }
  return root;
}

using TChildren = TStoredChildren;

// A component's object with its properties, without what it holds.
TFormObject WriteObjectHead(TComponent* c) {
  TFormObject object;
  object.Name = c->Name();
  object.ClassName = c->ClassInfo().Name;
  WriteProperties(c, "", object.Properties);
  return object;
}

// Children are written in the order StoredChildren listed them, which follows the root's
// Components.
TFormObject WriteObject(TComponent* c, const TChildren& children) {
  TFormObject object = WriteObjectHead(c);
  if (const auto it = children.find(c); it != children.end())
    for (TComponent* child : it->second) object.Children.push_back(WriteObject(child, children));
  return object;
}

}  // namespace

TStoredChildren StoredChildren(TComponent* root) {
  std::unordered_map<const TMenuItem*, const TComponent*> menus;
  // The first pass maps each pop-up menu's root item to its menu, so that Container can place
  // top-level items under the menu.
  for (const TComponent* c : root->Components())
    if (auto* menu = dynamic_cast<const TPopupMenu*>(c)) menus[menu->Items()] = menu;
  TChildren children;
  for (TComponent* c : root->Components()) {
    const TComponent* container = Container(c, root, menus);
    // A component is never listed under itself.
    if (container != c) children[container].push_back(c);
  }
  return children;
}

// The reader calls this to check that a form it has just read can still be saved.
std::string WriteComponent(TComponent* root) { return WriteFormText(WriteObject(root, StoredChildren(root))); }

std::string WriteComponentHead(TComponent* c, int level) { return WriteFormObjectHead(WriteObjectHead(c), level); }

// Each component is written as its own top-level object, one after another, the layout
// ParseFormObjects reads.
std::string WriteComponents(TComponent* root, const std::vector<TComponent*>& components) {
  const TChildren children = StoredChildren(root);
  std::string text;
  for (TComponent* c : components) text += WriteFormText(WriteObject(c, children));
  return text;
}

}  // namespace kelhead
