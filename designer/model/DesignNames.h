#pragma once
// The inspector's Name row as the designer offers it: on top of the rules
// every component name follows, a name is refused when the form saved with
// it could not be opened again (the form renamed PopupMenu becomes a
// TPopupMenu, a class the reader knows and that is not a form).

#include <kelhead/design/ComponentNameProperty.h>

#include <string>

namespace kelhead {

class TDesignForm;

// Why form, saved with component (form itself or one it owns) called name,
// could not be opened again; empty when it could, or when the form as it is
// could not be opened either (then the name is not what stands in the way).
// The form is left as it was.
std::string SavedNameProblem(TDesignForm& form, TComponent& component, const std::string& name);

class TDesignNameProperty : public TComponentNameProperty {
 public:
  TDesignNameProperty(TComponent* component, TDesignForm* form);
  // EPropertyError with the reason for a name SavedNameProblem refuses.
  void SetValue(const std::string& text) override;

 private:
  TDesignForm* FForm;
};

}  // namespace kelhead
