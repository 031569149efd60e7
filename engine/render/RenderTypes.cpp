// Content registration for rendering: components, their enums and settings structs, and the
// asset loaders for materials, textures (generated from JSON or PNG pictures), meshes (JSON) and
// models (binary glTF).
#include "engine/render/RenderTypes.h"

#include <algorithm>
#include <initializer_list>

#include "engine/animation/Animation.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/FigurePose.h"
#include "engine/render/GltfReader.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SeeThrough.h"
#include "engine/render/TextureGenerator.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {

// Each loader claims only files of its own kind (others return nullptr, no error), because a
// resource path may be tried with every JSON loader.
bool Claims(const ResourceFile& f, std::initializer_list<const char*> keys) {
    // One listed key is enough, so {"shader": "unlit"} is claimed for materials while the texture
    // and mesh loaders pass it by. The values are not looked at here; the Read functions check
    // those.
    const Json& j = f.json();
    // A file whose top level is an array or a bare value belongs to no loader.
    if (!j.is_object()) return false;
    for (const char* k : keys)
        if (j.contains(k)) return true;
    return false;
}

// Reads `j[key]` into `out` with the content codec when present; marks the key as understood.
template <class T>
void Optional(const Json& j, const char* key, T& out, LoadContext& ctx,
              std::vector<std::string>& known) {
    // The key is recorded whether or not the file has it, and an absent key leaves `out` as the
    // caller set it, so defaults are simply the values the variables start with.
    known.emplace_back(key);
    if (auto it = j.find(key); it != j.end())
        FieldCodec<T>::Read(out, *it, ctx, std::string("/") + key);
}

// Catches misspelt keys: "colour" in a material is reported at "/colour" instead of being silently
// ignored. Call it only after every key the format allows has been added to `known`, or a valid
// property is refused.
void RejectUnknown(const Json& j, const std::vector<std::string>& known, LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            ctx.Fail("/" + it.key(), "unknown property \"" + it.key() + "\"");
}

// The shader is read first because the Material is constructed from its kind; the remaining
// properties are then written into that object. Without a "shader" value the kind would be lit,
// though the loader claims only files that have the key.
std::shared_ptr<Material> ReadMaterial(const ResourceFile& f) {
    LoadContext ctx(f.file.string());
    const Json& j = f.json();
    std::vector<std::string> known;
    std::string shader = "lit";
    Optional(j, "shader", shader, ctx, known);
    auto kind = ParseShaderKind(shader);
    // The next statement dereferences `kind`, so this relies on Fail not returning.
    if (!kind)
        ctx.Fail("/shader",
                 "unknown shader \"" + shader +
                     "\" (lit, unlit, transparent, particleAlpha, particleAdditive, sky)");
    auto m = std::make_shared<Material>(*kind);
    m->name = f.path;
    // Read straight into the material, so the queue it was constructed with stays when the file
    // names none.
    Optional(j, "renderQueue", m->renderQueue, ctx, known);
    Color main = Color::white();
    // Keys that do not go through Optional have to be added to `known` by hand, here and for
    // "colors" and "floats" below; otherwise RejectUnknown would refuse them.
    known.emplace_back("color");
    // SetColor is called only when the key is present, so the white above is just a starting value
    // for the codec and is never forced on the material.
    if (j.contains("color")) {
        FieldCodec<Color>::Read(main, j["color"], ctx, "/color");
        m->SetColor("_Color", main);
    }
    // Handled after "color", so a "_Color" entry in this table is set later than the shorthand.
    // The entry names are passed on as they stand, without a check against the shader.
    known.emplace_back("colors");
    if (auto it = j.find("colors"); it != j.end()) {
        // The loop below takes property names from the keys, which only an object has.
        if (!it->is_object()) ctx.Fail("/colors", "expected {\"_Name\": colour, ...}");
        for (auto c = it->begin(); c != it->end(); ++c) {
            Color v;
            FieldCodec<Color>::Read(v, c.value(), ctx, "/colors/" + c.key());
            m->SetColor(c.key(), v);
        }
    }
    // Same shape as "colors", with numbers. An error names the single entry, such as
    // "/floats/_Gloss", rather than the whole table.
    known.emplace_back("floats");
    if (auto it = j.find("floats"); it != j.end()) {
        if (!it->is_object()) ctx.Fail("/floats", "expected {\"_Name\": number, ...}");
        for (auto c = it->begin(); c != it->end(); ++c) {
            float v = 0;
            FieldCodec<float>::Read(v, c.value(), ctx, "/floats/" + c.key());
            m->SetFloat(c.key(), v);
        }
    }
    Optional(j, "mainTexture", m->mainTexture, ctx, known);
    RejectUnknown(j, known, ctx);
    return m;
}

// Shared by plain PNG resources and by descriptions that point at a picture. The length goes along
// with the pointer because image data contains zero bytes. When decoding fails the result is null
// and the reason is left to `error`.
std::shared_ptr<Texture> ReadPicture(const ResourceFile& f, std::string& error) {
    const std::string& bytes = f.text();
    return DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), f.path, error);
}

// A PNG picture with settings of its own, where a picture's defaults (repeating, mip levels) do
// not suit it: {"picture": "Textures/TEX_card", "repeat": false} is the picture clamped at its
// edges. The description may share the picture's name; the file it reads is the PNG.
std::shared_ptr<Texture> ReadPictureTexture(const ResourceFile& f, std::string& error) {
    LoadContext ctx(f.file.string());
    const Json& j = f.json();
    std::vector<std::string> known;
    std::string picture;
    // These values are written to the texture even when the file leaves them out, so a description
    // with only "picture" gives a repeating, linearly filtered texture with mip levels.
    bool repeat = true, filterLinear = true, mipmaps = true;
    Optional(j, "picture", picture, ctx, known);
    Optional(j, "repeat", repeat, ctx, known);
    Optional(j, "filterLinear", filterLinear, ctx, known);
    Optional(j, "mipmaps", mipmaps, ctx, known);
    RejectUnknown(j, known, ctx);
    // Asking for ".png" explicitly is what lets Textures/TEX_card.json name "Textures/TEX_card"
    // without finding itself.
    const std::filesystem::path file = Resources::Locate(picture, ".png");
    if (file.empty()) ctx.Fail("/picture", "no PNG picture at \"" + picture + "\"");
    // The pairing is deliberate: the texture is decoded from the PNG's bytes but carries the
    // resource path of the description.
    std::shared_ptr<Texture> t = ReadPicture(ResourceFile(f.path, file), error);
    if (!t) {
        // The PNG's own path is put in front, since the description was read without trouble and
        // the picture is what failed.
        error = file.string() + ": " + error;
        return nullptr;
    }
    t->repeat = repeat;
    t->filterLinear = filterLinear;
    t->mipmaps = mipmaps;
    // Trilinear filtering blends between mip levels, so it cannot stay on without them. With mip
    // levels on, the value the decoder chose is kept.
    t->trilinear = t->trilinear && mipmaps;
    return t;
}

// Two formats share this loader and "picture" decides between them. A file with both "picture" and
// "generator" takes the picture path, where "generator" is an unknown property and is refused.
std::shared_ptr<Texture> ReadTexture(const ResourceFile& f, std::string& error) {
    if (f.json().contains("picture")) return ReadPictureTexture(f, error);
    LoadContext ctx(f.file.string());
    const Json& j = f.json();
    // The description's own initial values serve as defaults for every setting the file omits.
    TextureDescription d;
    d.name = f.path;
    std::vector<std::string> known;
    Optional(j, "generator", d.generator, ctx, known);
    Optional(j, "size", d.size, ctx, known);
    Optional(j, "color", d.color, ctx, known);
    Optional(j, "background", d.background, ctx, known);
    Optional(j, "width", d.width, ctx, known);
    Optional(j, "hardness", d.hardness, ctx, known);
    Optional(j, "frequency", d.frequency, ctx, known);
    Optional(j, "cells", d.cells, ctx, known);
    Optional(j, "seed", d.seed, ctx, known);
    Optional(j, "repeat", d.repeat, ctx, known);
    Optional(j, "filterLinear", d.filterLinear, ctx, known);
    Optional(j, "mipmaps", d.mipmaps, ctx, known);
    RejectUnknown(j, known, ctx);
    // The size limits and the generator's name are checked there, and reported through `error`
    // with a null result instead of through the LoadContext.
    return GenerateTexture(d, error);
}

// A mesh is either a named primitive or explicit vertex lists. Both forms go through the same
// unknown-key check, but at different points, so that they cannot be mixed.
std::shared_ptr<Mesh> ReadMesh(const ResourceFile& f) {
    LoadContext ctx(f.file.string());
    const Json& j = f.json();
    std::vector<std::string> known;
    std::string primitive;
    Optional(j, "primitive", primitive, ctx, known);
    if (!primitive.empty()) {
        auto type = ParsePrimitiveType(primitive);
        if (!type) ctx.Fail("/primitive", "unknown primitive \"" + primitive + "\"");
        // Only "primitive" is known at this point, so a file that also lists "vertices" is refused
        // rather than having them ignored.
        RejectUnknown(j, known, ctx);
        return Mesh::Primitive(*type);
    }
    auto m = std::make_shared<Mesh>();
    m->name = f.path;
    // Read as signed numbers so that -1 can be recognised and refused below instead of turning
    // into a huge unsigned index.
    std::vector<int> indices;
    Optional(j, "vertices", m->vertices, ctx, known);
    Optional(j, "normals", m->normals, ctx, known);
    Optional(j, "uv", m->uv, ctx, known);
    Optional(j, "colors", m->colors, ctx, known);
    Optional(j, "indices", indices, ctx, known);
    RejectUnknown(j, known, ctx);
    // Needs the vertices to be read already. With 4 vertices the indices 0 to 3 pass, while 4 and
    // -1 fail, and the error gives the position in the list.
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || size_t(indices[i]) >= m->vertices.size())
            ctx.Fail("/indices/" + std::to_string(i), "index outside the vertex list");
        m->indices.push_back(uint32_t(indices[i]));
    }
    // Three indices make a triangle: 6 describe two of them, 7 would leave one corner over.
    if (m->indices.size() % 3 != 0) ctx.Fail("/indices", "indices must come in threes");
    // Normals that are missing, or do not match the vertices one for one, are replaced by computed
    // ones. This waits until the indices are in place, because the triangles determine the
    // normals.
    if (m->normals.size() != m->vertices.size()) m->RecalculateNormals();
    // The lists were filled directly through the fields, so the mesh has to be told once they are
    // final.
    m->MarkChanged();
    return m;
}

// A model must be there, with a clip for every state of the Animation that plays it.
void CheckModelRenderer(const ModelRenderer& r, LoadContext& ctx, const std::string& p) {
    // The clip lookup below dereferences the model, so it too depends on Fail not returning.
    if (!r.model) ctx.Fail(p, "a ModelRenderer needs a \"model\"");
    const GameObject* go = r.gameObject();
    const Animation* a = go ? go->GetComponentInParent<Animation>() : nullptr;
    // Without an Animation, or without a game object to search from, no states need clips and
    // having a model is enough.
    if (!a) return;
    // States and clips are matched by name alone: a state "Run" needs a clip "Run". The error is
    // placed on "/model", as that is the property to look at.
    for (const AnimationStateDef& s : a->states)
        if (!r.model->FindClip(s.name))
            ctx.Fail(p + "/model", r.model->file + " has no clip \"" + s.name +
                                       "\" for the Animation state of that name");
}

// The strings are the spellings content files use. Renaming one breaks existing content even if
// the enumerator stays the same.
void RegisterEnums(TypeRegistry& r) {
    r.Enum<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                  {"SolidColor", CameraClearFlags::SolidColor},
                                                  {"Depth", CameraClearFlags::Depth},
                                                  {"Nothing", CameraClearFlags::Nothing}});
    r.Enum<LightType>("LightType",
                      {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    r.Enum<ParticleSimulationSpace>(
        "ParticleSimulationSpace",
        {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});
    r.Enum<ParticleShapeType>("ParticleShapeType", {{"Cone", ParticleShapeType::Cone},
                                                    {"Sphere", ParticleShapeType::Sphere}});
}

// Particle counts size buffers: far more than a phone draws, far less than exhausts memory.
constexpr FieldRange kParticleCount{0, 10000};

// Registers the small structs before the modules that hold them, and the modules before the
// ParticleSystem that groups them. Each string is a property name in content, so it has to stay
// stable even if the member is renamed.
void RegisterParticles(TypeRegistry& r) {
    r.Struct<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count, kParticleCount);
    r.Struct<GradientKey>("GradientKey")
        .Field("time", &GradientKey::time)
        .Field("color", &GradientKey::color);
    // The lower limit of the duration keeps zero and negative lengths out of range.
    r.Struct<ParticleMainModule>("ParticleMainModule")
        .Field("duration", &ParticleMainModule::duration, {0.01, 3600})
        .Field("loop", &ParticleMainModule::loop)
        .Field("startDelay", &ParticleMainModule::startDelay)
        .Field("startLifetimeMin", &ParticleMainModule::startLifetimeMin)
        .Field("startLifetimeMax", &ParticleMainModule::startLifetimeMax)
        .Field("startSpeedMin", &ParticleMainModule::startSpeedMin)
        .Field("startSpeedMax", &ParticleMainModule::startSpeedMax)
        .Field("startSizeMin", &ParticleMainModule::startSizeMin)
        .Field("startSizeMax", &ParticleMainModule::startSizeMax)
        .Field("startColorMin", &ParticleMainModule::startColorMin)
        .Field("startColorMax", &ParticleMainModule::startColorMax)
        .Field("gravityModifier", &ParticleMainModule::gravityModifier)
        .Field("simulationSpace", &ParticleMainModule::simulationSpace)
        .Field("maxParticles", &ParticleMainModule::maxParticles, kParticleCount)
        .Field("playOnAwake", &ParticleMainModule::playOnAwake)
        .Field("randomSeed", &ParticleMainModule::randomSeed);
    // The rate shares the limit of the counts, so neither a burst nor the steady emission can be
    // set beyond 10000.
    r.Struct<ParticleEmissionModule>("ParticleEmissionModule")
        .Field("enabled", &ParticleEmissionModule::enabled)
        .Field("rateOverTime", &ParticleEmissionModule::rateOverTime, kParticleCount)
        .Field("bursts", &ParticleEmissionModule::bursts);
    r.Struct<ParticleShapeModule>("ParticleShapeModule")
        .Field("shapeType", &ParticleShapeModule::shapeType)
        .Field("angle", &ParticleShapeModule::angle)
        .Field("radius", &ParticleShapeModule::radius);
    r.Struct<ParticleColorOverLifetime>("ParticleColorOverLifetime")
        .Field("enabled", &ParticleColorOverLifetime::enabled)
        .Field("keys", &ParticleColorOverLifetime::keys);
    r.Struct<ParticleSizeOverLifetime>("ParticleSizeOverLifetime")
        .Field("enabled", &ParticleSizeOverLifetime::enabled)
        .Field("size", &ParticleSizeOverLifetime::size);
    // Besides its fields, the component registers methods as named operations.
    r.Component<ParticleSystem>()
        .Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("shape", &ParticleSystem::shape)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("material", &ParticleSystem::material)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop)
        .Operation("Clear", &ParticleSystem::Clear)
        .Operation("Emit", &ParticleSystem::Emit)
        .Operation("SetEmissionEnabled", &ParticleSystem::SetEmissionEnabled);
}

// Renderer is registered ahead of the components that name it as their base, so that its fields
// are described once for all of them.
void RegisterComponents(TypeRegistry& r) {
    r.Component<Camera>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
    r.Component<Light>()
        .Field("lightType", &Light::type)  // "type" names the component
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
    r.Component<MeshFilter>()
        .Field("primitive", &MeshFilter::primitive)
        .Field("mesh", &MeshFilter::mesh);
    // Registered as abstract, since `bounds` is pure virtual and no plain Renderer can exist.
    // `seenThrough` is left out: SeeThrough sets it while running, so it is not a content setting.
    r.Abstract<Renderer>("Renderer")
        .Field("materials", &Renderer::materials)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows);
    // Adds nothing of its own; all its properties come from Renderer.
    r.Component<MeshRenderer>().Base<Renderer>();
    r.Component<TrailRenderer>()
        .Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Operation("Clear", &TrailRenderer::Clear);
    r.Component<FigurePose>().Field("intensity", &FigurePose::intensity);
    r.Component<SeeThrough>().Field("color", &SeeThrough::color);
    // The ranges limit single values. The check covers what a range cannot express, the agreement
    // between the model's clips and the Animation's states.
    r.Component<ModelRenderer>()
        .Base<Renderer>()
        .Field("model", &ModelRenderer::model)
        .Field("lightmap", &ModelRenderer::lightmap)
        .Field("crossFade", &ModelRenderer::crossFade, {0, 10})
        .Field("color", &ModelRenderer::color)
        .Field("outline", &ModelRenderer::outline, {0, 8})
        .Field("outlineColor", &ModelRenderer::outlineColor)
        .Check(CheckModelRenderer);
}

}  // namespace

// Registers the enums first, then the structs and components whose fields use them, and last the
// asset loaders. Three loaders share ".json", and the keys given to Claims tell their files apart:
// {"generator": "ring"} is a texture, {"primitive": ...} a mesh.
void RegisterRenderTypes(TypeRegistry& r) {
    RegisterEnums(r);
    RegisterParticles(r);
    RegisterComponents(r);
    Resources::RegisterLoader<Material>(
        {".json"}, [](const ResourceFile& f, std::string&) -> std::shared_ptr<Material> {
            return Claims(f, {"shader"}) ? ReadMaterial(f) : nullptr;
        });
    Resources::RegisterLoader<Texture>(
        {".json", ".png"},
        [](const ResourceFile& f, std::string& error) -> std::shared_ptr<Texture> {
            // Has to come before Claims, which would treat the picture's bytes as JSON.
            if (f.file.extension() == ".png") return ReadPicture(f, error);
            return Claims(f, {"generator", "picture"}) ? ReadTexture(f, error) : nullptr;
        });
    // No Claims test is needed, as this is the only loader here for ".glb".
    Resources::RegisterLoader<Model>(
        {".glb"}, [](const ResourceFile& f, std::string& error) -> std::shared_ptr<Model> {
            const std::string& bytes = f.text();
            auto m = ReadGlb(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), f.path,
                             error);
            // Set only after a successful read; CheckModelRenderer uses it to say which file lacks
            // a clip.
            if (m) m->file = f.file.string();
            return m;
        });
    Resources::RegisterLoader<Mesh>(
        {".json"}, [](const ResourceFile& f, std::string&) -> std::shared_ptr<Mesh> {
            // Either key identifies a mesh. A file with nothing but "indices" is not claimed.
            return Claims(f, {"primitive", "vertices"}) ? ReadMesh(f) : nullptr;
        });
}

}  // namespace engine
