#pragma once
// Content reads a LayerMask field as a number (the bits) or as a list of layer names:
// "mask": ["Ground", "Props"]. Include in registration files that declare such fields.
#include "engine/content/FieldCodec.h"
#include "engine/physics/Layers.h"

namespace engine {

template <>
struct FieldCodec<LayerMask> {
    static constexpr bool kHasRefs = false;
    static void Read(LayerMask& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (j.is_number_integer()) {
            v.value = j.get<int>();
            return;
        }
        if (!j.is_array() && !j.is_string())
            ctx.Fail(p, "expected a layer mask (a number or a list of layer names), found " +
                            codec::TypeNameOf(j));
        const Json names = j.is_string() ? Json::array({j}) : j;
        v.value = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            const Json& n = names[i];
            const int layer = n.is_string() ? LayerMask::NameToLayer(n.get<std::string>()) : -1;
            if (layer < 0)
                ctx.Fail(codec::Child(p, i), "unknown layer " + n.dump() + " (see layers.json)");
            v.value |= 1 << layer;
        }
    }
};

}  // namespace engine
