// Model loader fuzzing: every input is read as a binary glTF file, and also as the JSON and binary
// chunks of one (split at the first 0xFF byte, which JSON text never holds) so that mutations
// reach the document behind a valid container. A model that loads is posed by each of its clips.
// Anything but a refusal with a message is a fault.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/GltfReader.h"

namespace {

std::vector<uint8_t> Container(const uint8_t* data, size_t size) {
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0xFF, size));
    const size_t jsonSize = split ? size_t(split - data) : size;
    std::vector<uint8_t> json(data, data + jsonSize), bin;
    if (split) bin.assign(split + 1, data + size);
    while (json.size() % 4) json.push_back(' ');
    while (bin.size() % 4) bin.push_back(0);
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        const auto* b = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), b, b + 4);
    };
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    u32(2);
    u32(uint32_t(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
    u32(uint32_t(json.size()));
    u32(0x4E4F534Au);
    out.insert(out.end(), json.begin(), json.end());
    if (!bin.empty()) {
        u32(uint32_t(bin.size()));
        u32(0x004E4942u);
        out.insert(out.end(), bin.begin(), bin.end());
    }
    return out;
}

void Load(const uint8_t* data, size_t size) {
    std::string error;
    auto model = engine::ReadGlb(data, size, "Models/MDL_fuzz", error);
    if (!model) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return;
    }
    engine::ModelPose pose;
    pose.Bind(*model);
    engine::Matrix4x4 joints[engine::kMaxSkinJoints];
    for (const engine::ModelClip& clip : model->clips)
        for (float t : {0.0f, 0.37f, 1.0f}) {
            const engine::ClipSample s{&clip, t, 1};
            pose.Sample(&s, 1);
            pose.UpdateGlobals();
            for (size_t k = 0; k < model->skins.size(); ++k) pose.JointMatrices(int(k), joints);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Load(data, size);
    const std::vector<uint8_t> wrapped = Container(data, size);
    Load(wrapped.data(), wrapped.size());
    return 0;
}
