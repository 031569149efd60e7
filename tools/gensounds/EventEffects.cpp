// Moments the player should know by ear without looking: which kind of pick-up was taken, and
// that the boss has come.
#include <cmath>

#include "tools/gensounds/EffectKit.h"

namespace gensounds {

namespace {

struct Note {
    float start, midi;
};

// Notes of one voice, each ringing into the next.
template <std::size_t N>
float Chime(float t, const Note (&notes)[N], Osc (&osc)[N], float decay, float bright) {
    float mix = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const float hz = NoteHz(notes[i].midi);
        const float env = Pluck(t - notes[i].start, 0.003f, decay);
        mix += env * (osc[i].Sine(hz) + bright * osc[i].Triangle(hz * 2.0f));
    }
    return mix;
}

// Health: a warm, unhurried major arpeggio, soft at the top.
Sound PickupHealth() {
    const Note notes[] = {{0.0f, 72}, {0.08f, 76}, {0.16f, 79}, {0.24f, 84}};
    Osc osc[4];
    Room room(0.5f);
    Filter soft;
    return Finish("SND_pickupHealth",
                  Render(0.75f,
                         [&](float t) {
                             const float v = soft.Low(Chime(t, notes, osc, 0.16f, 0.1f), 3000.0f);
                             return v + 0.3f * room.Run(v);
                         }),
                  0.001f, 0.05f);
}

// Points: the bright two-note ding of a coin.
Sound PickupPoints() {
    const Note notes[] = {{0.0f, 83}, {0.07f, 88}};
    Osc osc[2];
    Room room(0.35f);
    return Finish("SND_pickupPoints",
                  Render(0.45f,
                         [&](float t) {
                             const float v = Chime(t, notes, osc, 0.1f, 0.45f);
                             return v + 0.25f * room.Run(v);
                         }),
                  0.001f, 0.04f);
}

// Power: a buzzing fifth opening up under a rising sweep.
Sound PickupPower() {
    Osc low, fifth, top;
    Filter sweep;
    Room room(0.5f);
    const float len = 0.8f;
    return Finish(
        "SND_pickupPower",
        Render(len,
               [&](float t) {
                   const float cutoff = Glide(t, 250.0f, 4500.0f, 0.18f);
                   const float chord = low.Saw(NoteHz(48)) + fifth.Saw(NoteHz(55)) +
                                       0.5f * top.Saw(NoteHz(60 + 12 * std::min(1.0f, t * 4)));
                   const float v = sweep.Low(chord, cutoff, 2.5f) * Gate(t, 0.01f, 0.3f, 0.45f);
                   return v + 0.3f * room.Run(v);
               }),
        0.002f, 0.06f);
}

// The boss arrives: a deep impact, a gong that hangs in the hall, and a growl rising under it.
Sound BossEntrance() {
    Noise noise(900);
    Filter rumble, growlTone;
    Osc boom, growl, throb;
    Ring gong(88.0f, 1.1f);
    Room room(1.4f, 0.5f);
    const float len = 2.4f;
    return Finish(
        "SND_bossEntrance",
        Render(len,
               [&](float t) {
                   const float hit =
                       boom.Sine(Glide(t, 70.0f, 30.0f, 0.15f)) * Pluck(t, 0.003f, 0.35f);
                   const float dust = rumble.Low(noise.Next(), 160.0f) * Gate(t, 0.05f, 0.6f, 1.2f);
                   const float am = 0.7f + 0.3f * throb.Sine(9.0f);
                   const float voice = growlTone.Low(growl.Saw(Glide(t, 42.0f, 58.0f, 0.8f)),
                                                     Glide(t, 200.0f, 900.0f, 0.7f), 1.4f) *
                                       am * Gate(t - 0.25f, 0.5f, 0.6f, 0.9f);
                   const float dry =
                       1.2f * hit + 1.5f * dust + 0.8f * gong.Sample(t) + 0.5f * voice;
                   return dry + 0.35f * room.Run(dry);
               }),
        0.002f, 0.2f);
}

}  // namespace

void AddEventEffects(std::vector<Sound>& out) {
    out.push_back(PickupHealth());
    out.push_back(PickupPoints());
    out.push_back(PickupPower());
    out.push_back(BossEntrance());
}

}  // namespace gensounds
