#pragma once
// The demo's main form. Its components and the handlers it binds come from
// MainForm.txt, through the generated TMainFormBase.

#include "MainFormBase.h"

#include <string>

namespace kelhead {

class TMainForm : public TMainFormBase {
 public:
  explicit TMainForm(TComponent* owner);

  void KelHeadLabel1GlyphDblClick(TObject* sender) override;
  void KelHeadLabel1DblClick(TObject* sender) override;
};

extern TMainForm* MainForm;

// Registers the header label and the TMAINFORM layout; safe to call twice.
void RegisterMainFormUnit();

// Every TMainForm made from now on reads this stored layout (text, named sourceName in
// its errors) in place of the built-in TMAINFORM: a layout the designer saved.
void UseMainFormLayout(std::string text, std::string sourceName);

}  // namespace kelhead
