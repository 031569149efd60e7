/*
 * Reads a regular file into a string under a size cap and reports failure as a status.
 * ReadWholeFile opens the path, checks type and size on the open descriptor, then lets ReadAll
 * collect the bytes. The output holds data only when the status is Ok.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {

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

// Reads to the end, or one byte past the cap to tell a file at the cap from a larger one.
FileReadStatus ReadAll(int fd, std::size_t maxBytes, std::string& out) {
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return FileReadStatus::Ok;
        if (n < 0) {
            if (errno == EINTR) continue;
            return FileReadStatus::Failed;
        }
        // Checked before appending, so `out` never grows past the cap. With a cap of 100 and 90
        // bytes held, a chunk of 10 fits and one of 11 is TooLarge.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) return FileReadStatus::TooLarge;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

FileReadStatus ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                             std::string& out) {
    out.clear();
    // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return FromErrno(errno);
    // Asking the descriptor, not the path, describes the very file that was opened, even if the
    // path is replaced meanwhile. The size is only an early test: a file may grow, or report 0 as
    // those in /proc do, so ReadAll counts again.
    struct stat info {};
    FileReadStatus status = FileReadStatus::Ok;
    if (::fstat(fd, &info) != 0)
        status = FileReadStatus::Failed;
    else if (!S_ISREG(info.st_mode))
        status = FileReadStatus::NotRegular;
    else if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        status = FileReadStatus::TooLarge;
    else
        status = ReadAll(fd, maxBytes, out);
    ::close(fd);
    // A read that failed midway may have left partial data.
    if (status != FileReadStatus::Ok) out.clear();
    return status;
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
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new status is not handled.
    return "cannot be read";
}

}  // namespace engine
