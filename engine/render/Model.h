#pragma once
// A model read from a glTF file, already in the engine's left-handed frame: its node tree, one
// engine Mesh per drawn primitive, materials, skins and animation clips. Posing it is plain
// maths (ModelPose), so tests and benchmarks need no renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// The skinning shader's joint matrices: a skin may use no more.
constexpr int kMaxSkinJoints = 48;

struct NodePose {
    Vector3 translation;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};

struct ModelNode {
    std::string name;
    int parent = -1;  // nodes are ordered parents first
    NodePose rest;
    int mesh = -1;  // into Model::meshes
    int skin = -1;  // into Model::skins
};

// One drawn primitive of a mesh.
struct ModelPart {
    std::shared_ptr<Mesh> mesh;
    int material = 0;  // into Model::materials
};

struct ModelMesh {
    std::vector<ModelPart> parts;
};

struct ModelSkin {
    std::vector<int> joints;  // node indices
    std::vector<Matrix4x4> inverseBind;
};

enum class ChannelPath : uint8_t { Translation, Rotation, Scale };
enum class ChannelInterpolation : uint8_t { Linear, Step };

struct ModelChannel {
    int node = 0;
    ChannelPath path = ChannelPath::Translation;
    ChannelInterpolation interpolation = ChannelInterpolation::Linear;
    std::vector<float> times;     // seconds, increasing
    std::vector<Vector4> values;  // xyz, or a rotation's xyzw; one per time
};

struct ModelClip {
    std::string name;
    float start = 0, end = 0;  // seconds of the file's timeline its keys span
    std::vector<ModelChannel> channels;
};

// What one drawing of the model consists of: a node's mesh part.
struct ModelDraw {
    int node = 0;
    int mesh = 0;
    int part = 0;
    int skin = -1;
};

class Model {
  public:
    std::string name;  // resource path
    std::string file;  // where it was read from, for messages
    std::vector<ModelNode> nodes;
    std::vector<ModelMesh> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    int teamMaterial = -1;  // the material named "Team", if any
    std::vector<ModelSkin> skins;
    std::vector<ModelClip> clips;
    std::vector<ModelDraw> draws;
    Bounds bounds;  // the bind pose in model space

    const ModelClip* FindClip(std::string_view clipName) const;
    const Mesh& meshOf(const ModelDraw& d) const {
        return *meshes[size_t(d.mesh)].parts[size_t(d.part)].mesh;
    }
    int materialOf(const ModelDraw& d) const {
        return meshes[size_t(d.mesh)].parts[size_t(d.part)].material;
    }
};

// One clip's share of a pose: `normalizedTime` 0..1 runs over the clip's start..end.
struct ClipSample {
    const ModelClip* clip = nullptr;  // nullptr: the rest pose
    float normalizedTime = 0;
    float weight = 0;
};

// Works out a model's pose into buffers sized once, so a steady frame allocates nothing.
class ModelPose {
  public:
    void Bind(const Model& model);
    // Local poses of every node: the clips blended by their weights (made to sum to one); nodes
    // or paths no clip moves keep their rest pose.
    void Sample(const ClipSample* samples, int count);
    // Model-space matrices of every node from the local poses.
    void UpdateGlobals();
    // Skin `skin`'s joint matrices (model space), one per joint, into `out`.
    void JointMatrices(int skin, Matrix4x4* out) const;

    const std::vector<NodePose>& locals() const { return locals_; }
    const std::vector<Matrix4x4>& globals() const { return globals_; }

  private:
    const Model* model_ = nullptr;
    std::vector<NodePose> locals_;
    std::vector<Matrix4x4> globals_;
    struct Accum {
        Vector3 t, s;
        Vector4 r;
        float wt = 0, wr = 0, ws = 0;
    };
    std::vector<Accum> accum_;
};

// The value of a channel at `time` (clamped to its keys).
Vector4 SampleChannel(const ModelChannel& c, float time);

}  // namespace engine
