#pragma once
// Screen regions for drawing a big lit surface (the ground, a long wall) piece by piece, each
// piece adding up only the point lights whose reach covers it: the rest of the surface pays for
// none. A software rasteriser shades every pixel of such a surface, so this is where point
// lights cost the most.
#include <cstdint>

#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderFrame.h"

namespace engine::gl {

struct LightRegion {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, bottom-left origin (as glScissor)
    uint8_t lights = 0;                       // bit i: lights[i] reaches into the region
};

// A grid of kLightGrid x kLightGrid cells, runs of equal light sets in a row merged.
constexpr int kLightGrid = 4;
constexpr int kMaxLightRegions = kLightGrid * kLightGrid;

// Fills `out` with regions covering the whole width x height screen; returns how many. Only the
// lights in `mask` are considered.
int SplitByLights(const Matrix4x4& viewProjection, int width, int height,
                  const PointLightData* lights, uint32_t count, uint8_t mask,
                  LightRegion (&out)[kMaxLightRegions]);

}  // namespace engine::gl
