/*
 * Parses a NAME.PROPERTY=VALUE command, finds the named component under a root, resolves the
 * dotted property path and sets a text or ordinal property, returning an error text or an empty
 * string.
 */
#include "PropertyCommands.h"

#include <kelhead/core/Component.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/stored/PropertyText.h>

#include <exception>

namespace kelhead {

std::string ApplyPropertyCommand(TComponent& root, const std::string& command) {
  const auto equals = command.find('=');
  const auto dot = command.find('.');
  // Both splits use the first occurrence: for Label1.Caption=a=b.c the name is Label1, the path
  // Caption and the value a=b.c; a first dot after the equals sign is refused.
  if (equals == std::string::npos || dot == std::string::npos || dot > equals) return "expected NAME.PROPERTY=VALUE";
  const std::string name = command.substr(0, dot);
  const std::string path = command.substr(dot + 1, equals - dot - 1);
  const std::string value = command.substr(equals + 1);

  TComponent* component = name == root.Name() ? &root : root.FindComponent(name);
  if (!component) return "no component named \"" + name + "\"";
  const TPropertyPath found = FindPropertyPath(component, path);
  const std::string part(found.Segment);
  switch (found.Outcome) {
    case TPropertyPath::TOutcome::Found:
      break;
    case TPropertyPath::TOutcome::Unknown:
      return "\"" + name + "\" has no property \"" + path + "\"";
    case TPropertyPath::TOutcome::NotAGroup:
      return "\"" + part + "\" is not a group";
    case TPropertyPath::TOutcome::EmptyGroup:
      return "\"" + part + "\" is empty";
  }
  TPersistent* object = found.Holder;
  const TPropInfo* prop = found.Prop;
  try {
    if (prop->Type == TPropType::String && prop->SetStr) {
      prop->SetStr(object, value);
      return {};
    }
    if (prop->IsOrdinal() && prop->SetOrd && prop->Type != TPropType::Set) {
      // A name such as True or clNavy is tried before a number, and the Min..Max bounds are
      // inclusive; sets and other types fall through to the final message.
      std::optional<std::int64_t> ordinal = OrdinalOfName(*prop, value);
      if (!ordinal) ordinal = ParseOrdinalNumber(value);
      if (!ordinal) return "\"" + value + "\" is no value of " + path;
      if (*ordinal < prop->Min || *ordinal > prop->Max) return value + " is out of range for " + path;
      prop->SetOrd(object, *ordinal);
      return {};
    }
  } catch (const std::exception& e) {
    return e.what();
  }
  return path + " cannot be set from a command";
}

}  // namespace kelhead
