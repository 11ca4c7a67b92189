// kelhead-render: reads a stored form, draws it off screen into a PNG file
// and/or writes it back as stored-form text.
//
//   kelhead-render FORM -o OUT.png
//   kelhead-render FORM --save OUT.txt
//   kelhead-render --demo -o OUT.png
//   kelhead-render FORM -o OUT.png --scale 2 --colors dark
//
// Exit code 0 on success. On any error a message goes to stderr, the exit
// code is 1 and no output file is left behind: outputs are written under a
// temporary name and renamed only once everything has succeeded.

#include <unistd.h>

#include "Main.h"
#include "StandInForm.h"
#include "TypeInfo.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "DesktopColors.h"
#include "FormIO.h"
#include "Forms.h"
#include "ImageFile.h"
#include "KelHeadLabel.h"
#include "TypeInfo.h"

namespace {

constexpr const char* kUsage =
    "usage: kelhead-render (FORM | --demo) [-o OUT.png] [--save OUT.txt]\n"
    "  FORM            a stored form file whose root is a form (or another windowed control)\n"
    "  --demo          the demo program's main window layout\n"
    "  -o OUT.png      draw the root at its size into a PNG file\n"
    "  --save OUT.txt  write the loaded form back as stored-form text\n"
    "  --scale F       draw at F device pixels per logical pixel (above 0, at most 4; default 1)\n"
    "  --colors NAME   system colours from the classic (default), desktop or dark scheme\n";

struct TOptions {
  std::string FormPath;
  bool Demo = false;
  std::string PngPath;
  std::string SavePath;
  double Scale = 1.0;
  std::string Colors = "classic";
};

// A failure already worded for the user.
struct TToolError {
  std::string Message;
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
    throw TToolError{"--scale " + text + ": give a number above 0 and at most 4"};
  return scale;
}

TOptions ParseArguments(int argc, char** argv) {
  TOptions options;
  auto value = [&](int& i) -> std::string {
    if (i + 1 >= argc) throw TToolError{std::string(argv[i]) + " needs a value"};
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o") options.PngPath = value(i);
    else if (arg == "--save") options.SavePath = value(i);
    else if (arg == "--demo") options.Demo = true;
    else if (arg == "--scale") options.Scale = ParseScale(value(i));
    else if (arg == "--colors") options.Colors = value(i);
    else if (arg.size() > 1 && arg[0] == '-') throw TToolError{"unknown option " + arg};
    else if (!options.FormPath.empty()) throw TToolError{"more than one form given: " + options.FormPath + ", " + arg};
    else options.FormPath = arg;
  }
  if (options.Demo == !options.FormPath.empty()) throw TToolError{"give either a form file or --demo"};
  if (options.PngPath.empty() && options.SavePath.empty()) throw TToolError{"nothing to do: give -o or --save"};
  return options;
}

std::string ReadWholeFile(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw TToolError{"cannot read " + path + ": " + ec.message()};
  if (size > MaxFormTextBytes) throw TToolError{path + " is too large for a stored form"};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TToolError{"cannot open " + path};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw TToolError{"cannot read " + path};
  return text;
}

// Output files written under a temporary name, renamed by Commit and removed
// when not committed.
class TPendingOutputs {
 public:
  ~TPendingOutputs() {
    for (const auto& [temporary, final] : FFiles) std::filesystem::remove(temporary, FIgnored);
  }
  std::string Add(const std::string& path) {
    const std::string temporary = path + ".partial-" + std::to_string(::getpid());
    FFiles.emplace_back(temporary, path);
    return temporary;
  }
  void Commit() {
    for (const auto& [temporary, final] : FFiles) {
      std::error_code ec;
      std::filesystem::rename(temporary, final, ec);
      if (ec) throw TToolError{"cannot write " + final + ": " + ec.message()};
    }
    FFiles.clear();
  }

 private:
  std::vector<std::pair<std::string, std::string>> FFiles;
  std::error_code FIgnored;
};

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw TToolError{"cannot write " + path};
}

void Run(const TOptions& options) {
  Application()->Initialize();
  if (!UseColorScheme(options.Colors.c_str()))
    throw TToolError{"--colors " + options.Colors + ": give classic, desktop or dark"};
  RegisterControlLibraryClasses();
  std::string sourceName = "TMAINFORM";
  std::unique_ptr<TComponent> root;
  if (options.Demo) {
    // The demo's main form reads its built-in layout itself.
    Application()->SetTitle("TKelHeadLabel (DEMO)");
    root = std::make_unique<TMainForm>(Application());
  } else {
    sourceName = options.FormPath;
    const std::string text = ReadWholeFile(options.FormPath);
    // A form class this tool does not know (a program's own, like TMainForm)
    // is read into a stand-in that answers to its name.
    if (FindClass(ParseFormText(text, sourceName).ClassName))
      root.reset(ReadNewComponent(Application(), text, sourceName));
    else
      root = std::make_unique<TStandInForm>(Application(), text, sourceName);
  }
  auto* window = dynamic_cast<TWinControl*>(root.get());
  if (!window)
    throw TToolError{sourceName + ": the stored root " + root->Name() + " is a " + root->ClassInfo().Name +
                     ", not a windowed control"};

  TPendingOutputs outputs;
  if (!options.PngPath.empty()) SaveBitmapToPng(RenderToBitmap(window, options.Scale), outputs.Add(options.PngPath));
  if (!options.SavePath.empty()) WriteTextFile(outputs.Add(options.SavePath), WriteComponent(root.get()));
  outputs.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  TOptions options;
  try {
    options = ParseArguments(argc, argv);
  } catch (const TToolError& e) {
    std::fprintf(stderr, "kelhead-render: %s\n%s", e.Message.c_str(), kUsage);
    return 1;
  }
  try {
    Run(options);
    return 0;
  } catch (const TToolError& e) {
    std::fprintf(stderr, "kelhead-render: %s\n", e.Message.c_str());
  } catch (const EFormError& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelhead-render: %s\n", e.what());
  }
  return 1;
}
