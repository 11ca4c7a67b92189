/*
 * A process-wide name-to-data map, built on first use, behind registration and lookup.
 */
#include <kelhead/core/Resources.h>

#include <map>

namespace kelhead {

namespace {
std::map<std::string, std::string_view, std::less<>>& Table() {
  static std::map<std::string, std::string_view, std::less<>> table;
  return table;
}
}  // namespace

// A repeated name replaces its data.
void RegisterResource(const std::string& name, std::string_view data) { Table()[name] = data; }

std::optional<std::string_view> FindResource(std::string_view name) {
  // std::less<> lets find take the view without building a string.
  auto it = Table().find(name);
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

}  // namespace kelhead
