/*
 * Turns the bytes of a binary glTF file into an engine Model, or into one error message. ReadGlb
 * checks the container, has tinygltf parse it with the pictures left encoded, then runs Reader
 * over the result. Reader pulls vertex, skin and key data through Accessors, which checks ranges
 * and values, and mirrors x to go from glTF's right-handed frame to a left-handed one. Its steps
 * fill one Model in a fixed order and share the maps between glTF node numbers and the Model's
 * own. A fault throws Bad, which ReadGlb catches, so a half-filled Model is dropped.
 */
#include "engine/render/GltfReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/TinyGltfConfig.h"

#include "engine/render/ImageFile.h"

namespace engine {

namespace {

namespace tg = tinygltf;

// Far beyond a phone game's models; a file claiming more is broken.
constexpr size_t kMaxVertices = 1u << 20;
// Room for 2^20 triangles of three corners, 3145728 indices in one primitive.
constexpr size_t kMaxIndices = 3u << 20;
// Counts the key times of one channel; the values of a cubic channel may be three times as many,
// so their read allows 3 * kMaxKeys.
constexpr size_t kMaxKeys = 1u << 20;
// Checked before the node maps are sized, so it also bounds the breadth-first walk in ReadNodes.
constexpr int kMaxNodes = 4096;

// The failure of a file: thrown inside the reader, turned into `error` at its edge.
struct Bad {
    // Worded for whoever loads the model: ReadGlb hands it on unchanged as `error`.
    std::string message;
};

// Does not return, so the code after a failed check may rely on the checked condition without an
// else. Bad is not a std::exception and needs its own catch in ReadGlb.
[[noreturn]] void Fail(std::string message) {
    throw Bad{std::move(message)};
}

// Numbers a model can hold: finite, and far inside a float's range so that sums and products of
// a few never overflow.
bool Plausible(double d) {
    // With 1e18 as the limit a product of two such numbers is at most 1e36, still below a float's
    // largest value of about 3.4e38. NaN and infinity fail the first test.
    return std::isfinite(d) && std::abs(d) <= 1e18;
}

// The header and chunk table of a .glb, checked before the library sees it.
void CheckContainer(const uint8_t* b, size_t size) {
    // Copies four bytes instead of casting the pointer, because `b + at` need not be aligned. It
    // does no range check: the size tests below must come before the reads they cover.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, b + at, 4);
        return v;
    };
    // The size is tested before the tag is compared, so an input shorter than four bytes is
    // refused without reading past its end.
    if (size < 4 || std::memcmp(b, "glTF", 4) != 0) Fail("not a binary glTF file");
    if (size < 12) Fail("the file is truncated: its header is incomplete");
    if (u32(4) != 2) Fail("glTF version " + std::to_string(u32(4)) + ", not 2");
    // The stated length must match exactly: trailing bytes are refused just like missing ones.
    if (u32(8) != size)
        Fail("the file is truncated or padded: its header says " + std::to_string(u32(8)) +
             " bytes, it has " + std::to_string(size));
    // 20 is the 12-byte header plus the 8-byte length and type of the first chunk; the reads at 12
    // and 16 need this test first.
    if (size < 20) Fail("the file is truncated: no JSON chunk");
    // Held in 64 bits so that 20 + jsonLength cannot wrap when the file claims a length close to
    // 2^32.
    const uint64_t jsonLength = u32(12);
    if (u32(16) != 0x4E4F534Au || 20 + jsonLength > size) Fail("the JSON chunk is broken");
    // Chunks start on 4-byte boundaries, so the length is rounded up: a JSON chunk of 10 bytes
    // counts as 12 and the next chunk header is looked for at 32.
    const uint64_t next = 20 + ((jsonLength + 3) & ~uint64_t(3));
    // The binary chunk is optional. With fewer than 8 bytes left there is no room for a chunk
    // header and the check ends here.
    if (next + 8 <= size) {
        const uint64_t binLength = u32(size_t(next));
        if (next + 8 + binLength > size) Fail("the binary chunk is truncated");
    }
}

// Keeps a picture's encoded bytes; the engine decodes them itself (size limits, row order).
bool KeepImageBytes(tg::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
    // Called by tinygltf for a picture in place of its own decoder. `image->image` then holds the
    // encoded file bytes, not pixels, which is what TextureOf passes to DecodeImage.
    image->image.assign(bytes, bytes + size);
    // No size is known before decoding, so the fields are set to a value no picture can have.
    image->width = image->height = -1;
    // Returning false would make the whole load fail; a broken picture is reported later, when a
    // material first asks for it.
    return true;
}

// Numbers in one element of an accessor. Types not listed give 0, which matches no width that
// Accessors::Read is asked for, so they end in its "wrong element type" failure.
int Components(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        default:
            return 0;
    }
}

// Bytes of one component, or 0 for an unknown type. Read rejects 0 before it computes a stride or
// calls ReadComponent.
int ComponentBytes(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// Reads one component as a double, which holds every 32-bit integer and float exactly. memcpy is
// used because the data may be unaligned. A normalized integer is scaled to 0..1 or -1..1; the
// default case is float, the one type left once ComponentBytes has accepted the accessor.
double ReadComponent(const uint8_t* p, int componentType, bool normalized) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            int8_t v;
            std::memcpy(&v, p, 1);
            // A signed byte reaches -128, and -128 / 127 is about -1.008, so the result is clamped
            // to -1.
            return normalized ? std::max(double(v) / 127.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? double(*p) / 255.0 : *p;
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            // The same clamp as for bytes: -32768 / 32767 falls just below -1.
            return normalized ? std::max(double(v) / 32767.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? double(v) / 65535.0 : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default: {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

// Reads a whole accessor as numbers (`width` a element), every byte range checked.
class Accessors {
  public:
    // Keeps a reference to the parsed file, which must outlive this object.
    explicit Accessors(const tg::Model& m) : m_(m) {}

    // Replaces `out` with count * width numbers, element after element without the file's stride,
    // and returns the element count. `what` names the data in error messages. Callers compare the
    // returned count themselves, since only they know how many elements they need.
    size_t Read(int index, int width, const char* what, std::vector<double>& out,
                size_t maxCount) const {
        if (index < 0 || size_t(index) >= m_.accessors.size())
            Fail(std::string(what) + ": no accessor " + std::to_string(index));
        const tg::Accessor& a = m_.accessors[size_t(index)];
        const std::string name = std::string(what) + " (accessor " + std::to_string(index) + ")";
        if (Components(a.type) != width) Fail(name + " has the wrong element type");
        const int bytes = ComponentBytes(a.componentType);
        if (bytes == 0) Fail(name + " has an unknown component type");
        if (a.sparse.isSparse) Fail(name + " is sparse, which models here do not use");
        // Must come before the assign below: the count is taken from the file, and the memory
        // asked for grows with it.
        if (a.count > maxCount) Fail(name + " has too many elements");
        out.assign(a.count * size_t(width), 0.0);
        // glTF allows an accessor without a buffer view and defines it as zeros, which the assign
        // has already written.
        if (a.bufferView < 0) return a.count;  // all zeros
        if (size_t(a.bufferView) >= m_.bufferViews.size()) Fail(name + ": no such buffer view");
        const tg::BufferView& v = m_.bufferViews[size_t(a.bufferView)];
        if (v.buffer < 0 || size_t(v.buffer) >= m_.buffers.size()) Fail(name + ": no such buffer");
        const std::vector<unsigned char>& data = m_.buffers[size_t(v.buffer)].data;
        const uint64_t element = uint64_t(bytes) * uint64_t(width);
        // A stride of 0 means tightly packed. Otherwise elements lie `stride` bytes apart with
        // other data possibly between them, as in interleaved vertices.
        const uint64_t stride = v.byteStride ? uint64_t(v.byteStride) : element;
        if (stride < element) Fail(name + " has a stride shorter than its elements");
        // The last element needs its own bytes but no padding after it: 3 float VEC3 with a stride
        // of 16 span 16 * 2 + 12 = 44 bytes. Zero elements are handled apart because count - 1
        // would wrap.
        const uint64_t span = a.count == 0 ? 0 : stride * (a.count - 1) + element;
        // Two ranges are tested: the view inside its buffer, and the accessor inside its view.
        if (uint64_t(v.byteOffset) + v.byteLength > data.size() ||
            uint64_t(a.byteOffset) + span > v.byteLength)
            Fail(name + " reaches past the end of its buffer");
        const uint8_t* base = data.data() + v.byteOffset + a.byteOffset;
        for (size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < width; ++c) {
                const double d = ReadComponent(base + i * stride + size_t(c * bytes),
                                               a.componentType, a.normalized);
                // Checked here once, so the readers can narrow these numbers to float without
                // testing for NaN or infinity again.
                if (!Plausible(d))
                    Fail(name + " holds a number that is not finite or far too large");
                out[i * size_t(width) + size_t(c)] = d;
            }
        return a.count;
    }
    int ComponentType(int index) const { return m_.accessors[size_t(index)].componentType; }

  private:
    const tg::Model& m_;
};

// Flips x, which turns a right-handed point or direction into a left-handed one. Positions,
// normals and translation keys must all pass through here, or the parts of a model would no longer
// fit together.
Vector3 MirrorPoint(double x, double y, double z) {
    return {float(-x), float(y), float(z)};
}
// Mirroring x reverses the turn about y and z but keeps the turn about x, hence the two signs. A
// quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707). The result is
// normalized because files may hold rounded quaternions.
Quaternion MirrorRotation(double x, double y, double z, double w) {
    return Quaternion::Normalize({float(x), float(-y), float(-z), float(w)});
}
// The mirror applied on both sides: M * a * M with M = diag(-1, 1, 1, 1).
Matrix4x4 MirrorMatrix(const double* a) {
    // `a` is stored column by column, so element (r, c) is a[c * 4 + r]. The sign flips where
    // exactly one of r and c is 0: the x translation at (0, 3) changes sign, while the x scale at
    // (0, 0) is flipped twice and stays. As M * M is the identity, products of mirrored matrices
    // equal the mirrored product.
    Matrix4x4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            const float sign = ((r == 0) != (c == 0)) ? -1.0f : 1.0f;
            m(r, c) = float(a[c * 4 + r]) * sign;
        }
    return m;
}

// Splits a matrix into translation, rotation and scale: the column lengths are the scale, and the
// z and y columns give the rotation. Shear has no place in a NodePose and is lost.
NodePose Decompose(const Matrix4x4& m) {
    NodePose p;
    p.translation = {m(0, 3), m(1, 3), m(2, 3)};
    Vector3 cols[3];
    for (int c = 0; c < 3; ++c) {
        cols[c] = {m(0, c), m(1, c), m(2, c)};
        p.scale[c] = cols[c].magnitude();
        // A column of length zero stays zero rather than being divided by zero.
        if (p.scale[c] > 0) cols[c] = cols[c] / p.scale[c];
    }
    // A mirroring matrix keeps its flip in the scale.
    if (Vector3::Dot(Vector3::Cross(cols[0], cols[1]), cols[2]) < 0) {
        // A rotation cannot hold a flip, so it goes to x by convention, whichever axis the file
        // flipped. For a diagonal of (2, 2, -2) the scale becomes (-2, 2, 2) and the rotation
        // faces -z, a half turn about y; together they give the same matrix again.
        p.scale.x = -p.scale.x;
        cols[0] = -cols[0];
    }
    p.rotation = Quaternion::LookRotation(cols[2], cols[1]);
    return p;
}

// One run over one parsed file. It refers to both the glTF model and the output, so the two must
// outlive it, and it leaves the output partly filled when a step fails.
class Reader {
  public:
    Reader(const tg::Model& m, Model& out) : m_(m), acc_(m), out_(out) {}

    // The order matters. Skins and clips translate node numbers through the map that ReadNodes
    // builds; ReadMeshes may append a default material after the file's own; ReadDraws looks into
    // finished meshes and skins; the bounds need the draws and the node tree.
    void Run() {
        ReadNodes();
        ReadMaterials();
        ReadMeshes();
        ReadSkins();
        ReadDraws();
        ReadClips();
        ComputeBounds();
    }

  private:
    void ReadNodes() {
        if (m_.nodes.size() > size_t(kMaxNodes))
            Fail("more than " + std::to_string(kMaxNodes) + " nodes");
        // -1 stays for nodes the walk does not reach; ReadSkins refuses such joints and ReadClips
        // skips such targets.
        nodeOf_.assign(m_.nodes.size(), -1);
        std::vector<int> roots;
        // A file that names no default scene uses its first one.
        const int scene = m_.defaultScene >= 0 ? m_.defaultScene : 0;
        if (size_t(scene) < m_.scenes.size()) {
            roots = m_.scenes[size_t(scene)].nodes;
        } else {
            // No scene: every node nobody lists as a child is a root.
            std::vector<bool> child(m_.nodes.size(), false);
            for (const tg::Node& n : m_.nodes)
                for (int c : n.children)
                    if (c >= 0 && size_t(c) < child.size()) child[size_t(c)] = true;
            for (size_t i = 0; i < child.size(); ++i)
                if (!child[i]) roots.push_back(int(i));
        }
        // Breadth first, so parents come before their children.
        std::vector<std::pair<int, int>> queue;  // glTF node, parent (ours)
        for (int r : roots) queue.emplace_back(r, -1);
        for (size_t q = 0; q < queue.size(); ++q) {
            // Copied, not bound by reference: the emplace_back at the end of the loop may move the
            // queue's storage.
            const auto [g, parent] = queue[q];
            if (g < 0 || size_t(g) >= m_.nodes.size())
                Fail("a scene lists node " + std::to_string(g) + ", which does not exist");
            // Reaching a node twice means it has two parents, is listed twice or lies in a cycle.
            // Refusing it also guarantees that the walk ends, since a node can enter the model
            // just once.
            if (nodeOf_[size_t(g)] >= 0)
                Fail("node " + std::to_string(g) + " has more than one parent");
            const tg::Node& n = m_.nodes[size_t(g)];
            ModelNode node;
            node.name = n.name;
            node.parent = parent;
            node.rest = PoseOf(n, g);
            // Set before the push, so the size is the index the node is about to get. gltfNode_
            // grows in step with out_.nodes and maps the other way.
            nodeOf_[size_t(g)] = int(out_.nodes.size());
            out_.nodes.push_back(std::move(node));
            gltfNode_.push_back(g);
            for (int c : n.children) queue.emplace_back(c, nodeOf_[size_t(g)]);
        }
    }

    // The node's rest pose in engine space. Parts the file leaves out keep NodePose's initial
    // values.
    NodePose PoseOf(const tg::Node& n, int g) const {
        const std::string name = "node " + std::to_string(g);
        for (const std::vector<double>* v : {&n.matrix, &n.translation, &n.rotation, &n.scale})
            for (double d : *v)
                if (!Plausible(d))
                    Fail(name + " has a transform that is not finite or far too large");
        // A matrix takes precedence over separate translation, rotation and scale. It is mirrored
        // before it is split, so the result needs no further sign changes.
        if (n.matrix.size() == 16) return Decompose(MirrorMatrix(n.matrix.data()));
        NodePose p;
        if (n.translation.size() == 3)
            p.translation = MirrorPoint(n.translation[0], n.translation[1], n.translation[2]);
        if (n.rotation.size() == 4)
            p.rotation = MirrorRotation(n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]);
        // Scale is not mirrored: flipping x before and after a scale along the axes cancels out.
        if (n.scale.size() == 3)
            p.scale = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
        return p;
    }

    // The decoded picture behind a glTF texture, or null when `index` is negative, meaning the
    // material has none.
    std::shared_ptr<Texture> TextureOf(int index) {
        if (index < 0) return nullptr;
        if (size_t(index) >= m_.textures.size()) Fail("no texture " + std::to_string(index));
        const tg::Texture& t = m_.textures[size_t(index)];
        if (t.source < 0 || size_t(t.source) >= m_.images.size())
            Fail("texture " + std::to_string(index) + " has no picture");
        // Cached by picture, not by texture, so textures that name the same picture share one
        // Texture object and it is decoded once. `images_` must already be sized, which
        // ReadMaterials does first.
        auto& cached = images_[size_t(t.source)];
        if (!cached) {
            const tg::Image& img = m_.images[size_t(t.source)];
            std::string error;
            cached = DecodeImage(
                img.image.data(), img.image.size(),
                out_.name + "#" + (img.name.empty() ? std::to_string(t.source) : img.name), error);
            if (!cached) Fail("picture " + std::to_string(t.source) + ": " + error);
            if (t.sampler >= 0 && size_t(t.sampler) < m_.samplers.size() &&
                m_.samplers[size_t(t.sampler)].wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE)
                cached->repeat = false;
        }
        return cached;
    }

    // Missing or non-finite components fall back to 1, or to `alpha` for the fourth; the others
    // are clamped to 0..1. An empty list therefore gives white.
    static Color ColorOf(const std::vector<double>& f, float alpha) {
        auto at = [&](size_t i, float d) {
            return i < f.size() && std::isfinite(f[i]) ? std::clamp(float(f[i]), 0.0f, 1.0f) : d;
        };
        return {at(0, 1), at(1, 1), at(2, 1), at(3, alpha)};
    }

    // An emissive picture's average colour: the mesh shader adds one glow colour a material.
    static Color MeanColor(const Texture& t) {
        double sum[3] = {};
        const size_t n = size_t(t.width) * size_t(t.height);
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) sum[c] += t.pixels[i * 4 + size_t(c)];
        // The sums are of bytes, so 255 per pixel scales them to 0..1: one white and one black
        // pixel give 255 / (255 * 2) = 0.5. A picture without pixels gives black instead of a
        // division by zero.
        const double k = n ? 1.0 / (255.0 * double(n)) : 0.0;
        return {float(sum[0] * k), float(sum[1] * k), float(sum[2] * k), 1.0f};
    }

    void ReadMaterials() {
        images_.assign(m_.images.size(), nullptr);
        // Pushes one material for each in the file, in the same order, so a primitive's material
        // number can index out_.materials directly.
        for (size_t i = 0; i < m_.materials.size(); ++i) {
            const tg::Material& g = m_.materials[i];
            const bool blend = g.alphaMode == "BLEND";
            auto mat =
                std::make_shared<Material>(blend ? ShaderKind::Transparent : ShaderKind::Lit);
            mat->name = out_.name + "/" + g.name;
            mat->SetColor("_Color", ColorOf(g.pbrMetallicRoughness.baseColorFactor, 1.0f));
            mat->mainTexture = TextureOf(g.pbrMetallicRoughness.baseColorTexture.index);
            Color glow = ColorOf(g.emissiveFactor, 1.0f);
            // ColorOf turns a missing factor into white, which would make the material glow fully;
            // without a complete factor there is no glow.
            if (g.emissiveFactor.size() < 3) glow = Color{0, 0, 0, 1};
            // The factor scales the picture, so a black factor leaves no glow whatever the picture
            // shows.
            if (auto t = TextureOf(g.emissiveTexture.index)) glow = glow * MeanColor(*t);
            mat->emission = {glow.r, glow.g, glow.b, 1.0f};
            mat->doubleSided = g.doubleSided;
            // The first material with this name wins; later ones of the same name are ordinary
            // materials.
            if (g.name == "Team" && out_.teamMaterial < 0) out_.teamMaterial = int(i);
            out_.materials.push_back(std::move(mat));
        }
        defaultMaterial_ = -1;
    }

    // Index of a plain lit material for primitives that name none. It is created on first use,
    // shared afterwards, and appended behind the file's materials so that their numbers do not
    // shift.
    int DefaultMaterial() {
        if (defaultMaterial_ < 0) {
            auto mat = std::make_shared<Material>(ShaderKind::Lit);
            mat->name = out_.name + "/Default";
            defaultMaterial_ = int(out_.materials.size());
            out_.materials.push_back(std::move(mat));
        }
        return defaultMaterial_;
    }

    void ReadMeshes() {
        for (size_t i = 0; i < m_.meshes.size(); ++i) {
            ModelMesh mesh;
            const tg::Mesh& g = m_.meshes[i];
            for (size_t p = 0; p < g.primitives.size(); ++p) {
                const tg::Primitive& prim = g.primitives[p];
                // An unset mode (-1) counts as triangles. Points, lines, strips and fans are
                // skipped, so a part's index in ModelMesh can be lower than its primitive's index
                // in the file.
                if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) continue;
                const std::string name = "mesh \"" + g.name + "\" part " + std::to_string(p);
                ModelPart part;
                part.mesh = ReadPrimitive(prim, name);
                part.mesh->name = out_.name + "/" + g.name;
                if (prim.material >= 0 && size_t(prim.material) >= out_.materials.size())
                    Fail(name + " names material " + std::to_string(prim.material) +
                         ", which does not exist");
                part.material = prim.material >= 0 ? prim.material : DefaultMaterial();
                mesh.parts.push_back(std::move(part));
            }
            // Pushed even when no part was kept, because nodes refer to meshes by their number in
            // the file.
            out_.meshes.push_back(std::move(mesh));
        }
    }

    // Accessor number of a named vertex attribute, or -1 when the primitive lacks it.
    int Attribute(const tg::Primitive& p, const char* name) const {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    }

    // Builds one mesh from a primitive. The number of positions, n, sets the size for the other
    // attributes, and one that differs from it fails the file. The buffer `v` is refilled by each
    // read, so its contents must be used before the next one.
    std::shared_ptr<Mesh> ReadPrimitive(const tg::Primitive& p, const std::string& name) {
        auto mesh = std::make_shared<Mesh>();
        std::vector<double> v;
        const int pos = Attribute(p, "POSITION");
        if (pos < 0) Fail(name + " has no positions");
        const size_t n = acc_.Read(pos, 3, (name + " positions").c_str(), v, kMaxVertices);
        mesh->vertices.resize(n);
        for (size_t i = 0; i < n; ++i)
            mesh->vertices[i] = MirrorPoint(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]);
        if (int a = Attribute(p, "NORMAL"); a >= 0) {
            if (acc_.Read(a, 3, (name + " normals").c_str(), v, kMaxVertices) != n)
                Fail(name + ": normals and positions differ in number");
            mesh->normals.resize(n);
            for (size_t i = 0; i < n; ++i)
                mesh->normals[i] = MirrorPoint(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]).normalized();
        }
        ReadUv(p, "TEXCOORD_0", n, name, mesh->uv);
        ReadUv(p, "TEXCOORD_1", n, name, mesh->uv2);
        if (int a = Attribute(p, "COLOR_0"); a >= 0) {
            // Colours may be RGB or RGBA, so the accessor's type is looked at first. A number
            // outside the accessor list gives width 4 here and then fails inside Read.
            const int width =
                Components(m_.accessors.size() > size_t(a) ? m_.accessors[size_t(a)].type : 0) == 3
                    ? 3
                    : 4;
            if (acc_.Read(a, width, (name + " colours").c_str(), v, kMaxVertices) != n)
                Fail(name + ": colours and positions differ in number");
            mesh->colors.resize(n);
            for (size_t i = 0; i < n; ++i) {
                const double* c = &v[i * size_t(width)];
                mesh->colors[i] = {float(c[0]), float(c[1]), float(c[2]),
                                   width == 4 ? float(c[3]) : 1.0f};
            }
        }
        ReadSkinWeights(p, n, name, *mesh);
        ReadIndices(p, n, name, mesh->indices);
        // Runs after the indices are in place, since face normals can be computed only from
        // complete triangles.
        if (mesh->normals.empty()) mesh->RecalculateNormals();
        mesh->MarkChanged();
        return mesh;
    }

    void ReadUv(const tg::Primitive& p, const char* attr, size_t n, const std::string& name,
                std::vector<Vector2>& out) {
        // A missing attribute leaves `out` empty, which is how a mesh without this set of
        // coordinates is told apart.
        const int a = Attribute(p, attr);
        if (a < 0) return;
        std::vector<double> v;
        if (acc_.Read(a, 2, (name + " " + attr).c_str(), v, kMaxVertices) != n)
            Fail(name + ": " + attr + " and positions differ in number");
        out.resize(n);
        // Pictures are stored bottom row first, so v counts from the bottom.
        for (size_t i = 0; i < n; ++i) out[i] = {float(v[i * 2]), float(1.0 - v[i * 2 + 1])};
    }

    // Fills four joints and four weights a vertex, or leaves both lists empty for a primitive
    // without skinning; ReadDraws tests for those empty lists.
    void ReadSkinWeights(const tg::Primitive& p, size_t n, const std::string& name, Mesh& mesh) {
        std::vector<double> v;
        // Some files carry a second set of weights filled with zeros. That is harmless and
        // accepted; a single weight above zero there means a fifth joint that could not be kept.
        if (int a = Attribute(p, "WEIGHTS_1"); a >= 0) {
            acc_.Read(a, 4, (name + " second weights").c_str(), v, kMaxVertices);
            if (std::any_of(v.begin(), v.end(), [](double w) { return w > 0; }))
                Fail(name + " has more than 4 joints a vertex");
        }
        const int ja = Attribute(p, "JOINTS_0"), wa = Attribute(p, "WEIGHTS_0");
        if (ja < 0 && wa < 0) return;
        if (ja < 0 || wa < 0) Fail(name + " has joints without weights or weights without joints");
        std::vector<double> j;
        if (acc_.Read(ja, 4, (name + " joints").c_str(), j, kMaxVertices) != n ||
            acc_.Read(wa, 4, (name + " weights").c_str(), v, kMaxVertices) != n)
            Fail(name + ": joints, weights and positions differ in number");
        mesh.joints.resize(n);
        mesh.weights.resize(n);
        for (size_t i = 0; i < n; ++i) {
            float w[4], sum = 0;
            for (int k = 0; k < 4; ++k) {
                const double joint = j[i * 4 + size_t(k)];
                // Negative weights count as zero, so the sum below cannot cancel out to zero
                // between positive and negative ones.
                w[k] = std::max(float(v[i * 4 + size_t(k)]), 0.0f);
                // An index is tested only where its weight counts, as files may leave junk in
                // unused slots. The test comes before the narrowing to uint8_t below, which could
                // otherwise turn a large index into a valid-looking one.
                if (w[k] > 0 && (joint < 0 || joint >= kMaxSkinJoints))
                    Fail(name + " uses joint " + std::to_string(int64_t(joint)) +
                         ", more than the " + std::to_string(kMaxSkinJoints) +
                         " the skinning shader takes");
                // Unused slots get joint 0, so the joint check in ReadDraws does not trip over
                // them, and a vertex without weights ends up on joint 0 of its skin.
                mesh.joints[i][size_t(k)] = w[k] > 0 ? uint8_t(joint) : 0;
                // Weights of 2, 1, 1, 0 sum to 4 and are stored as 0.5, 0.25, 0.25, 0.
                sum += w[k];
            }
            // Weights sum to one, so a vertex keeps its size; one with none follows its first.
            if (sum <= 0)
                mesh.weights[i] = {1, 0, 0, 0};
            else
                mesh.weights[i] = {w[0] / sum, w[1] / sum, w[2] / sum, w[3] / sum};
        }
    }

    void ReadIndices(const tg::Primitive& p, size_t n, const std::string& name,
                     std::vector<uint32_t>& out) {
        // Without an index list the vertices are taken in order, three to a triangle.
        if (p.indices < 0) {
            for (size_t i = 0; i < n; ++i) out.push_back(uint32_t(i));
        } else {
            std::vector<double> v;
            acc_.Read(p.indices, 1, (name + " indices").c_str(), v, kMaxIndices);
            out.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                // Must hold for each index before the cast, as later code looks vertices up by it.
                // Indices are read as doubles, which hold 32-bit values exactly.
                if (v[i] < 0 || v[i] >= double(n))
                    Fail(name + " has an index outside its vertices");
                out[i] = uint32_t(v[i]);
            }
        }
        // The corners keep their order: a triangle counter-clockwise from its front in the
        // file's right-handed frame is so in the mirrored left-handed one too (the engine's
        // winding rule is the mirror of glTF's).
        out.resize(out.size() - out.size() % 3);
    }

    void ReadSkins() {
        for (size_t s = 0; s < m_.skins.size(); ++s) {
            const tg::Skin& g = m_.skins[s];
            const std::string name =
                "skin " + std::to_string(s) + (g.name.empty() ? "" : " \"" + g.name + "\"");
            if (g.joints.size() > size_t(kMaxSkinJoints))
                Fail(name + " has " + std::to_string(g.joints.size()) + " joints, more than the " +
                     std::to_string(kMaxSkinJoints) + " the skinning shader takes");
            ModelSkin skin;
            for (int j : g.joints) {
                // A joint has to be a node of the loaded scene, because its movement comes from
                // that node's place in the tree.
                if (j < 0 || size_t(j) >= nodeOf_.size() || nodeOf_[size_t(j)] < 0)
                    Fail(name + " names joint node " + std::to_string(j) +
                         ", which is not in the scene");
                skin.joints.push_back(nodeOf_[size_t(j)]);
            }
            // glTF lets a skin leave out its inverse bind matrices, which then count as identity.
            skin.inverseBind.assign(skin.joints.size(), Matrix4x4::identity());
            if (g.inverseBindMatrices >= 0) {
                std::vector<double> v;
                // The matrices are matched to the joints by position, so the counts must agree.
                if (acc_.Read(g.inverseBindMatrices, 16, (name + " inverse bind matrices").c_str(),
                              v, kMaxSkinJoints) != skin.joints.size())
                    Fail(name + ": joints and inverse bind matrices differ in number");
                for (size_t j = 0; j < skin.joints.size(); ++j)
                    skin.inverseBind[j] = MirrorMatrix(&v[j * 16]);
            }
            out_.skins.push_back(std::move(skin));
        }
    }

    // Lists what to draw: one entry for each part of a node's mesh, in node order. A mesh with 3
    // parts used by 2 nodes gives 6 draws.
    void ReadDraws() {
        for (size_t n = 0; n < out_.nodes.size(); ++n) {
            const tg::Node& g = m_.nodes[size_t(gltfNode_[n])];
            if (g.mesh < 0) continue;
            if (size_t(g.mesh) >= out_.meshes.size())
                Fail("node \"" + g.name + "\" names mesh " + std::to_string(g.mesh) +
                     ", which does not exist");
            if (g.skin >= 0 && size_t(g.skin) >= out_.skins.size())
                Fail("node \"" + g.name + "\" names skin " + std::to_string(g.skin) +
                     ", which does not exist");
            out_.nodes[n].mesh = g.mesh;
            out_.nodes[n].skin = g.skin;
            const ModelMesh& mesh = out_.meshes[size_t(g.mesh)];
            for (size_t p = 0; p < mesh.parts.size(); ++p) {
                const Mesh& part = *mesh.parts[p].mesh;
                // A part without joints is drawn rigidly by its node even if the node names a
                // skin, and a part with joints does the same when the node names none.
                const bool skinned = g.skin >= 0 && !part.joints.empty();
                if (skinned) {
                    // Tested here because a mesh does not know its skin; only the node pairs them,
                    // and the same mesh may be used with skins of different sizes.
                    const size_t joints = out_.skins[size_t(g.skin)].joints.size();
                    for (const auto& j : part.joints)
                        for (uint8_t k : j)
                            if (k >= joints)
                                Fail("mesh of node \"" + g.name + "\" uses joint " +
                                     std::to_string(k) + " of a skin of " + std::to_string(joints));
                }
                out_.draws.push_back({int(n), g.mesh, int(p), skinned ? g.skin : -1});
            }
        }
    }

    // Turns each animation into a clip, pushed even if no channel was kept, so clip numbers match
    // the file's animation numbers.
    void ReadClips() {
        for (size_t a = 0; a < m_.animations.size(); ++a) {
            const tg::Animation& g = m_.animations[a];
            ModelClip clip;
            clip.name = g.name;
            const std::string name = "animation \"" + g.name + "\"";
            bool any = false;
            for (const tg::AnimationChannel& ch : g.channels) {
                ChannelPath path;
                if (ch.target_path == "translation")
                    path = ChannelPath::Translation;
                else if (ch.target_path == "rotation")
                    path = ChannelPath::Rotation;
                else if (ch.target_path == "scale")
                    path = ChannelPath::Scale;
                else
                    continue;  // morph weights: not used here
                if (ch.target_node < 0 || size_t(ch.target_node) >= nodeOf_.size())
                    Fail(name + " moves node " + std::to_string(ch.target_node) +
                         ", which does not exist");
                // The channel is dropped rather than refused: a file may animate nodes of another
                // scene.
                if (nodeOf_[size_t(ch.target_node)] < 0) continue;  // outside the scene
                if (ch.sampler < 0 || size_t(ch.sampler) >= g.samplers.size())
                    Fail(name + " has a channel without a sampler");
                const tg::AnimationSampler& s = g.samplers[size_t(ch.sampler)];
                ModelChannel c;
                c.node = nodeOf_[size_t(ch.target_node)];
                c.path = path;
                // Anything other than STEP is played linearly, cubic keys included.
                c.interpolation = s.interpolation == "STEP" ? ChannelInterpolation::Step
                                                            : ChannelInterpolation::Linear;
                std::vector<double> t, v;
                const size_t keys =
                    acc_.Read(s.input, 1, (name + " key times").c_str(), t, kMaxKeys);
                // Four numbers for a quaternion, three for a translation or scale.
                const int width = path == ChannelPath::Rotation ? 4 : 3;
                const size_t values =
                    acc_.Read(s.output, width, (name + " key values").c_str(), v, 3 * kMaxKeys);
                // Cubic keys carry in- and out-tangents around each value: the values alone
                // are played linearly.
                const size_t per = s.interpolation == "CUBICSPLINE" ? 3 : 1;
                // Ensures that there is a first and a last key for the clip's range and that the
                // element lookup below stays inside `v`.
                if (keys == 0 || values != keys * per)
                    Fail(name + ": key times and values differ in number");
                for (size_t k = 0; k < keys; ++k) {
                    // Equal neighbouring times are let through; only a step backwards fails.
                    if (k > 0 && t[k] < t[k - 1]) Fail(name + " has key times that go backwards");
                    // Skips the in-tangent of a cubic key. For key 2 of a cubic rotation this is
                    // (2 * 3 + 1) * 4 = 28, the first number of its value; a plain rotation key 2
                    // starts at 8.
                    const double* e = &v[(k * per + (per == 3 ? 1 : 0)) * size_t(width)];
                    c.times.push_back(float(t[k]));
                    if (path == ChannelPath::Rotation) {
                        // Keys need the same mirroring as the rest pose in PoseOf, or a node would
                        // jump when a clip starts. Scale keys are copied unchanged for the same
                        // reason as there.
                        const Quaternion q = MirrorRotation(e[0], e[1], e[2], e[3]);
                        c.values.push_back({q.x, q.y, q.z, q.w});
                    } else if (path == ChannelPath::Translation) {
                        const Vector3 p = MirrorPoint(e[0], e[1], e[2]);
                        c.values.push_back({p.x, p.y, p.z, 0});
                    } else {
                        c.values.push_back({float(e[0]), float(e[1]), float(e[2]), 0});
                    }
                }
                // The clip spans its channels: key times of 0.5 to 2 and of 0 to 1.5 give 0 to 2.
                // Times do not go backwards, so the first and last keys are each channel's limits.
                clip.start = any ? std::min(clip.start, c.times.front()) : c.times.front();
                clip.end = any ? std::max(clip.end, c.times.back()) : c.times.back();
                any = true;
                clip.channels.push_back(std::move(c));
            }
            out_.clips.push_back(std::move(clip));
        }
    }

    // Bounds of the whole model in its rest pose, joined from the bounds of its draws. Binding a
    // pose needs the finished node list, and UpdateGlobals must run before globals() is read.
    void ComputeBounds() {
        ModelPose pose;
        pose.Bind(out_);
        pose.UpdateGlobals();
        bool any = false;
        for (const ModelDraw& d : out_.draws) {
            const Mesh& mesh = out_.meshOf(d);
            // An empty mesh would pull the bounds towards a point where nothing is drawn.
            if (mesh.vertices.empty()) continue;
            // A skinned mesh's vertices are given in its bind pose, which is model space.
            const Bounds b =
                d.skin >= 0 ? mesh.bounds : mesh.bounds.Transformed(pose.globals()[size_t(d.node)]);
            // The first box is assigned, not merged, so the initial value of out_.bounds does not
            // count as part of the model.
            if (any)
                out_.bounds.Encapsulate(b);
            else
                out_.bounds = b;
            any = true;
        }
    }

    const tg::Model& m_;
    Accessors acc_;
    Model& out_;
    std::vector<int> nodeOf_;    // glTF node -> ours (-1: not in the scene)
    std::vector<int> gltfNode_;  // ours -> glTF node
    std::vector<std::shared_ptr<Texture>> images_;
    int defaultMaterial_ = -1;
};

}  // namespace

// Returns the finished model, or null with the reason in `error`. On success `error` is left as it
// was, so callers should test the returned pointer.
std::shared_ptr<Model> ReadGlb(const uint8_t* bytes, size_t size, const std::string& name,
                               std::string& error) {
    try {
        if (!bytes) Fail("no data");
        CheckContainer(bytes, size);
        if (size > std::numeric_limits<unsigned int>::max()) Fail("the file is too large");
        tg::TinyGLTF loader;
        // Must be set before loading, since tinygltf hands pictures to this function while it
        // parses.
        loader.SetImageLoader(KeepImageBytes, nullptr);
        tg::Model gltf;
        std::string err, warn;
        if (!loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes, unsigned(size), "",
                                         tg::REQUIRE_VERSION)) {
            while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
            Fail("not a readable glTF file: " + (err.empty() ? std::string("unknown fault") : err));
        }
        auto model = std::make_shared<Model>();
        model->name = name;
        Reader(gltf, *model).Run();
        return model;
    } catch (const Bad& b) {
        error = b.message;
    } catch (const std::exception& e) {
        error = std::string("not a readable glTF file: ") + e.what();
    }
    return nullptr;
}

}  // namespace engine
