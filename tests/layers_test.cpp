// The library's folders are its layers. The build refuses an include or a
// call that goes up (cmake/KelHeadLayers.cmake); these tests read the sources
// for the rest a newcomer relies on when opening a file: that every folder is
// a layer, where Qt may appear, that private headers stay in their layer, and
// that headers and sources pair up.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Library = fs::path(KELHEAD_SOURCE_DIR) / "src" / "kelhead";

// The layers, as src/CMakeLists.txt builds them: one folder each.
const std::set<std::string> Layers = {"core",     "graphics", "controls",  "stored",
                                      "platform", "design",   "headlabel", "headlabel/design"};

struct TSourceFile {
  std::string Path;   // relative to the root it was read from, e.g. "graphics/Canvas.cpp"
  std::string Layer;  // its folder, e.g. "graphics" or "headlabel/design"
  std::string Text;
};

// The sources under root, with paths relative to it.
std::vector<TSourceFile> SourcesUnder(const fs::path& root) {
  std::vector<TSourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path& p = entry.path();
    if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string relative = fs::relative(p, root).generic_string();
    files.push_back({relative, fs::path(relative).parent_path().generic_string(), text.str()});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.Path < b.Path; });
  return files;
}

std::vector<TSourceFile> LibrarySources() { return SourcesUnder(Library); }

// The project headers a file includes, below kelhead/ ("graphics/Canvas.h"
// for <kelhead/graphics/Canvas.h>), and files it includes by quotes.
std::vector<std::string> Includes(const TSourceFile& file) {
  static const std::regex include(R"re(^\s*#\s*include\s+(<kelhead/([^>]+)>|"([^"]+)"))re", std::regex::multiline);
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(file.Text.begin(), file.Text.end(), include); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[2].matched ? (*it)[2].str() : (*it)[3].str());
  return found;
}

bool IncludesQt(const TSourceFile& file) {
  static const std::regex qt(R"re(^\s*#\s*include\s+<(Q|qt)[^>]*>)re", std::regex::multiline);
  return std::regex_search(file.Text, qt);
}

// Comments and string literals removed, so that a word in a comment counts for nothing.
std::string CodeOnly(const std::string& text) {
  static const std::regex noise(R"re(//[^\n]*|/\*[\s\S]*?\*/|"(\\.|[^"\\\n])*")re");
  return std::regex_replace(text, noise, " ");
}

TEST(Layers, EveryFolderIsAKnownLayer) {
  for (const auto& entry : fs::recursive_directory_iterator(Library)) {
    if (entry.is_directory()) {
      EXPECT_TRUE(Layers.count(fs::relative(entry.path(), Library).generic_string())) << entry.path() << " is no layer";
    }
  }
  for (const TSourceFile& file : LibrarySources())
    EXPECT_TRUE(Layers.count(file.Layer)) << file.Path << " lies outside every layer";
}

TEST(Layers, OnlyThePlatformIncludesQt) {
  for (const TSourceFile& file : LibrarySources()) {
    if (file.Layer != "platform") {
      EXPECT_FALSE(IncludesQt(file)) << file.Path << " includes Qt";
    }
  }
}

TEST(Layers, HeadersOutsideThePlatformNameNoQtType) {
  static const std::regex qtType(
      R"re(\bQ(Widget|Painter|Menu|String|Image|Font|Color|Rect|Point|Object|Event|[A-Z][a-z]+Event|Application|Window|LineEdit)\b)re");
  for (const TSourceFile& file : LibrarySources()) {
    if (file.Layer == "platform" || file.Path.size() < 2 || file.Path.substr(file.Path.size() - 2) != ".h") continue;
    std::smatch m;
    const std::string code = CodeOnly(file.Text);
    EXPECT_FALSE(std::regex_search(code, m, qtType)) << file.Path << " names " << m.str();
  }
}

TEST(Layers, PrivateHeadersStayInTheirLayer) {
  // A _p.h header is its layer's own (the platform's name Qt types): only
  // the layer's sources include it, and this project's tests and benchmarks,
  // which reach internals on purpose. The programs and examples use the
  // public headers alone, as a program on the installed package must.
  const auto isPrivate = [](const std::string& header) { return header.ends_with("_p.h"); };
  for (const TSourceFile& file : LibrarySources())
    for (const std::string& header : Includes(file))
      EXPECT_FALSE(isPrivate(header) && fs::path(header).parent_path().generic_string() != file.Layer)
          << file.Path << " includes " << header << ", private to another layer";
  const fs::path root(KELHEAD_SOURCE_DIR);
  for (const char* folder : {"demo", "designer", "tools", "examples"})
    for (const TSourceFile& file : SourcesUnder(root / folder))
      for (const std::string& header : Includes(file))
        EXPECT_FALSE(isPrivate(header)) << folder << "/" << file.Path << " includes the private " << header;
}

TEST(Layers, TheDesignersModelNeedsNoToolkit) {
  // designer/model holds the document and every rule of editing it; only
  // designer/ui shows it with Qt, so the model runs in tests without windows.
  const fs::path model = fs::path(KELHEAD_SOURCE_DIR) / "designer" / "model";
  const std::vector<TSourceFile> files = SourcesUnder(model);
  ASSERT_FALSE(files.empty());
  for (const TSourceFile& file : files) {
    EXPECT_FALSE(IncludesQt(file)) << "designer/model/" << file.Path << " includes Qt";
    for (const std::string& header : Includes(file))
      EXPECT_FALSE(header.ends_with("_p.h") || header.starts_with("platform/QtInterop"))
          << "designer/model/" << file.Path << " includes " << header;
  }
}

// The header a source goes with: Canvas.h for Canvas.cpp, and Control.h for
// Control+DragDrop.cpp (one topic of a class kept in a file of its own).
fs::path HeaderOf(const fs::path& source) {
  std::string stem = source.stem().string();
  stem = stem.substr(0, stem.find('+'));
  return source.parent_path() / (stem + ".h");
}

TEST(Layers, EverySourceHasTheHeaderOfItsName) {
  for (const TSourceFile& file : LibrarySources()) {
    if (file.Path.substr(file.Path.size() - 4) != ".cpp") continue;
    const fs::path header = HeaderOf(Library / file.Path);
    EXPECT_TRUE(fs::exists(header)) << file.Path << " has no " << header.filename() << " beside it";
    // ... and includes it first, so the header stands on its own.
    const std::vector<std::string> includes = Includes(file);
    const std::string own = HeaderOf(file.Path).generic_string();
    if (fs::exists(header)) {
      EXPECT_TRUE(!includes.empty() && includes.front() == own) << file.Path << " does not include " << own << " first";
    }
  }
}

TEST(Layers, EveryMemberIsDefinedBesideItsClass) {
  // A class's members are defined in the source named after the header that
  // declares the class (StdCtrls.cpp for TLabel), or in one named after it
  // and a topic (StdCtrls+ClassInfo.cpp), in the same folder.
  std::vector<std::pair<std::string, TSourceFile>> files;  // folder below the root, file
  for (const TSourceFile& file : LibrarySources()) files.push_back({"src/kelhead", file});
  static const std::regex classDefinition(R"re(^(?:class|struct)\s+(T\w+)\b[^;]*\{)re", std::regex::multiline);
  std::map<std::string, fs::path> declaredIn;  // class -> header, relative to the root
  for (const auto& [folder, file] : files)
    if (fs::path(file.Path).extension() == ".h")
      for (auto it = std::sregex_iterator(file.Text.begin(), file.Text.end(), classDefinition);
           it != std::sregex_iterator(); ++it)
        declaredIn[(*it)[1].str()] = fs::path(folder) / file.Path;
  ASSERT_GT(declaredIn.count("TControl"), 0u);
  // A definition starts a line: a return type, then Class::Member(.
  static const std::regex memberDefinition(R"re(^[A-Za-z][^;{}()=]*?\b(T\w+)::~?\w+\()re", std::regex::multiline);
  int checked = 0;
  for (const auto& [folder, file] : files) {
    if (fs::path(file.Path).extension() != ".cpp") continue;
    const std::string code = CodeOnly(file.Text);
    const fs::path source = fs::path(folder) / file.Path;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), memberDefinition); it != std::sregex_iterator();
         ++it) {
      const auto declared = declaredIn.find((*it)[1].str());
      if (declared == declaredIn.end()) continue;  // a class of the file's own
      ++checked;
      EXPECT_EQ(HeaderOf(source), declared->second)
          << source.generic_string() << " defines a member of " << declared->first << ", which "
          << declared->second.generic_string() << " declares";
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
