#pragma once
// A form that answers to any stored root's class name and knows every method
// the layout binds, as a handler that does nothing. Tools open stored forms
// with it whose own class is not at hand, or reads a built-in layout in its
// constructor (the demo's TMainForm does).

#include <kelhead/controls/Forms.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/stored/FormReader.h>

#include <string>
#include <string_view>

namespace kelhead {

// The stored root is not a form.
class EStoredRootError : public EInvalidOperation {
 public:
  using EInvalidOperation::EInvalidOperation;
};

enum class TStandInMode { RunTime, Designing };

class TStandInForm : public TForm {
 public:
  // Raises EFormError for malformed text and EStoredRootError for a root that
  // is not a form. In design mode the form and everything it creates are
  // designing before any stored value is applied; they are loading too, so
  // no setter asks the user anything and the stored values stay as written.
  // options: what the reader may skip (see TReadOptions).
  TStandInForm(TComponent* owner, std::string_view text, const std::string& sourceName,
               TStandInMode mode = TStandInMode::RunTime, const TReadOptions& options = {});

  const TClassInfo& ClassInfo() const override { return FClassInfo; }
  // Gives the form a method of this name that does nothing, when it has
  // none: components pasted from another form keep their handlers' names.
  void DeclareMethod(const std::string& name);
  // Answers to another class name from now on (a designer renames the class
  // with the form).
  void SetClassName(const std::string& name) { FClassInfo.Name = name; }

 private:
  TClassInfo FClassInfo;
};

}  // namespace kelhead
