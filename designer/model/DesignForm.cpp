/*
 * Builds the form being designed on top of TStandInForm, and keeps the form's class name in step
 * with its own name after a rename. The demo layout and the label editors are registered inside
 * the base-class initializer through Registered, because the base constructor reads the stored
 * text before any constructor body could run.
 */
#include "DesignForm.h"

#include <kelhead/core/Resources.h>
#include <kelhead/core/SameText.h>
#include <kelhead/headlabel/design/AboutProperty.h>

#include "DemoLayout.h"

namespace kelhead {

namespace {

void RegisterDesignerUnits() {
  RegisterDemoLayout();
  RegisterKelHeadLabelEditors();
}

// The classes and editors a stored form may name, registered before it is read.
TComponent* Registered(TComponent* owner) {
  RegisterDesignerUnits();
  return owner;
}
}  // namespace

TDesignForm::TDesignForm(TComponent* owner, std::string_view text, const std::string& sourceName,
                         const TReadOptions& options)
    : TStandInForm(Registered(owner), text, sourceName, TStandInMode::Designing, options) {}

void TDesignForm::FormRenamed(const std::string& oldName) {
  // The comparison ignores case, so a class TFORM1 also follows. An empty new name leaves the
  // class alone rather than turning it into a bare T.
  if (SameText(ClassInfo().Name, "T" + oldName) && !Name().empty()) SetClassName("T" + Name());
}

std::string_view BuiltInLayout() {
  RegisterDesignerUnits();
  const auto layout = FindResource("TMAINFORM");
  if (!layout) throw EDesignError("the built-in layout TMAINFORM is missing");
  return *layout;
}

}  // namespace kelhead
