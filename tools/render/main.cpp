// kelhead-render: reads a stored form, draws it off screen into a PNG file
// and/or writes it back as stored-form text.
//
//   kelhead-render FORM -o OUT.png
//   kelhead-render FORM --save OUT.txt
//   kelhead-render --demo -o OUT.png
//   kelhead-render FORM -o OUT.png --scale 2 --colors dark
//
// Exit code 0 on success. A command line it cannot take gets what was wrong
// and the usage on stderr and exit code 2; any other error a message on
// stderr and exit code 1. No output file is left behind on an error: outputs
// are written under a temporary name and renamed only once everything has
// succeeded.

#include <kelhead/controls/Forms.h>
#include <kelhead/core/Resources.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/platform/DesktopColors.h>
#include <kelhead/platform/ImageFile.h>
#include <kelhead/platform/Platform.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>
#include <kelhead/stored/StandInForm.h>

#include "CommandLine.h"
#include "DemoLayout.h"
#include "FormFile.h"
#include "ProgramRun.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

using namespace kelhead;

namespace {

constexpr const char* kUsage =
    "usage: kelhead-render (FORM | --demo) [-o OUT.png] [--save OUT.txt] [--lenient]\n"
    "  FORM            a stored form file whose root is a form (or another windowed control)\n"
    "  --demo          the demo program's main window layout\n"
    "  -o OUT.png      draw the root at its size into a PNG file\n"
    "  --save OUT.txt  write the loaded form back as stored-form text\n"
    "  --scale F       draw at F device pixels per logical pixel (above 0, at most 4; default 1)\n"
    "  --colors NAME   system colours from the classic (default), desktop or dark scheme\n"
    "  --lenient       skip unknown properties, classes and components in FORM, each with a\n"
    "                  warning on stderr, instead of refusing the form\n";

struct TOptions {
  std::string FormPath;
  bool Demo = false;
  std::string PngPath;
  std::string SavePath;
  double Scale = 1.0;
  std::string Colors = "classic";
  bool Lenient = false;
  bool Help = false;
};

// A failure already worded for the user.
class TToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Classes of the control library that stored forms may name, besides the
// framework's own (which register themselves).
void RegisterControlLibraryClasses() { RegisterKelHeadLabel(); }

double ParseScale(const std::string& text) {
  std::size_t used = 0;
  double scale = 0;
  try {
    scale = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || !(scale > 0 && scale <= MaxRenderScale))
    throw EUsageError("--scale " + text + ": give a number above 0 and at most 4");
  return scale;
}

TOptions ParseArguments(int argc, char** argv) {
  const TArguments args = ParseCommandLine(
      argc, argv,
      {{"-o", true}, {"--save", true}, {"--demo", false}, {"--scale", true}, {"--colors", true}, {"--lenient", false}});
  TOptions options;
  options.Help = args.Help;
  if (args.Help) return options;
  options.Demo = args.Has("--demo");
  options.Lenient = args.Has("--lenient");
  options.PngPath = args.Value("-o");
  options.SavePath = args.Value("--save");
  if (args.Has("--scale")) options.Scale = ParseScale(args.Value("--scale"));
  if (args.Has("--colors")) options.Colors = args.Value("--colors");
  if (args.Positional.size() > 1)
    throw EUsageError("more than one form given: " + args.Positional[0] + ", " + args.Positional[1]);
  if (!args.Positional.empty()) options.FormPath = args.Positional.front();
  if (options.Demo == !options.FormPath.empty()) throw EUsageError("give either a form file or --demo");
  if (options.PngPath.empty() && options.SavePath.empty()) throw EUsageError("nothing to do: give -o or --save");
  if (!options.PngPath.empty() && options.PngPath == options.SavePath)
    throw EUsageError("-o and --save name the same file " + options.PngPath);
  if (options.Colors != "classic" && options.Colors != "desktop" && options.Colors != "dark")
    throw EUsageError("--colors " + options.Colors + ": give classic, desktop or dark");
  return options;
}

// Output files written under a temporary name, renamed by Commit and removed
// when not committed. Errors name the file the user asked for and the
// system's reason, never the temporary name.
class TPendingOutputs {
 public:
  ~TPendingOutputs() {
    for (const auto& [temporary, final] : FFiles) std::filesystem::remove(temporary, FIgnored);
  }
  // Creates the temporary file for path (so that a directory that cannot be
  // written to is found out here, with its reason) and returns its name.
  std::string Add(const std::string& path) {
    const std::string temporary = path + ".partial-" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) throw TToolError("cannot write " + path + ": " + SystemReason());
    std::fclose(file);
    FFiles.emplace_back(temporary, path);
    return temporary;
  }
  void Commit() {
    for (const auto& [temporary, final] : FFiles) {
      std::error_code ec;
      std::filesystem::rename(temporary, final, ec);
      if (ec) throw TToolError("cannot write " + final + ": " + ec.message());
    }
    FFiles.clear();
  }

 private:
  std::vector<std::pair<std::string, std::string>> FFiles;
  std::error_code FIgnored;
};

void WriteTextFile(const std::string& path, const std::string& shownPath, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw TToolError("cannot write " + shownPath + ": " + SystemReason());
}

void WritePicture(const TBitmap& picture, const std::string& path, const std::string& shownPath) {
  try {
    SaveBitmapToPng(picture, path);
  } catch (const EInvalidOperation& e) {
    const std::string message = e.what();
    const std::size_t reason = message.find(": ");
    throw TToolError("cannot write " + shownPath + (reason == std::string::npos ? "" : message.substr(reason)));
  }
}

void Run(const TOptions& options) {
  Application()->Initialize();
  UseColorScheme(options.Colors.c_str());
  RegisterControlLibraryClasses();
  std::string sourceName = "TMAINFORM";
  std::unique_ptr<TComponent> root;
  if (options.Demo) {
    // The demo's built-in layout, read as the demo reads it.
    RegisterDemoLayout();
    Application()->SetTitle("TKelHeadLabel (DEMO)");
    root = std::make_unique<TStandInForm>(Application(), *FindResource("TMAINFORM"), sourceName, TStandInMode::RunTime);
  } else {
    sourceName = options.FormPath;
    const std::string text = ReadStoredFormFile(options.FormPath);
    const TFormObject tree = ParseFormText(text, sourceName);
    const TReadOptions reading = options.Lenient ? SkipWithWarnings(std::cerr) : TReadOptions{};
    const TClassInfo* rootClass = FindClass(tree.ClassName);
    // Every program takes a form root the same way: read into a stand-in that
    // answers to its class name and knows every handler it binds. Another
    // windowed control is read as itself; anything else cannot be drawn alone.
    if (!rootClass || rootClass->InheritsFrom(TForm::StaticClassInfo()))
      root = std::make_unique<TStandInForm>(Application(), text, sourceName, TStandInMode::RunTime, reading);
    else if (!rootClass->InheritsFrom(TWinControl::StaticClassInfo()))
      throw TToolError(sourceName + ": the stored root " + tree.Name + " is a " + rootClass->Name +
                       ", not a windowed control (a form, a panel)");
    else
      root.reset(ReadNewComponent(Application(), text, sourceName, reading));
  }
  auto* window = dynamic_cast<TWinControl*>(root.get());
  if (!window)
    throw TToolError(sourceName + ": the stored root " + root->Name() + " is a " + root->ClassInfo().Name +
                     ", not a windowed control");

  TPendingOutputs outputs;
  if (!options.PngPath.empty())
    WritePicture(RenderToBitmap(window, options.Scale), outputs.Add(options.PngPath), options.PngPath);
  if (!options.SavePath.empty())
    WriteTextFile(outputs.Add(options.SavePath), options.SavePath, WriteComponent(root.get()));
  outputs.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  kelhead::InstallPlatform();
  TOptions options;
  try {
    options = ParseArguments(argc, argv);
  } catch (const EUsageError& e) {
    return ReportUsageError("kelhead-render", e.what(), kUsage);
  }
  if (options.Help) {
    std::fputs(kUsage, stdout);
    return ExitSuccess;
  }
  return RunReported("kelhead-render", [&options] { Run(options); }) ? ExitSuccess : ExitFailure;
}
