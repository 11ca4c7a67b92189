#pragma once
// The form being designed: a stand-in for the stored root's class, in design
// mode, so any stored form can be opened, the demo's own layout included.

#include <kelhead/stored/StandInForm.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace kelhead {

// A form that cannot be opened for a reason other than malformed text.
class EDesignError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TDesignForm : public TStandInForm {
 public:
  // Reads text in design mode (see TStandInForm). Raises EFormError for
  // malformed text, EStoredRootError for a root that is not a form.
  TDesignForm(TComponent* owner, std::string_view text, const std::string& sourceName,
              const TReadOptions& options = {});

  // After the form itself was renamed from oldName: its class follows as T
  // and the new name when it was T and the old one (Form1, a TForm1, renamed
  // MainForm is a TMainForm); any other class name stays as it is.
  void FormRenamed(const std::string& oldName);
};

// The demo's built-in layout, TMAINFORM.
std::string_view BuiltInLayout();

}  // namespace kelhead
