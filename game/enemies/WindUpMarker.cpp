#include "game/enemies/WindUpMarker.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"

namespace bladebolt {

using namespace engine;

namespace {

// Amber reads against the ground and apart from both sides' colours for every kind of colour
// vision; the ring starts wide and faint and closes in as the blow nears.
constexpr Color kWarning{1.0f, 0.72f, 0.1f, 1.0f};
constexpr float kWideScale = 0.32f;
constexpr float kTightScale = 0.18f;
constexpr float kGroundLift = 0.04f;

}  // namespace

bool WindUpMarker::Make(Transform* owner) {
    tried_ = true;
    std::shared_ptr<Template> t = Resources::Load<Template>(kTemplate);
    if (!t || !t->root() || !owner) return false;
    GameObject* ring =
        owner->runtime()->Instantiate(*t->root(), owner->position(), Quaternion::identity());
    ring->transform()->SetParent(owner, true);
    marker_ = ring;
    if (auto* r = ring->GetComponent<Renderer>()) material_ = r->material();
    return true;
}

void WindUpMarker::Show(Transform* owner, float progress) {
    if (!marker_ && (tried_ || !Make(owner))) return;
    const float p = Mathf::Clamp01(progress);
    if (!marker_->activeSelf()) marker_->SetActive(true);
    Transform* t = marker_->transform();
    const Vector3 at = owner->position();
    t->SetPositionAndRotation({at.x, kGroundLift, at.z}, Quaternion::identity());
    const float s = Mathf::Lerp(kWideScale, kTightScale, p);
    t->SetLocalScale({s, 1, s});
    if (material_)
        material_->SetColor("_TintColor", {kWarning.r, kWarning.g, kWarning.b, 0.35f + 0.6f * p});
}

void WindUpMarker::Hide() {
    if (marker_ && marker_->activeSelf()) marker_->SetActive(false);
}

}  // namespace bladebolt
