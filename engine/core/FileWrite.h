#pragma once
// Writes files in places outside hands can reach (the data folder, paths from the command line)
// without trusting what is already there. Two forms:
// - a whole file replaced atomically: the bytes go to a new temporary file beside the target,
//   under a name of its own created exclusively and never through a link, are synced, renamed
//   over the target, and the folder is synced; a crash or a full disk leaves the old file or the
//   new one, never a torn one;
// - an output written as the run goes (a log, a profile, a recording): opened without blocking
//   and refused unless it is a new file or a regular one, so a FIFO without a reader or a device
//   cannot stall or swallow the run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` (the entry itself: a link there is replaced, not followed) with `bytes`,
// creating its folder first when `makeFolder`. Empty on success; otherwise what went wrong,
// naming the file, and `path` is as it was.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                bool makeFolder = false);

// Removes the temporary files of `path` that a process killed between creating and renaming one
// left behind (`<name>.tmp.` and six letters or digits). Links of such names are removed, never
// followed; anything that is not a plain file or a link is left alone. Call it before the file's
// first write of a run.
void RemoveStaleTemporaries(const std::filesystem::path& path);

enum class OutputMode { Truncate, Append };

// Opens `path` for writing as the run goes. Null with `error` when it is not a regular file or a
// new one, or cannot be opened; `what` names it there ("the log file" gives "cannot write the log
// file <path>: <reason>").
std::FILE* OpenOutputFile(const std::filesystem::path& path, OutputMode mode, std::string_view what,
                          std::string& error);

}  // namespace engine
