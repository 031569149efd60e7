#pragma once
// The command line: options into AppOptions, --help and --version, usage errors.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace bladebolt {

inline constexpr int kExitUsage = 2;

// Fills `options`. Returns -1 to go on, or the exit code when the program is done: 0 after
// --help or --version (printed to `out`), kExitUsage after a bad command line (usage on `err`).
int ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                     std::ostream& err);

// Adds `args` (options as on the command line, e.g. from an automation script) to `options`,
// leaving the options they do not name as they are. False with `error` on a bad option.
bool ApplyExtraOptions(const std::vector<std::string>& args, AppOptions& options,
                       std::string& error);

}  // namespace bladebolt
