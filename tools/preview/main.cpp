// kelhead-preview: shows a stored form at run time in a real window.
//
//   kelhead-preview [--commands] FORM
//
// Every header label on the form reports its four events (OnClick,
// OnDblClick, OnGlyphClick, OnGlyphDblClick) as one line "<name>.<event>" on
// stdout, flushed at once; handlers the layout binds are replaced. The
// program ends with exit code 0 when the window is closed, and with 1 and a
// message on stderr when the form cannot be read.
//
// With --commands it also reads lines NAME.PROPERTY=VALUE from its standard
// input and sets the property on the shown form (PropertyCommands.h), so a
// test can change the form while a screen reader watches; a command it cannot
// apply is reported on stderr and changes nothing.
//
// The form is read into a stand-in for the stored root's class: a form class
// such as the demo's TMainForm reads its own built-in layout in its
// constructor, so it cannot take another one.

#include <kelhead/controls/Forms.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/platform/InputLines.h>
#include <kelhead/platform/Platform.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/StandInForm.h>

#include "CommandLine.h"
#include "DemoLayout.h"
#include "FormFile.h"
#include "ProgramRun.h"
#include "PropertyCommands.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

using namespace kelhead;

namespace {

// What the next TPreviewForm reads (TApplication::CreateForm passes only the owner).
struct TLayout {
  std::string Path;
  std::string Text;
  TReadOptions Reading;
};
TLayout PendingLayout;

class TPreviewForm : public TStandInForm {
 public:
  explicit TPreviewForm(TComponent* owner)
      : TStandInForm(owner, PendingLayout.Text, PendingLayout.Path, TStandInMode::RunTime, PendingLayout.Reading) {}
};

TNotifyEvent LogEvent(const std::string& component, const char* event) {
  const std::string line = component + "." + event + "\n";
  return {event, [line](TObject*) {
            std::fputs(line.c_str(), stdout);
            std::fflush(stdout);
          }};
}

void LogHeadLabelEvents(TComponent* root) {
  for (TComponent* c : root->Components()) {
    auto* label = dynamic_cast<TKelHeadLabel*>(c);
    if (!label) continue;
    label->SetOnClick(LogEvent(label->Name(), "OnClick"));
    // A handler takes the double click from a title bar that maximises on it.
    if (!label->DblClickMaximize()) label->SetOnDblClick(LogEvent(label->Name(), "OnDblClick"));
    label->SetOnGlyphClick(LogEvent(label->Name(), "OnGlyphClick"));
    label->SetOnGlyphDblClick(LogEvent(label->Name(), "OnGlyphDblClick"));
  }
}

}  // namespace

constexpr const char* Usage =
    "usage: kelhead-preview [--commands] [--lenient] FORM\n"
    "  shows the stored form FORM and prints <component>.<event> for its header labels' events\n"
    "  --commands  also sets properties from lines NAME.PROPERTY=VALUE on standard input\n"
    "  --lenient   skip unknown properties, classes and components in FORM, each with a warning\n"
    "              on stderr, instead of refusing the form\n";

int main(int argc, char** argv) {
  kelhead::InstallPlatform();
  TArguments args;
  try {
    args = ParseCommandLine(argc, argv, {{"--commands"}, {"--lenient"}});
    if (!args.Help && args.Positional.size() != 1)
      throw EUsageError(args.Positional.empty() ? "no form given" : "more than one form given");
  } catch (const EUsageError& e) {
    return ReportUsageError("kelhead-preview", e.what(), Usage);
  }
  if (args.Help) {
    std::fputs(Usage, stdout);
    return ExitSuccess;
  }
  const std::string path = args.Positional.front();
  if (!HaveDisplay()) {
    std::fputs("kelhead-preview: no display to show the form on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
               stderr);
    return ExitFailure;
  }
  TPreviewForm* form = nullptr;
  try {
    PendingLayout = {path, ReadStoredFormFile(path),
                     args.Has("--lenient") ? SkipWithWarnings(std::cerr) : TReadOptions{}};
    RegisterDemoLayout();
    Application()->Initialize();
    Application()->SetTitle("kelhead-preview");
    Application()->CreateForm(form);
  } catch (const std::exception& e) {
    ReportFailure("kelhead-preview", e);
    return ExitFailure;
  }
  LogHeadLabelEvents(form);
  if (args.Has("--commands"))
    WatchStandardInput([form](const std::string& line) {
      if (line.empty()) return;
      const std::string error = ApplyPropertyCommand(*form, line);
      if (!error.empty()) std::fprintf(stderr, "kelhead-preview: %s: %s\n", line.c_str(), error.c_str());
    });
  Application()->Run();
  return ExitSuccess;
}
