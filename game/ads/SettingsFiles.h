#pragma once
// Whole-file text reads and crash-safe writes for the settings cache.
#include <string>

namespace bladebolt {

// False when the file cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);
// Writes a temporary file beside `path`, flushes it to disk, renames it over `path` and flushes
// the folder, so a crash leaves either the old or the new text, never a torn one. Creates the
// folder if needed. False (and `path` unchanged) on failure.
bool WriteTextFileAtomically(const std::string& path, const std::string& text);

}  // namespace bladebolt
