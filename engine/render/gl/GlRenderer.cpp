/*
 * Draws a prepared frame with OpenGL or OpenGL ES. Programs and shared buffers are made once; each
 * frame then uploads its instance, sprite and interface streams, runs the camera passes in order
 * and ends with the screen interface over them. A pass first writes its camera, light and fog
 * values into the mesh programs, so drawing a batch only has to switch programs and set what is
 * the batch's own. The State remembers the program, texture and joints last set to skip repeated
 * calls, so code that changes one of these in GL must keep that record true.
 */
#include <epoxy/gl.h>

#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/Model.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/LightRegions.h"

namespace engine {

// Four matrix columns of 16 bytes, then a 16-byte colour; BindInstances steps through the columns
// by these sizes.
static_assert(sizeof(InstanceData) == 80, "instance attributes assume 20 tightly packed floats");
// Five floats and four colour bytes: 20 + 4.
static_assert(sizeof(UiVertex) == 24, "sprite attributes assume 24-byte vertices");

// A mesh program and where its uniforms are.
struct MeshProgram {
    GLuint id = 0;
    // GL ignores a uniform set at location -1, so values can be sent to a program that lacks them
    // without asking first.
    GLint viewProj = -1, texture = -1, cameraPos = -1, fog = -1, fogColor = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1, pointPosRange = -1, pointColor = -1;
    GLint emission = -1, joints = -1, lightmap = -1, level = -1;
    // Needs `id` to be a linked program; a uniform the linker dropped stays at -1.
    void Locate() {
        level = glGetUniformLocation(id, "u_level");
        emission = glGetUniformLocation(id, "u_emission");
        joints = glGetUniformLocation(id, "u_joints");
        lightmap = glGetUniformLocation(id, "u_lightmap");
        viewProj = glGetUniformLocation(id, "u_viewProj");
        texture = glGetUniformLocation(id, "u_texture");
        cameraPos = glGetUniformLocation(id, "u_cameraPos");
        fog = glGetUniformLocation(id, "u_fog");
        fogColor = glGetUniformLocation(id, "u_fogColor");
        lightDir = glGetUniformLocation(id, "u_lightDir");
        lightColor = glGetUniformLocation(id, "u_lightColor");
        ambient = glGetUniformLocation(id, "u_ambient");
        pointPosRange = glGetUniformLocation(id, "u_pointPosRange");
        pointColor = glGetUniformLocation(id, "u_pointColor");
    }
};

namespace {

// Lit programs by the point lights they add up; a pass takes the smallest that holds its lights
// and fills the rest with dark ones.
constexpr int kLitVariants[] = {0, 1, 2, 4, 8};
constexpr int kLitVariantCount = int(std::size(kLitVariants));
// Light masks are 8 bits wide and the largest lit variant adds up eight lights, so this cannot
// grow without changing both.
constexpr int kMaxPointLights = 8;
// Drawing a mesh once per light region repeats its vertices and triangles: only for small meshes.
constexpr GLsizei kRegionDrawMaxIndices = 6 * 1024;

// Gives an index into kLitVariants, not a light count: 3 points stop at index 3, the variant for
// 4. More than 8 would also end at the last index.
int LitVariantFor(uint32_t points) {
    int v = 0;
    while (v + 1 < kLitVariantCount && uint32_t(kLitVariants[v]) < points) ++v;
    return v;
}

// The lit variants and the unlit program, skinned or not.
struct MeshProgramSet {
    MeshProgram lit[kLitVariantCount], unlit;
    // Compared in UseLitFor to skip uploads. SetMeshUniforms puts -1 back for each pass, because
    // the same bits then stand for other lights.
    int litMask[kLitVariantCount] = {};  // the point lights each lit variant holds now (-1: none)

    // Stops at the first lit program that fails and leaves its id 0. Those built before it keep
    // their ids, so Delete can still free them.
    bool Build(bool es, bool fog, bool skinned, std::string& error) {
        for (int v = 0; v < kLitVariantCount; ++v) {
            lit[v].id = gl::BuildProgram(gl::ProgramKind::MeshLit, es, error, kLitVariants[v], fog,
                                         skinned);
            if (!lit[v].id) return false;
            lit[v].Locate();
        }
        unlit.id = gl::BuildProgram(gl::ProgramKind::MeshUnlit, es, error, 0, fog, skinned);
        unlit.Locate();
        return unlit.id != 0;
    }
    // The ids are not cleared, so this is for the end of the renderer's life only.
    void Delete() const {
        for (const MeshProgram& p : lit)
            if (p.id) glDeleteProgram(p.id);
        if (unlit.id) glDeleteProgram(unlit.id);
    }
};

// The mesh programs of one fog setting.
struct MeshPrograms {
    // Skinning has its own programs, while the two lightmapped ones exist only without it.
    MeshProgramSet plain, skinned;
    MeshProgram lightmapped, lightmappedLevel;

    // The last program is tried only when the one before it was built, so its id alone tells
    // whether the whole set is complete.
    bool Build(bool es, bool fog, std::string& error) {
        if (!plain.Build(es, fog, false, error) || !skinned.Build(es, fog, true, error))
            return false;
        lightmapped.id = gl::BuildProgram(gl::ProgramKind::MeshLightmap, es, error, 0, fog);
        lightmapped.Locate();
        if (lightmapped.id)
            lightmappedLevel.id =
                gl::BuildProgram(gl::ProgramKind::MeshLightmapLevel, es, error, 0, fog);
        lightmappedLevel.Locate();
        return lightmappedLevel.id != 0;
    }
    void Delete() const {
        plain.Delete();
        skinned.Delete();
        for (const MeshProgram* p : {&lightmapped, &lightmappedLevel})
            if (p->id) glDeleteProgram(p->id);
    }
};

// Serves the particles, trails, shadows and both kinds of canvas, which differ only in matrix,
// buffers and blending.
struct SpriteProgram {
    GLuint id = 0;
    GLint mvp = -1, texture = -1;
};

// Outline shells: not skinned and skinned.
struct OutlineProgram {
    GLuint id = 0;
    GLint viewProj = -1, viewport = -1, joints = -1;
};

struct SkyProgram {
    GLuint id = 0;
    GLint invViewProj = -1, cameraPos = -1, top = -1, horizon = -1, bottom = -1, exponent = -1;
};

// The vertex array and its vertex buffer must be bound already: each pointer call records the
// buffer bound at that moment.
void SetSpriteLayout() {
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised, so the bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
}

// Points the mesh's instance attributes (model matrix columns, tint) at a batch's instances.
void BindInstances(GLuint vao, GLuint instanceVbo, uint32_t firstInstance) {
    // Leaves the mesh's vertex array bound for the draw that follows. Only pointers change here;
    // enabling the attributes and their step per instance is left as the vertex array has it.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // The draws count instances from 0, so the batch's start goes into the pointers instead. With
    // firstInstance 3 the base is 240 bytes and matrix column 2 is read from 272.
    const size_t base = size_t(firstInstance) * sizeof(InstanceData);
    // A 4x4 matrix attribute takes four slots in a row, here 4 to 7, which puts the tint at 8.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + c * 16));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
}

// Leaves `buffer` bound. Giving the whole store anew each frame lets the driver hand out fresh
// memory rather than wait for draws still reading the old one.
template <class T>
void Upload(GLenum target, GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(target, buffer);
    // With nothing to send the old contents stay, which is harmless as long as no batch points
    // into an empty stream.
    if (!data.empty())
        glBufferData(target, GLsizeiptr(data.size() * sizeof(T)), data.data(), GL_STREAM_DRAW);
}

// Colour is weighted by source alpha, while alpha itself adds up as coverage: 0.5 over 0.5 gives
// 0.5 + 0.5 * 0.5 = 0.75, and anything over 1 stays 1.
void UseStraightAlpha() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}
// Colour is only ever added and the target's alpha is kept, so additive draws can brighten the
// picture but not cover it.
void UseAdditive() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

}  // namespace

struct GlRenderer::State {
    // A token for the life of the GL context, not a number to read: GlResources is handed it and
    // the destructor drops it.
    std::shared_ptr<int> context = std::make_shared<int>(0);
    bool es = false;
    // Without fog and with it; `mesh` points at the frame's.
    MeshPrograms meshPrograms[2];
    // SetMeshUniforms picks the set for the frame's fog; UseLitFor and DrawMeshBatch then go
    // through this pointer.
    MeshPrograms* mesh = &meshPrograms[0];
    // This pass's point lights.
    PointLightData passPoints[kMaxPointLights];
    // Bit i of a batch's light mask means passPoints[i], and bits at or above this count are
    // dropped.
    uint32_t passPointCount = 0;
    // Kept for DrawMeshBatch, which is not given the pass but needs the matrix to split the screen
    // by lights.
    Matrix4x4 passViewProjection;
    SpriteProgram sprite;
    SkyProgram sky;
    OutlineProgram outline[2];
    GLuint instanceVbo = 0;
    GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint skyVao = 0;
    std::unique_ptr<gl::GlResources> resources;
    int width = 0, height = 0;
    // Must name the program GL has in use; a stale value would send uniforms and draws to the
    // wrong one.
    GLuint currentProgram = 0;
    // The program whose joint matrices were last set, and from where in the frame's.
    GLuint jointsProgram = 0;
    // Joint matrices are uniforms and belong to one program, so the start alone is not enough to
    // tell that they are in place.
    uint32_t jointsFirst = 0;
    // Speaks for texture unit 0 only; lightmaps go to unit 1 and are bound without it.
    GLuint boundTexture = 0;
    // Set once and never cleared, so a fault that repeats every frame does not flood the log.
    bool reportedError = false;
    // Scratch for DrawScreenUi, kept here so its storage is reused from frame to frame.
    std::vector<uint32_t> uiOrder;
};

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}

// The GL context must be current on this thread, as Init calls GL at once. On failure the
// half-built renderer is destroyed and `error` tells why.
std::shared_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::shared_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init(error)) return nullptr;
    return r;
}

bool GlRenderer::Init(std::string& error) {
    State& s = *s_;
    s.es = !epoxy_is_desktop_gl();
    // Both fog settings are built up front, so turning fog on later is a change of pointer and not
    // a wait for the shader compiler.
    const bool built =
        s.meshPrograms[0].Build(s.es, false, error) && s.meshPrograms[1].Build(s.es, true, error);
    if (built) s.sprite.id = gl::BuildProgram(gl::ProgramKind::Sprite, s.es, error);
    if (s.sprite.id) s.sky.id = gl::BuildProgram(gl::ProgramKind::Sky, s.es, error);
    // Each stage runs only if the one before it gave an id. An earlier failure therefore skips
    // this loop and is caught by the check of the sky's id below it.
    for (int skinned = 0; skinned < 2 && s.sky.id; ++skinned) {
        OutlineProgram& o = s.outline[skinned];
        o.id = gl::BuildProgram(gl::ProgramKind::MeshOutline, s.es, error, 0, false, skinned);
        if (!o.id) return false;
        o.viewProj = glGetUniformLocation(o.id, "u_viewProj");
        o.viewport = glGetUniformLocation(o.id, "u_viewport");
        o.joints = glGetUniformLocation(o.id, "u_joints");
    }
    if (!s.sky.id) return false;
    s.sprite.mvp = glGetUniformLocation(s.sprite.id, "u_mvp");
    s.sprite.texture = glGetUniformLocation(s.sprite.id, "u_texture");
    s.sky.invViewProj = glGetUniformLocation(s.sky.id, "u_invViewProj");
    s.sky.cameraPos = glGetUniformLocation(s.sky.id, "u_cameraPos");
    s.sky.top = glGetUniformLocation(s.sky.id, "u_top");
    s.sky.horizon = glGetUniformLocation(s.sky.id, "u_horizon");
    s.sky.bottom = glGetUniformLocation(s.sky.id, "u_bottom");
    s.sky.exponent = glGetUniformLocation(s.sky.id, "u_exponent");

    glGenBuffers(1, &s.instanceVbo);
    // Sprites (particles, trails) and the interface share one vertex layout, each with buffers
    // of its own.
    for (auto [vao, vbo, ibo] : {std::tuple{&s.spriteVao, &s.spriteVbo, &s.spriteIbo},
                                 std::tuple{&s.uiVao, &s.uiVbo, &s.uiIbo}}) {
        glGenVertexArrays(1, vao);
        glGenBuffers(1, vbo);
        glGenBuffers(1, ibo);
        // The vertex array records the index buffer bound while it is current, so DrawSprites and
        // DrawCanvas need to bind nothing but the vertex array.
        glBindVertexArray(*vao);
        glBindBuffer(GL_ARRAY_BUFFER, *vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *ibo);
        SetSpriteLayout();
    }
    // Stays without attributes: the sky is drawn from vertex numbers alone, but a core profile
    // still wants a vertex array bound to draw.
    glGenVertexArrays(1, &s.skyVao);
    glBindVertexArray(0);
    // Comes after the buffers are generated because it is given the instance buffer's name.
    s.resources = std::make_unique<gl::GlResources>(s.context, this, s.instanceVbo);

    // Until SetDrawableSize is called, the context's present viewport serves as the drawable size.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    s.width = viewport[2];
    s.height = viewport[3];
    return true;
}

// Needs the GL context to be current, like Init.
GlRenderer::~GlRenderer() {
    State& s = *s_;
    // Goes first, while the context token is still held and the GL objects can still be deleted.
    s.resources.reset();
    for (const MeshPrograms& m : s.meshPrograms) m.Delete();
    for (GLuint p : {s.sprite.id, s.sky.id, s.outline[0].id, s.outline[1].id})
        if (p) glDeleteProgram(p);
    // If Init stopped early these names are still 0, which GL skips when deleting.
    GLuint buffers[] = {s.instanceVbo, s.spriteVbo, s.spriteIbo, s.uiVbo, s.uiIbo};
    glDeleteBuffers(5, buffers);
    GLuint arrays[] = {s.spriteVao, s.uiVao, s.skyVao};
    glDeleteVertexArrays(3, arrays);
    // Meshes and textures that outlive us must not touch GL again.
    s.context.reset();
}

// Only stores the size: the next Draw sets the viewport from it, and ReadPixels uses it for the
// area to read.
void GlRenderer::SetDrawableSize(int width, int height) {
    s_->width = width;
    s_->height = height;
}

// Expects texture unit 0 to be active. A null texture, which interface batches may carry, is
// passed on as well, so GlResources decides what is bound for it.
void GlRenderer::BindTexture(const Texture* t) {
    const GLuint id = s_->resources->Texture(t);
    if (id != s_->boundTexture) {
        glBindTexture(GL_TEXTURE_2D, id);
        s_->boundTexture = id;
    }
}

void GlRenderer::Draw(const RenderFrame& frame, RenderStats& stats) {
    State& s = *s_;
    // Counted afresh each frame; the draw methods add to it.
    stats.drawCalls = 0;
    // Other code may have used GL since the last frame, so nothing is taken as still bound. No
    // built program has id 0, so the first comparison always leads to a bind.
    s.currentProgram = 0;
    s.jointsProgram = 0;
    s.boundTexture = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glViewport(0, 0, s.width, s.height);
    // The scissor would also limit glClear, so a rectangle left on would leave part of the old
    // picture standing.
    glDisable(GL_SCISSOR_TEST);
    // The usual state of a pass. DrawOutlines and DrawSilhouettes turn parts of it around and put
    // them back before returning.
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDepthFunc(GL_LEQUAL);

    Upload(GL_ARRAY_BUFFER, s.instanceVbo, frame.instances);
    Upload(GL_ARRAY_BUFFER, s.spriteVbo, frame.spriteVertices);
    // An index buffer binding is stored in the current vertex array. None is bound here, since
    // Init and the end of each Draw unbind it; otherwise that array would lose its own index
    // buffer.
    Upload(GL_ELEMENT_ARRAY_BUFFER, s.spriteIbo, frame.spriteIndices);
    if (frame.ui) {
        glBindVertexArray(0);
        Upload(GL_ARRAY_BUFFER, s.uiVbo, frame.ui->vertices);
        Upload(GL_ELEMENT_ARRAY_BUFFER, s.uiIbo, frame.ui->indices);
    }

    if (frame.passes.empty()) {  // nothing looks at the scene: the interface over black
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // In list order, so a pass that clears only depth draws over what earlier cameras left.
    for (const CameraPass& pass : frame.passes) DrawPass(frame, pass, stats);
    DrawScreenUi(frame, stats);

    // Unbound so that a later index buffer binding does not land in the last mesh's vertex array.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    if (GLenum err = glGetError(); err != GL_NO_ERROR && !s.reportedError) {
        s.reportedError = true;
        Log::Warning("OpenGL reported error 0x{:x} while drawing a frame", unsigned(err));
    }
}

// Uniforms keep their values per program, so the pass's values are written once into every mesh
// program of the current fog setting. That is two sets of five lit and one unlit, plus the two
// lightmapped: 14 programs, and the sprite program after them.
void GlRenderer::SetMeshUniforms(const RenderFrame& frame, const CameraPass& pass) {
    State& s = *s_;
    // Lights past the eighth are left out, whatever the pass lists.
    s.passPointCount = std::min(pass.pointLightCount, uint32_t(kMaxPointLights));
    s.passViewProjection = pass.viewProjection;
    for (uint32_t i = 0; i < s.passPointCount; ++i)
        s.passPoints[i] = frame.pointLights[pass.pointLightFirst + i];
    const Vector3 dir = frame.lightDirection.normalized();
    s.mesh = &s.meshPrograms[frame.fog ? 1 : 0];
    MeshPrograms& m = *s.mesh;
    auto common = [&](const MeshProgram& p) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, pass.viewProjection.data());
        glUniform1i(p.texture, 0);
        // The lightmap sampler reads unit 1, which is where DrawMeshBatch binds it.
        glUniform1i(p.lightmap, 1);
        glUniform3f(p.emission, 0.0f, 0.0f, 0.0f);
        glUniform3f(p.cameraPos, pass.position.x, pass.position.y, pass.position.z);
        if (!frame.fog) return;
        // The factor is sent ready-made to spare a division in the shader: fog from 20 to 70 gives
        // 1 / 50 = 0.02 per unit.
        glUniform4f(p.fog, frame.fogStart, 1.0f / (frame.fogEnd - frame.fogStart), 0.0f, 0.0f);
        glUniform3f(p.fogColor, frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
    };
    for (MeshProgramSet* set : {&m.plain, &m.skinned}) {
        for (int v = 0; v < kLitVariantCount; ++v) {
            const MeshProgram& p = set->lit[v];
            common(p);
            glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
            glUniform3f(p.lightColor, frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
            glUniform3f(p.ambient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
            // No 8-bit mask equals -1, so the first use of the variant in this pass uploads its
            // lights.
            set->litMask[v] = -1;
        }
        common(set->unlit);
    }
    common(m.lightmapped);
    common(m.lightmappedLevel);
    glUseProgram(s.sprite.id);
    glUniform1i(s.sprite.texture, 0);
    glUniformMatrix4fv(s.sprite.mvp, 1, GL_FALSE, pass.viewProjection.data());
    // The calls above went past the record, which is set right here with the program bound last.
    s.currentProgram = s.sprite.id;
}

// The lit variant for a batch's lights, holding just those lights (dark ones fill the rest).
const MeshProgram& GlRenderer::UseLitFor(uint8_t mask, bool skinned) {
    State& s = *s_;
    // Keeps only bits that have a light in this pass: with 3 lights the filter is (1 << 3) - 1 =
    // 7.
    mask &= uint8_t((1u << s.passPointCount) - 1u);
    // Mask 0b10110 has three bits set and so takes the variant for 4 lights, with one slot left
    // dark.
    const int v = LitVariantFor(uint32_t(std::popcount(mask)));
    MeshProgramSet& set = skinned ? s.mesh->skinned : s.mesh->plain;
    MeshProgram& p = set.lit[v];
    if (p.id != s.currentProgram) {
        glUseProgram(p.id);
        s.currentProgram = p.id;
    }
    const int slots = kLitVariants[v];
    // The variant without lights has nothing to upload, and one that already holds this very mask
    // can be used as it is.
    if (slots == 0 || set.litMask[v] == mask) return p;
    set.litMask[v] = mask;
    float posRange[kMaxPointLights * 4] = {};
    float colors[kMaxPointLights * 3] = {};
    // The dark fillers need a range above zero so they add nothing rather than not-a-number.
    for (int i = 0; i < slots; ++i) posRange[i * 4 + 3] = 1.0f;
    // Lights are packed without gaps in bit order, so the mask 0b10110 puts lights 1, 2 and 4 in
    // slots 0, 1 and 2.
    int slot = 0;
    for (uint32_t i = 0; i < s.passPointCount; ++i) {
        if (!(mask & (1u << i))) continue;
        const PointLightData& l = s.passPoints[i];
        posRange[slot * 4 + 0] = l.position.x;
        posRange[slot * 4 + 1] = l.position.y;
        posRange[slot * 4 + 2] = l.position.z;
        posRange[slot * 4 + 3] = l.range;
        colors[slot * 3 + 0] = l.color.r;
        colors[slot * 3 + 1] = l.color.g;
        colors[slot * 3 + 2] = l.color.b;
        ++slot;
    }
    // All the variant's slots are sent, fillers included; otherwise lights of an earlier batch
    // would shine on.
    glUniform4fv(p.pointPosRange, slots, posRange);
    glUniform3fv(p.pointColor, slots, colors);
    return p;
}

void GlRenderer::DrawPass(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats) {
    // glClear obeys the depth mask, so with writes off the depth buffer would keep the last
    // picture's values.
    glDepthMask(GL_TRUE);
    const Color& bg = pass.background;
    switch (pass.clearFlags) {
        case CameraClearFlags::Skybox:  // the sky paints every pixel the scene leaves
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    // Must come before the first batch: it chooses the fog set and fills in the lights UseLitFor
    // reads.
    SetMeshUniforms(frame, pass);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The opaque list is in two parts. Up to seenThroughAt come the things that can hide a figure;
    // their depth has to be in place before the silhouettes are tested against it.
    for (uint32_t i = 0; i < pass.seenThroughAt; ++i)
        DrawMeshBatch(frame, frame.meshBatches[pass.opaqueFirst + i], stats);
    if (pass.throughCount > 0) DrawSilhouettes(frame, pass, stats);
    for (uint32_t i = pass.seenThroughAt; i < pass.opaqueCount; ++i)
        DrawMeshBatch(frame, frame.meshBatches[pass.opaqueFirst + i], stats);
    // After all opaque meshes, so the figures' own depth hides the shells wherever they do not
    // stick out.
    if (pass.outlineCount > 0) DrawOutlines(frame, pass, stats);
    // After the opaque meshes, so that the depth test can drop sky pixels already covered.
    if (pass.sky && pass.skyRunCount > 0) DrawSky(frame, pass, stats);

    // From here on things are tested against depth but do not write it, so transparent draws do
    // not cut holes in one another.
    glDepthMask(GL_FALSE);
    if (frame.shadowCount > 0) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the shadows slightly toward the viewer in depth, so they win over the ground they
        // lie on instead of flickering with it.
        glPolygonOffset(-1.0f, -2.0f);
        UseStraightAlpha();
        glDisable(GL_CULL_FACE);
        DrawSprites(frame.spriteBatches[frame.shadowFirst], stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // Drawn strictly in list order, since blending depends on it; meshes, sprites and canvases may
    // alternate, so each kind sets the blending and culling it needs.
    for (uint32_t i = 0; i < pass.transparentCount; ++i) {
        const TransparentDraw& d = frame.transparent[pass.transparentFirst + i];
        switch (d.kind) {
            case TransparentDraw::Kind::Mesh: {
                const MeshBatch& b = frame.meshBatches[d.index];
                b.material->isAdditive() ? UseAdditive() : UseStraightAlpha();
                // A sprite or canvas before this one may have turned culling off, and
                // DrawMeshBatch expects it on.
                glEnable(GL_CULL_FACE);
                DrawMeshBatch(frame, b, stats);
                break;
            }
            case TransparentDraw::Kind::Sprite: {
                const SpriteBatch& b = frame.spriteBatches[d.index];
                b.blend == SpriteBlend::Additive ? UseAdditive() : UseStraightAlpha();
                glDisable(GL_CULL_FACE);
                DrawSprites(b, stats);
                break;
            }
            case TransparentDraw::Kind::WorldCanvas:
                UseStraightAlpha();
                glDisable(GL_CULL_FACE);
                // No clipping here: clip rectangles are in window pixels, which mean nothing for a
                // canvas placed in the world.
                DrawCanvas(*frame.ui, int(d.index),
                           pass.viewProjection * frame.ui->canvases[d.index].localToWorld, false,
                           stats);
                // DrawCanvas put its own matrix into the program that sprites share and left that
                // program in use; the next sprite batch needs the camera's matrix back.
                glUniformMatrix4fv(s_->sprite.mvp, 1, GL_FALSE, pass.viewProjection.data());
                break;
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Where everything drawn so far is nearer: the depth test turned around, blended, leaving the
// depth alone. The seen-through things themselves come after, over their silhouettes where
// nothing hides them.
void GlRenderer::DrawSilhouettes(const RenderFrame& frame, const CameraPass& pass,
                                 RenderStats& stats) {
    glDepthMask(GL_FALSE);
    // Passes only where the stored depth is nearer than the figure, that is, where something hides
    // it.
    glDepthFunc(GL_GREATER);
    UseStraightAlpha();
    for (uint32_t i = 0; i < pass.throughCount; ++i)
        DrawMeshBatch(frame, frame.meshBatches[pass.throughFirst + i], stats);
    glDisable(GL_BLEND);
    // Back to the state DrawPass set, as the rest of the opaque meshes follows directly.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
}

// The shells' front faces are culled: what is left is their inside, seen only where it sticks
// out past the figure itself.
void GlRenderer::DrawOutlines(const RenderFrame& frame, const CameraPass& pass,
                              RenderStats& stats) {
    State& s = *s_;
    // Both programs get the pass's values first, so the loop over batches can switch between them
    // freely.
    for (OutlineProgram& o : s.outline) {
        glUseProgram(o.id);
        glUniformMatrix4fv(o.viewProj, 1, GL_FALSE, pass.viewProjection.data());
        glUniform2f(o.viewport, float(s.width), float(s.height));
    }
    // The skinned program was bound last by the loop above.
    s.currentProgram = s.outline[1].id;
    glCullFace(GL_FRONT);
    // Matches no real start, so the first skinned batch uploads. It is kept apart from the State's
    // record because the mesh programs' joints are not touched here.
    uint32_t jointsFirst = ~0u;
    for (uint32_t i = 0; i < pass.outlineCount; ++i) {
        const MeshBatch& batch = frame.meshBatches[pass.outlineFirst + i];
        const gl::GpuMesh& gpu = s.resources->Mesh(*batch.mesh);
        if (gpu.indexCount == 0) continue;
        const OutlineProgram& o = s.outline[batch.jointCount > 0 ? 1 : 0];
        if (o.id != s.currentProgram) {
            glUseProgram(o.id);
            s.currentProgram = o.id;
        }
        if (batch.jointCount > 0 && batch.jointFirst != jointsFirst) {
            // Capped at kMaxSkinJoints, so joints past that number are not sent.
            glUniformMatrix4fv(o.joints,
                               GLsizei(std::min(batch.jointCount, uint32_t(kMaxSkinJoints))),
                               GL_FALSE, frame.jointMatrices[batch.jointFirst].data());
            jointsFirst = batch.jointFirst;
        }
        BindInstances(gpu.vao, s.instanceVbo, batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.instanceCount));
        ++stats.drawCalls;
    }
    glCullFace(GL_BACK);
}

// Expects culling to be on and blending and depth set by the caller. It leaves culling on, also
// after a double-sided material.
void GlRenderer::DrawMeshBatch(const RenderFrame& frame, const MeshBatch& batch,
                               RenderStats& stats) {
    State& s = *s_;
    const ShaderKind k = batch.material->shader;
    const bool skinned = batch.jointCount > 0;
    // A lightmap holds the light already: no sums per pixel.
    const bool lit = (k == ShaderKind::Lit || k == ShaderKind::Transparent) && !batch.lightmap;
    // The ground's texture at the one level the view needs, where per-pixel levels cost much.
    const bool oneLevel = batch.lightmap && batch.textureLevel >= 0 && batch.instanceCount == 1 &&
                          s.resources->software();
    const MeshProgram* program = nullptr;
    if (lit) {
        program = &UseLitFor(batch.pointLightMask, skinned);
    } else {
        // The order of the choices matters: a lightmap wins over skinning, and the single-level
        // program over the plain lightmapped one.
        program = oneLevel         ? &s.mesh->lightmappedLevel
                  : batch.lightmap ? &s.mesh->lightmapped
                  : skinned        ? &s.mesh->skinned.unlit
                                   : &s.mesh->plain.unlit;
        if (program->id != s.currentProgram) {
            glUseProgram(program->id);
            s.currentProgram = program->id;
        }
    }
    const Color& glow = batch.material->emission;
    // Sent for each batch, black included, because the program still holds the glow of the last
    // batch that used it.
    glUniform3f(program->emission, glow.r, glow.g, glow.b);
    // A whole level: with no fraction there is no second level to read and blend.
    if (oneLevel) glUniform1f(program->level, std::round(batch.textureLevel));
    // A figure's parts follow one another on one skin: its joints go up once.
    if (skinned && (s.jointsProgram != program->id || s.jointsFirst != batch.jointFirst)) {
        glUniformMatrix4fv(program->joints,
                           GLsizei(std::min(batch.jointCount, uint32_t(kMaxSkinJoints))), GL_FALSE,
                           frame.jointMatrices[batch.jointFirst].data());
        s.jointsProgram = program->id;
        s.jointsFirst = batch.jointFirst;
    }
    if (batch.lightmap) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, s.resources->Texture(batch.lightmap));
        // Unit 0 has to be active again before BindTexture, which would otherwise change the
        // lightmap's unit.
        glActiveTexture(GL_TEXTURE0);
    }
    BindTexture(batch.material->mainTexture.get());
    const gl::GpuMesh& gpu = s.resources->Mesh(*batch.mesh);
    // A mesh without indices is skipped before its vertex array or the culling state is touched.
    if (gpu.indexCount == 0) return;
    // A flat grid is drawn as its rectangle's two triangles, whose corners carry the same
    // picture unless fog, which is worked out per vertex, is on.
    const bool quad = gpu.quadFirst >= 0 && !frame.fog;
    const GLsizei count = quad ? 6 : gpu.indexCount;
    // GL takes a byte offset into the bound index buffer here: a quad starting at index 600 lies
    // at 2400.
    const void* first =
        reinterpret_cast<void*>(quad ? size_t(gpu.quadFirst) * sizeof(uint32_t) : 0);
    BindInstances(gpu.vao, s.instanceVbo, batch.firstInstance);
    if (batch.material->doubleSided) glDisable(GL_CULL_FACE);
    // One big opaque thing of few triangles (the ground, a wall) lit by point lights: drawn again
    // per screen region with only the lights reaching there, as its pixels far outnumber its
    // vertices.
    if (lit && !skinned && k == ShaderKind::Lit && batch.pointLightMask != 0 && batch.fillsView &&
        batch.instanceCount == 1 && count <= kRegionDrawMaxIndices) {
        gl::LightRegion regions[gl::kMaxLightRegions];
        // Fills in up to kMaxLightRegions rectangles with the lights that reach each. With one
        // region or none there is nothing to gain, and the usual draw below is used.
        const int n = gl::SplitByLights(s.passViewProjection, s.width, s.height, s.passPoints,
                                        s.passPointCount, batch.pointLightMask, regions);
        if (n > 1) {
            glEnable(GL_SCISSOR_TEST);
            for (int i = 0; i < n; ++i) {
                const gl::LightRegion& r = regions[i];
                glScissor(r.x, r.y, r.width, r.height);
                // A region with fewer lights can take a smaller and cheaper variant than the whole
                // batch would.
                const MeshProgram& p = UseLitFor(r.lights, false);
                // That variant may be a different program from the one given the glow above, so it
                // is sent again.
                glUniform3f(p.emission, glow.r, glow.g, glow.b);
                // The batch has a single instance, so a plain draw reads the same matrix and tint
                // that BindInstances pointed at.
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, first);
                ++stats.drawCalls;
            }
            glDisable(GL_SCISSOR_TEST);
            // This path returns early and so has to undo the double-sided setting itself.
            if (batch.material->doubleSided) glEnable(GL_CULL_FACE);
            return;
        }
    }
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, first,
                            GLsizei(batch.instanceCount));
    if (batch.material->doubleSided) glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
}

// Uses the camera matrix already in the sprite program; blending, culling and polygon offset are
// the caller's.
void GlRenderer::DrawSprites(const SpriteBatch& batch, RenderStats& stats) {
    State& s = *s_;
    if (batch.indexCount == 0) return;
    if (s.currentProgram != s.sprite.id) {
        glUseProgram(s.sprite.id);
        s.currentProgram = s.sprite.id;
    }
    BindTexture(batch.texture);
    // Brings its index buffer along, so firstIndex only has to be turned into bytes.
    glBindVertexArray(s.spriteVao);
    glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(batch.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
}

void GlRenderer::DrawSky(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats) {
    State& s = *s_;
    const Material& m = *pass.sky;
    const Color top = m.GetColor("_TopColor"), hor = m.GetColor("_HorizonColor"),
                bot = m.GetColor("_BottomColor");
    const Matrix4x4 inv = Matrix4x4::Inverse(pass.viewProjection);
    glUseProgram(s.sky.id);
    s.currentProgram = s.sky.id;
    glUniformMatrix4fv(s.sky.invViewProj, 1, GL_FALSE, inv.data());
    glUniform3f(s.sky.cameraPos, pass.position.x, pass.position.y, pass.position.z);
    glUniform3f(s.sky.top, top.r, top.g, top.b);
    glUniform3f(s.sky.horizon, hor.r, hor.g, hor.b);
    glUniform3f(s.sky.bottom, bot.r, bot.g, bot.b);
    // The exponent defaults to 1 and is held at 0.01 or more, so a zero or negative setting cannot
    // reach the shader.
    glUniform1f(s.sky.exponent, std::max(m.GetFloat("_Exponent", 1.0f), 0.01f));
    // The sky must not leave depth behind, or it could hide transparent things drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(s.skyVao);
    for (uint32_t i = 0; i < pass.skyRunCount; ++i) {
        const SkyRun& run = frame.skyRuns[pass.skyRunFirst + i];
        // Each unit of a run is two triangles, six vertices: a run with first 10 and count 3 draws
        // vertices 60 to 77.
        glDrawArrays(GL_TRIANGLES, GLint(run.first) * 6, GLsizei(run.count) * 6);
        ++stats.drawCalls;
    }
    // Puts back what the opaque stage had, so DrawPass can go on without knowing that a sky was
    // drawn.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Draws one canvas's batches in list order with the blending and depth state the caller chose. The
// program and `mvp` are set without checking the record, and both stay in place afterwards.
void GlRenderer::DrawCanvas(const UiDrawList& ui, int canvas, const Matrix4x4& mvp, bool clip,
                            RenderStats& stats) {
    State& s = *s_;
    glUseProgram(s.sprite.id);
    s.currentProgram = s.sprite.id;
    glUniformMatrix4fv(s.sprite.mvp, 1, GL_FALSE, mvp.data());
    glBindVertexArray(s.uiVao);
    for (const UiDrawBatch& b : ui.batches) {
        // The list holds the batches of every canvas, so those of the others are passed over.
        if (b.canvas != canvas || b.indexCount == 0) continue;
        if (clip && b.clip.width > 0) {
            glEnable(GL_SCISSOR_TEST);
            // The corner is cut to whole pixels and the size rounded: x 10.7 with width 99.6
            // becomes 10 and 100.
            glScissor(GLint(b.clip.x), GLint(b.clip.y), GLsizei(b.clip.width + 0.5f),
                      GLsizei(b.clip.height + 0.5f));
        } else {
            // The batch before may have been clipped, so the scissor is turned off for one that is
            // not.
            glDisable(GL_SCISSOR_TEST);
        }
        BindTexture(b.texture);
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(b.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
    }
    // Left on, the last rectangle would also cut whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawScreenUi(const RenderFrame& frame, RenderStats& stats) {
    if (!frame.ui || frame.ui->canvases.empty()) return;
    const UiDrawList& ui = *frame.ui;
    // Canvases by sort order; equal orders keep their list order.
    std::vector<uint32_t>& order = s_->uiOrder;
    order.clear();
    for (uint32_t i = 0; i < ui.canvases.size(); ++i)
        if (!ui.canvases[i].worldSpace) order.push_back(i);
    // std::sort does not keep equal elements in order, so the list index settles ties.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const int sa = ui.canvases[a].sortOrder, sb = ui.canvases[b].sortOrder;
        return sa != sb ? sa < sb : a < b;
    });
    // The interface covers the scene whatever its depth, and later canvases simply cover earlier
    // ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    UseStraightAlpha();
    // The frame's own size is preferred, as interface coordinates are laid out in it; the
    // drawable's size stands in when the frame gives none.
    const float w = float(frame.width > 0 ? frame.width : s_->width);
    const float h = float(frame.height > 0 ? frame.height : s_->height);
    // Puts the origin at the lower left: with a width of 800, x = 0 lands on -1, 400 on 0 and 800
    // on 1.
    const Matrix4x4 ortho = Matrix4x4::Ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
    for (uint32_t c : order) DrawCanvas(ui, int(c), ortho, true, stats);
    glEnable(GL_DEPTH_TEST);
}

// Returns false for an empty drawable, leaving `rgba` as it was.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = s_->width;
    height = s_->height;
    if (width <= 0 || height <= 0) return false;
    // Four bytes per pixel, rows from the bottom up as GL delivers them.
    rgba.resize(size_t(width) * size_t(height) * 4);
    // Rows must follow without padding to fit the buffer: at an alignment of 8, a row 3 pixels
    // wide would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The default read buffer is the one just drawn (the back buffer, or the only one of a
    // single-buffered surface).
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
