#pragma once
// The one conversion between an ordinal property's value and its text, read
// by the stored-form reader and writer and by the designer's inspector, so a
// name written by one is the name the others accept and show:
//
//   type      named as                       otherwise
//   Boolean   True / False                   -
//   Enum      its member names               the ordinal as a number
//   Set       its members' names             -
//   Color     clNavy, clBtnFace ...          a number ($00BBGGRR when shown)
//   Charset   DEFAULT_CHARSET ...            a number
//   Integer   -                              a number
//
// Names match without regard to case.

#include <kelhead/core/TypeInfo.h>
#include <kelhead/stored/FormText.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelhead {

const char* BooleanName(bool value);
std::optional<bool> BooleanOfName(std::string_view name);

// The name of a value of the property's type, where it has one (not for sets).
std::optional<std::string> OrdinalName(const TPropInfo& prop, std::int64_t value);
// The value a name stands for in the property's type (not for sets).
std::optional<std::int64_t> OrdinalOfName(const TPropInfo& prop, std::string_view name);

// A set's member names in ordinal order, and the bit a member name stands for.
std::vector<std::string> SetMemberNames(const TPropInfo& prop, std::int64_t value);
std::optional<std::int64_t> SetMemberBit(const TPropInfo& prop, std::string_view member);

// A number as typed: decimal with an optional sign, or hexadecimal after "$";
// surrounding blanks are ignored, nothing else is.
std::optional<std::int64_t> ParseOrdinalNumber(std::string_view text);

// As stored: a name as an identifier, a set as its member list, else a number.
TFormValue StoredOrdinal(const TPropInfo& prop, std::int64_t value);
// As the inspector shows it: a name, a set in brackets ("[blLeft,blTop]"), an
// unnamed colour in hexadecimal ("$00FF8000"), else the number.
std::string OrdinalText(const TPropInfo& prop, std::int64_t value);

}  // namespace kelhead
