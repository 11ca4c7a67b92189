// kelhead-designer: a small form designer for stored forms.
//
//   kelhead-designer [FORM]            design FORM (default: the demo's layout)
//   kelhead-designer --dump FORM NAME  print the inspector's rows of NAME
//   kelhead-designer --dump-demo NAME  the same for the demo's layout
//
// The form is opened in design mode: its controls run no run-time
// behaviour, a click selects a control, and the inspector edits the selected
// component's published properties through their property editors.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "DesignerWindow.h"
#include "DumpCommand.h"
#include "FormText.h"

namespace {

constexpr const char* Usage =
    "usage: kelhead-designer [FORM]\n"
    "       kelhead-designer --dump FORM NAME\n"
    "       kelhead-designer --dump-demo NAME\n"
    "  FORM            a stored form file; without one, the demo's built-in layout\n"
    "  --dump          print the inspector's rows of component NAME as 'Name = Value' lines\n"
    "  --dump-demo     the same for the demo's built-in layout\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "kelhead-designer: %s\n%s", message.c_str(), Usage);
  return 1;
}

bool HaveDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

int RunDesigner(const std::string& formPath) {
  if (!HaveDisplay()) {
    std::fputs("kelhead-designer: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
               "--dump shows a form's properties without one\n",
               stderr);
    return 1;
  }
  Application()->Initialize();
  Application()->SetTitle("kelhead-designer");
  std::unique_ptr<TDesignDocument> document;
  try {
    document = formPath.empty() ? TDesignDocument::OpenBuiltIn() : TDesignDocument::OpenFile(formPath);
  } catch (const EFormError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelhead-designer: %s\n", e.what());
    return 1;
  }
  int result = 0;
  {
    TDesignerWindow window(std::move(document));
    window.show();
    result = QApplication::exec();
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(Usage, stdout);
    return 0;
  }
  if (first == "--dump") {
    if (argc != 4) return Fail("--dump needs a form file and a component name");
    return RunDump(argv[2], argv[3], std::cout, std::cerr);
  }
  if (first == "--dump-demo") {
    if (argc != 3) return Fail("--dump-demo needs a component name");
    return RunDump("", argv[2], std::cout, std::cerr);
  }
  if (argc > 2) return Fail("more than one form given");
  if (!first.empty() && first[0] == '-') return Fail("unknown option " + first);
  return RunDesigner(first);
}
