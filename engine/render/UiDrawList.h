#pragma once
// What the interface module hands the renderer each frame: one vertex/index stream for every
// canvas, cut into batches that share a texture, a canvas and a clip rectangle.
//
// Coordinates: screen canvases use window pixels with the origin at the lower-left corner and
// z = 0; world canvases use canvas-local units, placed by UiCanvasInfo::localToWorld.
// Colours are straight (not premultiplied) alpha. Text glyph textures are white in RGB with the
// glyph coverage in alpha, so images and text share one shader: out = vertexColour * texel.
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

struct UiVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};

struct UiDrawBatch {
    const Texture* texture = nullptr;  // nullptr draws plain white
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int canvas = 0;  // index into UiDrawList::canvases
    Rect clip;       // window pixels, lower-left origin; width <= 0 means no clipping
};

struct UiCanvasInfo {
    bool worldSpace = false;
    Matrix4x4 localToWorld = Matrix4x4::identity();
    int sortOrder = 0;  // screen canvases draw in ascending order, ties in list order
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // triangles of either winding (drawn without culling)
    std::vector<UiDrawBatch> batches;
    std::vector<UiCanvasInfo> canvases;

    // Empties the list but keeps the storage so steady-state frames do not allocate.
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        canvases.clear();
    }
};

}  // namespace engine
