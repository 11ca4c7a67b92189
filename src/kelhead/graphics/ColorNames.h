#pragma once
// Identifiers for colours and character sets as stored forms write them.

#include <kelhead/core/Types.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace kelhead {

std::optional<TColor> ColorFromName(std::string_view name);
std::optional<std::string> ColorName(TColor c);
std::optional<int> CharsetFromName(std::string_view name);
std::optional<std::string> CharsetName(int charset);

}  // namespace kelhead
