/*
 * Converts an ordinal property's value to and from its name or text, choosing the conversion by
 * the property's TPropType. Boolean, Enum, Color and Charset values go through OrdinalName and
 * OrdinalOfName. Sets go through SetMemberNames and SetMemberBit, one bit per name. StoredOrdinal
 * and OrdinalText both try the name first and fall back to a number when there is none.
 * ParseOrdinalNumber reads that number back.
 */
#include <kelhead/stored/PropertyText.h>

#include <kelhead/core/SameText.h>
#include <kelhead/graphics/ColorNames.h>

#include <cctype>
#include <charconv>
#include <cstdio>

namespace kelhead {

namespace {

// Casts each byte to unsigned char before isspace, so bytes above 127 are passed as valid values;
// an all-blank input comes back empty.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

const char* BooleanName(bool value) { return value ? "True" : "False"; }

// Matches through SameText against the same strings BooleanName writes, so "TRUE" reads as true;
// any other text gives nullopt.
std::optional<bool> BooleanOfName(std::string_view name) {
  if (SameText(name, BooleanName(true))) return true;
  if (SameText(name, BooleanName(false))) return false;
  return std::nullopt;
}

// An Enum value outside 0..Names.size()-1 has no name, and neither has an Integer or Set type, so
// callers fall back to a number.
std::optional<std::string> OrdinalName(const TPropInfo& prop, std::int64_t value) {
  switch (prop.Type) {
    case TPropType::Boolean:
      return BooleanName(value != 0);
    case TPropType::Enum:
      if (value >= 0 && value < std::int64_t(prop.Names.size())) return prop.Names[std::size_t(value)];
      return std::nullopt;
    case TPropType::Color:
      return ColorName(static_cast<TColor>(value));
    case TPropType::Charset:
      return CharsetName(static_cast<int>(value));
    default:
      return std::nullopt;
  }
}

std::optional<std::int64_t> OrdinalOfName(const TPropInfo& prop, std::string_view name) {
  switch (prop.Type) {
    case TPropType::Boolean:
      if (const auto b = BooleanOfName(name)) return *b ? 1 : 0;
      return std::nullopt;
    case TPropType::Enum:
      if (const int index = IndexOfName(prop.Names, name); index >= 0) return index;
      return std::nullopt;
    case TPropType::Color:
      if (const auto color = ColorFromName(name)) return *color;
      return std::nullopt;
    case TPropType::Charset:
      if (const auto charset = CharsetFromName(name)) return *charset;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Bit i stands for Names[i]: with Names {blLeft, blTop, blRight}, value 5 (bits 0 and 2) gives
// blLeft, blRight; set bits past the last name are dropped.
std::vector<std::string> SetMemberNames(const TPropInfo& prop, std::int64_t value) {
  std::vector<std::string> members;
  for (std::size_t i = 0; i < prop.Names.size(); ++i)
    if (value & (std::int64_t{1} << i)) members.push_back(prop.Names[i]);
  return members;
}

std::optional<std::int64_t> SetMemberBit(const TPropInfo& prop, std::string_view member) {
  const int index = IndexOfName(prop.Names, member);
  if (index < 0) return std::nullopt;
  return std::int64_t{1} << index;
}

// Worked through: " $1F " trims to "$1F", base 16, giving 31; "-12" gives -12; "12px", "" and
// magnitudes above 2^40 give nullopt.
std::optional<std::int64_t> ParseOrdinalNumber(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return std::nullopt;
  int base = 10;
  bool negative = false;
  if (text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The end check rejects trailing characters that from_chars stopped at.
  if (ec != std::errc() || end != text.data() + text.size() || value > (std::uint64_t{1} << 40)) return std::nullopt;
  const auto signedValue = static_cast<std::int64_t>(value);
  return negative ? -signedValue : signedValue;
}

TFormValue StoredOrdinal(const TPropInfo& prop, std::int64_t value) {
  TFormValue v;
  if (prop.Type == TPropType::Set) {
    v.kind = TFormValue::Kind::Set;
    v.Members = SetMemberNames(prop, value);
  } else if (auto name = OrdinalName(prop, value)) {
    v.kind = TFormValue::Kind::Ident;
    v.Text = std::move(*name);
  } else {
    v.kind = TFormValue::Kind::Integer;
    // An unnamed value is stored as a 32-bit integer, so only its low 32 bits are kept.
    v.Int = static_cast<std::int32_t>(value);
  }
  return v;
}

std::string OrdinalText(const TPropInfo& prop, std::int64_t value) {
  if (prop.Type == TPropType::Set) {
    std::string out;
    for (const std::string& member : SetMemberNames(prop, value)) out += (out.empty() ? "" : ",") + member;
    return "[" + out + "]";
  }
  if (auto name = OrdinalName(prop, value)) return *name;
  // A colour with no name is shown as eight hex digits after "$", e.g. 0xFF8000 becomes
  // "$00FF8000"; other unnamed values are shown in decimal.
  if (prop.Type == TPropType::Color) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(static_cast<TColor>(value)));
    return hex;
  }
  return std::to_string(value);
}

}  // namespace kelhead
