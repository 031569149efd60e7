#pragma once
// Small binary glTF files made in memory for tests, fuzz seeds and benchmarks: a chain of joints
// standing up +y one unit apart (glTF's own right-handed frame), a mesh of one triangle per joint
// skinned to it, and a clip "swing" that turns every joint but the root about +z to 90 degrees
// over one second. Knobs make the faults a loader must refuse.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_glb {

struct GlbSpec {
    int joints = 2;
    bool skinned = true;
    bool clip = true;
    // The clips made when `clip` is set, all of the same keys.
    std::vector<std::string> clipNames = {"swing"};
    // Joint influences a vertex: above 4 a second set of joints and weights is written.
    int influences = 1;
    std::string teamName = "Team";
    bool doubleSided = false;
};

class GlbWriter {
  public:
    // Appends `data` to the binary chunk and describes it; returns the accessor's index.
    template <class T>
    int Add(const std::vector<T>& data, int componentType, const char* type, size_t count,
            bool normalized = false) {
        while (bin_.size() % 4) bin_.push_back(0);
        const size_t offset = bin_.size();
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
        bin_.insert(bin_.end(), bytes, bytes + data.size() * sizeof(T));
        json_["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", data.size() * sizeof(T)}});
        nlohmann::json a = {{"bufferView", json_["bufferViews"].size() - 1},
                            {"componentType", componentType},
                            {"type", type},
                            {"count", count}};
        if (normalized) a["normalized"] = true;
        if (std::string(type) == "VEC3" && componentType == 5126) {
            // Positions need their bounds.
            std::vector<double> lo(3, 1e30), hi(3, -1e30);
            for (size_t i = 0; i < count; ++i)
                for (int c = 0; c < 3; ++c) {
                    lo[size_t(c)] = std::min(lo[size_t(c)], double(data[i * 3 + size_t(c)]));
                    hi[size_t(c)] = std::max(hi[size_t(c)], double(data[i * 3 + size_t(c)]));
                }
            a["min"] = lo;
            a["max"] = hi;
        }
        json_["accessors"].push_back(a);
        return int(json_["accessors"].size() - 1);
    }
    nlohmann::json& json() { return json_; }

    std::string Finish() {
        json_["asset"] = {{"version", "2.0"}};
        json_["buffers"] = nlohmann::json::array({{{"byteLength", bin_.size()}}});
        std::string text = json_.dump();
        while (text.size() % 4) text.push_back(' ');
        while (bin_.size() % 4) bin_.push_back(0);
        std::string out;
        auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        out.append("glTF");
        u32(2);
        u32(uint32_t(12 + 8 + text.size() + 8 + bin_.size()));
        u32(uint32_t(text.size()));
        u32(0x4E4F534Au);
        out += text;
        u32(uint32_t(bin_.size()));
        u32(0x004E4942u);
        out.append(reinterpret_cast<const char*>(bin_.data()), bin_.size());
        return out;
    }

  private:
    nlohmann::json json_ = nlohmann::json::object();
    std::vector<uint8_t> bin_;
};

inline std::string MakeGlb(const GlbSpec& spec = {}) {
    GlbWriter w;
    const int n = spec.joints;
    // Per joint j: (1, j, 0) on j alone, (0, j, 1) on j alone, (0, j + 0.5, 0) shared by j and
    // the next joint half and half.
    std::vector<float> pos, uv;
    std::vector<uint8_t> joints, joints2;
    std::vector<float> weights, weights2;
    std::vector<uint16_t> idx;
    for (int j = 0; j < n; ++j) {
        const float y = float(j);
        pos.insert(pos.end(), {1, y, 0, 0, y, 1, 0, y + 0.5f, 0});
        uv.insert(uv.end(), {1, 0, 0, 0, 0, 0.25f});
        const uint8_t next = uint8_t(j + 1 < n ? j + 1 : j);
        const float share = 1.0f / float(spec.influences);
        for (int v = 0; v < 3; ++v) {
            for (int k = 0; k < 4; ++k) {
                const bool used = spec.influences > 1 ? k < spec.influences : k == 0;
                joints.push_back(uint8_t(v == 2 && k == 1 ? next : j));
                weights.push_back(spec.influences > 1 ? (used ? share : 0.0f)
                                  : v == 2            ? (k == 0 || k == 1 ? 0.5f : 0.0f)
                                                      : (k == 0 ? 1.0f : 0.0f));
                joints2.push_back(uint8_t(j));
                weights2.push_back(k + 4 < spec.influences ? share : 0.0f);
            }
        }
        const uint16_t b = uint16_t(j * 3);
        idx.insert(idx.end(), {b, uint16_t(b + 1), uint16_t(b + 2)});
    }
    // Each triangle's front, counter-clockwise in glTF's right-handed frame: (b - a) x (c - a).
    std::vector<float> normals;
    for (int j = 0; j < n; ++j)
        for (int v = 0; v < 3; ++v)
            normals.insert(normals.end(), {-0.40824829f, -0.81649658f, -0.40824829f});
    nlohmann::json attributes = {{"POSITION", w.Add(pos, 5126, "VEC3", pos.size() / 3)},
                                 {"NORMAL", w.Add(normals, 5126, "VEC3", normals.size() / 3)},
                                 {"TEXCOORD_0", w.Add(uv, 5126, "VEC2", uv.size() / 2)},
                                 {"TEXCOORD_1", w.Add(uv, 5126, "VEC2", uv.size() / 2)}};
    if (spec.skinned) {
        attributes["JOINTS_0"] = w.Add(joints, 5121, "VEC4", joints.size() / 4);
        attributes["WEIGHTS_0"] = w.Add(weights, 5126, "VEC4", weights.size() / 4);
        if (spec.influences > 4) {
            attributes["JOINTS_1"] = w.Add(joints2, 5121, "VEC4", joints2.size() / 4);
            attributes["WEIGHTS_1"] = w.Add(weights2, 5126, "VEC4", weights2.size() / 4);
        }
    }
    const int indices = w.Add(idx, 5123, "SCALAR", idx.size());
    nlohmann::json& j = w.json();
    j["materials"] = {{{"name", spec.teamName},
                       {"doubleSided", spec.doubleSided},
                       {"pbrMetallicRoughness", {{"baseColorFactor", {0.2, 0.4, 0.8, 1.0}}}}}};
    j["meshes"] = {
        {{"name", "Body"},
         {"primitives", {{{"attributes", attributes}, {"indices", indices}, {"material", 0}}}}}};
    // Nodes: the joints 0..n-1 in a chain, then the mesh's node.
    j["nodes"] = nlohmann::json::array();
    for (int k = 0; k < n; ++k) {
        nlohmann::json node = {{"name", k == 0 ? std::string("Root") : "Bone" + std::to_string(k)}};
        if (k > 0) node["translation"] = {0, 1, 0};
        if (k + 1 < n) node["children"] = {k + 1};
        j["nodes"].push_back(node);
    }
    nlohmann::json body = {{"name", "Body"}, {"mesh", 0}};
    if (spec.skinned) body["skin"] = 0;
    j["nodes"].push_back(body);
    j["scenes"] = {{{"nodes", {0, n}}}};
    j["scene"] = 0;
    if (spec.skinned) {
        std::vector<float> ibm;
        for (int k = 0; k < n; ++k)
            ibm.insert(ibm.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -float(k), 0, 1});
        std::vector<int> list;
        for (int k = 0; k < n; ++k) list.push_back(k);
        j["skins"] = {
            {{"joints", list}, {"inverseBindMatrices", w.Add(ibm, 5126, "MAT4", size_t(n))}}};
    }
    if (spec.clip && n > 1) {
        const std::vector<float> times = {0, 0.5f, 1};
        const float s45 = std::sin(0.3926991f), c45 = std::cos(0.3926991f);
        const float s90 = std::sin(0.7853982f), c90 = std::cos(0.7853982f);
        const std::vector<float> turn = {0, 0, 0, 1, 0, 0, s45, c45, 0, 0, s90, c90};
        const int t = w.Add(times, 5126, "SCALAR", 3);
        const int v = w.Add(turn, 5126, "VEC4", 3);
        nlohmann::json channels = nlohmann::json::array();
        for (int k = 1; k < n; ++k)
            channels.push_back({{"sampler", 0}, {"target", {{"node", k}, {"path", "rotation"}}}});
        j["animations"] = nlohmann::json::array();
        for (const std::string& name : spec.clipNames)
            j["animations"].push_back(
                {{"name", name},
                 {"samplers", {{{"input", t}, {"output", v}, {"interpolation", "LINEAR"}}}},
                 {"channels", channels}});
    }
    return w.Finish();
}

}  // namespace testing_glb
