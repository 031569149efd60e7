/*
 * Keeps one process-wide table of 32 layer names and a symmetric matrix of which layers meet, and
 * answers name, mask and collision lookups from it. LoadLayers parses a JSON file into a separate
 * table and moves it in only on success; ReadTable fills the names before the ignore pairs, since
 * those may refer to them. Changes to the live table also raise MatrixVersion, so a reader can
 * compare a stored number instead of the matrix. There is no locking, so changes must not overlap
 * reads on another thread.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"

namespace engine {

namespace {

using LayerNames = std::array<std::string, 32>;

// The names and which layers meet which: one bit per layer in each row, kept symmetric.
struct LayerTable {
    LayerNames names;
    std::array<uint32_t, 32> collides;
};

// Writes both rows to keep the matrix symmetric: pair 8, 9 with false clears bit 9 in row 8 and
// bit 8 in row 9. When a equals b both references are the same row and the second write repeats
// the first. Indices must be 0..31, which the callers check first.
void SetPair(LayerTable& t, int a, int b, bool collide) {
    const uint32_t bitA = 1u << a, bitB = 1u << b;
    auto& rowA = t.collides[static_cast<size_t>(a)];
    auto& rowB = t.collides[static_cast<size_t>(b)];
    rowA = collide ? rowA | bitB : rowA & ~bitB;
    rowB = collide ? rowB | bitA : rowB & ~bitA;
}

// The engine's own layers; a game names the rest in its content's layers.json.
LayerTable BuiltInLayers() {
    LayerTable t;
    LayerNames& n = t.names;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    // Unnamed layers meet everything too, themselves included.
    t.collides.fill(~0u);
    return t;
}

// The process-wide layer setup: loaded once at start-up, read by content, game code and the
// collision world.
LayerTable& Table() {
    static LayerTable table = BuiltInLayers();
    return table;
}

// Bumped on every change of the collision matrix, so worlds know to re-pair.
uint32_t& MatrixVersion() {
    static uint32_t version = 0;
    return version;
}

// Parses a layer index key: decimal digits only, 0..31.
bool ParseIndex(const std::string& key, int& out) {
    // The limit of two characters keeps v small; "07" passes as 7, while "007" is refused.
    if (key.empty() || key.size() > 2) return false;
    int v = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > 31) return false;
    out = v;
    return true;
}

int FindName(const LayerNames& names, std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// A layer in an ignore pair: its name in this file's table, or its index.
int ReadLayerRef(const nlohmann::json& v, const LayerNames& names) {
    if (v.is_number_integer()) {
        // Read as 64 bits so that 4294967296 fails the range check instead of wrapping to layer 0.
        const auto i = v.get<int64_t>();
        return i >= 0 && i <= 31 ? static_cast<int>(i) : -1;
    }
    return v.is_string() ? FindName(names, v.get<std::string>()) : -1;
}

// "ignoreCollisions": [["Shots", "Shots"], ["Props", 12], ...]
std::string ReadIgnores(const std::string& path, const nlohmann::json& list, LayerTable& out) {
    if (!list.is_array())
        return path + ": /ignoreCollisions: expected a list of [layer, layer] pairs";
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = path + ": /ignoreCollisions/" + std::to_string(i);
        const nlohmann::json& pair = list[i];
        if (!pair.is_array() || pair.size() != 2) return at + ": expected [layer, layer]";
        const int a = ReadLayerRef(pair[0], out.names);
        const int b = ReadLayerRef(pair[1], out.names);
        if (a < 0 || b < 0) return at + ": unknown layer (a name of this table or 0..31)";
        SetPair(out, a, b, false);
    }
    return {};
}

std::string ReadTable(const std::string& path, LayerTable& out) {
    std::string text;
    if (FileReadStatus st = ReadWholeFile(path, kSettingsFileCap, text); st != FileReadStatus::Ok)
        return path + ": the layer table " + Describe(st);
    // The false turns parse exceptions off; bad text gives a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return path + ": not valid JSON";
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object())
        return path + ": expected an object with a \"layers\" object";
    for (const auto& [key, value] : doc.items())
        if (key != "layers" && key != "ignoreCollisions")
            return path + ": /" + key + ": unknown key (expected layers, ignoreCollisions)";
    for (const auto& [key, name] : doc["layers"].items()) {
        int index = -1;
        if (!ParseIndex(key, index))
            return path + ": /layers/" + key + ": unknown layer index (layers are 0..31)";
        if (!name.is_string()) return path + ": /layers/" + key + ": the name must be a text";
        out.names[static_cast<size_t>(index)] = name.get<std::string>();
    }
    // Must come before the ignore pairs, which only clear bits: LoadLayers passes a table whose
    // matrix is not yet set.
    out.collides.fill(~0u);
    if (doc.contains("ignoreCollisions")) return ReadIgnores(path, doc["ignoreCollisions"], out);
    return {};
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    return FindName(Table().names, name);
}

const std::string& LayerMask::LayerToName(int layer) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (layer < 0 || layer > 31) return none;
    return Table().names[static_cast<size_t>(layer)];
}

// With the built-in table, Default and Water give 1 | 16 = 17.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
    return mask;
}

std::string LayerMask::LoadLayers(const std::string& path) {
    // Starts without names, so built-in ones such as Water are gone after a load unless the file
    // lists them.
    LayerTable loaded;
    std::string error = ReadTable(path, loaded);
    if (error.empty()) {
        Table() = std::move(loaded);
        ++MatrixVersion();
    }
    return error;
}

void LayerMask::ResetLayers() {
    Table() = BuiltInLayers();
    ++MatrixVersion();
}

uint32_t LayerMask::CollisionMask(int layer) {
    if (layer < 0 || layer > 31) return 0;
    return Table().collides[static_cast<size_t>(layer)];
}

// Raises the version even when the pair already had this setting; an index out of range changes
// nothing.
void LayerMask::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    SetPair(Table(), a, b, collide);
    ++MatrixVersion();
}

uint32_t LayerMask::CollisionVersion() {
    return MatrixVersion();
}

}  // namespace engine
