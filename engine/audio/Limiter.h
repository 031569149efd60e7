#pragma once
// The master bus's look-ahead limiter: interleaved stereo floats pass through a short delay while
// the gain for each sample is worked out from the loudest sample still ahead, so a crowd of
// sounds never goes over the ceiling and the gain never jumps (no clicks, no clipped peaks).
// Everything it needs is allocated at construction: processing allocates nothing.
#include <cstddef>
#include <vector>

namespace engine {

// The master bus's ceiling, -2.5 dBFS: with the peaks between samples, and a video's lossy sound
// track (whose rebuilt waveform overshoots by up to about 1.1 dB), the mix stays under -1 dBTP.
inline constexpr float kMasterCeiling = 0.7499f;

class Limiter {
  public:
    // `ceiling` is the highest sample value let through (linear), `lookAheadSeconds` the delay,
    // `releaseSeconds` how long the gain takes to come back up after a peak.
    Limiter(int sampleRate, float ceiling, float lookAheadSeconds = 0.005f,
            float releaseSeconds = 0.08f);

    // In place: `samples` holds 2 * frames values (left, right). Output lags input by lookAhead().
    void Process(float* samples, int frames);
    void Reset();

    int lookAhead() const { return lookAhead_; }
    float ceiling() const { return ceiling_; }
    // The gain applied to the last frame out (1 when nothing is limited).
    float gain() const { return gain_; }

  private:
    float ProcessFrame(float peakGain);

    float ceiling_;
    int lookAhead_;      // frames of delay
    float releaseCoef_;  // per frame, towards the wanted gain
    // The delayed signal, a ring of lookAhead_ frames.
    std::vector<float> delay_;
    std::size_t delayAt_ = 0;
    // The gain each of the last lookAhead_ + 1 frames needs, and the window minimum over them as
    // a monotonic queue of indices into that ring.
    std::vector<float> needed_;
    std::vector<std::size_t> queue_;
    std::size_t queueHead_ = 0, queueSize_ = 0;
    std::size_t frame_ = 0;
    // The window minima's running mean over lookAhead_ frames: the gain glides down in time.
    std::vector<float> minima_;
    double minimaSum_ = 0;
    float gain_ = 1;
};

}  // namespace engine
