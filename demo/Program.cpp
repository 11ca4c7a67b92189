// The demo program: one borderless window with three header labels.
#include <kelhead/platform/ImageFile.h>
#include <kelhead/platform/Platform.h>

#include "CommandLine.h"
#include "FormFile.h"
#include "Main.h"
#include "ProgramRun.h"

#include <cstdio>

using namespace kelhead;

namespace {

constexpr const char* Usage =
    "usage: kelhead-demo [--layout FORM]\n"
    "  shows the demo window; with no display it writes kelhead-demo.png instead\n"
    "  --layout FORM   the main form's layout from FORM (a stored TMainForm, as the\n"
    "                  designer saves it) in place of the built-in one\n";

// Both the windowed run and RenderInstead come here: Initialize first, then the title, then
// CreateForm, which stores the new form in MainForm.
void CreateMainForm() {
  Application()->Initialize();
  Application()->SetTitle("TKelHeadLabel (DEMO)");
  Application()->CreateForm(MainForm);
}

// Without any display, say so and leave a picture of the window instead.
int RenderInstead() {
  std::puts("No display found (neither DISPLAY nor WAYLAND_DISPLAY is set).");
  // A false result from RunReported ends the program with ExitFailure and no picture is left.
  if (!RunReported("kelhead-demo", [] {
        CreateMainForm();
        SaveBitmapToPng(RenderToBitmap(MainForm), "kelhead-demo.png");
      }))
    return ExitFailure;
  std::puts("Rendered the demo window to kelhead-demo.png instead.");
  // The form is freed only after the picture is saved, because this path runs no message loop.
  delete MainForm;
  return ExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  kelhead::InstallPlatform();
  TArguments args;
  try {
    // --layout is declared as taking a value, and positional arguments are refused just below.
    // Either usage error prints the usage text through ReportUsageError.
    args = ParseCommandLine(argc, argv, {{"--layout", true}});
    if (!args.Positional.empty()) throw EUsageError("unexpected argument " + args.Positional.front());
  } catch (const EUsageError& e) {
    return ReportUsageError("kelhead-demo", e.what(), Usage);
  }
  if (args.Help) {
    std::fputs(Usage, stdout);
    return ExitSuccess;
  }
  // The layout is installed before any form exists, since TMainForm reads it during construction.
  // The file path also serves as the source name in errors.
  if (args.Has("--layout") && !RunReported("kelhead-demo", [&args] {
        UseMainFormLayout(ReadStoredFormFile(args.Value("--layout")), args.Value("--layout"));
      }))
    return ExitFailure;
  // Without a display, the window is rendered to a file and the message loop never starts.
  if (!HaveDisplay()) return RenderInstead();
  if (!RunReported("kelhead-demo", CreateMainForm)) return ExitFailure;
  Application()->Run();
  return ExitSuccess;
}
