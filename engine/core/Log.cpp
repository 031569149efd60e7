/*
 * Sends each line to stderr, an optional file and the registered sinks, in that order, from one
 * shared state. Sinks are held as plain pointers and must be removed before they die; LogCapture
 * does so by registering for exactly its own lifetime.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/FileWrite.h"

namespace engine {
namespace {

// The log is process-wide by nature: every subsystem writes to the same place.
struct LogState {
    FILE* file = nullptr;
    std::string filePath;
    bool toStderr = true;
    bool fileFailed = false;
    std::vector<LogSink*> sinks;
};

// Built on the first call, so logging works even from the constructors of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

// A log file that refuses writes (a full disk, /dev/full) is said so once, then left alone.
void DropFailedFile(LogState& s) {
    // Goes to stderr even when toStderr is off. The message comes before fclose, which could
    // overwrite errno.
    std::fprintf(stderr, "error: the log file %s cannot be written (%s); no more lines go there\n",
                 s.filePath.c_str(), std::strerror(errno));
    std::fclose(s.file);
    s.file = nullptr;
    s.fileFailed = true;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    const char* prefix = Prefix(level);
    if (s.toStderr) {
        // The precision bounds the print, as a string_view need not end in a null.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
        // Flushing every line brings a full disk to light here rather than at some later write.
        const bool written = std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(line.size()),
                                          line.data()) >= 0 &&
                             std::fflush(s.file) == 0;
        if (!written) DropFailedFile(s);
    }
    // Sinks get the bare line and its level, without the prefix. They must not add or remove sinks
    // from Write, which would invalidate this loop.
    for (LogSink* sink : s.sinks) sink->Write(level, line);
}

bool SetFile(const std::string& path, std::string* error) {
    LogState& s = State();
    // The old file is closed before the new one is tried, so a failed open leaves no log file at
    // all. fileFailed stays false then: it reports refused writes only.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.fileFailed = false;
    if (path.empty()) return true;
    std::string why;
    s.file = OpenOutputFile(path, OutputMode::Append, "the log file", why);
    s.filePath = path;
    if (!s.file && error) *error = why;
    return s.file != nullptr;
}

bool fileFailed() {
    return State().fileFailed;
}

void SetStderr(bool on) {
    State().toStderr = on;
}

void AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}

void RemoveSink(LogSink* sink) {
    auto& v = State().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

}  // namespace Log

LogCapture::LogCapture() {
    Log::AddSink(this);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(this);
}

void LogCapture::Write(LogLevel, std::string_view line) {
    lines_.emplace_back(line);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts lines, not occurrences: "a" in the single line "banana" gives 1.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

}  // namespace engine
