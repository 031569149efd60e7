#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int sampleRate, float ceiling, float lookAheadSeconds, float releaseSeconds)
    : ceiling_(ceiling),
      lookAhead_(std::max(1, static_cast<int>(std::lround(lookAheadSeconds * sampleRate)))),
      releaseCoef_(1.0f - std::exp(-1.0f / std::max(1.0f, releaseSeconds * sampleRate))),
      delay_(2 * static_cast<std::size_t>(lookAhead_)),
      needed_(static_cast<std::size_t>(lookAhead_) + 1),
      queue_(static_cast<std::size_t>(lookAhead_) + 1),
      minima_(static_cast<std::size_t>(lookAhead_)) {
    Reset();
}

void Limiter::Reset() {
    std::fill(delay_.begin(), delay_.end(), 0.0f);
    std::fill(needed_.begin(), needed_.end(), 1.0f);
    std::fill(minima_.begin(), minima_.end(), 1.0f);
    minimaSum_ = lookAhead_;
    delayAt_ = 0;
    queueHead_ = queueSize_ = 0;
    frame_ = 0;
    gain_ = 1;
}

// The gain for the frame leaving the delay now. Each window minimum covers the next lookAhead_
// frames, and the mean of the last lookAhead_ minima still includes the frame leaving: the
// gain is never above what that frame needs, and it falls gradually ahead of a peak.
float Limiter::ProcessFrame(float peakGain) {
    const std::size_t window = needed_.size();
    needed_[frame_ % window] = peakGain;
    while (queueSize_ > 0) {
        const std::size_t back = queue_[(queueHead_ + queueSize_ - 1) % window];
        if (needed_[back % window] < peakGain) break;
        --queueSize_;
    }
    queue_[(queueHead_ + queueSize_) % window] = frame_;
    ++queueSize_;
    while (queue_[queueHead_] + static_cast<std::size_t>(lookAhead_) < frame_) {
        queueHead_ = (queueHead_ + 1) % window;
        --queueSize_;
    }
    const float minimum = needed_[queue_[queueHead_] % window];
    float& slot = minima_[frame_ % minima_.size()];
    minimaSum_ += static_cast<double>(minimum) - slot;
    slot = minimum;
    ++frame_;
    const auto wanted = static_cast<float>(minimaSum_ / lookAhead_);
    gain_ = wanted < gain_ ? wanted : gain_ + (wanted - gain_) * releaseCoef_;
    return gain_;
}

void Limiter::Process(float* samples, int frames) {
    for (int i = 0; i < frames; ++i) {
        float* frame = samples + 2 * i;
        const float peak = std::max(std::abs(frame[0]), std::abs(frame[1]));
        const float gain = ProcessFrame(peak > ceiling_ ? ceiling_ / peak : 1.0f);
        float* delayed = &delay_[2 * delayAt_];
        for (int c = 0; c < 2; ++c) {
            const float out = delayed[c] * gain;
            delayed[c] = frame[c];
            // Only rounding can take a sample past the ceiling here.
            frame[c] = std::clamp(out, -ceiling_, ceiling_);
        }
        delayAt_ = (delayAt_ + 1) % static_cast<std::size_t>(lookAhead_);
    }
}

}  // namespace engine
