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

const std::string kBin = KELHEAD_BINARY_DIR;

struct TRun {
  int ExitCode = -1;
  std::string Stdout, Stderr;
};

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
  const std::string stem = "kelhead_cli_" + std::to_string(::getpid()) + "_" + std::to_string(++runs);
  const std::string out = (dir / (stem + ".out")).string(), err = (dir / (stem + ".err")).string();
  const std::string full = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 " + command + " >" +
                           out + " 2>" + err;
  const int status = std::system(full.c_str());
  TRun r;
  r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.Stdout = Slurp(out);
  r.Stderr = Slurp(err);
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
      EXPECT_EQ(r.Stdout.rfind(c.Message, 0), 0u) << r.Stdout;
      EXPECT_EQ(r.Stderr, "");
    } else {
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
  TRun r = RunShell("sh -c 'cd " + gone.string() + " && rmdir " + gone.string() + " && exec " + kBin +
                    "/demo/kelhead-demo'");
  EXPECT_EQ(r.ExitCode, 1) << r.Stderr;
  EXPECT_NE(r.Stderr.find("kelhead-demo: cannot write kelhead-demo.png: "), std::string::npos) << r.Stderr;
  EXPECT_NE(r.Stderr.find("No such file or directory"), std::string::npos) << r.Stderr;

  r = RunShell("env QT_QPA_PLATFORM=offscreen " + kBin + "/tools/kelhead-preview /no/such/form.txt");
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("/no/such/form.txt: No such file or directory"), std::string::npos) << r.Stderr;
  // A normal run prints no toolkit warnings.
  r = RunShell("env -u XDG_RUNTIME_DIR " + kBin + "/designer/kelhead-designer --dump-demo KelHeadLabel1");
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(r.Stderr, "");
}

}  // namespace
