/*
 * Maps cursor numbers to and from the names in CursorNames, and gives the inspector a
 * name-or-number editor for TCursor integers.
 */
#include <kelhead/design/CursorProperty.h>

#include <kelhead/core/SameText.h>
#include <kelhead/stored/PropertyText.h>

namespace kelhead {

std::optional<std::string> CursorName(std::int64_t cursor) {
  // The first row holding the value gives its name.
  for (const auto& row : CursorNames)
    if (row.Value == cursor) return std::string(row.Name);
  return std::nullopt;
}

std::optional<std::int32_t> CursorOfName(std::string_view name) {
  for (const auto& row : CursorNames)
    if (SameText(name, row.Name)) return row.Value;
  return std::nullopt;
}

// The type name comparison is exact, unlike the SameText lookups elsewhere.
bool IsCursorProperty(const TPropInfo& prop) { return prop.Type == TPropType::Integer && prop.TypeName == "TCursor"; }

TPropertyAttributes TCursorProperty::GetAttributes() { return TPropertyEditor::GetAttributes() | paValueList; }

const TNameOrNumberProperty::TNameTable& TCursorProperty::Names() const {
  static const TNameTable names = {
      [](const TPropInfo&, std::int64_t value) { return CursorName(value).value_or(std::to_string(value)); },
      [](const TPropInfo&, std::string_view name) -> std::optional<std::int64_t> { return CursorOfName(name); },
      [] {
        // The default (0) first, then the system's cursors from -1 down.
        std::vector<std::string> all;
        for (auto row = CursorNames.rbegin(); row != CursorNames.rend(); ++row) all.emplace_back(row->Name);
        return all;
      },
      INT64_MIN,
      INT64_MAX,
      false,
      "a cursor name (crDefault, crDrag, crNoDrop) or a whole number is expected"};
  return names;
}

}  // namespace kelhead
