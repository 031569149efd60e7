/*
 * Turns a running count of captured frames into a progress line with a percentage and a time-left
 * estimate, and at the end into a summary with the speed. Update throttles by wall clock and hands
 * over to Print, which formats into line_ and sets printed_. EndLine and Finish read printed_ to
 * know whether an unfinished line is standing on the terminal.
 */
#include "app/CaptureProgress.h"

#include <algorithm>

#include <fmt/format.h>

namespace bladebolt {
namespace {
// A terminal follows along; a log gets a line now and then rather than hundreds.
constexpr double kTerminalSeconds = 0.25;
constexpr double kLogSeconds = 5.0;
}  // namespace

CaptureProgress::CaptureProgress(std::FILE* out, bool terminal, int fps, std::int64_t totalFrames)
    : out_(out),
      terminal_(terminal),
      fps_(fps),
      total_(totalFrames),
      start_(Clock::now()),
      lastPrint_(start_) {}

void CaptureProgress::Update(std::int64_t frames) {
    const Clock::time_point now = Clock::now();
    const double sinceLast = std::chrono::duration<double>(now - lastPrint_).count();
    // lastPrint_ starts out equal to start_, so the first line appears after a full interval and
    // not on the first frame.
    if (sinceLast < (terminal_ ? kTerminalSeconds : kLogSeconds)) return;
    lastPrint_ = now;
    Print(frames, std::chrono::duration<double>(now - start_).count());
}

void CaptureProgress::Print(std::int64_t frames, double wallSeconds) {
    // Into a fixed buffer: the line is written many times a run and allocates nothing.
    const size_t room = sizeof line_ - 1;
    // One byte is held back for the terminator: format_to_n stops after `room` characters, so
    // `end` stays inside line_.
    char* end = line_;
    if (total_ > 0) {
        // Capped at total_, so that the percentage stops at 100 and the time left does not go
        // negative. Example: 300 of 1200 frames after 10 s leave 900 frames at 1/30 s each, which
        // prints 25% and 30 s.
        const std::int64_t done = std::min(current_ ? current_() : frames, total_);
        const double perFrame = done > 0 ? wallSeconds / double(done) : 0.0;
        const double left = perFrame * double(total_ - done);
        end = current_ ? fmt::format_to_n(line_, room,
                                          "capture: {} frames, run {}/{} ({}%), {:.0f} s left",
                                          frames, done, total_, done * 100 / total_, left)
                             .out
                       : fmt::format_to_n(line_, room, "capture: {}/{} frames ({}%), {:.0f} s left",
                                          frames, total_, done * 100 / total_, left)
                             .out;
    } else {
        end = fmt::format_to_n(line_, room, "capture: {} frames ({:.1f} s of video)", frames,
                               double(frames) / fps_)
                  .out;
    }
    *end = '\0';
    // Padding clears what a longer earlier line left behind.
    if (terminal_)
        std::fprintf(out_, "\r%-60s", line_);
    else
        std::fprintf(out_, "%s\n", line_);
    std::fflush(out_);
    printed_ = true;
}

void CaptureProgress::EndLine() {
    if (terminal_ && printed_) std::fputs("\n", out_);
    // Cleared so that a following Finish does not go back over a line that has already ended.
    printed_ = false;
}

void CaptureProgress::Finish(std::int64_t frames, const char* path) {
    const double wall = std::chrono::duration<double>(Clock::now() - start_).count();
    const double video = double(frames) / fps_;
    if (terminal_ && printed_) std::fputs("\r", out_);
    std::fprintf(out_, "%-60s\n",
                 fmt::format("capture: {} frames ({:.1f} s) written to {} in {:.1f} s "
                             "({:.1f} frames/s, {:.2f}x real time)",
                             frames, video, path, wall, wall > 0 ? double(frames) / wall : 0.0,
                             wall > 0 ? video / wall : 0.0)
                     .c_str());
    std::fflush(out_);
}

}  // namespace bladebolt
