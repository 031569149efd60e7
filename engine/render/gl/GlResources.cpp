/*
 * Turns meshes and textures into GL objects the first time a draw asks for them, and hands back
 * the cached object on later calls. The cache lives on the mesh or texture itself, as a shared
 * pointer plus the revision last uploaded, so a lookup compares owner, context and revision and
 * uploads again only when one differs. Mesh data passes through staging vectors kept between
 * calls. The GL context must be current whenever an object is requested, since any request may
 * upload.
 */
#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <cstring>

namespace engine::gl {

namespace {

// Held through shared pointers, so copies of a texture can share one GL name, which is deleted
// when the last holder lets go. With the context gone the name died with it, and deleting it then
// could hit an unrelated texture in a newer context.
struct GpuTexture {
    GLuint id = 0;
    std::weak_ptr<int> context;
    const void* owner = nullptr;
    ~GpuTexture() {
        if (id && !context.expired()) glDeleteTextures(1, &id);
    }
};

// Adding a half rounds to nearest instead of down: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps
// colours above 1 from wrapping round.
uint8_t ToByte(float c) {
    return uint8_t(Mathf::Clamp01(c) * 255.0f + 0.5f);
}

// Same rounding at 16 bits, for joint weights: 0.25 gives 16384.
uint16_t ToShort(float c) {
    return uint16_t(Mathf::Clamp01(c) * 65535.0f + 0.5f);
}

// Not in every GL header; the value is fixed by the extension.
constexpr GLenum kMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxAnisotropyLimit = 0x84FF;

// Core profiles no longer offer one long extension string, so names are fetched by index.
// Comparing the whole name avoids matching a longer one that merely begins the same way.
bool HasExtension(const char* name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

}  // namespace

GpuMesh::~GpuMesh() {
    if (context.expired()) return;
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
}

GlResources::GlResources(std::weak_ptr<int> context, const void* owner, GLuint instanceBuffer)
    : context_(std::move(context)),
      owner_(owner),
      instanceBuffer_(instanceBuffer),
      white_("White", 1, 1) {
    white_.pixels = {255, 255, 255, 255};
    white_.filterLinear = false;
    // A GPU filters along the slant almost for free; a software rasteriser pays about three
    // times the frame for a floor filling the view (measured on llvmpipe at 1280x720), so there
    // pictures keep trilinear filtering only.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software_ =
        renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") ||
                     std::strstr(renderer, "SwiftShader"));
    anisotropic_ = !software_ && (HasExtension("GL_EXT_texture_filter_anisotropic") ||
                                  HasExtension("GL_ARB_texture_filter_anisotropic"));
    // The limit is a valid query only with the extension present; otherwise it stays 1.
    if (anisotropic_) glGetFloatv(kMaxAnisotropyLimit, &maxAnisotropy_);
}

// Neither pointer ordering before the other means both share one control block, a test that needs
// no lock and still holds for expired pointers.
bool GlResources::Ours(const std::weak_ptr<int>& ctx, const void* owner) const {
    // Same renderer and the very same context (not a new one that reused the address).
    return owner == owner_ && !ctx.owner_before(context_) && !context_.owner_before(ctx) &&
           !ctx.expired();
}

const GpuMesh& GlResources::Mesh(const engine::Mesh& mesh) {
    auto gpu = std::static_pointer_cast<GpuMesh>(mesh.gpu);
    if (gpu && Ours(gpu->context, gpu->owner) && mesh.gpuRevision == mesh.revision()) return *gpu;
    // A mesh that merely changed keeps its GL names and has its buffers refilled below; new names
    // are made only when the copy is missing or belongs elsewhere.
    if (!gpu || !Ours(gpu->context, gpu->owner)) {
        gpu = std::make_shared<GpuMesh>();
        gpu->context = context_;
        gpu->owner = owner_;
        glGenVertexArrays(1, &gpu->vao);
        glGenBuffers(1, &gpu->vbo);
        glGenBuffers(1, &gpu->ibo);
        mesh.gpu = gpu;
    }
    const size_t n = mesh.vertices.size();
    staging_.clear();
    // Fields not listed here (second uv, joints, weights) are zeroed by the aggregate
    // initialisation.
    auto add = [&](const Vector3& p, const Vector3& nrm, const Vector2& uv, const Color& c) {
        staging_.push_back({p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, ToByte(c.r),
                            ToByte(c.g), ToByte(c.b), ToByte(c.a)});
    };
    for (size_t i = 0; i < n; ++i) {
        add(mesh.vertices[i], mesh.normalAt(i), mesh.uvAt(i), mesh.colorAt(i));
        MeshVertex& v = staging_.back();
        if (i < mesh.uv2.size()) v.u2 = mesh.uv2[i].x, v.v2 = mesh.uv2[i].y;
        if (i < mesh.joints.size() && i < mesh.weights.size()) {
            const auto& j = mesh.joints[i];
            const Vector4& w = mesh.weights[i];
            v.j0 = j[0], v.j1 = j[1], v.j2 = j[2], v.j3 = j[3];
            v.w0 = ToShort(w.x), v.w1 = ToShort(w.y), v.w2 = ToShort(w.z), v.w3 = ToShort(w.w);
        }
    }
    indexStaging_.assign(mesh.indices.begin(), mesh.indices.end());
    // Must be reset, as a reused copy may still hold the position of an earlier quad.
    gpu->quadFirst = -1;
    if (const std::optional<MeshQuad>& q = mesh.flatQuad()) {
        // The quad's corners follow the mesh's own vertices, so its indices shift by n. With 24
        // vertices and 36 indices, the quad starts at index 36 and its corner 2 becomes vertex 26.
        gpu->quadFirst = GLsizei(indexStaging_.size());
        for (int c = 0; c < 4; ++c) add(q->corners[c], q->normal, q->uv[c], q->color);
        for (uint32_t i : q->indices) indexStaging_.push_back(uint32_t(n) + i);
    }
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging_.size() * sizeof(MeshVertex)), staging_.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so this must come while the array
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexStaging_.size() * sizeof(uint32_t)),
                 indexStaging_.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, r)));
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, u2)));
    glEnableVertexAttribArray(10);
    // The integer variant keeps joint numbers whole for the shader's uvec4; the plain call would
    // convert them to floats.
    glVertexAttribIPointer(10, 4, GL_UNSIGNED_BYTE, stride,
                           reinterpret_cast<void*>(offsetof(MeshVertex, j0)));
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 4, GL_UNSIGNED_SHORT, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, w0)));
    // Instance attributes: the model matrix columns and the colour, one per instance.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Only the enabling and the divisor are set here; the caller must still point these attributes
    // into the instance buffer before drawing.
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    // Leaves out the quad's indices, so drawing indexCount from the start never includes it.
    gpu->indexCount = GLsizei(mesh.indices.size());
    mesh.gpuRevision = mesh.revision();
    return *gpu;
}

// A cache hit returns without binding, while an upload leaves the texture bound on the active
// unit, so callers must bind the result themselves and not rely on earlier bindings.
GLuint GlResources::Texture(const engine::Texture* texture) {
    const engine::Texture* t =
        texture && texture->width > 0 && texture->height > 0 &&
                texture->pixels.size() >= size_t(texture->width) * size_t(texture->height) * 4
            ? texture
            : &white_;
    auto gpu = std::static_pointer_cast<GpuTexture>(t->gpuOwner);
    const bool ours = gpu && Ours(gpu->context, gpu->owner);
    if (ours && t->gpuRevision == t->revision) return gpu->id;
    // A copy of a texture shares its GPU picture until one of them changes: then it gets its own.
    if (!ours || gpu.use_count() > 2) {
        // The local pointer and the texture's own make two references; a third means another copy
        // still shows the old picture, which overwriting would change.
        gpu = std::make_shared<GpuTexture>();
        gpu->context = context_;
        gpu->owner = owner_;
        glGenTextures(1, &gpu->id);
        t->gpuOwner = gpu;
    }
    glBindTexture(GL_TEXTURE_2D, gpu->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels.data());
    const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t->filterLinear && t->mipmaps && t->trilinear) {
        // Surface pictures seen at a slant (floors, models): blended levels, sharpened along
        // the slant where the GPU can.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else if (t->filterLinear && t->mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Bilinear within the nearest mip level: trilinear doubles the texel reads, which a
        // software rasteriser feels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else if (t->filterLinear) {
        // One filter both ways: no level to choose per pixel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // GL's default minification filter expects mip levels, so without them it has to be
        // replaced or the texture counts as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    if (anisotropic_) {
        const bool slanted = t->filterLinear && t->mipmaps && t->trilinear;
        // Written even when it is 1, because a reused texture may carry an older setting. A
        // request for 16 under a limit of 8 gives 8; the inner max keeps the clamp's bounds in
        // order.
        glTexParameterf(
            GL_TEXTURE_2D, kMaxAnisotropy,
            slanted ? std::clamp(t->anisotropy, 1.0f, std::max(maxAnisotropy_, 1.0f)) : 1.0f);
    }
    t->gpuHandle = gpu->id;
    t->gpuRevision = t->revision;
    return gpu->id;
}

}  // namespace engine::gl
