#pragma once
// Cursor and drag-cursor numbers shown by name: "crDefault" rather than "0".
// Stored forms keep writing and reading the numbers (the reader takes a
// number for these properties), so only the inspector uses the names; a
// number without a name is shown and typed as a number.

#include <kelhead/controls/Control.h>
#include <kelhead/design/PropertyEditors.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelhead {

// "crDrag" for -12; nothing for a number without a name.
std::optional<std::string> CursorName(std::int64_t cursor);
// -12 for "crDrag" (any case); nothing for another name.
std::optional<std::int32_t> CursorOfName(std::string_view name);

// Whether prop holds a cursor number (its type is TCursor).
bool IsCursorProperty(const TPropInfo& prop);

class TCursorProperty : public TNameOrNumberProperty {
 public:
  using TNameOrNumberProperty::TNameOrNumberProperty;
  TPropertyAttributes GetAttributes() override;

 protected:
  const TNameTable& Names() const override;
};

}  // namespace kelhead
