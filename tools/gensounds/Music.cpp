// Music loops. Every note is mixed into a buffer exactly one loop long, and whatever rings past
// the end wraps round to the start, so the loop repeats without a seam.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/gensounds/Sounds.h"

namespace gensounds {

namespace {

constexpr float kMusicPeak = 0.8f;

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

// One section of a song: its bars, its chords (one a bar, as MIDI notes, the first the root)
// and which parts play.
struct Section {
    int bars;
    std::vector<std::vector<float>> chords;
    enum class Drums { None, Half, Full, Fill } drums;
    bool bass;
    bool melody;
    int variation;  // which shape the melody takes over these chords
};

struct Song {
    float bpm;
    float leadWidth;
    std::vector<Section> sections;
};

int SongBars(const Song& song) {
    int bars = 0;
    for (const Section& s : song.sections) bars += s.bars;
    return bars;
}

void AddDrums(Loop& loop, float s, Section::Drums drums, const Buffer& kick, const Buffer& snare,
              const Buffer& hat, bool lastBar) {
    using D = Section::Drums;
    if (drums == D::None) return;
    if (drums == D::Half) {
        loop.Add(s, kick, 0.7f);
        loop.Add(s + 10, kick, 0.45f);
        loop.Add(s + 8, snare, 0.3f);
        for (int h = 0; h < 16; h += 4) loop.Add(s + static_cast<float>(h + 2), hat, 0.08f);
        return;
    }
    for (int k = 0; k < 16; k += 4) loop.Add(s + static_cast<float>(k), kick, 0.85f);
    loop.Add(s + 4, snare, 0.5f);
    loop.Add(s + 12, snare, 0.5f);
    for (int h = 0; h < 16; ++h)
        loop.Add(s + static_cast<float>(h), hat, h % 4 == 2 ? 0.12f : 0.05f);
    if (drums == D::Fill && lastBar)
        for (int f = 13; f < 16; ++f)
            loop.Add(s + static_cast<float>(f), snare, 0.25f + 0.08f * f / 16);
}

// Four melody shapes over a bar's chord, as (step, length, chord tone or scale step above it).
struct Phrase {
    int step, len, tone;
};
const std::vector<Phrase> kPhrases[] = {
    {{0, 4, 2}, {4, 2, 1}, {6, 2, 0}, {8, 6, 1}, {14, 2, 2}},
    {{0, 2, 0}, {2, 2, 1}, {4, 2, 2}, {6, 2, 3}, {8, 4, 2}, {12, 4, 1}},
    {{0, 6, 3}, {6, 2, 2}, {8, 2, 1}, {10, 2, 2}, {12, 4, 0}},
    {{0, 3, 2}, {3, 3, 2}, {6, 2, 3}, {8, 8, 4}},
};

// The chord's notes an octave or two up, then on into the next octave, so a tone index always
// lands on a note that fits the bar.
float ChordTone(const std::vector<float>& chord, int tone) {
    const int n = static_cast<int>(chord.size());
    return chord[static_cast<std::size_t>(tone % n)] + 12.0f * static_cast<float>(1 + tone / n);
}

Buffer RenderSong(const Song& song, std::uint32_t seed) {
    Loop loop(song.bpm, SongBars(song));
    const float step = loop.stepSeconds();
    const float bar = 16 * step;
    const Buffer kick = Kick(), snare = Snare(seed + 1), hat = Hat(seed + 2, 0.018f);
    int at = 0;
    for (const Section& sec : song.sections) {
        for (int b = 0; b < sec.bars; ++b, ++at) {
            const auto s = static_cast<float>(at * 16);
            const std::vector<float>& chord =
                sec.chords[static_cast<std::size_t>(b) % sec.chords.size()];
            const float root = chord.front() - 24.0f;
            loop.Add(s,
                     Chord(chord, bar - 0.2f, sec.drums == Section::Drums::None ? 0.6f : 0.1f, 0.2f,
                           sec.melody ? 1000.0f : 1600.0f),
                     0.045f);
            AddDrums(loop, s, sec.drums, kick, snare, hat, b == sec.bars - 1);
            if (sec.bass) {
                const bool busy =
                    sec.drums == Section::Drums::Full || sec.drums == Section::Drums::Fill;
                for (int e = 0; e < 16; e += busy ? 2 : 8) {
                    const float octave = busy && (e == 6 || e == 14) ? 12.0f : 0.0f;
                    loop.Add(
                        s + static_cast<float>(e),
                        Bass(root + octave, step * (busy ? 1.5f : 7.0f), busy ? 900.0f : 500.0f),
                        0.45f);
                }
            }
            if (sec.melody) {
                // Every other bar answers the first with the next shape, so phrases run in pairs.
                const auto& phrase = kPhrases[(sec.variation + (b % 2)) % 4];
                for (const Phrase& p : phrase) {
                    const Buffer note =
                        Lead(ChordTone(chord, p.tone + (b / 2 % 2)),
                             static_cast<float>(p.len) * step * 0.9f, song.leadWidth);
                    loop.AddWithEcho(s + static_cast<float>(p.step), note, 0.2f, 3.0f, 2);
                }
            }
        }
    }
    return loop.Master();
}

using D = Section::Drums;

}  // namespace

// Calm and wistful: A minor, a soft opening, two themes and a quiet bridge (70 s at 96 bpm).
Buffer MakeMenuMusic() {
    const std::vector<std::vector<float>> verse = {
        {57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    const std::vector<std::vector<float>> bridge = {
        {53, 57, 60}, {52, 55, 59}, {50, 53, 57}, {52, 56, 59}};
    return RenderSong({96.0f,
                       0.5f,
                       {{4, verse, D::None, true, false, 0},
                        {8, verse, D::Half, true, true, 0},
                        {4, bridge, D::None, true, true, 2},
                        {8, verse, D::Half, true, true, 1},
                        {4, bridge, D::Half, true, false, 0}}},
                      20);
}

// Driving: D minor, a build, the theme, a breakdown and the theme again (68 s at 128 bpm).
Buffer MakeStageMusic() {
    const std::vector<std::vector<float>> theme = {
        {62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {57, 61, 64}};
    const std::vector<std::vector<float>> lift = {
        {58, 62, 65}, {60, 64, 67}, {62, 65, 69}, {64, 67, 71}};
    return RenderSong({128.0f,
                       0.3f,
                       {{4, theme, D::Half, true, false, 0},
                        {8, theme, D::Full, true, true, 0},
                        {8, lift, D::Fill, true, true, 1},
                        {4, theme, D::None, false, true, 2},
                        {8, theme, D::Full, true, true, 3},
                        {4, lift, D::Fill, true, false, 0}}},
                      30);
}

// Restless: E minor at 140 bpm, with a climb in the middle (62 s).
Buffer MakeStageMusic2() {
    const std::vector<std::vector<float>> theme = {
        {64, 67, 71}, {60, 64, 67}, {62, 66, 69}, {59, 62, 66}};
    const std::vector<std::vector<float>> climb = {
        {60, 64, 67}, {62, 66, 69}, {64, 67, 71}, {66, 69, 73}};
    return RenderSong({140.0f,
                       0.25f,
                       {{4, theme, D::Full, true, false, 0},
                        {8, theme, D::Fill, true, true, 1},
                        {4, climb, D::Half, true, true, 3},
                        {8, climb, D::Fill, true, true, 2},
                        {4, theme, D::None, true, true, 0},
                        {8, theme, D::Fill, true, true, 1}}},
                      40);
}

// Menacing: C minor at 150 bpm, heavy from the first bar (64 s).
Buffer MakeBossMusic() {
    const std::vector<std::vector<float>> theme = {
        {60, 63, 67}, {56, 60, 63}, {58, 62, 65}, {55, 59, 62}};
    const std::vector<std::vector<float>> dread = {
        {61, 65, 68}, {60, 63, 67}, {56, 60, 63}, {55, 59, 62}};
    return RenderSong({150.0f,
                       0.2f,
                       {{4, theme, D::Full, true, false, 0},
                        {8, theme, D::Fill, true, true, 2},
                        {8, dread, D::Full, true, true, 3},
                        {4, dread, D::Half, true, false, 0},
                        {8, theme, D::Fill, true, true, 1},
                        {8, dread, D::Fill, true, true, 3}}},
                      50);
}

}  // namespace gensounds
