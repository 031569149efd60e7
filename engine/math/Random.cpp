/*
 * Expands a 32-bit seed into four state words and shapes the resulting integers into floats,
 * ranges, points and orientations. Every draw advances the state through NextUInt, so adding,
 * removing or reordering draws changes all the values that follow.
 */
#include "engine/math/Random.h"

#include <cmath>

namespace engine {

namespace {

// k must be 1 to 31; with 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t v, int k) {
    return (v << k) | (v >> (32 - k));
}

// Spreads a small seed over the whole state so nearby seeds give unrelated sequences.
uint32_t SplitMix32(uint32_t& state) {
    uint32_t z = (state += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
    for (uint32_t& word : s_) word = SplitMix32(seed);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

uint32_t RandomGenerator::NextUInt() {
    const uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    // Both this and the result need s_[1] as it was before the mixing below changes it.
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float RandomGenerator::Value() {
    // 24 bits map exactly onto floats, and dividing by 2^24 - 1 reaches 1.0 itself.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float RandomGenerator::Range(float min, float max) {
    const float v = Value();
    // Weighting both ends avoids computing max - min, which could overflow. Rounding may stray
    // past an end, hence the clamp, which also accepts reversed bounds.
    const float r = min * (1.0f - v) + max * v;
    return min <= max ? Mathf::Clamp(r, min, max) : Mathf::Clamp(r, max, min);
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // The widest range does not fit in an int, so the subtraction is done in 64 bits.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift with rejection of the few low values that would bias the result.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    // The high half of m is the result and the low half decides rejection. For a span of 6 the
    // threshold is 2^32 mod 6 = 4; testing against span first usually skips the modulo.
    if (static_cast<uint32_t>(m) < span) {
        const uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (static_cast<uint32_t>(m) < threshold) m = static_cast<uint64_t>(NextUInt()) * span;
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

Vector2 RandomGenerator::InsideUnitCircle() {
    const float angle = Value() * 2.0f * Mathf::PI;
    // Area grows with the square of the radius, so without the root points would crowd the centre.
    const float radius = Mathf::Sqrt(Value());
    return {radius * Mathf::Cos(angle), radius * Mathf::Sin(angle)};
}

Vector3 RandomGenerator::OnUnitSphere() {
    // Equal slices of z cover equal areas of a sphere, so a uniform z gives uniform points.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Value() * 2.0f * Mathf::PI;
    const float r = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * Mathf::Cos(angle), r * Mathf::Sin(angle), z};
}

Vector3 RandomGenerator::InsideUnitSphere() {
    // Volume grows with the cube of the radius, hence the cube root.
    return OnUnitSphere() * std::cbrt(Value());
}

Quaternion RandomGenerator::Rotation() {
    const float u = Value();
    const float a = Value() * 2.0f * Mathf::PI;
    const float b = Value() * 2.0f * Mathf::PI;
    // The squares of s1 and s2 add up to 1, so the result already has unit length apart from
    // rounding.
    const float s1 = Mathf::Sqrt(1.0f - u);
    const float s2 = Mathf::Sqrt(u);
    return Quaternion::Normalize(
        {s1 * Mathf::Sin(a), s1 * Mathf::Cos(a), s2 * Mathf::Sin(b), s2 * Mathf::Cos(b)});
}

RandomGenerator& Random::Generator() {
    // Created on first use with a fixed seed, so runs repeat until InitState reseeds it.
    static RandomGenerator generator(0x5EEDu);
    return generator;
}

}  // namespace engine
