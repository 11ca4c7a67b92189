// The demo program: one borderless window with three header labels.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "CommandLine.h"
#include "platform/ImageFile.h"
#include "Main.h"

namespace {

constexpr const char* Usage =
    "usage: kelhead-demo\n"
    "  shows the demo window; with no display it writes kelhead-demo.png instead\n";

bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Without any display, say so and leave a picture of the window instead.
int RenderInstead() {
  std::puts("No display found (neither DISPLAY nor WAYLAND_DISPLAY is set).");
  try {
    Application()->Initialize();
    Application()->SetTitle("TKelHeadLabel (DEMO)");
    Application()->CreateForm(MainForm);
    SaveBitmapToPng(RenderToBitmap(MainForm), "kelhead-demo.png");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelhead-demo: %s\n", e.what());
    return ExitFailure;
  }
  std::puts("Rendered the demo window to kelhead-demo.png instead.");
  delete MainForm;
  return ExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  TArguments args;
  try {
    args = ParseCommandLine(argc, argv, {});
    if (!args.Positional.empty()) throw EUsageError("unexpected argument " + args.Positional.front());
  } catch (const EUsageError& e) {
    return ReportUsageError("kelhead-demo", e.what(), Usage);
  }
  if (args.Help) {
    std::fputs(Usage, stdout);
    return ExitSuccess;
  }
  if (!HaveDisplay() && !std::getenv("QT_QPA_PLATFORM")) return RenderInstead();
  Application()->Initialize();
  Application()->SetTitle("TKelHeadLabel (DEMO)");
  Application()->CreateForm(MainForm);
  Application()->Run();
  return ExitSuccess;
}
