/*
 * Produces and shapes audio one sample at a time. Noise, oscillators and struck partials are the
 * sources, filters and the room colour them, and envelopes computed from a time in seconds scale
 * them. Sources, filters and the room carry state between calls, so an instance belongs to one
 * voice and is called once per output sample, in order. The envelopes keep no state. Fading,
 * levelling and conversion to 16 bits work on a finished buffer.
 */
#include "tools/gensounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace gensounds {

float NoteHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

float Noise::Next() {
    // Zero would map to itself forever, which is why the constructor swaps a zero seed for 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

namespace {

// Correction around a discontinuity, for phase t in [0,1) advancing by dt per sample.
float PolyBlep(float t, float dt) {
    // Just after the wrap the result climbs from -1 to 0, just before it from 0 to 1. At p = 0 a
    // saw gives -1 + 1 = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace

float Osc::Advance(float hz) {
    // Returning the phase from before the step starts a new oscillator at 0. Accumulating it lets
    // pitch change without a jump in the wave.
    const float p = phase_;
    phase_ += hz / kRate;
    phase_ -= std::floor(phase_);
    return p;
}

float Osc::Sine(float hz) {
    return std::sin(2.0f * kPi * Advance(hz));
}

float Osc::Saw(float hz) {
    const float dt = hz / kRate;
    const float p = Advance(hz);
    return 2.0f * p - 1.0f - PolyBlep(p, dt);
}

float Osc::Square(float hz, float width) {
    const float dt = hz / kRate;
    const float p = Advance(hz);
    float v = p < width ? 1.0f : -1.0f;
    v += PolyBlep(p, dt);
    // Shifts the falling edge to q = 0: with width 0.25, p = 0.1 becomes -0.15, then wraps to
    // 0.85.
    float q = p - width;
    q -= std::floor(q);
    return v - PolyBlep(q, dt);
}

float Osc::Triangle(float hz) {
    // Its harmonics fall off fast enough that folding back is inaudible.
    return 4.0f * std::abs(Advance(hz) - 0.5f) - 1.0f;
}

Filter::Out Filter::Run(float in, float cutoffHz, float q) {
    // The upper limit keeps the tangent's argument below pi/2, where it would blow up.
    const float fc = std::clamp(cutoffHz, 20.0f, kRate * 0.45f);
    const float g = std::tan(kPi * fc / kRate);
    const float k = 1.0f / q;
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = in - ic2_;
    const float v1 = a1 * ic1_ + a2 * v3;
    const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, in - k * v1 - v2};
}

Room::Room(float decay, float damping) : damping_(damping) {
    // Mutually prime lengths (in samples) keep the echoes from lining up into a buzz.
    constexpr int kComb[4] = {1117, 1277, 1423, 1559};
    constexpr int kPass[2] = {223, 347};
    for (int i = 0; i < 4; ++i) {
        combs_[i].buf.assign(static_cast<std::size_t>(kComb[i]), 0.0f);
        const float seconds = static_cast<float>(kComb[i]) / kRate;
        // Loss per pass that adds up to 60 dB over `decay`: 1117 samples last 25.3 ms, so a decay
        // of 0.5 s gives about 0.705.
        combs_[i].gain = std::pow(0.001f, seconds / decay);
    }
    for (int i = 0; i < 2; ++i) {
        passes_[i].buf.assign(static_cast<std::size_t>(kPass[i]), 0.0f);
        passes_[i].gain = 0.6f;
    }
}

float Room::Run(float in) {
    float wet = 0;
    for (Line& c : combs_) {
        // Read before the slot is overwritten, so input returns exactly one buffer length later.
        const float out = c.buf[c.at];
        c.low += (out - c.low) * (1.0f - damping_);  // walls swallow the highs first
        c.buf[c.at] = in + c.low * c.gain;
        c.at = (c.at + 1) % c.buf.size();
        wet += out;
    }
    wet *= 0.25f;
    for (Line& p : passes_) {
        const float delayed = p.buf[p.at];
        const float v = wet + p.gain * delayed;
        p.buf[p.at] = v;
        p.at = (p.at + 1) % p.buf.size();
        // Feeding back and subtracting with the same gain leaves every frequency's level alone and
        // only spreads it in time.
        wet = delayed - p.gain * v;
    }
    return wet;
}

float Ring::Sample(float t) {
    // Ratios of a thick bar or a plate: nothing falls on a harmonic, so it clangs, not sings.
    constexpr float kRatio[kPartials] = {1.0f, 2.32f, 4.25f, 6.63f, 9.38f};
    constexpr float kLevel[kPartials] = {1.0f, 0.7f, 0.5f, 0.3f, 0.2f};
    float mix = 0;
    for (int i = 0; i < kPartials; ++i) {
        const float life = decay_ / (1.0f + 0.8f * static_cast<float>(i));
        // The oscillators advance even while t is negative and the envelope silent; t shapes
        // loudness only.
        mix += kLevel[i] * osc_[i].Sine(baseHz_ * kRatio[i]) * Pluck(t, 0.0005f, life);
    }
    return mix * 0.4f;
}

float Pluck(float t, float attack, float decay) {
    if (t < 0) return 0;
    // With a zero attack this branch is never taken, so nothing divides by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float Gate(float t, float attack, float hold, float release) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < hold) return 1;
    t -= hold;
    return t < release ? 1.0f - t / release : 0.0f;
}

float Glide(float t, float a, float b, float tau) {
    // After one tau about 37% of the distance remains: 70 to 30 stands near 44.7.
    return b + (a - b) * std::exp(-t / tau);
}

void FadeEdges(Buffer& b, float fadeIn, float fadeOut) {
    const int n = static_cast<int>(b.size());
    const int in = std::min(n, Samples(fadeIn));
    const int out = std::min(n, Samples(fadeOut));
    // Factor 0 at i = 0 silences the outermost sample. In a buffer shorter than both fades
    // together, the ramps overlap and multiply.
    for (int i = 0; i < in; ++i) b[static_cast<std::size_t>(i)] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i) {
        b[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / out;
    }
}

void Normalize(Buffer& b, float peak) {
    float max = 0;
    for (float s : b) max = std::max(max, std::abs(s));
    // A silent or empty buffer has no peak to divide by.
    if (max <= 0) return;
    const float gain = peak / max;
    for (float& s : b) s *= gain;
}

std::vector<std::int16_t> ToPcm16(const Buffer& b) {
    std::vector<std::int16_t> out(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Clamping first keeps the narrowing cast within 16-bit range.
        const float s = std::clamp(b[i], -1.0f, 1.0f) * 32767.0f;
        out[i] = static_cast<std::int16_t>(std::lround(s));
    }
    return out;
}

}  // namespace gensounds
