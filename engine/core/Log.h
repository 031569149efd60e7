#pragma once
// The engine's log: info, warning and error lines, written to stderr, to an optional file and to
// any attached sinks (tests and the automation runner capture lines through a sink).
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

namespace Log {
void Write(LogLevel level, std::string_view line);
inline void Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
inline void Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
inline void Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

// Also append every line to this file (empty path: stop). False with `error` (naming the file)
// when it cannot be opened or is not a regular file: a FIFO or a device is refused at once.
bool SetFile(const std::string& path, std::string* error = nullptr);
// True once a line could not be written to the file (a full disk): the run then reports it.
bool fileFailed();
// Lines go to stderr unless silenced (tests silence it to keep their output readable).
void SetStderr(bool on);
void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);
}  // namespace Log

// Records every line written while it lives.
class LogCapture : public LogSink {
  public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view line) override;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

}  // namespace engine
