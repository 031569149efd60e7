/*
 * Both public readers share one path: open the file, check the open descriptor, then collect the
 * bytes in the caller's string in pieces of up to 16 KiB, under a byte cap. Extent decides what
 * reaching the cap means: for a whole file, more bytes than that are an error; for the start of
 * one, it is the normal end. Any result but Ok leaves the string empty, so a caller never sees
 * part of a failed read.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace engine {

namespace {

// ENOTDIR counts as missing too: for a/b where a is a plain file, nothing can exist at b.
FileReadStatus FromErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileReadStatus::Missing;
        case EACCES:
        case EPERM:
            return FileReadStatus::Denied;
        default:
            return FileReadStatus::Failed;
    }
}

enum class Extent { Whole, Start };

// Reads to the end, or one byte past the cap to tell a file at the cap from a larger one; or,
// for the start of a file, up to the cap and no further.
FileReadStatus ReadAll(int fd, std::size_t maxBytes, Extent extent, std::string& out) {
    char buffer[16384];
    for (;;) {
        // With 20000 bytes asked of a long file, full reads take 16384, then 3616, then want is 0.
        // The subtraction cannot wrap, since out never grows past maxBytes.
        const std::size_t want = extent == Extent::Start
                                     ? std::min(sizeof buffer, maxBytes - out.size())
                                     : sizeof buffer;
        if (want == 0) return FileReadStatus::Ok;
        const ssize_t n = ::read(fd, buffer, want);
        if (n == 0) return FileReadStatus::Ok;
        if (n < 0) {
            if (errno == EINTR) continue;
            return FileReadStatus::Failed;
        }
        // Tested before appending. The size from fstat is not enough, as a file may grow while it
        // is read.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) return FileReadStatus::TooLarge;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

FileReadStatus Read(const std::filesystem::path& path, std::size_t maxBytes, Extent extent,
                    std::string& out) {
    out.clear();
    // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return FromErrno(errno);
    struct stat info {};
    FileReadStatus status = FileReadStatus::Ok;
    // Asks the descriptor rather than the path, so the file checked is the one read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &info) != 0)
        status = FileReadStatus::Failed;
    else if (!S_ISREG(info.st_mode))
        status = FileReadStatus::NotRegular;
    else if (extent == Extent::Whole && static_cast<unsigned long long>(info.st_size) > maxBytes)
        status = FileReadStatus::TooLarge;
    else
        status = ReadAll(fd, maxBytes, extent, out);
    ::close(fd);
    if (status != FileReadStatus::Ok) out.clear();
    return status;
}

}  // namespace

FileReadStatus ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                             std::string& out) {
    return Read(path, maxBytes, Extent::Whole, out);
}

FileReadStatus ReadFileStart(const std::filesystem::path& path, std::size_t bytes,
                             std::string& out) {
    return Read(path, bytes, Extent::Start, out);
}

const char* Describe(FileReadStatus status) {
    switch (status) {
        case FileReadStatus::Ok:
            return "was read";
        case FileReadStatus::Missing:
            return "does not exist";
        case FileReadStatus::NotRegular:
            return "is not a regular file";
        case FileReadStatus::TooLarge:
            return "is larger than the size allowed for it";
        case FileReadStatus::Denied:
            return "may not be read (permission denied)";
        case FileReadStatus::Failed:
            return "cannot be read";
    }
    return "cannot be read";
}

}  // namespace engine
