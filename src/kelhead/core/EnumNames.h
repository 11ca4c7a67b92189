#pragma once
// The stored names of an enumeration's (or a set's) members, read from the
// enumeration itself at compile time, so that each enumeration is written
// once:
//
//   enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
//   inline constexpr auto AlignNames = EnumNames<TAlign>();   // {alNone, "alNone"}, ...
//
// Published declarations take their member names from such a table, so the
// stored-form reader and writer and the inspector all read the same names.
// The names come from the compiler's spelling of each value as a template
// argument (__PRETTY_FUNCTION__, as GCC and clang write it).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelhead {

template <class E>
struct TEnumName {
  E Value;
  std::string_view Name;
};

namespace enum_names_detail {

// The enumerator's name for V, or empty when no enumerator has that value
// (the compiler then spells it as a cast, "(kelhead::TAlign)7").
template <auto V>
constexpr std::string_view Spelling() {
#if defined(__GNUC__) || defined(__clang__)
  const std::string_view signature = __PRETTY_FUNCTION__;
#else
#error "enumeration names need __PRETTY_FUNCTION__ (GCC or clang)"
#endif
  const std::size_t start = signature.find("V = ") + 4;
  const std::string_view value = signature.substr(start, signature.find_first_of(";]", start) - start);
  if (value.empty() || value.front() == '(') return {};
  const std::size_t scope = value.rfind("::");
  return scope == std::string_view::npos ? value : value.substr(scope + 2);
}

template <class E, int First, int Count>
inline constexpr auto Spellings = []<int... I>(std::integer_sequence<int, I...>) {
  return std::array<std::string_view, Count>{Spelling<static_cast<E>(First + I)>()...};
}
(std::make_integer_sequence<int, Count>{});

template <class E, int First, int Count>
constexpr std::size_t NamedCount() {
  std::size_t count = 0;
  for (std::string_view spelling : Spellings<E, First, Count>) count += !spelling.empty();
  return count;
}

template <class E, std::size_t N>
constexpr bool RunsFromZero(const std::array<TEnumName<E>, N>& table) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(table[i].Value) != i) return false;
  return N > 0;
}

}  // namespace enum_names_detail

// Every enumerator of E whose value lies in First .. First + Count - 1, in the
// order of their values.
template <class E, int First = 0, int Count = 64>
constexpr auto EnumNamesInRange() {
  constexpr const auto& spellings = enum_names_detail::Spellings<E, First, Count>;
  std::array<TEnumName<E>, enum_names_detail::NamedCount<E, First, Count>()> table{};
  std::size_t at = 0;
  for (int i = 0; i < Count; ++i)
    if (!spellings[i].empty()) table[at++] = {static_cast<E>(First + i), spellings[i]};
  return table;
}

// The names of an enumeration stored by value, which runs 0, 1, 2, ... (up
// to 63); the build stops at one that does not.
template <class E>
constexpr auto EnumNames() {
  constexpr auto table = EnumNamesInRange<E>();
  static_assert(enum_names_detail::RunsFromZero(table),
                "an enumeration with stored names runs 0, 1, 2, ... without a gap");
  return table;
}

// The names indexed by value, as a published declaration lists them.
template <class E, std::size_t N>
std::vector<std::string> MemberNames(const std::array<TEnumName<E>, N>& table) {
  std::vector<std::string> names;
  names.reserve(N);
  for (const TEnumName<E>& row : table) names.emplace_back(row.Name);
  return names;
}

}  // namespace kelhead
