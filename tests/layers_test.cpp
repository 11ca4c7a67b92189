// The framework's folders are its layers. These tests read the sources and
// hold the rules a newcomer relies on when opening a file: what a layer may
// include, where Qt may appear, and that headers and sources pair up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Framework = fs::path(KELHEAD_SOURCE_DIR) / "framework";

// What each layer may include besides itself. platform/ sits on top of the
// layers whose interfaces it implements for Qt; design/ is the designers' own.
const std::map<std::string, std::set<std::string>> Allowed = {
    {"core", {}},
    {"graphics", {"core"}},
    {"controls", {"core", "graphics"}},
    {"stored", {"core", "graphics", "controls"}},
    {"platform", {"core", "graphics", "controls"}},
    {"design", {"core", "graphics", "controls", "stored"}},
};

struct TSourceFile {
  std::string Path;   // relative to framework/, e.g. "graphics/Canvas.cpp"
  std::string Layer;  // its folder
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
    files.push_back({relative, relative.substr(0, relative.find('/')), text.str()});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.Path < b.Path; });
  return files;
}

std::vector<TSourceFile> FrameworkSources() { return SourcesUnder(Framework); }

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
  for (const auto& entry : fs::directory_iterator(Framework)) {
    if (entry.is_directory()) {
      EXPECT_TRUE(Allowed.count(entry.path().filename().string())) << entry.path() << " is no layer";
    }
  }
  for (const TSourceFile& file : FrameworkSources())
    EXPECT_NE(file.Path.find('/'), std::string::npos) << file.Path << " lies outside every layer";
}

TEST(Layers, IncludesGoOnlyDownwards) {
  for (const TSourceFile& file : FrameworkSources()) {
    for (const std::string& header : Includes(file)) {
      if (fs::path(header).extension() == ".inc") continue;  // tables generated at build time
      const auto slash = header.find('/');
      ASSERT_NE(slash, std::string::npos) << file.Path << " includes " << header << " without its folder";
      const std::string layer = header.substr(0, slash);
      ASSERT_TRUE(Allowed.count(layer)) << file.Path << " includes " << header << " from no layer";
      if (layer == file.Layer || Allowed.at(file.Layer).count(layer)) continue;
      ADD_FAILURE() << file.Path << " (" << file.Layer << ") includes " << header << " from a layer above it";
    }
  }
}

TEST(Layers, OnlyThePlatformIncludesQt) {
  for (const TSourceFile& file : FrameworkSources()) {
    if (file.Layer != "platform") {
      EXPECT_FALSE(IncludesQt(file)) << file.Path << " includes Qt";
    }
  }
}

TEST(Layers, HeadersOutsideThePlatformNameNoQtType) {
  static const std::regex qtType(R"re(\bQ(Widget|Painter|Menu|String|Image|Font|Color|Rect|Point|Object|Event|[A-Z][a-z]+Event|Application|Window|LineEdit)\b)re");
  for (const TSourceFile& file : FrameworkSources()) {
    if (file.Layer == "platform" || file.Path.size() < 2 || file.Path.substr(file.Path.size() - 2) != ".h") continue;
    std::smatch m;
    const std::string code = CodeOnly(file.Text);
    EXPECT_FALSE(std::regex_search(code, m, qtType)) << file.Path << " names " << m.str();
  }
}

TEST(Layers, InternalHeadersStayInThePlatform) {
  // A _p.h header names Qt types; only the platform's own sources include it.
  // Programs that mix in widgets of their own use the interop header instead.
  const auto isInternal = [](const std::string& header) {
    return header.size() > 4 && header.substr(header.size() - 4) == "_p.h";
  };
  for (const TSourceFile& file : FrameworkSources())
    for (const std::string& header : Includes(file))
      EXPECT_FALSE(isInternal(header) && file.Layer != "platform") << file.Path << " includes the internal " << header;
  const fs::path root(KELHEAD_SOURCE_DIR);
  for (const char* folder : {"control", "demo", "designer", "tools", "examples"})
    for (const TSourceFile& file : SourcesUnder(root / folder))
      for (const std::string& header : Includes(file))
        EXPECT_FALSE(isInternal(header)) << folder << "/" << file.Path << " includes the internal " << header;
}

// What the object files of each layer define and use, read with nm from this
// build: calls are seen as the linker sees them, whatever the includes say.
struct TLayerSymbols {
  std::map<std::string, std::set<std::string>> DefinedIn;  // symbol -> layers defining it
  std::map<std::string, std::map<std::string, std::string>> Uses;  // layer -> symbol -> a file using it
};

TLayerSymbols ReadLayerSymbols() {
  TLayerSymbols symbols;
  const fs::path built = fs::path(KELHEAD_BINARY_DIR) / "framework" / "CMakeFiles";
  for (const char* target : {"kelframework.dir", "keldesign.dir"}) {
    if (!fs::exists(built / target)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(built / target)) {
      const fs::path& object = entry.path();
      if (object.extension() != ".o") continue;
      const std::string layer = fs::relative(object, built / target).begin()->string();
      if (!Allowed.count(layer)) continue;
      const std::string command = "nm -C '" + object.string() + "'";
      std::FILE* listing = popen(command.c_str(), "r");
      if (!listing) continue;
      char line[4096];
      while (std::fgets(line, sizeof line, listing)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.size() < 20) continue;
        const char kind = text[17];
        const std::string name = text.substr(19);
        if (kind == 'U')
          symbols.Uses[layer].emplace(name, object.filename().string());
        else if (std::string_view("TDBRW").find(kind) != std::string_view::npos)
          symbols.DefinedIn[name].insert(layer);
      }
      pclose(listing);
    }
  }
  return symbols;
}

TEST(Layers, CallsGoOnlyDownwards) {
  // A layer reaches a higher one only through an interface it owns, which
  // the platform layer installs as the program starts: no lower layer calls
  // (or otherwise links to) a function defined above it.
  const TLayerSymbols symbols = ReadLayerSymbols();
  ASSERT_GE(symbols.Uses.size(), 5u) << "the framework's object files were not found under " << KELHEAD_BINARY_DIR;
  for (const auto& [layer, used] : symbols.Uses)
    for (const auto& [symbol, file] : used) {
      const auto defined = symbols.DefinedIn.find(symbol);
      if (defined == symbols.DefinedIn.end() || defined->second.count(layer)) continue;
      for (const std::string& owner : defined->second)
        EXPECT_TRUE(Allowed.at(layer).count(owner))
            << layer << "/" << file << " calls " << symbol << ", defined in " << owner << ", a layer above it";
    }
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

TEST(Layers, NoIncludeCycleBetweenFolders) {
  std::map<std::string, std::set<std::string>> edges;
  for (const TSourceFile& file : FrameworkSources())
    for (const std::string& header : Includes(file)) {
      const std::string layer = header.substr(0, header.find('/'));
      if (layer != file.Layer) edges[file.Layer].insert(layer);
    }
  // Depth-first search for a way back to the start.
  for (const auto& [start, _] : edges) {
    std::set<std::string> seen;
    std::vector<std::string> stack(edges[start].begin(), edges[start].end());
    while (!stack.empty()) {
      const std::string at = stack.back();
      stack.pop_back();
      ASSERT_NE(at, start) << "the folders include each other in a circle through " << start;
      if (!seen.insert(at).second) continue;
      for (const std::string& next : edges[at]) stack.push_back(next);
    }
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
  for (const TSourceFile& file : FrameworkSources()) {
    if (file.Path.substr(file.Path.size() - 4) != ".cpp") continue;
    const fs::path header = HeaderOf(Framework / file.Path);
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
  const fs::path root(KELHEAD_SOURCE_DIR);
  std::vector<std::pair<std::string, TSourceFile>> files;  // folder below the root, file
  for (const TSourceFile& file : FrameworkSources()) files.push_back({"framework", file});
  for (const TSourceFile& file : SourcesUnder(root / "control")) files.push_back({"control", file});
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
    for (auto it = std::sregex_iterator(code.begin(), code.end(), memberDefinition); it != std::sregex_iterator(); ++it) {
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
