#pragma once
// Published-property declarations. Each class declares its published
// properties once, in published order; the stored-form reader and writer, the
// designer's inspector and the tests all read this one declaration.

#include <kelhead/core/Persistent.h>
#include <kelhead/core/Types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelhead {

class TComponent;

enum class TPropType {
  Integer,  // 32-bit signed
  Byte,     // 0..255
  Boolean,
  Enum,   // member names in TPropInfo::Names
  Set,    // bit i is Names[i]
  Color,  // written as a colour name where one exists, else hexadecimal
  String,
  Object,     // an owned sub-object reached with dotted names (Font, Gradient)
  Binary,     // picture data (Glyph.Data)
  Event,      // handler bound by published method name (TypeName: its kind)
  Component,  // reference to another component of the form, resolved by name
  Charset,    // font character set, written as a name where one exists
  Editor,     // a designer-only entry (About): never stored
};

struct TPropInfo {
  std::string Name;
  TPropType Type = TPropType::Integer;
  std::vector<std::string> Names;  // enumeration or set members in ordinal order
  std::string TypeName;            // e.g. "TAlign", "TFont", "TAboutProperty"
  std::int64_t Min = INT32_MIN;    // range for Integer and Byte
  std::int64_t Max = INT32_MAX;
  std::optional<std::int64_t> Default;  // ordinal default; none: always stored

  std::function<std::int64_t(TPersistent*)> GetOrd;
  std::function<void(TPersistent*, std::int64_t)> SetOrd;
  std::function<std::string(TPersistent*)> GetStr;
  std::function<void(TPersistent*, const std::string&)> SetStr;
  std::function<TPersistent*(TPersistent*)> GetObject;
  // Replaces the sub-object's content as a whole (Glyph); groups edited member
  // by member (Font, Gradient) have none.
  std::function<void(TPersistent*, const TPersistent*)> SetObject;
  std::function<std::vector<std::uint8_t>(TPersistent*)> GetBinary;
  std::function<void(TPersistent*, const std::vector<std::uint8_t>&)> SetBinary;
  std::function<TNotifyEvent(TPersistent*)> GetEvent;
  std::function<void(TPersistent*, const TNotifyEvent&)> SetEvent;
  std::function<TComponent*(TPersistent*)> GetComponent;
  std::function<void(TPersistent*, TComponent*)> SetComponent;
  // Optional extra condition for writing (Font only while ParentFont is off).
  std::function<bool(TPersistent*)> StoredWhen;

  bool IsOrdinal() const;
  bool IsReadOnly() const;
};

// A published method of a form class, bound to events by name.
struct TMethodInfo {
  std::string Name;
  std::function<void(TPersistent* self, TObject* sender)> Call;
};

// A published component reference of a form class, set by the reader.
struct TFieldInfo {
  std::string Name;
  std::function<void(TPersistent* self, TComponent* value)> Set;
};

struct TClassInfo {
  std::string Name;
  const TClassInfo* Parent = nullptr;
  std::vector<TPropInfo> Props;
  std::vector<TMethodInfo> Methods;
  std::vector<TFieldInfo> Fields;
  // Creates an instance owned by owner; empty for classes the reader cannot create.
  std::function<TComponent*(TComponent* owner)> Create;

  const TPropInfo* FindProp(std::string_view name) const;
  const TMethodInfo* FindMethod(std::string_view name) const;
  const TFieldInfo* FindField(std::string_view name) const;
  bool InheritsFrom(const TClassInfo& other) const;
};

void RegisterClass(const TClassInfo& info);
const TClassInfo* FindClass(std::string_view name);
// Every class registered so far, in name order.
std::vector<const TClassInfo*> RegisteredClasses();

// A dotted property path (Font.Style, SubCaption.Font.Height) followed from
// an instance down through its settings groups to the property itself.
struct TPropertyPath {
  enum class TOutcome {
    Found,
    Unknown,     // Holder's class has no property named Segment
    NotAGroup,   // Segment is followed by a dot but holds no members
    EmptyGroup,  // Segment's group is missing on this instance
  };
  TOutcome Outcome = TOutcome::Found;
  TPersistent* Holder = nullptr;    // the instance or group that holds Prop, or the failing segment
  const TPropInfo* Prop = nullptr;  // the property found; on a failure, Segment's property or null
  std::string_view Segment;         // the part of the path where it went wrong
};
TPropertyPath FindPropertyPath(TPersistent* instance, std::string_view path);

// Looks up a member name in a property's name list; -1 when absent.
int IndexOfName(const std::vector<std::string>& names, std::string_view name);

// Builders that turn accessor members into property declarations.
namespace Publish {

template <class CG, class R, class CS, class V>
TPropInfo Ordinal(std::string name, TPropType type, R (CG::*get)() const, void (CS::*set)(V),
                  std::optional<std::int64_t> def) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Type = type;
  p.Default = def;
  if (type == TPropType::Byte) {
    p.Min = 0;
    p.Max = 255;
  }
  p.GetOrd = [get](TPersistent* o) { return static_cast<std::int64_t>((static_cast<CG*>(o)->*get)()); };
  if (set) p.SetOrd = [set](TPersistent* o, std::int64_t v) { (static_cast<CS*>(o)->*set)(static_cast<V>(v)); };
  return p;
}

template <class C, class V>
TPropInfo Enum(std::string name, std::string typeName, std::vector<std::string> names, V (C::*get)() const,
               void (C::*set)(V), std::optional<std::int64_t> def) {
  TPropInfo p = Ordinal(std::move(name), TPropType::Enum, get, set, def);
  p.TypeName = std::move(typeName);
  p.Names = std::move(names);
  p.Min = 0;
  p.Max = static_cast<std::int64_t>(p.Names.size()) - 1;
  return p;
}

template <class C, class V>
TPropInfo Set(std::string name, std::string typeName, std::vector<std::string> names, V (C::*get)() const,
              void (C::*set)(V), std::optional<std::int64_t> def) {
  TPropInfo p = Ordinal(std::move(name), TPropType::Set, get, set, def);
  p.TypeName = std::move(typeName);
  p.Names = std::move(names);
  p.Min = 0;
  p.Max = (std::int64_t{1} << p.Names.size()) - 1;
  return p;
}

template <class C>
TPropInfo String(std::string name, const std::string& (C::*get)() const, void (C::*set)(const std::string&)) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Type = TPropType::String;
  p.GetStr = [get](TPersistent* o) { return (static_cast<C*>(o)->*get)(); };
  p.SetStr = [set](TPersistent* o, const std::string& v) { (static_cast<C*>(o)->*set)(v); };
  return p;
}

template <class C, class S>
TPropInfo Object(std::string name, std::string typeName, S* (C::*get)() const) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Type = TPropType::Object;
  p.TypeName = std::move(typeName);
  p.GetObject = [get](TPersistent* o) -> TPersistent* { return (static_cast<C*>(o)->*get)(); };
  return p;
}

// A sub-object with a write accessor taking a whole replacement (nullptr empties it).
template <class C, class S>
TPropInfo Object(std::string name, std::string typeName, S* (C::*get)() const, void (C::*set)(const S*)) {
  TPropInfo p = Object(std::move(name), std::move(typeName), get);
  p.SetObject = [set](TPersistent* o, const TPersistent* value) {
    (static_cast<C*>(o)->*set)(value ? &dynamic_cast<const S&>(*value) : nullptr);
  };
  return p;
}

template <class C>
TPropInfo Event(std::string name, const TNotifyEvent& (C::*get)() const, void (C::*set)(const TNotifyEvent&)) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Type = TPropType::Event;
  p.TypeName = "TNotifyEvent";
  p.GetEvent = [get](TPersistent* o) { return (static_cast<C*>(o)->*get)(); };
  p.SetEvent = [set](TPersistent* o, const TNotifyEvent& v) { (static_cast<C*>(o)->*set)(v); };
  return p;
}

// An event of another kind (mouse, drag). A form's published methods take
// only the sender, so GetEvent and SetEvent carry the event in that shape:
// GetEvent gives the bound method's name; a handler set through SetEvent is
// called with the sender alone, the event's own arguments being left out.
// Handlers assigned from code through the control's own setter get them all.
template <class C, class... A>
TPropInfo Event(std::string name, std::string typeName, const TMethodEvent<A...>& (C::*get)() const,
                void (C::*set)(const TMethodEvent<A...>&)) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Type = TPropType::Event;
  p.TypeName = std::move(typeName);
  p.GetEvent = [get](TPersistent* o) { return TNotifyEvent{(static_cast<C*>(o)->*get)().MethodName, {}}; };
  p.SetEvent = [set](TPersistent* o, const TNotifyEvent& v) {
    TMethodEvent<A...> e;
    e.MethodName = v.MethodName;
    if (v.Handler) e.Handler = [call = v.Handler](TObject* sender, A...) { call(sender); };
    (static_cast<C*>(o)->*set)(e);
  };
  return p;
}

template <class C, class R>
TPropInfo Component(std::string name, std::string typeName, R* (C::*get)() const, void (C::*set)(R*)) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Type = TPropType::Component;
  p.TypeName = std::move(typeName);
  p.GetComponent = [get](TPersistent* o) -> TComponent* { return (static_cast<C*>(o)->*get)(); };
  p.SetComponent = [set, typeName = p.TypeName](TPersistent* o, TComponent* v) {
    R* value = dynamic_cast<R*>(v);
    if (v && !value) throw EInvalidOperation("a component of class " + typeName + " is expected");
    (static_cast<C*>(o)->*set)(value);
  };
  return p;
}

}  // namespace Publish

}  // namespace kelhead
