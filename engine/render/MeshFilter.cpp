#include "engine/render/MeshFilter.h"

#include "engine/core/Log.h"

namespace engine {

const Mesh* MeshFilter::sharedMesh() const {
    if (mesh) return mesh.get();
    // Remember the last name so the per-frame call is one string compare.
    if (primitive != resolvedName_) {
        resolvedName_ = primitive;
        auto type = ParsePrimitiveType(primitive);
        resolved_ = type ? Mesh::Primitive(*type).get() : nullptr;
        if (!type && !primitive.empty())
            Log::Warning("MeshFilter on \"{}\": unknown primitive \"{}\"", objectName(), primitive);
    }
    return resolved_;
}

}  // namespace engine
