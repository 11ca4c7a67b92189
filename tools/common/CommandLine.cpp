/*
 * Turns argv into TArguments in one pass: positionals kept in order, declared options sorted into
 * Flags or Values by TakesValue, and help recorded without stopping the scan.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kelhead {

std::string TArguments::Value(const std::string& option) const {
  const auto it = Values.find(option);
  return it == Values.end() ? std::string() : it->second;
}

TArguments ParseCommandLine(int argc, char** argv, const std::vector<TOptionDecl>& options) {
  TArguments args;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A lone "-" and anything after "--" count as positional.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      args.Positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      args.Help = true;
      continue;
    }
    const TOptionDecl* known = nullptr;
    for (const TOptionDecl& candidate : options)
      if (candidate.Name == arg) known = &candidate;
    if (!known) throw EUsageError("unknown option " + arg);
    // Has looks in both Flags and Values, so any repeat is refused; a repeated --help is not.
    if (args.Has(arg)) throw EUsageError(arg + " given more than once");
    if (!known->TakesValue) {
      args.Flags.insert(arg);
      continue;
    }
    if (i + 1 >= argc) throw EUsageError(arg + " needs a value");
    // The next argument is taken whatever it looks like: "-o --save" gives -o the value "--save".
    args.Values[arg] = argv[++i];
  }
  return args;
}

int ReportUsageError(const char* program, const std::string& message, const char* usage) {
  std::fprintf(stderr, "%s: %s\n%s", program, message.c_str(), usage);
  return ExitUsage;
}

std::string SystemReason() { return std::strerror(errno); }

}  // namespace kelhead
