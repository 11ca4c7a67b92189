// kelhead-designer: a small form designer for stored forms.
//
//   kelhead-designer [FORM]            design FORM (default: the demo's layout)
//   kelhead-designer --dump FORM NAME  print the inspector's rows of NAME
//   kelhead-designer --dump-demo NAME  the same for the demo's layout
//
// The form is opened in design mode: its controls run no run-time
// behaviour, a click selects a control, and the inspector edits the selected
// component's published properties through their property editors.

#include <kelhead/platform/Platform.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormText.h>

#include "CommandLine.h"
#include "DesignerWindow.h"
#include "DumpCommand.h"
#include "ProgramRun.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace kelhead;

namespace {

constexpr const char* Usage =
    "usage: kelhead-designer [--lenient] [FORM]\n"
    "       kelhead-designer --dump FORM NAME\n"
    "       kelhead-designer --dump-demo NAME\n"
    "  FORM            a stored form file; without one, the demo's built-in layout\n"
    "  --lenient       skip unknown properties, classes and components in FORM, each with a\n"
    "                  warning on stderr, instead of refusing the form\n"
    "  --dump          print the inspector's rows of component NAME as 'Name = Value' lines\n"
    "  --dump-demo     the same for the demo's built-in layout\n";

int RunDesigner(const std::string& formPath, const TReadOptions& options) {
  if (!HaveDisplay()) {
    std::fputs(
        "kelhead-designer: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
        "--dump shows a form's properties without one\n",
        stderr);
    return ExitFailure;
  }
  Application()->Initialize();
  Application()->SetTitle("kelhead-designer");
  std::unique_ptr<TDesignDocument> document;
  try {
    document = formPath.empty() ? TDesignDocument::OpenBuiltIn() : TDesignDocument::OpenFile(formPath, options);
  } catch (const std::exception& e) {
    ReportFailure("kelhead-designer", e);
    return ExitFailure;
  }
  int result = 0;
  {
    TDesignerWindow window(std::move(document));
    window.show();
    window.OfferRecovery();
    result = QApplication::exec();
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  kelhead::InstallPlatform();
  TArguments args;
  try {
    args = ParseCommandLine(argc, argv, {{"--dump", false}, {"--dump-demo", false}, {"--lenient", false}});
    const std::size_t wanted = args.Has("--dump") ? 2 : args.Has("--dump-demo") ? 1 : 0;
    if (args.Has("--dump") && args.Has("--dump-demo")) throw EUsageError("--dump and --dump-demo together");
    if (args.Has("--dump") && args.Positional.size() != 2)
      throw EUsageError("--dump needs a form file and a component name");
    if (args.Has("--dump-demo") && args.Positional.size() != 1) throw EUsageError("--dump-demo needs a component name");
    if (!wanted && args.Positional.size() > 1) throw EUsageError("more than one form given");
  } catch (const EUsageError& e) {
    return ReportUsageError("kelhead-designer", e.what(), Usage);
  }
  if (args.Help) {
    std::fputs(Usage, stdout);
    return ExitSuccess;
  }
  if (args.Has("--dump")) return RunDump(args.Positional[0], args.Positional[1], std::cout, std::cerr);
  if (args.Has("--dump-demo")) return RunDump("", args.Positional[0], std::cout, std::cerr);
  return RunDesigner(args.Positional.empty() ? std::string() : args.Positional.front(),
                     args.Has("--lenient") ? SkipWithWarnings(std::cerr) : TReadOptions{});
}
