#pragma once
// The header label's design-time About entry: the inspector shows "(About)"
// for it, accepts no typed value, and its "..." button shows the About box.

#include "design/PropertyEditors.h"

class TAboutProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  void Edit() override;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
};

// Shows the header label's About box through the application's information box.
void ShowAboutBox();

// Makes the designer use TAboutProperty for TKelHeadLabel's About entry.
void RegisterKelHeadLabelEditors();
