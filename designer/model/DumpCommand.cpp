/*
 * Runs the --dump command: initializes the application, opens the stored form or the built-in
 * layout as a design document, finds the named component and prints its inspector rows. Malformed
 * form text is reported with its own message, without the program prefix. Any other exception gets
 * the prefix, and every failure returns 1.
 */
#include "DumpCommand.h"

#include <kelhead/stored/FormText.h>

#include "DesignDocument.h"
#include "PropertyRows.h"

#include <exception>

namespace kelhead {

int RunDump(const std::string& formPath, const std::string& name, std::ostream& out, std::ostream& err) {
  try {
    Application()->Initialize();
    auto document = formPath.empty() ? TDesignDocument::OpenBuiltIn() : TDesignDocument::OpenFile(formPath);
    TComponent* component = document->FindComponent(name);
    if (!component) {
      err << "kelhead-designer: " << document->DisplayName() << " has no component named " << name << "\n";
      return 1;
    }
    for (const std::string& line : InspectorLines(BuildInspectorRows(component, document->Form()))) out << line << "\n";
    out.flush();
    return 0;
  } catch (const EFormError& e) {
    err << e.what() << "\n";
  } catch (const std::exception& e) {
    err << "kelhead-designer: " << e.what() << "\n";
  }
  return 1;
}

}  // namespace kelhead
