#pragma once
// Small synthesis toolkit for the generated game sounds: oscillators, noise, a filter, envelopes
// and the final shaping that keeps every file free of clicks and below full scale.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gensounds {

inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;
using Buffer = std::vector<float>;

inline int Samples(float seconds) {
    return static_cast<int>(seconds * kRate + 0.5f);
}
float NoteHz(float midi);

// Deterministic white noise in [-1, 1].
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next();

  private:
    std::uint32_t state_;
};

// Band-limited oscillator (polyBLEP edges keep the upper harmonics from folding back).
class Osc {
  public:
    float Sine(float hz);
    float Saw(float hz);
    float Square(float hz, float width = 0.5f);
    float Triangle(float hz);

  private:
    float Advance(float hz);
    float phase_ = 0;
};

// State-variable filter that stays stable while its cutoff moves every sample.
class Filter {
  public:
    struct Out {
        float low, band, high;
    };
    Out Run(float in, float cutoffHz, float q);
    float Low(float in, float hz, float q = 0.707f) { return Run(in, hz, q).low; }
    float Band(float in, float hz, float q = 0.707f) { return Run(in, hz, q).band; }
    float High(float in, float hz, float q = 0.707f) { return Run(in, hz, q).high; }

  private:
    float ic1_ = 0, ic2_ = 0;
};

// A small stone room: parallel feedback delays smeared by two all-passes. Gives a dry hit a tail
// that dies away instead of stopping dead; `decay` is the seconds to fall by 60 dB.
class Room {
  public:
    explicit Room(float decay, float damping = 0.35f);
    float Run(float in);

  private:
    struct Line {
        std::vector<float> buf;
        std::size_t at = 0;
        float gain = 0, low = 0;
    };
    Line combs_[4];
    Line passes_[2];
    float damping_;
};

// Struck metal: a few inharmonic partials, the higher ones dying sooner.
class Ring {
  public:
    explicit Ring(float baseHz, float decay) : baseHz_(baseHz), decay_(decay) {}
    float Sample(float t);

  private:
    static constexpr int kPartials = 5;
    Osc osc_[kPartials];
    float baseHz_, decay_;
};

// Linear attack then exponential decay with the given time constant.
float Pluck(float t, float attack, float decay);
// Attack, hold at 1, linear release; 0 outside.
float Gate(float t, float attack, float hold, float release);
// Exponential glide from a to b with time constant tau.
float Glide(float t, float a, float b, float tau);

// Short ramps at both ends, so playback starts and ends at silence.
void FadeEdges(Buffer& b, float fadeIn, float fadeOut);
// Scales so the loudest sample sits at `peak` (of full scale).
void Normalize(Buffer& b, float peak);
std::vector<std::int16_t> ToPcm16(const Buffer& b);

}  // namespace gensounds
