#pragma once
// Layers 0..31: each scene object is on one; ray casts and queries pick layers with a bit mask.
// The engine names its own few (Default, TransparentFX, Ignore Raycast, Water, UI); the game's
// names, and which layers' colliders meet at all, come from content/layers.json. One table for
// the whole process.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;

    LayerMask() = default;
    LayerMask(int v) : value(v) {}
    operator int() const { return value; }
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }

    // -1 when no layer has this name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or an index outside 0..31.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);

    // Replaces the table with the one in `path` ({"layers": {"0": "Default", ...}}). Returns an
    // empty string on success, else a message naming the file; the table is then unchanged.
    static std::string LoadLayers(const std::string& path);
    // Back to the engine's own table: its layers only, every layer meeting every other.
    static void ResetLayers();

    // The layers whose colliders meet colliders on `layer` (trigger events, bodies kept apart),
    // a bit each; pairs listed under "ignoreCollisions" in layers.json are left out. Queries are
    // not affected.
    static uint32_t CollisionMask(int layer);
    static void SetLayersCollide(int a, int b, bool collide);
    // Changes with every change of the collision matrix.
    static uint32_t CollisionVersion();
};

}  // namespace engine
