#pragma once
// The form being designed: a stand-in for the stored root's class, in design
// mode, so any stored form can be opened, the demo's own layout included.

#include <stdexcept>
#include <string>
#include <string_view>

#include "stored/StandInForm.h"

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
};

// The demo's built-in layout, TMAINFORM.
std::string_view BuiltInLayout();
