/*
 * Drives the rig from two numbers: target_ is where the show or hide is heading and shown_ is how
 * far it has come, and Apply turns them into alpha, touch blocking and child positions. Initialize
 * must run before Apply has anything to slide, which Awake sees to. Axis and button queries by
 * name go to the collected sticks and buttons, while the input system holds a plain pointer to the
 * rig, withdrawn when the rig is disabled or destroyed.
 */
#include "engine/ui/touch/TouchControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/touch/TouchButton.h"
#include "engine/ui/touch/TouchStick.h"

namespace engine {

TouchControls::~TouchControls() {
    if (!wasActiveRig_) return;
    // Another rig may have taken over since, and its registration must stay.
    if (InputSystem* in = InputSystem::Current(); in && in->virtualInput() == this)
        in->SetVirtualInput(nullptr);
}

void TouchControls::Awake() {
    Initialize();
    shown_ = target_ = startVisible ? 1.0f : 0.0f;
    Apply();
}

void TouchControls::Initialize() {
    std::vector<TouchStick*> sticks;
    std::vector<TouchButton*> buttons;
    gameObject()->GetComponentsInChildren(sticks, true);
    gameObject()->GetComponentsInChildren(buttons, true);
    sticks_.assign(sticks.begin(), sticks.end());
    buttons_.assign(buttons.begin(), buttons.end());
    // Rest positions are recorded once only. Apply moves the children, so recording again while
    // hidden would take places 120 units too low, at the default slideDistance, as the new rest.
    if (!initialized_) {
        for (Transform* child : transform()->children()) {
            sliding_.emplace_back(child);
            restPositions_.push_back(child->localPosition());
        }
        if (!GetComponent<CanvasGroup>()) gameObject()->AddComponent<CanvasGroup>();
        initialized_ = true;
    }
    ResetState();
}

void TouchControls::ShowControls(bool animate) {
    target_ = 1;
    if (!animate || fadeDuration <= 0) shown_ = 1;
    Apply();
}

void TouchControls::HideControls(bool animate) {
    target_ = 0;
    // Held controls are let go as the hide begins, so a stick doesn't keep steering during the
    // fade.
    ResetState();
    if (!animate || fadeDuration <= 0) shown_ = 0;
    Apply();
}

void TouchControls::ResetAllSwitches(bool skipAnimation) {
    ResetState();
    if (skipAnimation) shown_ = target_;
    Apply();
}

void TouchControls::ResetAxes() {
    for (const Ref<TouchStick>& s : sticks_)
        if (s) s->Release();
}

void TouchControls::ResetState() {
    ResetAxes();
    for (const Ref<TouchButton>& b : buttons_)
        if (b) b->Release();
}

void TouchControls::MakeActive() {
    if (InputSystem* in = InputSystem::Current()) in->SetVirtualInput(this);
    // Set even when there is no input system yet, so that the next OnEnable tries again.
    wasActiveRig_ = true;
}

bool TouchControls::isActiveRig() const {
    const InputSystem* in = InputSystem::Current();
    return in && in->virtualInput() == this;
}

void TouchControls::OnEnable() {
    // A rig that was active before takes the input back, even from another rig made active in the
    // meantime.
    if (wasActiveRig_) MakeActive();
}

void TouchControls::OnDisable() {
    if (InputSystem* in = InputSystem::Current(); in && in->virtualInput() == this)
        in->SetVirtualInput(nullptr);
}

void TouchControls::Update() {
    if (shown_ == target_) return;
    // At 60 frames a second and a fadeDuration of 0.25, a step is about 0.067, so a full fade
    // takes 15 frames.
    const float step = fadeDuration > 0 ? Time::unscaledDeltaTime() / fadeDuration : 1.0f;
    shown_ = Mathf::MoveTowards(shown_, target_, step);
    Apply();
}

void TouchControls::Apply() {
    const float eased = Mathf::SmoothStep(0, 1, shown_);
    if (CanvasGroup* g = GetComponent<CanvasGroup>()) {
        g->alpha = eased;
        // Only a rig on its way in takes touches.
        g->interactable = g->blocksRaycasts = target_ > 0;
    }
    // sliding_ and restPositions_ are paired by index, so a destroyed child is skipped, not
    // erased. Halfway, eased is 0.5 and the children sit 60 units below rest.
    for (size_t i = 0; i < sliding_.size(); ++i)
        if (Transform* t = sliding_[i].get())
            t->SetLocalPosition(restPositions_[i] - Vector3{0, (1 - eased) * slideDistance, 0});
}

// ---- answering the input system ---------------------------------------------------------------

bool TouchControls::HasAxis(std::string_view name) {
    for (const Ref<TouchStick>& s : sticks_)
        if (s && (s->horizontalAxis == name || s->verticalAxis == name)) return true;
    return false;
}

// The first stick with the name answers, even if it is centred and a later one is held. The raw
// flag is ignored.
float TouchControls::GetAxis(std::string_view name, bool) {
    for (const Ref<TouchStick>& s : sticks_) {
        if (!s) continue;
        if (s->horizontalAxis == name) return s->value().x;
        if (s->verticalAxis == name) return s->value().y;
    }
    return 0;
}

TouchButton* TouchControls::FindButton(std::string_view name) const {
    for (const Ref<TouchButton>& b : buttons_)
        if (b && b->buttonName == name) return b.get();
    return nullptr;
}

bool TouchControls::HasButton(std::string_view name) {
    return FindButton(name) != nullptr;
}
bool TouchControls::GetButton(std::string_view name) {
    const TouchButton* b = FindButton(name);
    return b && b->GetButton();
}
bool TouchControls::GetButtonDown(std::string_view name) {
    const TouchButton* b = FindButton(name);
    return b && b->GetButtonDown();
}
bool TouchControls::GetButtonUp(std::string_view name) {
    const TouchButton* b = FindButton(name);
    return b && b->GetButtonUp();
}

}  // namespace engine
