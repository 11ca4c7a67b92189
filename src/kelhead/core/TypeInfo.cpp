/*
 * Answers questions about published declarations: which property types are ordinal or writable,
 * finding properties, methods and fields by name without case, following dotted property paths,
 * and a registry of classes by folded name. Methods and fields are searched up the Parent chain,
 * while properties are searched only on the class itself.
 */
#include <kelhead/core/TypeInfo.h>

#include <kelhead/core/SameText.h>

#include <map>

namespace kelhead {

namespace {

// Keyed by folded name, so map iteration gives RegisteredClasses in folded-name order.
std::map<std::string, const TClassInfo*>& Registry() {
  static std::map<std::string, const TClassInfo*> registry;
  return registry;
}

}  // namespace

bool TPropInfo::IsOrdinal() const {
  switch (Type) {
    case TPropType::Integer:
    case TPropType::Byte:
    case TPropType::Boolean:
    case TPropType::Enum:
    case TPropType::Set:
    case TPropType::Color:
    case TPropType::Charset:
      return true;
    default:
      return false;
  }
}

// Object and Editor entries never take a write; every other entry is read-only exactly when its
// setter is empty.
bool TPropInfo::IsReadOnly() const {
  switch (Type) {
    case TPropType::Object:
    case TPropType::Editor:
      return true;
    case TPropType::String:
      return !SetStr;
    case TPropType::Binary:
      return !SetBinary;
    case TPropType::Event:
      return !SetEvent;
    case TPropType::Component:
      return !SetComponent;
    default:
      return !SetOrd;
  }
}

const TPropInfo* TClassInfo::FindProp(std::string_view name) const {
  for (const auto& p : Props)
    if (SameText(p.Name, name)) return &p;
  return nullptr;
}

// Each round takes the segment before the next dot, finds it on Holder and descends into its
// group. Example: Font.Style finds Font, checks that it is an Object property with a getter, moves
// Holder to the returned font, then finds Style with no dot left and returns Found.
TPropertyPath FindPropertyPath(TPersistent* instance, std::string_view path) {
  TPropertyPath found;
  found.Holder = instance;
  for (;;) {
    const std::size_t dot = path.find('.');
    found.Segment = path.substr(0, dot);
    found.Prop = found.Holder->ClassInfo().FindProp(found.Segment);
    if (!found.Prop) {
      found.Outcome = TPropertyPath::TOutcome::Unknown;
      return found;
    }
    if (dot == std::string_view::npos) return found;
    if (found.Prop->Type != TPropType::Object || !found.Prop->GetObject) {
      found.Outcome = TPropertyPath::TOutcome::NotAGroup;
      return found;
    }
    TPersistent* group = found.Prop->GetObject(found.Holder);
    if (!group) {
      found.Outcome = TPropertyPath::TOutcome::EmptyGroup;
      return found;
    }
    found.Holder = group;
    path = path.substr(dot + 1);
  }
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    for (const auto& m : c->Methods)
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    for (const auto& f : c->Fields)
      if (SameText(f.Name, name)) return &f;
  return nullptr;
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    if (c == &other) return true;
  return false;
}

// Registering a name again, in any case, replaces the earlier entry.
void RegisterClass(const TClassInfo& info) { Registry()[FoldedName(info.Name)] = &info; }

const TClassInfo* FindClass(std::string_view name) {
  auto it = Registry().find(FoldedName(name));
  return it == Registry().end() ? nullptr : it->second;
}

std::vector<const TClassInfo*> RegisteredClasses() {
  std::vector<const TClassInfo*> classes;
  for (const auto& [key, info] : Registry()) classes.push_back(info);
  return classes;
}

int IndexOfName(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], name)) return static_cast<int>(i);
  return -1;
}

}  // namespace kelhead
