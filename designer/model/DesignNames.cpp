#include "DesignNames.h"

#include <kelhead/stored/FormWriter.h>

#include "DesignForm.h"

namespace kelhead {

namespace {

// Why the form's stored text as it is now could not be opened; empty when it can.
std::string ReopenProblem(TDesignForm& form) {
  try {
    TDesignForm reopened(nullptr, WriteComponent(&form), "the saved form");
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string SavedNameProblem(TDesignForm& form, TComponent& component, const std::string& name) {
  const std::string oldName = component.Name();
  const std::string oldClass = form.ClassInfo().Name;
  // Renamed as the window renames, the class following the form's name.
  component.SetName(name);
  if (&component == &form) form.FormRenamed(oldName);
  const std::string problem = ReopenProblem(form);
  component.SetName(oldName);
  form.SetClassName(oldClass);
  if (problem.empty() || !ReopenProblem(form).empty()) return "";
  return problem;
}

TDesignNameProperty::TDesignNameProperty(TComponent* component, TDesignForm* form)
    : TComponentNameProperty(component, form), FForm(form) {}

void TDesignNameProperty::SetValue(const std::string& text) {
  auto* component = static_cast<TComponent*>(Instance());
  const std::string name = Trimmed(text);
  // Names the usual rules refuse are refused below with their own reason.
  if (name != component->Name() && ComponentNameProblem(component, FForm, name).empty()) {
    const std::string problem = SavedNameProblem(*FForm, *component, name);
    if (!problem.empty())
      throw EPropertyError("cannot rename " + component->Name() + " to " + name +
                           ": the form saved so could not be opened (" + problem + ")");
  }
  TComponentNameProperty::SetValue(text);
}

}  // namespace kelhead
