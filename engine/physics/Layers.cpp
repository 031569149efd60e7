#include "engine/physics/Layers.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using LayerTable = std::array<std::string, 32>;

LayerTable BuiltInLayers() {
    LayerTable t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    t[8] = "Environment";
    t[9] = "Player";
    t[10] = "Enemy";
    t[11] = "Projectile";
    t[12] = "Collectable";
    return t;
}

// The process-wide layer names: loaded once at start-up, read by content and game code.
LayerTable& Table() {
    static LayerTable table = BuiltInLayers();
    return table;
}

// Parses a layer index key: decimal digits only, 0..31.
bool ParseIndex(const std::string& key, int& out) {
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

std::string ReadTable(const std::string& path, LayerTable& out) {
    std::ifstream in(path);
    if (!in) return path + ": cannot open the layer table";
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return path + ": not valid JSON";
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object())
        return path + ": expected an object with a \"layers\" object";
    for (const auto& [key, name] : doc["layers"].items()) {
        int index = -1;
        if (!ParseIndex(key, index))
            return path + ": /layers/" + key + ": unknown layer index (layers are 0..31)";
        if (!name.is_string()) return path + ": /layers/" + key + ": the name must be a text";
        out[static_cast<size_t>(index)] = name.get<std::string>();
    }
    return {};
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const LayerTable& t = Table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer > 31) return none;
    return Table()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
    return mask;
}

std::string LayerMask::LoadLayers(const std::string& path) {
    LayerTable loaded;
    std::string error = ReadTable(path, loaded);
    if (error.empty()) Table() = std::move(loaded);
    return error;
}

void LayerMask::ResetLayers() {
    Table() = BuiltInLayers();
}

}  // namespace engine
