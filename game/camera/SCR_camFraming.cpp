/*
 * Each frame works out the lean, pull-back and lift it wants, eases the current values toward them
 * and writes their sum into the stage camera's framingOffset. It does not move the camera itself:
 * SCR_camStage adds the offset when it next works out where to follow. Without a stage camera, a
 * Camera and a target, Update changes nothing.
 */
#include "game/camera/SCR_camFraming.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/camera/SCR_camStage.h"
#include "game/characters/SCR_character.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

namespace {

constexpr int kSearchSteps = 12;  // halvings of the pull-back range: well under a centimetre
constexpr float kRest = 1e-3f;    // below this the offset is the plain one again

}  // namespace

void SCR_camFraming::Start() {
    stageCam_ = GetComponent<SCR_camStage>();
    camera_ = GetComponent<Camera>();
    if (!stageCam_) return;
    // The fit is measured with the aimed rotation, not the current one, so it does not shift while
    // the view still turns out of the intro.
    view_ = Quaternion::Euler(stageCam_->rotDefault);
    // In place from the start: the intro glides straight to it.
    if (!stageCam_->inPlay()) {
        lift_ = introLift;
        stageCam_->framingOffset = lift_;
    }
}

// `best` starts at `reach`, so a foe exactly that far still counts; of two equally near, the later
// in the list wins.
SCR_character* SCR_camFraming::FramedFoe(const Vector3& hero) const {
    SCR_stage* stage = SCR_stage::curStage().get();
    if (!stage) return nullptr;
    SCR_character* nearest = nullptr;
    float best = reach;
    for (const Ref<SCR_enemyAI>& ai : stage->currentEnemies) {
        SCR_character* c = ai ? ai->Character() : nullptr;
        if (!c || c->stunned == Stun::Dead) continue;
        const Transform* t = c->transform();
        if (t->lossyScale().y < bigScale) continue;
        Vector3 d = t->position() - hero;
        d.y = 0;
        const float distance = d.magnitude();
        if (distance <= best) best = distance, nearest = c;
    }
    return nearest;
}

// Projects `p` to picture shares, 0 to 1 from the bottom and from the left. With a 45 degree field
// of view, a point 10 ahead and 2 up gives 0.5 + 0.5 * 2 / (10 * 0.414), about 0.74.
float SCR_camFraming::ViewportY(const Vector3& eye, const Vector3& p, float& x) const {
    const Vector3 v = Quaternion::Inverse(view_) * (p - eye);
    if (v.z <= 0.01f) {
        x = 0.5f;
        return -1;  // behind the eye: never fits
    }
    const float halfHeight = Mathf::Tan(0.5f * camera_->fieldOfView * Mathf::Deg2Rad);
    x = 0.5f + 0.5f * v.x / (v.z * halfHeight * camera_->aspect());
    return 0.5f + 0.5f * v.y / (v.z * halfHeight);
}

bool SCR_camFraming::Fits(const Vector3& eye, const Vector3& hero, const Vector3& foe,
                          float foeHeight) const {
    const Vector3 up = Vector3::up();
    struct Point {
        Vector3 at;
        float low, high;
    } points[] = {{hero, heroLow, heroHigh},
                  {hero + up * heroTop, heroLow, heroHigh},
                  {foe, foeLow, foeHigh},
                  {foe + up * foeHeight, foeLow, foeHigh}};
    for (const Point& p : points) {
        float x = 0;
        const float y = ViewportY(eye, p.at, x);
        if (y < p.low || y > p.high || x < sideMargin || x > 1 - sideMargin) return false;
    }
    return true;
}

// Bisects between a distance that fails and one that fits, taking it that once the pair fits,
// backing off further keeps it fitting. With a maximum of 12 it tries 6, then 3 or 9. It returns
// `hi`, the end known to fit; when even the maximum fails, it settles for the maximum.
float SCR_camFraming::PullBackFor(const Vector3& hero, const Vector3& foe, float foeHeight,
                                  const Vector3& shift) const {
    const Vector3 back = view_ * Vector3::back();
    const Vector3 eye = hero + stageCam_->offsetDefault + lift_ + shift;
    if (Fits(eye, hero, foe, foeHeight)) return 0;
    if (!Fits(eye + back * pullBackMax, hero, foe, foeHeight)) return pullBackMax;
    float lo = 0, hi = pullBackMax;
    for (int i = 0; i < kSearchSteps; ++i) {
        const float mid = 0.5f * (lo + hi);
        (Fits(eye + back * mid, hero, foe, foeHeight) ? hi : lo) = mid;
    }
    return hi;
}

void SCR_camFraming::Update() {
    if (!stageCam_ || !camera_) return;
    const Transform* target = stageCam_->targetTransform();
    if (!target) return;
    const Vector3 hero = target->position();
    Vector3 wantShift = Vector3::zero();
    float wantPull = 0;
    if (SCR_character* foe = FramedFoe(hero)) {
        const Vector3 at = foe->transform()->position();
        Vector3 toward = at - hero;
        toward.y = 0;
        wantShift = toward * lean;
        wantPull = PullBackFor(hero, at, foeTop * foe->transform()->lossyScale().y, wantShift);
    }
    const Vector3 wantLift = stageCam_->inPlay() ? Vector3::zero() : introLift;
    // The exponential keeps the easing independent of the frame rate: at a rate of 2.5, 0.1 s
    // covers about 22% of the gap, in one frame or in several.
    const float f = 1 - Mathf::Exp(-easeRate * Time::deltaTime());
    shift_ = Vector3::Lerp(shift_, wantShift, f);
    pull_ = Mathf::Lerp(pull_, wantPull, f);
    lift_ = Vector3::Lerp(lift_, wantLift, f);
    // Easing alone would only creep toward its goal, so tiny remainders snap to rest. The snapped
    // offset is written once, and later frames return early.
    if (pull_ < kRest && shift_.sqrMagnitude() < kRest * kRest &&
        (lift_ - wantLift).sqrMagnitude() < kRest * kRest) {
        if (pull_ == 0 && shift_ == Vector3::zero() && lift_ == wantLift) return;
        pull_ = 0;
        shift_ = Vector3::zero();
        lift_ = wantLift;
    }
    stageCam_->framingOffset = lift_ + shift_ + view_ * Vector3::back() * pull_;
    // The stage's margins are measured under the hero: with the offset they move along.
    stageCam_->UpdateEdgeLimit();
}

}  // namespace bladebolt
