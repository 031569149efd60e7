#pragma once
// The command line: options into AppOptions, --help and --version, usage errors.
#include <iosfwd>

#include "app/AppOptions.h"

namespace bladebolt {

inline constexpr int kExitUsage = 2;

// Fills `options`. Returns -1 to go on, or the exit code when the program is done: 0 after
// --help or --version (printed to `out`), kExitUsage after a bad command line (usage on `err`).
int ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                     std::ostream& err);

}  // namespace bladebolt
