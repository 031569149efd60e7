#pragma once
// Frame times the user can see: every frame's phase times as CSV (--profile), with the median,
// 95th percentile and worst printed at exit, and frame time and rate in a corner (--show-fps).
//
// A frame runs from the start of its Runtime::Step to the end of its present. The window presents
// a frame as the next one begins, so each row is written one frame late, once its present is
// known; waits of the frame loop's pacing are not counted.
#include <chrono>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class DesktopWindow;
class Runtime;
class Text;
}  // namespace engine

namespace bladebolt {

class FrameTiming {
  public:
    // `window` may be null (headless: a frame ends with its step).
    FrameTiming(engine::Runtime& rt, const engine::DesktopWindow* window);
    ~FrameTiming();
    FrameTiming(const FrameTiming&) = delete;
    FrameTiming& operator=(const FrameTiming&) = delete;

    // Opens the file; the header is written and the runtime's frame profile turned on after the
    // first frame, when every system is there. False with `error` when it cannot be written.
    bool OpenCsv(const std::string& path, std::string& error);
    // Puts the frame time label in the top left corner; it survives scene loads.
    void ShowOverlay();
    // After every frame, with the seconds its step took.
    void OnFrame(double stepSeconds);
    // Writes the last complete row and prints the summary to `out` (when writing a CSV). False,
    // said on `err`, when rows could not be written (a full disk).
    bool Finish(std::ostream& out, std::ostream& err);

  private:
    struct Row {
        double frameSeconds = 0;
        double presentSeconds = 0;
        std::vector<double> columns;  // the phases, then the systems
    };
    void Begin();
    void WriteHeader();
    void CompleteRow(double presentSeconds);
    void WriteRow(const Row& row);
    void UpdateOverlay(double frameSeconds);

    engine::Runtime& rt_;
    const engine::DesktopWindow* window_;
    std::FILE* csv_ = nullptr;
    std::string csvPath_;
    long frameNumber_ = 0;
    bool begun_ = false;
    bool pending_ = false;
    Row row_;
    size_t hooksColumn_ = SIZE_MAX;  // the window's system, whose time holds the last present
    std::vector<double> frameMs_;    // every written frame, for the summary
    engine::Text* label_ = nullptr;
    std::chrono::steady_clock::time_point windowStart_{};
    int windowFrames_ = 0;
    double windowSeconds_ = 0;
    char text_[32] = {};
};

}  // namespace bladebolt
