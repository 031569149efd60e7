#include <algorithm>
#include <cmath>
#include "tools/gensounds/EffectKit.h"

namespace gensounds {

// Calls sample exactly once for each output sample, in rising time order. The callbacks advance
// oscillators, filters and noise as they go, so skipping, repeating or reordering calls would
// change pitch and timbre.
Buffer Render(float seconds, const std::function<float(float)>& sample) {
    Buffer b(static_cast<std::size_t>(Samples(seconds)));
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = sample(static_cast<float>(i) / kRate);
    return b;
}

Sound Finish(std::string name, Buffer b, float fadeIn, float fadeOut) {
    Normalize(b, kEffectPeak);
    FadeEdges(b, fadeIn, fadeOut);
    // The Ogg encoder smears a sharp attack a short block back in time (pre-echo): a few ms of
    // silence on each side keep the decoded clip starting and ending at silence, too short to
    // be heard as a delay.
    constexpr std::size_t kPad = 256;
    b.insert(b.begin(), kPad, 0.0f);
    b.insert(b.end(), kPad, 0.0f);
    return {std::move(name), std::move(b)};
}

namespace {

// A breathy sweep: band-passed noise whose centre rises and falls with the swell.
Sound Roll() {
    Noise noise(11);
    Filter band, body;
    const float len = 0.5f;
    return Finish("SND_roll", Render(len, [&](float t) {
                      // Half a sine wave: 0 at both ends and 1 at 0.25 s. Squared, it drives both
                      // pitch and volume, so the centre goes from 350 Hz to 1850 and back, passing
                      // 1100 at 0.125 s, where the square is 0.5.
                      const float shape = std::sin(kPi * t / len);
                      const float centre = 350.0f + 1500.0f * shape * shape;
                      // Drawn once and fed to both filters, so the airy and low parts come from
                      // the same noise.
                      const float n = noise.Next();
                      const float air = band.Band(n, centre, 1.4f);
                      const float low = body.Low(n, 400.0f) * 0.5f;
                      return (air + low) * shape * shape;
                  }));
}

// The hero falls: a sad descending phrase ending on a long, wavering low note.
Sound DeathHero() {
    // Start and length are in seconds, midi is a note number.
    struct Note {
        float start, len, midi;
    };
    // Notes start 0.18 s apart but last 0.2 s, so neighbours overlap slightly. The last is
    // nominally over at 1.34 s, inside the 1.45 s rendered.
    const Note notes[] = {
        {0.0f, 0.2f, 67}, {0.18f, 0.2f, 63}, {0.36f, 0.2f, 60}, {0.54f, 0.8f, 55}};
    // One oscillator for each note, so overlapping notes keep separate phases.
    Osc osc[4];
    Osc vibrato;
    Filter soft;
    return Finish("SND_deathHero",
                  Render(1.45f,
                         [&](float t) {
                             // A 5.5 Hz vibrato whose depth grows over the first second. The last
                             // note, the only one to use it, enters at 0.54 s with about 0.65
                             // percent and reaches the full 1.2 percent at 1 s.
                             const float wobble =
                                 1.0f + 0.012f * vibrato.Sine(5.5f) * std::min(1.0f, t);
                             float mix = 0;
                             for (int i = 0; i < 4; ++i) {
                                 const Note& n = notes[i];
                                 // Negative until the note begins, so the envelope has to be
                                 // silent for negative times.
                                 const float local = t - n.start;
                                 const float env = Gate(local, 0.01f, n.len * 0.6f, n.len * 0.6f);
                                 const float hz = NoteHz(n.midi) * (i == 3 ? wobble : 1.0f);
                                 // The quieter sine at half the frequency adds weight an octave
                                 // below the note.
                                 mix += env * (osc[i].Triangle(hz) + 0.3f * osc[i].Sine(hz * 0.5f));
                             }
                             return soft.Low(mix, 2500.0f);
                         }),
                  0.002f, 0.05f);
}

// An enemy's last growl: a throbbing buzz sliding down under a noise breath.
Sound DeathEnemy() {
    Noise noise(400);
    Filter tone, breath;
    Osc saw, throb;
    const float len = 0.7f;
    return Finish("SND_deathEnemy",
                  Render(len,
                         [&](float t) {
                             const float hz = Glide(t, 260.0f, 50.0f, 0.25f);
                             // Swings between 0.2 and 1.0 at 28 Hz, so the buzz throbs without
                             // dropping out completely.
                             const float am = 0.6f + 0.4f * throb.Sine(28.0f);
                             // The filter closes while the pitch falls, so the growl darkens as it
                             // sinks.
                             const float buzz =
                                 tone.Low(saw.Saw(hz), Glide(t, 2200.0f, 300.0f, 0.2f), 1.5f);
                             const float air = breath.Band(noise.Next(), 900.0f, 0.8f) * 0.4f;
                             return (buzz * am + air) * Pluck(t, 0.01f, 0.22f);
                         }),
                  0.002f, 0.05f);
}

Sound Hurt() {
    Noise noise(500);
    Filter tone, grit;
    Osc sq;
    return Finish("SND_hurt", Render(0.24f, [&](float t) {
                      const float hz = Glide(t, 560.0f, 240.0f, 0.07f);
                      const float body = tone.Low(sq.Square(hz, 0.3f), 1800.0f);
                      const float n =
                          grit.Band(noise.Next(), 1200.0f, 1.0f) * Pluck(t, 0.001f, 0.03f);
                      // The noise is shaped twice, by its own quick envelope and by this shared
                      // one, so it fades well before the tone.
                      return (0.8f * body + 0.6f * n) * Pluck(t, 0.003f, 0.07f);
                  }));
}

Sound Click() {
    Noise noise(600);
    Filter tick;
    Osc osc;
    return Finish("SND_click",
                  Render(0.045f,
                         [&](float t) {
                             // With envelope times of a few milliseconds or less, the fadeIn
                             // passed below is only 0.5 ms.
                             const float ping = osc.Sine(1900.0f) * Pluck(t, 0.0005f, 0.006f);
                             const float n =
                                 tick.High(noise.Next(), 4000.0f) * Pluck(t, 0.0003f, 0.002f);
                             return ping + 0.5f * n;
                         }),
                  0.0005f, 0.01f);
}

Sound Beep(std::string name, float hz, float hold) {
    Osc osc;
    // Attack, hold and release added up: 0.165 s for a hold of 0.12. Rendering 0.01 s more puts
    // most of the closing fade after the tone.
    const float len = 0.005f + hold + 0.04f;
    return Finish(std::move(name), Render(len + 0.01f, [&](float t) {
                      const float env = Gate(t, 0.005f, hold, 0.04f);
                      return env * (osc.Sine(hz) + 0.2f * osc.Sine(hz * 2.0f));
                  }));
}

// The last seconds of the stage clock: a short dry knock, lower than the countdown's beeps so
// the two never sound alike.
Sound Tick() {
    Osc body, knock;
    return Finish("SND_tick",
                  Render(0.07f,
                         [&](float t) {
                             const float env = Pluck(t, 0.001f, 0.02f);
                             return env * (body.Sine(620.0f) + 0.45f * knock.Triangle(1850.0f));
                         }),
                  0.0005f, 0.015f);
}

// Loudness as the ear takes it: the RMS of the loudest tenth of a second, in dB of full scale.
float LoudestRmsDb(const Buffer& b) {
    // A sound shorter than a tenth of a second, such as the 0.045 s click, is measured over its
    // whole length.
    const std::size_t window = std::min(b.size(), static_cast<std::size_t>(Samples(0.1f)));
    // An empty buffer gets the same -120 dB that the 1e-12 floor below gives silence, and the
    // division by window is avoided.
    if (window == 0) return -120.0f;
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        sum += static_cast<double>(b[i]) * b[i];
        // Keeps a running sum by dropping the sample that just left the window, so the scan takes
        // one pass whatever the window's length.
        if (i >= window) sum -= static_cast<double>(b[i - window]) * b[i - window];
        // Only full windows compete; the first is complete at i = window - 1.
        if (i + 1 >= window) best = std::max(best, sum);
    }
    // Ten times the log of the mean square equals twenty times the log of the RMS, so no square
    // root is needed. A steady 0.5 has a mean square of 0.25, about -6 dB.
    return 10.0f * static_cast<float>(std::log10(std::max(best / window, 1e-12)));
}

// The mix: each kind of sound at its own loudness, so the fight's blows carry and the interface
// and countdown sit under them. A sound that cannot get that loud stays at the effects' peak.
void Level(Sound& s, float loudnessDb) {
    // Turns the gap in dB into a factor: a sound measured at -9 with a target of -15 is multiplied
    // by 10 to the power -0.3, about 0.5.
    const float gain = std::pow(10.0f, (loudnessDb - LoudestRmsDb(s.samples)) / 20.0f);
    float peak = 0;
    for (float v : s.samples) peak = std::max(peak, std::abs(v));
    // The cap is the largest factor that keeps the peak within the limit: a peak of 0.8 allows at
    // most 1.0625. For a silent sound the cap is 1, which avoids dividing by zero.
    const float g = std::min(gain, peak > 0 ? kEffectPeak / peak : 1.0f);
    for (float& v : s.samples) v *= g;
}

// The name has to equal the Sound's name exactly, since it is the only link between the two.
struct MixLevel {
    const char* name;
    float loudnessDb;
};

constexpr MixLevel kMix[] = {
    {"SND_roll", -14},
    {"SND_swing1", -11},
    {"SND_swing3", -11},
    {"SND_slash1", -11},
    {"SND_slash2", -11},
    {"SND_slash3", -11},
    {"SND_meleeImpact1", -7},
    {"SND_meleeImpact2", -7},
    {"SND_meleeImpactHeavy", -5},
    {"SND_armourImpact1", -7},
    {"SND_armourImpact2", -7},
    {"SND_wallImpact", -11},
    {"SND_shot", -11},
    {"SND_shotEnemy", -13},
    {"SND_projectileImpact", -10},
    {"SND_projectileImpactHeavy", -8},
    {"SND_step1", -27},
    {"SND_step2", -27},
    {"SND_step3", -27},
    {"SND_step4", -27},
    {"SND_deathHero", -8},
    {"SND_deathEnemy", -9},
    {"SND_hurt", -8},
    {"SND_pickupHealth", -12},
    {"SND_pickupPoints", -12},
    {"SND_pickupPower", -11},
    {"SND_bossEntrance", -8},
    {"SND_click", -17},
    {"SND_beep", -15},
    {"SND_beepGo", -13},
    {"SND_tick", -16},
};

}  // namespace

std::vector<Sound> MakeEffects() {
    std::vector<Sound> out;
    out.push_back(Roll());
    out.push_back(DeathHero());
    out.push_back(DeathEnemy());
    out.push_back(Hurt());
    out.push_back(Click());
    out.push_back(Beep("SND_beep", 880.0f, 0.12f));
    out.push_back(Beep("SND_beepGo", 1320.0f, 0.4f));
    out.push_back(Tick());
    AddFightEffects(out);
    AddEventEffects(out);
    for (Sound& sound : out)
        for (const MixLevel& m : kMix)
            if (sound.name == m.name) Level(sound, m.loudnessDb);
    return out;
}

}  // namespace gensounds
