#pragma once
// The stored names of an enumeration's (or a set's) members, kept beside the
// enumeration as a table of one line per value:
//
//   inline constexpr TEnumName<TAlign> AlignNames[] = {
//       {alNone, "alNone"},
//       {alTop, "alTop"},
//       ...
//   };
//
// Published declarations take their member names from it, so the stored-form
// reader and writer and the inspector all read the same names.

#include <cstddef>
#include <string>
#include <vector>

namespace kelhead {

template <class E>
struct TEnumName {
  E Value;
  const char* Name;
};

// The names indexed by value, as a published declaration lists them. The
// values must be 0 .. N-1; any other value raises std::out_of_range.
template <class E, std::size_t N>
std::vector<std::string> MemberNames(const TEnumName<E> (&table)[N]) {
  std::vector<std::string> names(N);
  for (const TEnumName<E>& row : table) names.at(static_cast<std::size_t>(row.Value)) = row.Name;
  return names;
}

}  // namespace kelhead
