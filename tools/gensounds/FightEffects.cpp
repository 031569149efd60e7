// The fight's sounds, each built from layers: a body the ear feels, a detail it recognises (the
// air of a swing, the ring of a blade or of armour, the grit of stone) and a short room tail, so
// blows land with weight instead of stopping dead.
#include <cmath>

#include "tools/gensounds/EffectKit.h"

namespace gensounds {

namespace {

struct Layers {
    float dry, wet;
};

// Mixes a sound into its own room, the tail following the dry sound as a real hall would.
Buffer InRoom(Buffer dry, float decay, Layers mix) {
    Room room(decay);
    for (float& s : dry) s = mix.dry * s + mix.wet * room.Run(s);
    return dry;
}

// Air cut by a weapon: a bright band sweeping down over a low body that swells as the weapon
// passes closest.
Buffer Whoosh(std::uint32_t seed, float from, float to, float len) {
    Noise noise(seed);
    Filter air, body;
    return Render(len, [&](float t) {
        const float n = noise.Next();
        const float centre = Glide(t, from, to, len * 0.35f);
        const float bright = air.Band(n, centre, 2.2f) * Pluck(t, len * 0.25f, len * 0.22f);
        const float low =
            body.Low(n, Glide(t, 700.0f, 260.0f, len * 0.5f)) * Pluck(t, len * 0.4f, len * 0.25f);
        return bright + 0.8f * low;
    });
}

// An enemy's heavy weapon: mostly body, little ring.
Sound Swing(int variant, float from, float to, float len) {
    Buffer b = Whoosh(static_cast<std::uint32_t>(100 + variant), from, to, len);
    return Finish("SND_swing" + std::to_string(variant), InRoom(std::move(b), 0.25f, {1, 0.25f}));
}

// The hero's blade: the whoosh with a steel shing where the edge is fastest.
Sound Slash(int variant, float from, float to, float ringHz) {
    const float len = 0.34f;
    Buffer b = Whoosh(static_cast<std::uint32_t>(120 + variant), from, to, len);
    Ring steel(ringHz, 0.09f);
    Noise noise(static_cast<std::uint32_t>(140 + variant));
    Filter scrape;
    const float at = len * 0.22f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate - at;
        const float edge = scrape.High(noise.Next(), 5000.0f) * Pluck(t, 0.01f, 0.03f);
        b[i] += 0.35f * steel.Sample(t) + 0.25f * edge;
    }
    return Finish("SND_slash" + std::to_string(variant), InRoom(std::move(b), 0.3f, {1, 0.3f}));
}

// A blow on a body: a falling thump, a muffled crunch and the slap of the contact.
Buffer Blow(std::uint32_t seed, float topHz, float bottomHz, float weight, float len) {
    Noise noise(seed);
    Filter crunch, slap, sub;
    Osc tone;
    return Render(len, [&](float t) {
        const float n = noise.Next();
        const float thump =
            tone.Sine(Glide(t, topHz, bottomHz, 0.04f * weight)) * Pluck(t, 0.002f, 0.07f * weight);
        const float grit = crunch.Low(n, 1800.0f) * Pluck(t, 0.001f, 0.025f * weight);
        const float contact = slap.Band(n, 950.0f, 1.2f) * Pluck(t, 0.0005f, 0.008f);
        const float boom = sub.Low(n, 90.0f) * Pluck(t, 0.004f, 0.12f) * (weight - 1.0f);
        return std::tanh(1.5f * thump + 0.8f * grit + 0.6f * contact + 3.0f * boom);
    });
}

Sound FleshHit(std::string name, std::uint32_t seed, float topHz, float bottomHz, float weight) {
    Buffer b = Blow(seed, topHz, bottomHz, weight, 0.2f + 0.2f * weight);
    return Finish(std::move(name), InRoom(std::move(b), 0.35f * weight, {1, 0.2f}));
}

// A blow on plate: a short thump under a clang that rings on.
Sound ArmourHit(int variant, float ringHz) {
    const float len = 0.6f;
    Buffer b = Blow(static_cast<std::uint32_t>(220 + variant), 170.0f, 60.0f, 0.8f, len);
    Ring plate(ringHz, 0.28f);
    Noise noise(static_cast<std::uint32_t>(240 + variant));
    Filter clank;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hit = clank.High(noise.Next(), 3000.0f) * Pluck(t, 0.0005f, 0.01f);
        b[i] = 0.7f * b[i] + 0.9f * plate.Sample(t) + 0.5f * hit;
    }
    return Finish("SND_armourImpact" + std::to_string(variant),
                  InRoom(std::move(b), 0.4f, {1, 0.25f}));
}

// A shot against stone: a hard crack, a low knock and chips of stone falling after it.
Sound WallHit() {
    Noise noise(260), chips(261);
    Filter crack, knockBody, grains;
    Osc knock;
    float grain = 0;
    Buffer b = Render(0.5f, [&](float t) {
        const float n = noise.Next();
        const float snap = crack.High(n, 1500.0f) * Pluck(t, 0.0003f, 0.006f);
        const float low = knock.Sine(Glide(t, 220.0f, 90.0f, 0.02f)) * Pluck(t, 0.001f, 0.03f);
        const float thud = knockBody.Low(n, 400.0f) * Pluck(t, 0.001f, 0.04f);
        // Sparse clicks, thinning out: the debris.
        if (chips.Next() > 0.9985f - 0.003f * std::exp(-t / 0.08f)) grain = 1.0f;
        grain *= 0.93f;
        const float debris = grains.Band(n * grain, 3800.0f, 1.5f) * Pluck(t - 0.02f, 0.01f, 0.12f);
        return snap + 0.9f * low + 0.7f * thud + 1.2f * debris;
    });
    return Finish("SND_wallImpact", InRoom(std::move(b), 0.45f, {1, 0.3f}));
}

// A bolt bursting on a body: a burst closing down over a dropping thud.
Sound ShotHit(std::string name, std::uint32_t seed, float weight) {
    Noise noise(seed);
    Filter burst;
    Osc tone;
    Buffer b = Render(0.25f + 0.15f * weight, [&](float t) {
        const float n = burst.Low(noise.Next(), Glide(t, 4000.0f, 300.0f, 0.06f * weight));
        const float thud = tone.Sine(Glide(t, 110.0f / weight, 40.0f, 0.05f * weight));
        return 0.9f * n * Pluck(t, 0.001f, 0.08f * weight) +
               0.7f * weight * thud * Pluck(t, 0.002f, 0.1f * weight);
    });
    return Finish(std::move(name), InRoom(std::move(b), 0.3f * weight, {1, 0.25f}));
}

// A shot leaving: hard attack, a buzzing tone diving in pitch, a bright crack at the front, and
// the arena throwing it back.
Sound Shot(std::string name, float fromHz, float toHz, float len, float width, std::uint32_t seed) {
    Noise noise(seed);
    Filter crack, tone;
    Osc osc;
    Buffer b = Render(len + 0.3f, [&](float t) {
        const float hz = Glide(t, fromHz, toHz, len * 0.25f);
        const float body = tone.Low(osc.Square(hz, width), 2500.0f) * Pluck(t, 0.001f, len * 0.3f);
        const float snap = crack.High(noise.Next(), 2500.0f) * Pluck(t, 0.0005f, 0.012f);
        return 0.7f * body + 0.8f * snap;
    });
    return Finish(std::move(name), InRoom(std::move(b), 0.6f, {1, 0.45f}), 0.0005f, 0.04f);
}

// A foot on the floor: a soft knock and a scuff, never more than a texture under the fight.
Sound Step(int variant, float knockHz, float scuffHz) {
    Noise noise(static_cast<std::uint32_t>(280 + variant));
    Filter scuff, body;
    Osc knock;
    return Finish("SND_step" + std::to_string(variant),
                  Render(0.13f,
                         [&](float t) {
                             const float n = noise.Next();
                             const float low =
                                 knock.Sine(Glide(t, knockHz, knockHz * 0.6f, 0.02f)) *
                                 Pluck(t, 0.002f, 0.022f);
                             const float mid = body.Low(n, 500.0f) * Pluck(t, 0.002f, 0.02f);
                             const float top =
                                 scuff.Band(n, scuffHz, 1.0f) * Pluck(t - 0.006f, 0.008f, 0.025f);
                             return low + 0.8f * mid + 0.5f * top;
                         }),
                  0.001f, 0.02f);
}

}  // namespace

void AddFightEffects(std::vector<Sound>& out) {
    out.push_back(Swing(1, 2600.0f, 700.0f, 0.26f));
    out.push_back(Swing(3, 1900.0f, 480.0f, 0.3f));
    out.push_back(Slash(1, 3000.0f, 800.0f, 2300.0f));
    out.push_back(Slash(2, 3600.0f, 1000.0f, 2650.0f));
    out.push_back(Slash(3, 2800.0f, 700.0f, 2050.0f));
    out.push_back(FleshHit("SND_meleeImpact1", 201, 150.0f, 48.0f, 1.0f));
    out.push_back(FleshHit("SND_meleeImpact2", 202, 115.0f, 38.0f, 1.1f));
    out.push_back(FleshHit("SND_meleeImpactHeavy", 203, 105.0f, 30.0f, 1.8f));
    out.push_back(ArmourHit(1, 410.0f));
    out.push_back(ArmourHit(2, 470.0f));
    out.push_back(WallHit());
    out.push_back(ShotHit("SND_projectileImpact", 300, 1.0f));
    out.push_back(ShotHit("SND_projectileImpactHeavy", 301, 1.6f));
    out.push_back(Shot("SND_shot", 1500.0f, 190.0f, 0.24f, 0.5f, 700));
    out.push_back(Shot("SND_shotEnemy", 900.0f, 110.0f, 0.32f, 0.25f, 701));
    for (int i = 1; i <= 4; ++i)
        out.push_back(Step(i, 95.0f + 8.0f * static_cast<float>(i),
                           1500.0f + 300.0f * static_cast<float>(i)));
}

}  // namespace gensounds
