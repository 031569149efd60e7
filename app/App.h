#pragma once
// The application: start-up, the run (a plain frame loop or an automation script), shutdown.
#include <filesystem>

#include "app/AppOptions.h"

namespace bladebolt {

// Exit codes: 0 done, 1 a failed expectation (or no window), 2 a bad command line or script,
// 3 a fault in the content.
inline constexpr int kExitScriptError = 2;
inline constexpr int kExitContentError = 3;
// A replay from another version or content, refused.
inline constexpr int kExitReplayRefused = 4;

// Runs with the command line parsed; returns the exit code.
int RunGame(const AppOptions& options);

// The content folder: --content, else an installed one next to the binary
// (../share/bladebolt/content), else the source tree's.
std::filesystem::path ResolveContentDir(const AppOptions& options);
// The build's generated files (sounds), or the installed copy next to the installed content.
std::filesystem::path ResolveGeneratedDir();

}  // namespace bladebolt
