/*
 * Paints square RGBA8 textures from formulas. GenerateTexture checks the size, has MakeShader turn
 * the generator's name into a function, then calls that function once per pixel and stores the
 * colour as bytes. The functions take u and v between 0 and 1 and carry their own copy of the
 * description, so the same settings give the same picture.
 */
#include "engine/render/TextureGenerator.h"

#include <cstdint>
#include <functional>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

using Shader = std::function<Color(float u, float v)>;

// Clamped before the cast: 1.2 becomes 255, where 306 would wrap to 50.
uint8_t ToByte(float c) {
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c) * 255.0f));
}

// Coverage of a shape edge at signed distance d (positive inside), one pixel wide.
float Coverage(float d, float pixel) {
    // Exactly on the edge gives 0.5, half a pixel inside 1, half a pixel outside 0.
    return Mathf::Clamp01(0.5f + d / pixel);
}

// Scales the colour's own alpha, so 0.5 at half strength becomes 0.25.
Color WithAlpha(Color c, float a) {
    c.a *= a;
    return c;
}

// Unsigned arithmetic, so overflow wraps predictably. The low 16 bits give a value from 0 to 1
// inclusive.
float Hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Blends the hashes of the four surrounding lattice points.
float ValueNoise(float x, float y, int period, int seed) {
    const int x0 = Mathf::FloorToInt(x), y0 = Mathf::FloorToInt(y);
    const float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int i, int j) {
        // Wraps the lattice so the noise tiles: with period 4, column 4 reads column 0 and column
        // -1 reads 3.
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Mathf::Lerp(at(x0, y0), at(x0 + 1, y0), sx);
    const float b = Mathf::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return Mathf::Lerp(a, b, sy);
}

// The round shapes double the distance so that r is 1 at the middle of each side; `pixel` is
// doubled to match.
Shader MakeShader(const TextureDescription& d, float pixel) {
    const std::string& g = d.generator;
    if (g == "circle")
        return [d, pixel](float u, float v) {
            const float r = Mathf::Sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
            return Color::Lerp(d.background, d.color, Coverage(1.0f - r, pixel * 2.0f));
        };
    if (g == "ring")
        return [d, pixel](float u, float v) {
            const float r = Mathf::Sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
            // The band's width is a fraction of the radius: 0.2 fills from 0.8 to 1.
            const float inner = 1.0f - Mathf::Clamp(d.width, 0.01f, 1.0f);
            const float cov = Coverage(1.0f - r, pixel * 2.0f) * Coverage(r - inner, pixel * 2.0f);
            return Color::Lerp(d.background, d.color, cov);
        };
    if (g == "softDot")
        return [d](float u, float v) {
            // Squared distance, so no root is needed. Hardness 1 gives exponent 2 and 0.5 gives 4,
            // a faster fall-off; the floor avoids dividing by zero.
            const float r2 = ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 4.0f;
            const float a =
                Mathf::Pow(Mathf::Clamp01(1.0f - r2), 2.0f / Mathf::Max(d.hardness, 0.05f));
            return WithAlpha(d.color, a);
        };
    if (g == "vignette")
        // Clear in the middle, `color` toward the edges and deepest in the corners; `width` is
        // how far out (0 middle, 1 edge) it stays clear.
        return [d](float u, float v) {
            const float r = Mathf::Sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
            const float t = Mathf::Clamp01((r - d.width) / Mathf::Max(1.0f - d.width, 0.01f));
            return WithAlpha(d.color, t * t * (3.0f - 2.0f * t));
        };
    if (g == "gradient")
        return [d](float, float v) { return Color::Lerp(d.background, d.color, v); };
    if (g == "streak")
        return [d](float u, float v) {
            const float across = Mathf::Clamp01(1.0f - Mathf::Abs(v * 2.0f - 1.0f));
            const float along = 1.0f - Mathf::SmoothStep(0.6f, 1.0f, u);
            return WithAlpha(d.color, Mathf::Pow(across, Mathf::Max(d.hardness, 0.05f)) * along);
        };
    if (g == "noise")
        return [d](float u, float v) {
            // A whole number of lattice cells makes opposite edges meet. The weights add up to 1,
            // keeping the sum within 0 to 1.
            const int period = Mathf::Max(1, Mathf::RoundToInt(d.frequency));
            const float f = float(period);
            float n = ValueNoise(u * f, v * f, period, d.seed) * 0.65f +
                      ValueNoise(u * f * 2, v * f * 2, period * 2, d.seed + 7) * 0.35f;
            return Color::Lerp(d.background, d.color, n);
        };
    if (g == "checker")
        return [d](float u, float v) {
            const int n = Mathf::Max(1, d.cells);
            const bool odd =
                ((Mathf::FloorToInt(u * float(n)) + Mathf::FloorToInt(v * float(n))) & 1) != 0;
            return odd ? d.background : d.color;
        };
    // An empty function tells GenerateTexture that the name is unknown.
    return {};
}

}  // namespace

std::shared_ptr<Texture> GenerateTexture(const TextureDescription& desc, std::string& error) {
    if (desc.size < 1 || desc.size > 1024) {
        error = "texture size must be 1..1024, not " + std::to_string(desc.size);
        return nullptr;
    }
    const float pixel = 1.0f / float(desc.size);
    Shader shade = MakeShader(desc, pixel);
    if (!shade) {
        error = "unknown texture generator \"" + desc.generator + "\"";
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(desc.name, desc.size, desc.size);
    tex->repeat = desc.repeat;
    tex->filterLinear = desc.filterLinear;
    tex->mipmaps = desc.mipmaps;
    for (int y = 0; y < desc.size; ++y)
        for (int x = 0; x < desc.size; ++x) {
            // Samples pixel centres: at size 4, u runs from 0.125 to 0.875.
            const Color c = shade((float(x) + 0.5f) * pixel, (float(y) + 0.5f) * pixel);
            uint8_t* p = &tex->pixels[(size_t(y) * size_t(desc.size) + size_t(x)) * 4];
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
            p[3] = ToByte(c.a);
        }
    return tex;
}

}  // namespace engine
