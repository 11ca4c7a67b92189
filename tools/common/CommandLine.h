#pragma once
// Command lines as the programs share them: options given at most once,
// "--help" answering with the usage and exit 0, and anything wrong answered
// with what was wrong, the usage and exit 2.

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelhead {

constexpr int ExitSuccess = 0, ExitFailure = 1, ExitUsage = 2;

struct TOptionDecl {
  std::string Name;  // "-o", "--save"
  bool TakesValue = false;
};

struct TArguments {
  bool Help = false;
  std::map<std::string, std::string> Values;  // options with a value
  std::set<std::string> Flags;                // options without one
  std::vector<std::string> Positional;        // everything else, in order

  bool Has(const std::string& option) const { return Flags.count(option) || Values.count(option); }
  std::string Value(const std::string& option) const;
};

// A command line the program cannot take; what() says what was wrong.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads argv[1..]: "--help"/"-h" anywhere sets Help; an unknown option, a
// repeated one or one missing its value raises EUsageError. "--" ends the
// options, so a file whose name starts with "-" can still be given.
TArguments ParseCommandLine(int argc, char** argv, const std::vector<TOptionDecl>& options);

// Prints "program: message" and the usage to stderr; returns ExitUsage.
int ReportUsageError(const char* program, const std::string& message, const char* usage);

// The system's reason for the last failed call (errno), as the user reads it.
std::string SystemReason();

}  // namespace kelhead
