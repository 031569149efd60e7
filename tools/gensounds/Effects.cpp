#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/gensounds/Sounds.h"

namespace gensounds {

namespace {

// The master bus limits crowds of sounds, so a single effect may come close to full scale.
constexpr float kEffectPeak = 0.95f;

Buffer Render(float seconds, const std::function<float(float)>& sample) {
    Buffer b(static_cast<std::size_t>(Samples(seconds)));
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = sample(static_cast<float>(i) / kRate);
    return b;
}

Sound Finish(std::string name, Buffer b, float fadeIn = 0.002f, float fadeOut = 0.015f) {
    Normalize(b, kEffectPeak);
    FadeEdges(b, fadeIn, fadeOut);
    return {std::move(name), std::move(b)};
}

// A breathy sweep: band-passed noise whose centre rises and falls with the swell.
Sound Roll() {
    Noise noise(11);
    Filter band, body;
    const float len = 0.5f;
    return Finish("SND_roll", Render(len, [&](float t) {
                      const float shape = std::sin(kPi * t / len);
                      const float centre = 350.0f + 1500.0f * shape * shape;
                      const float n = noise.Next();
                      const float air = band.Band(n, centre, 1.4f);
                      const float low = body.Low(n, 400.0f) * 0.5f;
                      return (air + low) * shape * shape;
                  }));
}

// A blade cutting air: a fast falling noise band with a sharp swell.
Sound Swing(int variant, float from, float to, float len) {
    Noise noise(static_cast<std::uint32_t>(100 + variant));
    Filter band;
    return Finish("SND_swing" + std::to_string(variant), Render(len, [&](float t) {
                      const float centre = Glide(t, from, to, len * 0.35f);
                      const float env = Pluck(t, len * 0.25f, len * 0.22f);
                      return band.Band(noise.Next(), centre, 2.2f) * env;
                  }));
}

// A body blow: a falling low tone under a short muffled crack.
Sound MeleeImpact(int variant, float topHz, float bottomHz, float grit) {
    Noise noise(static_cast<std::uint32_t>(200 + variant));
    Filter crack;
    Osc tone;
    return Finish("SND_meleeImpact" + std::to_string(variant), Render(0.32f, [&](float t) {
                      const float thump =
                          tone.Sine(Glide(t, topHz, bottomHz, 0.04f)) * Pluck(t, 0.002f, 0.07f);
                      const float hit = crack.Low(noise.Next(), 1800.0f) * Pluck(t, 0.001f, 0.025f);
                      return std::tanh(1.5f * thump + grit * hit);
                  }));
}

// A shot: hard attack, a buzzing tone diving in pitch, and a bright crack at the front.
Sound Shot(std::string name, float fromHz, float toHz, float len, float width, std::uint32_t seed) {
    Noise noise(seed);
    Filter crack, tone;
    Osc osc;
    return Finish(std::move(name),
                  Render(len,
                         [&](float t) {
                             const float hz = Glide(t, fromHz, toHz, len * 0.25f);
                             const float body = tone.Low(osc.Square(hz, width), 2500.0f) *
                                                Pluck(t, 0.001f, len * 0.3f);
                             const float snap =
                                 crack.High(noise.Next(), 2500.0f) * Pluck(t, 0.0005f, 0.012f);
                             return 0.7f * body + 0.8f * snap;
                         }),
                  0.0005f, 0.02f);
}

Sound ProjectileImpact() {
    Noise noise(300);
    Filter burst;
    Osc tone;
    return Finish("SND_projectileImpact", Render(0.36f, [&](float t) {
                      const float n = burst.Low(noise.Next(), Glide(t, 4000.0f, 300.0f, 0.06f));
                      const float thud = tone.Sine(Glide(t, 110.0f, 40.0f, 0.05f));
                      return 0.9f * n * Pluck(t, 0.001f, 0.08f) +
                             0.7f * thud * Pluck(t, 0.002f, 0.1f);
                  }));
}

// The hero falls: a sad descending phrase ending on a long, wavering low note.
Sound DeathHero() {
    struct Note {
        float start, len, midi;
    };
    const Note notes[] = {
        {0.0f, 0.2f, 67}, {0.18f, 0.2f, 63}, {0.36f, 0.2f, 60}, {0.54f, 0.8f, 55}};
    Osc osc[4];
    Osc vibrato;
    Filter soft;
    return Finish("SND_deathHero",
                  Render(1.45f,
                         [&](float t) {
                             const float wobble =
                                 1.0f + 0.012f * vibrato.Sine(5.5f) * std::min(1.0f, t);
                             float mix = 0;
                             for (int i = 0; i < 4; ++i) {
                                 const Note& n = notes[i];
                                 const float local = t - n.start;
                                 const float env = Gate(local, 0.01f, n.len * 0.6f, n.len * 0.6f);
                                 const float hz = NoteHz(n.midi) * (i == 3 ? wobble : 1.0f);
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
                             const float am = 0.6f + 0.4f * throb.Sine(28.0f);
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
                      return (0.8f * body + 0.6f * n) * Pluck(t, 0.003f, 0.07f);
                  }));
}

// Collected: a bright rising arpeggio, each note ringing into the next.
Sound Pickup() {
    const float midi[] = {84, 88, 91, 96};
    Osc osc[4];
    return Finish("SND_pickup",
                  Render(0.5f,
                         [&](float t) {
                             float mix = 0;
                             for (int i = 0; i < 4; ++i) {
                                 const float local = t - 0.065f * static_cast<float>(i);
                                 const float hz = NoteHz(midi[i]);
                                 const float env = Pluck(local, 0.003f, 0.09f);
                                 mix +=
                                     env * (osc[i].Sine(hz) + 0.15f * osc[i].Triangle(hz * 2.0f));
                             }
                             return mix;
                         }),
                  0.001f, 0.03f);
}

Sound Click() {
    Noise noise(600);
    Filter tick;
    Osc osc;
    return Finish("SND_click",
                  Render(0.045f,
                         [&](float t) {
                             const float ping = osc.Sine(1900.0f) * Pluck(t, 0.0005f, 0.006f);
                             const float n =
                                 tick.High(noise.Next(), 4000.0f) * Pluck(t, 0.0003f, 0.002f);
                             return ping + 0.5f * n;
                         }),
                  0.0005f, 0.01f);
}

Sound Beep(std::string name, float hz, float hold) {
    Osc osc;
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
    const std::size_t window = std::min(b.size(), static_cast<std::size_t>(Samples(0.1f)));
    if (window == 0) return -120.0f;
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        sum += static_cast<double>(b[i]) * b[i];
        if (i >= window) sum -= static_cast<double>(b[i - window]) * b[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return 10.0f * static_cast<float>(std::log10(std::max(best / window, 1e-12)));
}

// The mix: each kind of sound at its own loudness, so the fight's blows carry and the interface
// and countdown sit under them. A sound that cannot get that loud stays at the effects' peak.
void Level(Sound& s, float loudnessDb) {
    const float gain = std::pow(10.0f, (loudnessDb - LoudestRmsDb(s.samples)) / 20.0f);
    float peak = 0;
    for (float v : s.samples) peak = std::max(peak, std::abs(v));
    const float g = std::min(gain, peak > 0 ? kEffectPeak / peak : 1.0f);
    for (float& v : s.samples) v *= g;
}

struct MixLevel {
    const char* name;
    float loudnessDb;
};

constexpr MixLevel kMix[] = {
    {"SND_roll", -14},     {"SND_swing1", -11},      {"SND_swing2", -11},
    {"SND_swing3", -11},   {"SND_meleeImpact1", -7}, {"SND_meleeImpact2", -7},
    {"SND_shot", -11},     {"SND_shotEnemy", -13},   {"SND_projectileImpact", -10},
    {"SND_deathHero", -8}, {"SND_deathEnemy", -9},   {"SND_hurt", -8},
    {"SND_pickup", -11},   {"SND_click", -17},       {"SND_beep", -15},
    {"SND_beepGo", -13},   {"SND_tick", -16},
};

}  // namespace

std::vector<Sound> MakeEffects() {
    std::vector<Sound> out;
    out.push_back(Roll());
    out.push_back(Swing(1, 2600.0f, 700.0f, 0.22f));
    out.push_back(Swing(2, 3400.0f, 950.0f, 0.2f));
    out.push_back(Swing(3, 1900.0f, 480.0f, 0.26f));
    out.push_back(MeleeImpact(1, 150.0f, 48.0f, 0.6f));
    out.push_back(MeleeImpact(2, 115.0f, 38.0f, 0.9f));
    out.push_back(Shot("SND_shot", 1500.0f, 190.0f, 0.24f, 0.5f, 700));
    out.push_back(Shot("SND_shotEnemy", 900.0f, 110.0f, 0.32f, 0.25f, 701));
    out.push_back(ProjectileImpact());
    out.push_back(DeathHero());
    out.push_back(DeathEnemy());
    out.push_back(Hurt());
    out.push_back(Pickup());
    out.push_back(Click());
    out.push_back(Beep("SND_beep", 880.0f, 0.12f));
    out.push_back(Beep("SND_beepGo", 1320.0f, 0.4f));
    out.push_back(Tick());
    for (Sound& sound : out)
        for (const MixLevel& m : kMix)
            if (sound.name == m.name) Level(sound, m.loudnessDb);
    return out;
}

}  // namespace gensounds
