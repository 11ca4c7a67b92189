#pragma once
// Which names a generated form class can take as a member: its components'
// names and its handlers' names become C++ members of a class derived from
// kelhead::TForm, compiled by whatever compiler, dialect and headers a
// program uses.

#include <string>
#include <string_view>

namespace kelhead::formgen {

// Why name cannot be a C++ identifier of a program's own (it is a keyword,
// a reserved identifier or a macro), or empty when it can.
std::string IdentifierProblem(std::string_view name);

// Whether kelhead::TForm or one of its bases has a virtual member function
// of this name, which a handler of that name would hide.
bool IsFormVirtual(std::string_view name);

}  // namespace kelhead::formgen
