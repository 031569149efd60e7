/*
 * DumpScreensState reports what the interface shows at this moment, by looking labels up by path
 * below the UI manager's transform. Shown gives the text of a label, or an empty string when it is
 * not on screen, and DumpHud and ResultTitle build on it. The paths must match the names in the UI
 * tree: a renamed object gives empty text, not an error.
 */
#include "game/automation/ScreensStateDump.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/BossBar.h"
#include "game/ui/EdgeArrow.h"
#include "game/ui/Gameplay.h"
#include "game/ui/LowHealthVignette.h"
#include "game/ui/TimerWarning.h"
#include "game/ui/UIManager.h"

namespace bladebolt {

using namespace engine;
using Json = nlohmann::json;

namespace {

// The text of the label at `path` under `root`, when it is shown.
std::string Shown(const Transform* root, std::string_view path) {
    const Transform* t = root ? root->Find(path) : nullptr;
    // A null root, an unknown path and a hidden object all end as an empty string, so callers need
    // no checks of their own.
    if (!t || !t->gameObject()->activeInHierarchy()) return "";
    const Text* label = t->gameObject()->GetComponentInChildren<Text>();
    return label ? label->text : "";
}

// A banner that has faded out still stands there, transparent.
bool Visible(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    const CanvasGroup* group = go->GetComponent<CanvasGroup>();
    // An object without a CanvasGroup counts as opaque. The small threshold treats the tail end of
    // a fade as already gone.
    return !group || group->alpha > 0.01f;
}

// The name and health of the boss are read when the bar has a boss; otherwise they are "" and 0,
// whatever the bar's label still holds.
Json DumpHud(const Gameplay& hud) {
    const Transform* root = hud.transform();
    const TimerWarning* timer = hud.gameObject()->GetComponentInChildren<TimerWarning>();
    const BossBar* bar = hud.gameObject()->GetComponentInChildren<BossBar>();
    const LowHealthVignette* glow = hud.gameObject()->GetComponentInChildren<LowHealthVignette>();
    const bool boss = bar && bar->boss();
    const EdgeArrow* arrow = hud.gameObject()->GetComponentInChildren<EdgeArrow>();
    return {{"timer", Shown(root, "Timer/Value")},
            {"timerWarning", timer && timer->warning()},
            {"boss", boss ? Shown(root, "BossBar/Panel/Name") : ""},
            {"bossHealth", boss ? bar->shownHealth() : 0.0f},
            {"lowHealth", glow && glow->image && glow->image->color.a > 0},
            {"banner", Visible(hud.revivedBanner.get()) ? Shown(root, "Revived/Text") : ""},
            {"objective", Shown(root, "ObjectiveCount")},
            {"wayOut", arrow && arrow->shown()}};
}

std::string ResultTitle(const Transform* ui) {
    // The first banner with visible text wins. If Won is hidden and Lost is shown, the first
    // lookup gives "" and the loop returns the text of Lost.
    for (const char* banner :
         {"GameOver/Panel/Won", "GameOver/Panel/Lost", "GameOver/Panel/TimeUp"})
        if (std::string shown = Shown(ui, banner); !shown.empty()) return shown;
    return "";
}

}  // namespace

void DumpScreensState(Json& state) {
    const UIManager* ui = UIManager::Instance().get();
    const Gameplay* hud = ui ? ui->gameplay.get() : nullptr;
    // An inactive HUD is written as null, the same as no HUD at all.
    state["hud"] = hud && hud->gameObject()->activeInHierarchy() ? DumpHud(*hud) : Json();
    // With no UI manager the root is null, so the keys under "texts" stay and hold empty strings.
    const Transform* root = ui ? ui->transform() : nullptr;
    state["texts"] = {{"offerTitle", Shown(root, "Offer/VideoOffer/Title")},
                      {"offerBody", Shown(root, "Offer/VideoOffer/Body")},
                      {"resultTitle", ResultTitle(root)},
                      {"resultScore", Shown(root, "GameOver/Panel/Score")}};
}

}  // namespace bladebolt
