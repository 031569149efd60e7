// Music loops. Every note is mixed into a buffer exactly one loop long, and whatever rings past
// the end wraps round to the start, so the loop repeats without a seam.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/gensounds/Sounds.h"

namespace gensounds {

namespace {

constexpr float kMusicPeak = 0.8f;

struct Note {
    int step;  // sixteenths from the start of the loop
    int len;   // sixteenths
    float midi;
};

class Loop {
  public:
    Loop(float bpm, int bars)
        : step_(60.0f / bpm / 4.0f), mix_(static_cast<std::size_t>(Samples(step_ * 16 * bars))) {}

    float stepSeconds() const { return step_; }

    void Add(float step, const Buffer& sound, float gain) {
        const std::size_t n = mix_.size();
        std::size_t at = static_cast<std::size_t>(Samples(step * step_)) % n;
        for (float s : sound) {
            mix_[at] += s * gain;
            if (++at == n) at = 0;
        }
    }
    // The same sound again, quieter, at echo distance; repeats wrap like everything else.
    void AddWithEcho(float step, const Buffer& sound, float gain, float delaySteps, int repeats) {
        for (int r = 0; r <= repeats; ++r) {
            Add(step + delaySteps * static_cast<float>(r), sound, gain * std::pow(0.4f, r));
        }
    }

    Buffer Master() {
        for (float& s : mix_) s = std::tanh(1.2f * s);
        Normalize(mix_, kMusicPeak);
        StartNearSilence();
        return std::move(mix_);
    }

  private:
    // The first play starts cold at sample 0, so begin the file at the quietest point of the few
    // milliseconds before the downbeat; the loop itself is unchanged by the rotation.
    void StartNearSilence() {
        const std::size_t n = mix_.size();
        const std::size_t window = std::min(n, static_cast<std::size_t>(Samples(0.012f)));
        std::size_t best = 0;
        for (std::size_t i = n - window; i < n; ++i) {
            if (std::abs(mix_[i]) < std::abs(mix_[best])) best = i;
        }
        std::rotate(mix_.begin(), mix_.begin() + static_cast<std::ptrdiff_t>(best), mix_.end());
    }

    float step_;
    Buffer mix_;
};

template <class F>
Buffer Render(float seconds, F&& sample) {
    Buffer b(static_cast<std::size_t>(Samples(seconds)));
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = sample(static_cast<float>(i) / kRate);
    return b;
}

Buffer Kick() {
    Osc osc;
    return Render(0.35f, [&](float t) {
        const float hz = Glide(t, 160.0f, 45.0f, 0.03f);
        return std::tanh(1.4f * osc.Sine(hz) * Pluck(t, 0.002f, 0.09f));
    });
}

Buffer Snare(std::uint32_t seed) {
    Noise noise(seed);
    Filter band;
    Osc body;
    return Render(0.25f, [&](float t) {
        const float n = band.Band(noise.Next(), 2000.0f, 0.6f) * Pluck(t, 0.001f, 0.06f);
        const float tone = body.Sine(Glide(t, 240.0f, 180.0f, 0.02f)) * Pluck(t, 0.001f, 0.035f);
        return 1.4f * n + 0.6f * tone;
    });
}

Buffer Hat(std::uint32_t seed, float decay) {
    Noise noise(seed);
    Filter high;
    return Render(decay * 6.0f, [&](float t) {
        return high.High(noise.Next(), 7000.0f) * Pluck(t, 0.0005f, decay);
    });
}

Buffer Bass(float midi, float seconds, float brightness) {
    Osc saw, sub;
    Filter low;
    const float hz = NoteHz(midi);
    return Render(seconds + 0.06f, [&](float t) {
        const float env = Gate(t, 0.005f, seconds - 0.005f, 0.06f);
        const float cutoff = 180.0f + brightness * Pluck(t, 0.005f, 0.12f);
        const float v = low.Low(saw.Saw(hz) + 0.6f * sub.Sine(hz * 0.5f), cutoff, 1.2f);
        return v * env;
    });
}

Buffer Lead(float midi, float seconds, float width) {
    Osc pulse, tri, vibrato;
    Filter soft;
    const float hz = NoteHz(midi);
    return Render(seconds + 0.12f, [&](float t) {
        const float depth = 0.006f * std::min(1.0f, t / 0.25f);
        const float f = hz * (1.0f + depth * vibrato.Sine(5.0f));
        const float env =
            Gate(t, 0.008f, seconds - 0.008f, 0.12f) * (0.75f + 0.25f * Pluck(t, 0, 0.1f));
        return soft.Low(0.6f * pulse.Square(f, width) + 0.6f * tri.Triangle(f), 3200.0f) * env;
    });
}

Buffer Chord(const std::vector<float>& midis, float seconds, float attack, float release,
             float cutoff) {
    std::vector<Osc> a(midis.size()), b(midis.size());
    Filter low;
    return Render(seconds + release, [&](float t) {
        float mix = 0;
        for (std::size_t i = 0; i < midis.size(); ++i) {
            const float hz = NoteHz(midis[i]);
            mix += a[i].Saw(hz * 1.003f) + b[i].Saw(hz * 0.997f);
        }
        return low.Low(mix, cutoff) * Gate(t, attack, seconds - attack, release);
    });
}

void AddMelody(Loop& loop, const std::vector<Note>& notes, float width, float gain) {
    for (const Note& n : notes) {
        const Buffer b = Lead(n.midi, static_cast<float>(n.len) * loop.stepSeconds() * 0.9f, width);
        loop.AddWithEcho(static_cast<float>(n.step), b, gain, 3.0f, 2);
    }
}

}  // namespace

// Calm and wistful: A minor, half-time drums, soft pads.
Buffer MakeMenuMusic() {
    Loop loop(100.0f, 4);
    const std::vector<std::vector<float>> chords = {
        {57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    const float roots[] = {45, 41, 48, 43};
    const float bar = 16 * loop.stepSeconds();
    const Buffer kick = Kick(), snare = Snare(21), hat = Hat(22, 0.02f);
    for (int b = 0; b < 4; ++b) {
        const auto s = static_cast<float>(b * 16);
        loop.Add(s, Chord(chords[static_cast<std::size_t>(b)], bar - 0.25f, 0.25f, 0.25f, 1100.0f),
                 0.05f);
        loop.Add(s, Bass(roots[b], 6 * loop.stepSeconds(), 500.0f), 0.45f);
        loop.Add(s + 8, Bass(roots[b] + 7, 4 * loop.stepSeconds(), 500.0f), 0.4f);
        loop.Add(s + 12, Bass(roots[b] + 12, 2 * loop.stepSeconds(), 500.0f), 0.35f);
        loop.Add(s, kick, 0.7f);
        loop.Add(s + 10, kick, 0.5f);
        loop.Add(s + 8, snare, 0.3f);
        for (int h = 0; h < 16; h += 2)
            loop.Add(s + static_cast<float>(h), hat, h % 4 ? 0.12f : 0.07f);
    }
    AddMelody(loop,
              {{0, 4, 76},
               {4, 2, 72},
               {6, 2, 74},
               {8, 4, 76},
               {12, 4, 69},
               {16, 4, 77},
               {20, 2, 76},
               {22, 2, 74},
               {24, 6, 72},
               {30, 2, 69},
               {32, 4, 67},
               {36, 2, 72},
               {38, 2, 76},
               {40, 4, 79},
               {44, 4, 76},
               {48, 6, 74},
               {54, 2, 71},
               {56, 4, 67},
               {60, 4, 71}},
              0.5f, 0.22f);
    return loop.Master();
}

// Driving: D minor, four-on-the-floor kick, eighth-note bass, off-beat chord stabs.
Buffer MakeStageMusic() {
    Loop loop(128.0f, 4);
    const std::vector<std::vector<float>> chords = {
        {62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {57, 61, 64}};
    const float roots[] = {38, 34, 36, 33};
    const float step = loop.stepSeconds();
    const Buffer kick = Kick(), snare = Snare(31), hat = Hat(32, 0.015f), openHat = Hat(33, 0.07f);
    for (int b = 0; b < 4; ++b) {
        const auto s = static_cast<float>(b * 16);
        const Buffer stab =
            Chord(chords[static_cast<std::size_t>(b)], step * 0.8f, 0.004f, 0.08f, 2400.0f);
        for (int e = 0; e < 16; e += 2) {
            const bool octave = e == 6 || e == 14;
            loop.Add(s + static_cast<float>(e),
                     Bass(roots[b] + (octave ? 12.0f : 0.0f), step * 1.5f, 900.0f), 0.5f);
        }
        for (int k = 0; k < 16; k += 4) loop.Add(s + static_cast<float>(k), kick, 0.9f);
        loop.Add(s + 4, snare, 0.55f);
        loop.Add(s + 12, snare, 0.55f);
        for (int h = 0; h < 16; ++h) {
            if (h == 14 && b == 3) continue;
            loop.Add(s + static_cast<float>(h), hat, h % 4 == 2 ? 0.13f : 0.06f);
        }
        for (int o = 2; o < 16; o += 4) loop.Add(s + static_cast<float>(o), stab, 0.05f);
    }
    loop.Add(62, openHat, 0.15f);
    AddMelody(loop, {{0, 2, 69},  {2, 2, 74},  {4, 2, 77},  {6, 2, 74},  {8, 4, 81},  {12, 2, 79},
                     {14, 2, 77}, {16, 2, 77}, {18, 2, 74}, {20, 2, 70}, {22, 2, 74}, {24, 4, 77},
                     {28, 2, 76}, {30, 2, 74}, {32, 2, 76}, {34, 2, 72}, {36, 2, 67}, {38, 2, 72},
                     {40, 4, 76}, {44, 2, 77}, {46, 2, 79}, {48, 4, 81}, {52, 2, 76}, {54, 2, 73},
                     {56, 4, 76}, {60, 2, 73}, {62, 2, 76}},
              0.3f, 0.2f);
    return loop.Master();
}

}  // namespace gensounds
