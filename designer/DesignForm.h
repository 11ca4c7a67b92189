#pragma once
// The form being designed. It answers to the stored root's class name and
// knows every method the layout binds (as a handler that does nothing), so
// any stored form can be opened, including one whose own class, such as the
// demo's TMainForm, reads a built-in layout in its constructor.

#include <stdexcept>
#include <string>
#include <string_view>

#include "Forms.h"
#include "TypeInfo.h"

// A form that cannot be opened for a reason other than malformed text.
class EDesignError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TDesignForm : public TForm {
 public:
  // Reads text with the form and everything it creates already in design
  // mode, so setters see design mode while stored values are applied.
  // Loading replays decisions made when the form was designed, so a setter's
  // confirmation during loading (FormMove on a label not aligned to the top)
  // is answered No and the stored values stay exactly as written.
  // Raises EFormError for malformed text, EDesignError for a root that is not a form.
  TDesignForm(TComponent* owner, std::string_view text, const std::string& sourceName);

  const TClassInfo& ClassInfo() const override { return FClassInfo; }

 private:
  TClassInfo FClassInfo;
};

// The demo's built-in layout, TMAINFORM.
std::string_view BuiltInLayout();
