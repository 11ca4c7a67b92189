#pragma once
// The inspector's Name row. A component's name is how the stored form, the
// form's references (FocusControl, PopupMenu) and the reader's bindings
// reach it, so a new name must be an identifier and must be unique within
// the form: the references themselves are pointers and follow any rename.

#include <kelhead/design/PropertyEditors.h>

#include <string>
#include <string_view>

namespace kelhead {

// An identifier as stored forms write names: a letter or "_", then letters,
// digits and "_" (ASCII).
bool IsValidComponentName(std::string_view name);

// Why component may not be called name in the form root (root itself, or a
// component root owns); empty when it may. Names compare in any case, so
// changing only the case of a component's own name is allowed.
std::string ComponentNameProblem(const TComponent* component, const TComponent* root, std::string_view name);

// Edits the Name of a component; a refused name raises EPropertyError with
// the reason and leaves the name unchanged.
class TComponentNameProperty : public TPropertyEditor {
 public:
  TComponentNameProperty(TComponent* component, TComponent* root);
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
};

}  // namespace kelhead
