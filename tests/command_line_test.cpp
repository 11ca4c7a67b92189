// The programs' command lines, run as a user runs them: --help answers with
// the usage and exit 0, anything they cannot take with what was wrong, the
// usage and exit 2, and a failure with its reason and exit 1.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Build directory set by the build; every program path below is relative to it.
const std::string kBin = KELHEAD_BINARY_DIR;

// ExitCode stays -1 when the process did not end through a normal exit.
struct TRun {
  int ExitCode = -1;
  std::string Stdout, Stderr;
};

// Reads the whole file in 4096-byte chunks; a file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// Runs a shell command line with no display at all (a program that would
// open a window says so instead), capturing both streams.
TRun RunShell(const std::string& command) {
  // Names of this process's own: the suite runs test programs side by side.
  static int runs = 0;
  const auto dir = std::filesystem::temp_directory_path();
  // Process id plus a per-process counter keeps names apart between test programs running side by
  // side and between calls in one process.
  const std::string stem = "kelhead_cli_" + std::to_string(::getpid()) + "_" + std::to_string(++runs);
  const std::string out = (dir / (stem + ".out")).string(), err = (dir / (stem + ".err")).string();
  // env -u strips the display variables so no program can reach a display, and timeout bounds a
  // hung run at 60 seconds; the command goes to the shell unquoted, so it splits as a user's typed
  // line would.
  const std::string full =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 " + command + " >" + out + " 2>" + err;
  const int status = std::system(full.c_str());
  TRun r;
  r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.Stdout = Slurp(out);
  r.Stderr = Slurp(err);
  // Removed after reading, so repeated runs leave no files behind.
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

TEST(CommandLineTest, EveryProgramAnswersHelpAndRefusesWhatItCannotTake) {
  struct Case {
    const char* Program;
    const char* Arguments;
    int ExitCode;
    const char* Message;  // on stderr; for exit 0 the usage on stdout
  };
  const Case cases[] = {
      {"demo/kelhead-demo", "--help", 0, "usage: kelhead-demo"},
      {"demo/kelhead-demo", "--bogus", 2, "kelhead-demo: unknown option --bogus"},
      {"demo/kelhead-demo", "extra", 2, "unexpected argument extra"},
      {"demo/kelhead-demo", "--layout", 2, "--layout needs a value"},
      {"tools/kelhead-preview", "-h", 0, "usage: kelhead-preview [--commands] [--lenient] FORM"},
      {"tools/kelhead-preview", "--bogus form.txt", 2, "kelhead-preview: unknown option --bogus"},
      {"tools/kelhead-preview", "", 2, "no form given"},
      {"tools/kelhead-preview", "a.txt b.txt", 2, "more than one form given"},
      {"designer/kelhead-designer", "--help", 0, "usage: kelhead-designer [--lenient] [FORM]"},
      {"designer/kelhead-designer", "--bogus", 2, "kelhead-designer: unknown option --bogus"},
      {"designer/kelhead-designer", "--dump form.txt", 2, "--dump needs a form file and a component name"},
      {"designer/kelhead-designer", "--dump --dump a b", 2, "--dump given more than once"},
      {"designer/kelhead-designer", "a.txt b.txt", 2, "more than one form given"},
      {"tools/kelhead-render", "--help", 0, "usage: kelhead-render"},
      {"tools/kelhead-render", "--demo -o a.png -o b.png", 2, "-o given more than once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Program) + " " + c.Arguments);
    const TRun r = RunShell(kBin + "/" + c.Program + " " + c.Arguments);
    EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Stderr;
    if (c.ExitCode == 0) {
      // rfind at position 0 is 0 only when stdout begins with the usage.
      EXPECT_EQ(r.Stdout.rfind(c.Message, 0), 0u) << r.Stdout;
      EXPECT_EQ(r.Stderr, "");
    } else {
      // A refusal must say what was wrong and also show the usage.
      EXPECT_NE(r.Stderr.find(c.Message), std::string::npos) << r.Stderr;
      EXPECT_NE(r.Stderr.find("usage: "), std::string::npos) << r.Stderr;
    }
  }
}

TEST(CommandLineTest, FailuresNameTheFileAndTheReason) {
  // The demo without a display writes its picture into the working
  // directory; one that is gone cannot take it.
  const auto gone = std::filesystem::temp_directory_path() / ("kelhead_cli_gone_" + std::to_string(::getpid()));
  std::filesystem::create_directories(gone);
  // The shell enters the directory, removes it and then execs the demo, which so starts in a
  // working directory that no longer exists.
  TRun r = RunShell("sh -c 'cd " + gone.string() + " && rmdir " + gone.string() + " && exec " + kBin +
                    "/demo/kelhead-demo'");
  EXPECT_EQ(r.ExitCode, 1) << r.Stderr;
  EXPECT_NE(r.Stderr.find("kelhead-demo: cannot write kelhead-demo.png: "), std::string::npos) << r.Stderr;
  EXPECT_NE(r.Stderr.find("No such file or directory"), std::string::npos) << r.Stderr;

  // The outer env unsets QT_QPA_PLATFORM first, so this inner env sets it again for the preview
  // alone.
  r = RunShell("env QT_QPA_PLATFORM=offscreen " + kBin + "/tools/kelhead-preview /no/such/form.txt");
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("/no/such/form.txt: No such file or directory"), std::string::npos) << r.Stderr;
  // A normal run prints no toolkit warnings.
  r = RunShell("env -u XDG_RUNTIME_DIR " + kBin + "/designer/kelhead-designer --dump-demo KelHeadLabel1");
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(r.Stderr, "");
}

TEST(CommandLineTest, DemoTakesItsLayoutFromAFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("kelhead_cli_layout_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string layout = Slurp(std::string(KELHEAD_SOURCE_DIR) + "/demo/MainForm.txt");
  // The replacement below depends on this text: "Caption = 'TKelHeadLabel'" is 25 characters, and
  // so is "Caption = 'Built by hand'".
  ASSERT_NE(layout.find("Caption = 'TKelHeadLabel'"), std::string::npos);
  // Writes the text to a file in the test directory and returns its full path.
  const auto write = [&dir](const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
  };
  std::string renamed = layout;
  renamed.replace(renamed.find("Caption = 'TKelHeadLabel'"), 25, "Caption = 'Built by hand'");
  // Without a display the demo leaves its picture in the working directory.
  const auto picture = [&dir](const std::string& arguments) {
    const TRun r = RunShell("sh -c 'cd " + dir.string() + " && exec " + kBin + "/demo/kelhead-demo " + arguments + "'");
    EXPECT_EQ(r.ExitCode, 0) << arguments << ": " << r.Stderr;
    return Slurp((dir / "kelhead-demo.png").string());
  };
  const std::string builtIn = picture("");
  // The layout file that matches the built-in one must give a byte-identical picture; the changed
  // caption must not.
  EXPECT_EQ(picture("--layout " + write("same.txt", layout)), builtIn);
  const std::string changed = picture("--layout " + write("renamed.txt", renamed));
  EXPECT_FALSE(changed.empty());
  EXPECT_NE(changed, builtIn);

  TRun r = RunShell(kBin + "/demo/kelhead-demo --layout " + (dir / "none.txt").string());
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("kelhead-demo: cannot read " + (dir / "none.txt").string() + ": No such file or directory"),
            std::string::npos)
      << r.Stderr;
  // A stored form of another class must be refused, naming the file with line and column 1:1.
  const std::string other = write("other.txt", "object Form1: TForm1\nend\n");
  r = RunShell("env QT_QPA_PLATFORM=offscreen " + kBin + "/demo/kelhead-demo --layout " + other);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find(other + ":1:1: the stored form is of class TForm1, not TMainForm"), std::string::npos)
      << r.Stderr;
  std::filesystem::remove_all(dir);
}

}  // namespace
