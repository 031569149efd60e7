/*
 * Collects frame and logic durations as milliseconds in two parallel vectors and reduces them to
 * medians or an average on request. Room is reserved up front so that adding samples while
 * measuring does not reallocate.
 */
#include "FrameStats.h"

#include <algorithm>
#include <numeric>

namespace peer {

namespace {
double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

FrameStats::FrameStats(int frames) {
    frames_.reserve(static_cast<size_t>(frames));
    logic_.reserve(static_cast<size_t>(frames));
}

void FrameStats::Add(std::chrono::steady_clock::duration frame,
                     std::chrono::steady_clock::duration logic) {
    frames_.push_back(Ms(frame));
    logic_.push_back(Ms(logic));
}

double FrameStats::FrameAverageMs() const {
    if (frames_.empty()) return 0;
    return std::accumulate(frames_.begin(), frames_.end(), 0.0) /
           static_cast<double>(frames_.size());
}

// Works on a copy because nth_element reorders it. For {4, 1, 3, 2} the upper middle is 3, the
// largest value before it is 2, and the result is 2.5.
double FrameStats::MedianMs(std::vector<double> values) {
    if (values.empty()) return 0;
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(mid), values.end());
    double upper = values[mid];
    if (values.size() % 2) return upper;
    double lower = *std::max_element(values.begin(), values.begin() + static_cast<long>(mid));
    return (lower + upper) / 2;
}

}  // namespace peer
