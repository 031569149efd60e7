#pragma once
// Draws a model read from a glTF file, posed by the clips of the Animation on the same object:
// the clip named like each state plays stretched over the state's length (its normalised time
// 0..1 runs over the clip's keys), and when the leading state changes the previous one fades
// out over `crossFade` seconds. Without an Animation the model keeps its rest pose.
//
// The first material is the model's "Team" material (a plain white tint of every part when the
// model has none), with `color` multiplied in, so flashes and fades through material() change it:
// below full alpha the whole model is drawn see-through with it.
// A `lightmap` is sampled with the second uv set and replaces the per-pixel light sums.
//
// An `outline` above zero draws a shell of `outlineColor` that wide around the figure (pixels on
// a 720-line screen, as many more on a taller one), so it reads on floors of any colour, its
// own included.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"

namespace engine {

class Animation;
class RenderSystem;

class ModelRenderer final : public Renderer {
    BB_COMPONENT(ModelRenderer)
  public:
    std::shared_ptr<Model> model;
    std::shared_ptr<Texture> lightmap;
    float crossFade = 0.1f;
    Color color = Color::white();
    float outline = 0;
    Color outlineColor{0.06f, 0.05f, 0.07f, 1.0f};

    ModelRenderer() = default;
    // Clones copy the content fields and start with a fresh pose.
    ModelRenderer(const ModelRenderer& o);

    // Changes the model (from code): the first material becomes its team material again.
    void SetModel(std::shared_ptr<Model> m);

    // The rest pose's box in the world (blob shadows, what the game asks).
    Bounds bounds() const override;

    // This frame's pose from the Animation; the render system calls it after LateUpdate.
    void ApplyPose(float deltaTime);
    // World matrices of the draws and the skins' joint matrices for this frame's pose.
    void PrepareDraws() const;

    // Per draw of the model, valid after PrepareDraws.
    const Matrix4x4& drawMatrix(size_t draw) const { return drawWorld_[draw]; }
    const Bounds& drawBounds(size_t draw) const { return drawBounds_[draw]; }
    const Material& drawMaterial(size_t draw) const;
    Color drawTint(size_t draw) const;
    // The skin's joint matrices of a skinned draw (model space), or nullptr.
    const Matrix4x4* drawJoints(size_t draw, uint32_t& count) const;
    // The clips of this frame's pose and their weights (summing to one).
    const std::vector<ClipSample>& samples() const { return samples_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Bind() const;
    void SetUpTeamMaterial();
    void BindAnimation(const Animation& a);
    const ModelClip* ClipOf(int state) const;

    mutable bool bound_ = false;
    mutable ModelPose pose_;
    mutable std::vector<Matrix4x4> drawWorld_;
    mutable std::vector<Bounds> drawBounds_;
    mutable std::vector<Matrix4x4> joints_;
    mutable std::vector<uint32_t> skinFirst_;  // per skin, into joints_
    bool posed_ = false;
    Ref<Animation> animation_;
    bool lookedForAnimation_ = false;
    std::vector<const ModelClip*> clipOfState_;
    std::vector<ClipSample> samples_;
    int current_ = -1, previous_ = -1;
    float currentTime_ = 0, previousTime_ = 0, fade_ = 0;
    RenderSystem* system_ = nullptr;

  private:
    template <class>
    friend class RegisteredList;
    ListSlot listSlot_;  // in the render system's list while enabled
};

}  // namespace engine
