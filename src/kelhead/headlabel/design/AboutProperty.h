#pragma once
// The header label's design-time About entry: the inspector shows "(About)"
// for it, accepts no typed value, and its "..." button shows the About box.

#include <kelhead/design/PropertyEditors.h>

namespace kelhead {

// The inspector's editor for TKelHeadLabel's About entry.
class TAboutProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  // Shows the About box.
  void Edit() override;
  // A dialog entry that holds no value to type.
  TPropertyAttributes GetAttributes() override;
  // "(About)".
  std::string GetValue() override;
};

// Shows the header label's About box through the application's information box.
void ShowAboutBox();

// Makes the designer use TAboutProperty for TKelHeadLabel's About entry.
void RegisterKelHeadLabelEditors();

}  // namespace kelhead
