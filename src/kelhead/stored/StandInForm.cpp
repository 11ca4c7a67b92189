/*
 * Builds a form from stored text whose own class need not be registered. The constructor parses
 * the text once to check the root's class and gather handler names. It then takes TForm's class
 * info under the stored class name and declares a do-nothing method for each handler name. Only
 * then does ReadComponent apply the text, with design mode already set if asked for.
 */
#include <kelhead/stored/StandInForm.h>

#include <kelhead/controls/StandardClasses.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormText.h>

#include <set>

namespace kelhead {

namespace {

// Method names the layout binds: identifier values of On... properties.
void CollectBoundMethods(const TFormObject& object, std::set<std::string>& names) {
  for (const TFormProperty& p : object.Properties) {
    // When the name has no '.', rfind gives npos and npos + 1 wraps to 0, so the whole name is
    // kept; "Head.OnClick" gives "OnClick".
    const std::string_view last = std::string_view(p.Name).substr(p.Name.rfind('.') + 1);
    if (last.starts_with("On") && p.Value.kind == TFormValue::Kind::Ident) names.insert(p.Value.Text);
  }
  for (const TFormObject& child : object.Children) CollectBoundMethods(child, names);
}

}  // namespace

TStandInForm::TStandInForm(TComponent* owner, std::string_view text, const std::string& sourceName, TStandInMode mode,
                           const TReadOptions& options)
    : TForm(owner) {
  RegisterStandardClasses();
  const TFormObject tree = ParseFormText(text, sourceName);
  // An unregistered class name passes this check; only a known non-form class is rejected.
  if (const TClassInfo* stored = FindClass(tree.ClassName); stored && !stored->InheritsFrom(TForm::StaticClassInfo()))
    throw EStoredRootError(sourceName + ": the stored root " + tree.Name + " is a " + tree.ClassName + ", not a form");
  FClassInfo = TForm::StaticClassInfo();
  FClassInfo.Name = tree.ClassName;
  FClassInfo.Parent = &TForm::StaticClassInfo();
  FClassInfo.Create = nullptr;
  std::set<std::string> methods;
  CollectBoundMethods(tree, methods);
  for (const std::string& name : methods) DeclareMethod(name);
  if (mode == TStandInMode::Designing) SetDesigning(true);
  ReadComponent(this, text, sourceName, options);
}

void TStandInForm::DeclareMethod(const std::string& name) {
  // Skips names already declared, so repeated calls add nothing.
  if (!FClassInfo.FindMethod(name)) FClassInfo.Methods.push_back({name, [](TPersistent*, TObject*) {}});
}

}  // namespace kelhead
