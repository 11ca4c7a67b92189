/*
 * Opens a stored form for editing. The text is parsed into a tree and the root's class is checked.
 * The form then takes a class description named after the stored root, whose methods are the
 * handlers the layout binds, each doing nothing. Only after that is the text read in design mode,
 * with dialogs silenced.
 */
#include "DesignForm.h"

#include <memory>
#include <set>

#include "AboutProperty.h"
#include "Dialogs.h"
#include "FormIO.h"
#include "Main.h"
#include "Resources.h"
#include "TypeInfo.h"

namespace {

// Method names the layout binds: identifier values of On... properties.
void CollectBoundMethods(const TFormObject& object, std::set<std::string>& names) {
  for (const TFormProperty& p : object.Properties) {
    // Only the part after the last dot is tested. For an undotted name, npos plus one wraps to
    // zero, so the whole name is taken.
    const std::string_view last = std::string_view(p.Name).substr(p.Name.rfind('.') + 1);
    if (last.starts_with("On") && p.Value.kind == TFormValue::Kind::Ident) names.insert(p.Value.Text);
  }
  for (const TFormObject& child : object.Children) CollectBoundMethods(child, names);
}

// Stands in for the dialogs while a stored form is read: nothing is shown
// and every confirmation is declined.
class TLoadingDialogs : public TDialogService {
 public:
  void ShowMessage(const std::string&, const std::string&) override {}
  TModalResult Confirm(const std::string&, const std::string&) override { return mrNo; }
  int MessageBox(const std::string&, const std::string&, unsigned) override { return mrOk; }
};

class TQuietDialogsScope {
 public:
  // The previous dialog service is kept and put back when the scope ends, even if reading throws.
  TQuietDialogsScope() : FPrevious(SetDialogService(std::make_unique<TLoadingDialogs>())) {}
  ~TQuietDialogsScope() { SetDialogService(std::move(FPrevious)); }
  TQuietDialogsScope(const TQuietDialogsScope&) = delete;
  TQuietDialogsScope& operator=(const TQuietDialogsScope&) = delete;

 private:
  std::unique_ptr<TDialogService> FPrevious;
};

void RegisterDesignerUnits() {
  RegisterMainFormUnit();
  RegisterKelHeadLabelEditors();
}

}  // namespace

TDesignForm::TDesignForm(TComponent* owner, std::string_view text, const std::string& sourceName) : TForm(owner) {
  RegisterDesignerUnits();
  const TFormObject tree = ParseFormText(text, sourceName);
  if (const TClassInfo* stored = FindClass(tree.ClassName); stored && !stored->InheritsFrom(TForm::StaticClassInfo()))
    throw EDesignError(sourceName + ": the stored root " + tree.Name + " is a " + tree.ClassName + ", not a form");
  FClassInfo = TForm::StaticClassInfo();
  FClassInfo.Name = tree.ClassName;
  FClassInfo.Parent = &TForm::StaticClassInfo();
  FClassInfo.Create = nullptr;
  std::set<std::string> methods;
  CollectBoundMethods(tree, methods);
  // Every bound method name gets an empty handler, so the reader can resolve the layout's event
  // bindings without the real ones.
  for (const std::string& name : methods) FClassInfo.Methods.push_back({name, [](TPersistent*, TObject*) {}});
  SetDesigning(true);
  TQuietDialogsScope quiet;
  ReadStoredForm(text, sourceName);
}

std::string_view BuiltInLayout() {
  RegisterDesignerUnits();
  // RegisterMainFormUnit registers the TMAINFORM layout, so it must run before this lookup.
  const auto layout = FindResource("TMAINFORM");
  if (!layout) throw EDesignError("the built-in layout TMAINFORM is missing");
  return *layout;
}
