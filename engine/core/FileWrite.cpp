#include "engine/core/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <cerrno>
#include <cstring>
#include <random>

#include <fmt/format.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporaryInfix = ".tmp.";
constexpr std::size_t kTemporaryLetters = 6;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Names are drawn at random; this many taken ones in a row means something else is wrong.
constexpr int kNameAttempts = 100;

std::string ErrnoText(int error) {
    return std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool Sync(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Creates a new file beside `path` under a name nobody has, never through a link.
int CreateTemporary(const fs::path& path, std::string& name) {
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = path.string() + kTemporaryInfix;
        for (std::size_t i = 0; i < kTemporaryLetters; ++i) name.push_back(kLetters[pick(random)]);
        const int fd =
            OpenRetrying(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename itself durable. Not every file system can sync a folder, and by now the new
// file is in place either way.
void SyncFolder(const fs::path& folder) {
#ifdef __EMSCRIPTEN__
    // In the browser the files live in memory until the page copies them to its lasting store.
    EM_ASM({
        if (Module.persistFiles) Module.persistFiles();
    });
    (void)folder;
#else
    const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    Sync(fd);
    ::close(fd);
#endif
}

bool IsTemporaryOf(const std::string& entry, const std::string& base) {
    const std::string prefix = base + kTemporaryInfix;
    if (entry.size() != prefix.size() + kTemporaryLetters || entry.rfind(prefix, 0) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i)
        if (!std::strchr(kLetters, entry[i])) return false;
    return true;
}

}  // namespace

std::string WriteFileAtomically(const fs::path& path, std::string_view bytes, bool makeFolder) {
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    if (makeFolder) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) return fmt::format("cannot create {}: {}", folder.string(), ec.message());
    }
    std::string tmp;
    const int fd = CreateTemporary(path, tmp);
    if (fd < 0)
        return fmt::format("cannot create a file next to {}: {}", path.string(), ErrnoText(errno));
    bool ok = WriteAll(fd, bytes) && Sync(fd);
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fmt::format("cannot replace {}: {}", path.string(), ErrnoText(errno));
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return fmt::format("cannot write {}: {}", tmp, ErrnoText(error));
    }
    SyncFolder(folder);
    return {};
}

void RemoveStaleTemporaries(const fs::path& path) {
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const std::string base = path.filename().string();
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (!IsTemporaryOf(it->path().filename().string(), base)) continue;
        std::error_code typeError;
        const fs::file_type type = it->symlink_status(typeError).type();
        if (typeError) continue;
        if (type == fs::file_type::regular || type == fs::file_type::symlink)
            fs::remove(it->path(), typeError);  // a link goes, what it names stays
    }
}

std::FILE* OpenOutputFile(const fs::path& path, OutputMode mode, std::string_view what,
                          std::string& error) {
    const auto cannot = [&](int e) {
        error = fmt::format("cannot write {} {}: {}", what, path.string(), ErrnoText(e));
    };
    const auto refuse = [&] {
        error =
            fmt::format("refusing to write {} {}: it is not a regular file", what, path.string());
    };
    // Non-blocking: a FIFO without a reader fails at once instead of holding the start forever.
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                      (mode == OutputMode::Append ? O_APPEND : 0);
    const int fd = OpenRetrying(path.c_str(), flags, 0644);
    if (fd < 0) {
        if (errno == ENXIO)  // a FIFO that nobody reads
            refuse();
        else
            cannot(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        refuse();
        ::close(fd);
        return nullptr;
    }
    // Emptied only once it is known to be a plain file: a device is never truncated.
    if ((mode == OutputMode::Truncate && ::ftruncate(fd, 0) != 0) ||
        ::fcntl(fd, F_SETFL, mode == OutputMode::Append ? O_APPEND : 0) != 0) {
        cannot(errno);
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, mode == OutputMode::Append ? "a" : "w");
    if (!file) {
        cannot(errno);
        ::close(fd);
    }
    return file;
}

}  // namespace engine
