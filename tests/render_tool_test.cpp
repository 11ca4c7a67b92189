// Runs the built kelhead-render tool on the sample forms and checks its exit
// code, its output files and its error messages.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kTool = KELHEAD_BINARY_DIR "/tools/kelhead-render";
const std::string kForms = KELHEAD_SOURCE_DIR "/tests/forms/";

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TRunResult {
  int ExitCode = -1;
  std::string Stderr;
};

struct TPngSize {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
};

// Width and height from the IHDR chunk that follows the PNG signature.
TPngSize ReadPngSize(const fs::path& path) {
  const std::string bytes = ReadFile(path);
  const std::string signature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0) return {};
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

class RenderToolTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kTool)) << kTool << " is missing: build the kelhead-render target first";
    char pattern[] = "/tmp/kelhead-render-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  TRunResult Run(const std::string& arguments) {
    const fs::path err = dir / "stderr.log";
    const std::string command = "QT_QPA_PLATFORM=offscreen " + Quote(kTool) + " " + arguments + " 2>" +
                                Quote(err.string()) + " >/dev/null";
    const int status = std::system(command.c_str());
    TRunResult r;
    r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Stderr = ReadFile(err);
    fs::remove(err);
    return r;
  }

  // Every file left in the scratch directory.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

TEST_F(RenderToolTest, RendersTheFormAtItsSize) {
  const fs::path png = dir / "settings.png";
  const TRunResult r = Run(Quote(kForms + "settings_form.txt") + " -o " + Quote(png.string()));
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  const TPngSize size = ReadPngSize(png);
  EXPECT_EQ(size.Width, 355u);
  EXPECT_EQ(size.Height, 150u);
  EXPECT_EQ(Files(), std::vector<std::string>{"settings.png"});
}

TEST_F(RenderToolTest, SavesTheFormBackStably) {
  const fs::path once = dir / "once.txt", twice = dir / "twice.txt";
  TRunResult r = Run(Quote(kForms + "settings_form.txt") + " --save " + Quote(once.string()));
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  r = Run(Quote(once.string()) + " --save " + Quote(twice.string()) + " -o " + Quote((dir / "twice.png").string()));
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  const std::string text = ReadFile(once);
  EXPECT_EQ(ReadFile(twice), text);
  EXPECT_EQ(text.rfind("object SettingsForm: TForm\n", 0), 0u) << text;
  EXPECT_NE(text.find("FocusControl = ProxyEdit"), std::string::npos) << text;
  EXPECT_NE(text.find("Caption = 'WebServer-&Settings'"), std::string::npos) << text;
  EXPECT_EQ(ReadPngSize(dir / "twice.png").Width, 355u);
}

TEST_F(RenderToolTest, MalformedFormFailsWithItsPlaceAndWritesNothing) {
  const fs::path png = dir / "broken.png", txt = dir / "broken.txt";
  const TRunResult r =
      Run(Quote(kForms + "broken_form.txt") + " -o " + Quote(png.string()) + " --save " + Quote(txt.string()));
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("broken_form.txt:77:15: unknown value alMiddle"), std::string::npos) << r.Stderr;
  EXPECT_TRUE(Files().empty());
}

TEST_F(RenderToolTest, OtherErrorsExitWithOneAndWriteNothing) {
  {
    std::ofstream menuOnly(dir / "menu.txt");
    menuOnly << "object Menu1: TPopupMenu\nend\n";
    std::ofstream huge(dir / "huge.txt");
    huge << "object Huge: TForm\n  ClientHeight = 30000\n  ClientWidth = 30000\nend\n";
  }
  const std::string out = Quote((dir / "out.png").string());
  const struct {
    std::string Arguments;
    const char* Message;
  } cases[] = {
      {Quote((dir / "missing.txt").string()) + " -o " + out, "cannot read"},
      {Quote((dir / "menu.txt").string()) + " -o " + out, "not a windowed control"},
      {Quote((dir / "huge.txt").string()) + " -o " + out, "too large to render (30000 x 30000)"},
      {Quote(kForms + "settings_form.txt") + " -o " + Quote((dir / "no-such-dir" / "out.png").string()), "cannot write"},
      {Quote(kForms + "settings_form.txt") + " -o " + out + " --save " +
           Quote((dir / "no-such-dir" / "out.txt").string()),
       "cannot write"},  // the picture already made is dropped too
      {Quote(kForms + "settings_form.txt"), "nothing to do"},
      {"-o " + out, "either a form file or --demo"},
      {Quote(kForms + "settings_form.txt") + " --frobnicate -o " + out, "unknown option --frobnicate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments);
    const TRunResult r = Run(c.Arguments);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Stderr.find(c.Message), std::string::npos) << r.Stderr;
    EXPECT_EQ(Files(), (std::vector<std::string>{"huge.txt", "menu.txt"}));
  }
}

}  // namespace
