// Runs the built kelhead-render tool on the sample forms and checks its exit
// code, its output files and its error messages. A picture it writes is read
// back with a PNG reader of its own and compared pixel for pixel with the same
// form rendered here, and at a few points with colours the form stores.

#include <kelhead/controls/Forms.h>
#include <kelhead/stored/FormReader.h>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace kelhead;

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

// A picture as 0xRRGGBB values, top row first.
struct TPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
  std::uint32_t At(int x, int y) const { return Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
};

// The PNG file's pixels; an empty picture when it is not a PNG file.
TPicture ReadPng(const fs::path& path) {
  QImage image;
  if (!image.load(QString::fromStdString(path.string()), "PNG")) return {};
  image = image.convertToFormat(QImage::Format_RGB32);
  TPicture p{image.width(), image.height(), {}};
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) p.Pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
  return p;
}

// The stored form rendered in this process, as the tool should have drawn it.
TPicture RenderedHere(const std::string& formPath) {
  std::unique_ptr<TComponent> root(ReadNewComponent(Application(), ReadFile(formPath), formPath));
  const TBitmap bitmap = RenderToBitmap(dynamic_cast<TWinControl*>(root.get()));
  TPicture p{bitmap.Width(), bitmap.Height(), {}};
  for (std::uint32_t pixel : bitmap.Pixels()) p.Pixels.push_back(pixel & 0xFFFFFFu);
  return p;
}

// Where two pictures of the same size first differ, for the failure message.
std::string FirstDifference(const TPicture& a, const TPicture& b) {
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        char text[80];
        std::snprintf(text, sizeof text, "first differs at (%d, %d): %06X against %06X", x, y, a.At(x, y), b.At(x, y));
        return text;
      }
  return "no difference";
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
    const std::string command =
        "QT_QPA_PLATFORM=offscreen " + Quote(kTool) + " " + arguments + " 2>" + Quote(err.string()) + " >/dev/null";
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

TEST_F(RenderToolTest, RendersTheFormAsItIsDrawn) {
  const fs::path png = dir / "settings.png";
  const TRunResult r = Run(Quote(kForms + "settings_form.txt") + " -o " + Quote(png.string()));
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(Files(), std::vector<std::string>{"settings.png"});
  const TPicture picture = ReadPng(png);
  ASSERT_EQ(picture.Width, 355);
  ASSERT_EQ(picture.Height, 150);
  const TPicture expected = RenderedHere(kForms + "settings_form.txt");
  EXPECT_TRUE(picture.Pixels == expected.Pixels) << FirstDifference(picture, expected);

  // What the form stores: a navy title bar at (1, 1, 353, 21) with a caption
  // in white beside its right end left bare, on a panel of another colour.
  constexpr std::uint32_t navy = 0x000080;
  // Antialiased letters are white only at their cores.
  auto whitish = [](std::uint32_t c) { return (c & 0xFF) >= 0xC0 && (c >> 8 & 0xFF) >= 0xC0 && (c >> 16) >= 0xC0; };
  EXPECT_EQ(picture.At(2, 2), navy);
  EXPECT_EQ(picture.At(352, 20), navy);
  EXPECT_NE(picture.At(100, 100), navy);
  int whiteInTitle = 0;
  for (int y = 1; y < 22; ++y)
    for (int x = 1; x < 354; ++x) whiteInTitle += whitish(picture.At(x, y));
  EXPECT_GT(whiteInTitle, 100) << "no caption in the title bar";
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
  // The form saved and read again draws as the original does.
  const TPicture saved = ReadPng(dir / "twice.png");
  const TPicture original = RenderedHere(kForms + "settings_form.txt");
  ASSERT_EQ(saved.Width, original.Width);
  ASSERT_EQ(saved.Height, original.Height);
  EXPECT_TRUE(saved.Pixels == original.Pixels) << FirstDifference(saved, original);
}

TEST_F(RenderToolTest, TextTheFaceCannotShapeRendersQuietly) {
  // Devanagari in Tahoma: the toolkit offers the text to Tahoma first, which
  // has no shaping tables for the script, then draws it in a face that has.
  const fs::path form = dir / "scripts.txt";
  std::ofstream(form)
      << "object F: TForm\n"
         "  ClientWidth = 200\n"
         "  ClientHeight = 40\n"
         "  Font.Height = -11\n"
         "  Font.Name = 'Tahoma'\n"
         "  object L: TLabel\n"
         "    Caption = '\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80 abc'\n"
         "  end\n"
         "end\n";
  const TRunResult r = Run(Quote(form.string()) + " -o " + Quote((dir / "scripts.png").string()));
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Stderr, "");
}

TEST_F(RenderToolTest, MalformedFormFailsWithItsPlaceAndWritesNothing) {
  const fs::path png = dir / "broken.png", txt = dir / "broken.txt";
  const TRunResult r =
      Run(Quote(kForms + "broken_form.txt") + " -o " + Quote(png.string()) + " --save " + Quote(txt.string()));
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("broken_form.txt:77:15: unknown value alMiddle"), std::string::npos) << r.Stderr;
  EXPECT_TRUE(Files().empty());
}

TEST_F(RenderToolTest, LenientReadingSkipsUnknownPropertiesWithAWarning) {
  {
    std::ofstream form(dir / "imperfect.txt");
    form << "object Sheet: TForm\n  ClientHeight = 40\n  ClientWidth = 60\n  Colour = clRed\nend\n";
  }
  const std::string form = Quote((dir / "imperfect.txt").string());
  const TRunResult strict = Run(form + " --save " + Quote((dir / "strict.txt").string()));
  EXPECT_EQ(strict.ExitCode, 1);
  EXPECT_NE(strict.Stderr.find("imperfect.txt:4:3: unknown property \"Colour\" of TForm"), std::string::npos)
      << strict.Stderr;
  EXPECT_FALSE(fs::exists(dir / "strict.txt"));

  const TRunResult lenient = Run(form + " --lenient --save " + Quote((dir / "lenient.txt").string()));
  EXPECT_EQ(lenient.ExitCode, 0) << lenient.Stderr;
  EXPECT_NE(lenient.Stderr.find("imperfect.txt:4:3: warning: unknown property \"Colour\" of TForm (skipped)"),
            std::string::npos)
      << lenient.Stderr;
  const std::string saved = ReadFile(dir / "lenient.txt");
  EXPECT_NE(saved.find("ClientWidth = 60"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("Colour"), std::string::npos) << saved;
}

TEST_F(RenderToolTest, ErrorsExitNonZeroAndWriteNothing) {
  {
    std::ofstream menuOnly(dir / "menu.txt");
    menuOnly << "object Menu1: TPopupMenu\nend\n";
    std::ofstream huge(dir / "huge.txt");
    huge << "object Huge: TForm\n  ClientHeight = 30000\n  ClientWidth = 30000\nend\n";
    std::ofstream label(dir / "label.txt");
    label << "object Title: TKelHeadLabel\n  Caption = 'x'\nend\n";
  }
  const std::string out = Quote((dir / "out.png").string());
  // Exit code 1: the work failed; 2: the command line was not one the tool takes.
  const struct {
    std::string Arguments;
    int ExitCode;
    const char* Message;
  } cases[] = {
      {Quote((dir / "missing.txt").string()) + " -o " + out, 1, "missing.txt: No such file or directory"},
      {Quote((dir / "menu.txt").string()) + " -o " + out, 1, "not a windowed control"},
      {Quote((dir / "label.txt").string()) + " -o " + out, 1, "Title is a TKelHeadLabel, not a windowed control"},
      {Quote((dir / "huge.txt").string()) + " -o " + out, 1, "too large to render (30000 x 30000)"},
      {Quote(kForms + "settings_form.txt") + " -o " + Quote((dir / "no-such-dir" / "out.png").string()), 1,
       "out.png: No such file or directory"},
      {Quote(kForms + "settings_form.txt") + " -o " + out + " --save " +
           Quote((dir / "no-such-dir" / "out.txt").string()),
       1, "cannot write "},  // the picture already made is dropped too
      {Quote(kForms + "settings_form.txt"), 2, "nothing to do"},
      {"-o " + out, 2, "either a form file or --demo"},
      {Quote(kForms + "settings_form.txt") + " --frobnicate -o " + out, 2, "unknown option --frobnicate"},
      {"--demo -o " + out + " -o " + out, 2, "-o given more than once"},
      {"--demo -o", 2, "-o needs a value"},
      {"--demo -o " + out + " --scale 0", 2, "--scale 0: give a number above 0 and at most 4"},
      {"--demo -o " + out + " --colors pink", 2, "--colors pink"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments);
    const TRunResult r = Run(c.Arguments);
    EXPECT_EQ(r.ExitCode, c.ExitCode);
    EXPECT_NE(r.Stderr.find(c.Message), std::string::npos) << r.Stderr;
    if (c.ExitCode == 2) {
      EXPECT_NE(r.Stderr.find("usage: kelhead-render"), std::string::npos) << r.Stderr;
    }
    // Errors name what the user asked for, never a temporary file.
    EXPECT_EQ(r.Stderr.find(".partial-"), std::string::npos) << r.Stderr;
    EXPECT_EQ(Files(), (std::vector<std::string>{"huge.txt", "label.txt", "menu.txt"}));
  }
}

}  // namespace
