/*
 * Turns the hits recorded in the run's ring into floating labels. Each LateUpdate first reads the
 * hits written since the last one and gives each a label slot through Show, then ages the slots in
 * use and moves them through Place. A slot in pops_ belongs to the label at the same index, and an
 * age below 0 marks it free.
 */
#include "game/ui/DamageNumbers.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameState.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

using namespace engine;

namespace {

bool NumbersOn() {
    const SCR_main* main = SCR_main::Instance().get();
    return !main || main->settings.damageNumbers;
}

}  // namespace

void DamageNumbers::OnEnable() {
    pops_.assign(labels.size(), Pop{});
    for (const Ref<Text>& l : labels)
        if (l) l->gameObject()->SetActive(false);
    read_ = GameState::Current().hits.written;  // hits from before the screen are not ours
}

int DamageNumbers::showing() const {
    return static_cast<int>(
        std::count_if(pops_.begin(), pops_.end(), [](const Pop& p) { return p.age >= 0; }));
}

void DamageNumbers::LateUpdate() {
    const GameState::Hits& hits = GameState::Current().hits;
    // The ring holds only the last kKept hits, so a reader further behind skips to the oldest one
    // still there.
    if (hits.written - read_ > GameState::Hits::kKept)
        read_ = hits.written - GameState::Hits::kKept;
    for (; read_ != hits.written; ++read_) {
        const GameState::Hits::Hit& h = hits.ring[read_ % GameState::Hits::kKept];
        // Hits are read past even while numbers are off, so switching them on does not replay old
        // ones.
        if (NumbersOn() && h.amount > 0) Show(h.at, h.amount, h.onHero);
    }
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < pops_.size(); ++i) {
        Pop& p = pops_[i];
        if (p.age < 0) continue;
        p.age += dt;
        if (p.age >= life || !NumbersOn()) {
            p.age = -1;
            if (labels[i]) labels[i]->gameObject()->SetActive(false);
            continue;
        }
        Place(i);
    }
}

void DamageNumbers::Show(const Vector3& at, int amount, bool onHero) {
    if (pops_.empty()) return;
    const size_t i = next_;
    // Slots are taken strictly in turn; when all are busy, the new number takes over the oldest
    // one's label.
    next_ = (next_ + 1) % pops_.size();
    Text* label = labels[i].get();
    if (!label) return;
    pops_[i] = {0, at, onHero ? heroColor : enemyColor};
    char digits[16];
    const auto end = fmt::format_to_n(digits, sizeof digits, "{}", amount);
    label->SetText(std::string_view(digits, end.size));
    label->color = pops_[i].color;
    label->gameObject()->SetActive(true);
    Place(i);
}

void DamageNumbers::Place(size_t i) {
    const Pop& p = pops_[i];
    Text* label = labels[i].get();
    const Camera* cam = Camera::main();
    if (!label || !cam) return;
    const Vector3 v = cam->WorldToViewportPoint(p.at);
    const float t = std::clamp(p.age / std::max(life, 0.01f), 0.0f, 1.0f);
    if (auto* rt = label->gameObject()->GetComponent<RectTransform>()) {
        // The hit's world point is projected again on each call, so a number stays over its spot
        // while the camera moves.
        rt->anchorMin = rt->anchorMax = {v.x, v.y};
        rt->SetAnchoredPosition({0, rise * (1 - (1 - t) * (1 - t))});
    }
    // A pop at first, then it fades over the second half of its life.
    const float s = t < 0.15f ? 1.35f - t / 0.15f * 0.35f : 1.0f;
    label->transform()->SetLocalScale({s, s, 1});
    Color c = p.color;
    // Alpha holds at 1 until t = 0.5, then falls: t = 0.75 gives 0.5. A point behind the camera is
    // made transparent, as its projection means nothing on screen.
    c.a = v.z > 0 ? std::min(1.0f, 2 * (1 - t)) : 0.0f;
    label->color = c;
}

}  // namespace bladebolt
