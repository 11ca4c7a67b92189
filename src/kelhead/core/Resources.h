#pragma once
// Named data built into the program, such as stored forms (found by the
// upper-cased form class name, e.g. "TMAINFORM").

#include <optional>
#include <string>
#include <string_view>

namespace kelhead {

void RegisterResource(const std::string& name, std::string_view data);
std::optional<std::string_view> FindResource(std::string_view name);

}  // namespace kelhead
