/*
 * Reads and replaces whole text files. Writing goes through POSIX descriptors, because the order
 * write, fsync, rename, folder sync is what makes a replacement survive a crash.
 */
#include "game/ads/SettingsFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bladebolt {
namespace fs = std::filesystem;

bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    // An empty file sets the fail bit on `text`, not on `in`, so it still reads as success with an
    // empty string.
    return !in.bad();
}

namespace {

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked: if 4 of 10 go out, the next call starts at offset
        // 4.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;  // not every file system can sync a folder
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteTextFileAtomically(const std::string& path, const std::string& text) {
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data must be on disk before the rename, or a crash could leave the new name on missing
    // text.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    SyncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
    return true;
}

}  // namespace bladebolt
