#pragma once
// What kelhead-formgen learns from a stored form, and the C++ it writes.

#include <kelhead/stored/FormText.h>

#include <string>
#include <vector>

namespace kelhead::formgen {

struct TFormMember {
  std::string Name;       // the component's name, the member's name
  std::string ClassName;  // its class, e.g. "TKelHeadLabel"
  TTextPos Pos;           // where the form declares it
};

struct TFormHandler {
  std::string Name;  // as its first binding spells it
  TTextPos Pos;      // that binding's value
};

struct TFormOutline {
  std::string SourcePath;                  // the stored form's path as given
  std::string ClassName;                   // the stored root's class, e.g. "TMainForm"
  std::string ResourceName;                // the class name upper-cased: "TMAINFORM"
  std::vector<TFormMember> Members;        // in the order the form owns them
  std::vector<TFormHandler> Handlers;      // every bound method, in the order the text binds them
  std::vector<std::string> Headers;        // public headers declaring the classes used
  std::vector<std::string> Registrations;  // calls that register those classes
  std::string Text;                        // the stored form itself, built into the program
};

// Reads the stored form at path with the stored-form reader. Throws with the
// form's "file:line:column: ..." for a form the reader refuses, for a name
// that cannot be a C++ member of the class (see MemberNames.h), a member the
// generated class declares itself or a handler named like a component, and
// for a class no public header declares.
TFormOutline ReadOutline(const std::string& path);

// The base class (STEMBase.h) and its definitions (STEMBase.cpp), inside
// namespace space when it is not empty.
std::string HeaderText(const TFormOutline& outline, const std::string& space);
std::string SourceText(const TFormOutline& outline, const std::string& stem, const std::string& space);

// Writes text to path unless it holds that already, so an unchanged form
// rebuilds nothing.
void WriteIfChanged(const std::string& path, const std::string& text);

}  // namespace kelhead::formgen
