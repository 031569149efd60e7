#pragma once
// The progress line of a capture on stderr: video frames done and, when the run's length is
// known (--frames, --seconds, a replay), how far the run is and the time left. A terminal sees one
// line rewritten in place; a log file a line every few seconds.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace bladebolt {

class CaptureProgress {
  public:
    // `totalFrames` 0: the run's length is not known; else the run is that many video frames
    // long. `terminal`: rewrite in place.
    CaptureProgress(std::FILE* out, bool terminal, int fps, std::int64_t totalFrames);

    // The run is `total` of its own frames long (a replay's) and `current` says how far it is.
    void FollowRun(std::int64_t total, std::function<std::int64_t()> current) {
        total_ = total;
        current_ = std::move(current);
    }
    // After every frame written; prints when it is time to.
    void Update(std::int64_t frames);
    // The closing line: frames, video length, wall time and speed.
    void Finish(std::int64_t frames, const char* path);
    // Ends a line rewritten in place, so that a message can follow on a line of its own.
    void EndLine();

  private:
    using Clock = std::chrono::steady_clock;
    void Print(std::int64_t frames, double wallSeconds);

    std::FILE* out_;
    bool terminal_;
    int fps_;
    std::int64_t total_;
    std::function<std::int64_t()> current_;  // empty: the run's frames are the video's
    Clock::time_point start_;
    Clock::time_point lastPrint_;
    bool printed_ = false;
    char line_[160] = {};
};

}  // namespace bladebolt
