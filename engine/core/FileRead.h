#pragma once
// Reads a whole file that may come from outside the game (content, saved settings, scripts) without
// trusting what it is: only regular files are read (a FIFO would block, a device never ends), and
// only up to a size cap.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Small settings files (layer tables, input maps) never come near this.
inline constexpr std::size_t kSettingsFileCap = 1u << 20;

enum class FileReadStatus { Ok, Missing, NotRegular, TooLarge, Denied, Failed };

FileReadStatus ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                             std::string& out);
// The first `bytes` bytes of a regular file (all of it when it is shorter), with the same checks:
// enough to tell what a file is without reading it whole.
FileReadStatus ReadFileStart(const std::filesystem::path& path, std::size_t bytes,
                             std::string& out);
// "is not a regular file", "is larger than the cap" and so on, for messages after the path.
const char* Describe(FileReadStatus status);

}  // namespace engine
