/*
 * Edits an integer property whose type name is TCursor as text. It shows the name from the
 * CursorNames table when the value matches a row, and the plain number otherwise. Text is taken as
 * a name, matched with SameText, or failing that as a whole number.
 */
#include <kelhead/design/CursorProperty.h>

#include <kelhead/core/SameText.h>
#include <kelhead/stored/PropertyText.h>

namespace kelhead {

std::optional<std::string> CursorName(std::int64_t cursor) {
  for (const auto& row : CursorNames)
    if (row.Value == cursor) return row.Name;
  return std::nullopt;
}

std::optional<std::int32_t> CursorOfName(std::string_view name) {
  for (const auto& row : CursorNames)
    if (SameText(name, row.Name)) return row.Value;
  return std::nullopt;
}

bool IsCursorProperty(const TPropInfo& prop) { return prop.Type == TPropType::Integer && prop.TypeName == "TCursor"; }

TPropertyAttributes TCursorProperty::GetAttributes() {
  return TPropertyEditor::GetAttributes() | paValueList;
}

std::string TCursorProperty::GetValue() {
  const std::int64_t value = GetOrdValue();
  return CursorName(value).value_or(std::to_string(value));
}

void TCursorProperty::SetValue(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Spaces and tabs at both ends are cut. Text of blanks only becomes empty, which matches no name
  // and goes on to ParseOrdinalNumber.
  const std::string_view trimmed =
      first == std::string::npos ? std::string_view() : std::string_view(text).substr(first, text.find_last_not_of(" \t") - first + 1);
  if (const auto named = CursorOfName(trimmed)) return SetOrdValue(*named);
  const auto number = ParseOrdinalNumber(trimmed);
  if (!number) Reject(text, "a cursor name (crDefault, crDrag, crNoDrop) or a whole number is expected");
  SetOrdValue(*number);
}

// The list offered through paValueList, in table order.
std::vector<std::string> TCursorProperty::GetValues() {
  std::vector<std::string> names;
  for (const auto& row : CursorNames) names.push_back(row.Name);
  return names;
}

}  // namespace kelhead
