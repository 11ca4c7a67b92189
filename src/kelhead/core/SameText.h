#pragma once
// Names (of classes, properties, components, colours, enumeration members) are
// matched without regard to ASCII case everywhere: stored forms, the designer
// and code alike. This is the one comparison; nothing else folds case.

#include <string>
#include <string_view>

namespace kelhead {

// True when a and b differ at most in the case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);
// The key a case-insensitive index stores a name under: ASCII letters lowered.
std::string FoldedName(std::string_view name);

}  // namespace kelhead
