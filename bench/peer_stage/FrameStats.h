#pragma once
// Per-frame timings kept in place (no growth while measuring), summarised once at the end.
#include <chrono>
#include <vector>

namespace peer {

class FrameStats {
  public:
    explicit FrameStats(int frames);
    void Add(std::chrono::steady_clock::duration frame, std::chrono::steady_clock::duration logic);

    double FrameMedianMs() const { return MedianMs(frames_); }
    double FrameAverageMs() const;
    double LogicMedianMs() const { return MedianMs(logic_); }

  private:
    static double MedianMs(std::vector<double> values);
    std::vector<double> frames_;
    std::vector<double> logic_;
};

}  // namespace peer
