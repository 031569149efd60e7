#include "game/ads/LoadAdNetworksSettings.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetSystem.h"
#include "game/ads/DynamicAdNetworksId.h"

namespace bladebolt {
namespace {

// Frames the settings work has before the routine waits for it: at 60 frames a second, longer
// than the largest answer takes to parse and sync.
constexpr int kFramesToChoose = 3;

}  // namespace

void LoadAdNetworksSettings::Start() {
    StartRoutine("Fetch", Fetch());
}

engine::Routine LoadAdNetworksSettings::Fetch() {
    DynamicAdNetworksId* ids = DynamicAdNetworksId::instance().get();
    if (!ids) co_return;
    // Held through scene loads while the request runs; given back to its scene afterwards.
    engine::GameObject* root = transform()->root()->gameObject();
    const bool held = !root->dontDestroyOnLoad;
    root->dontDestroyOnLoad = true;

    std::string text;
    engine::NetSystem* net = engine::NetSystem::Current();
    if (net && !ids->requestURL().empty()) {
        const std::shared_ptr<engine::WebRequest> request = net->Get(ids->requestURL());
        // A named awaitable holding a plain pointer (the request lives in this frame): g++ 12
        // destroys a temporary of a co_await expression twice, which must not be a reference
        // count.
        const engine::WebRequest* pending = request.get();
        engine::WaitUntil answered([pending] { return pending->isDone(); });
        co_await answered;
        if (request->succeeded()) text = request->text();
    }
    if (DynamicAdNetworksId* live = DynamicAdNetworksId::instance().get()) {
        // Up to a mebibyte to read, parse and sync to disk: the frames go on meanwhile. The
        // settings are taken a fixed number of frames later however long the work took, so a
        // run starts its ads at the same frame every time and replays the same.
        const std::unique_ptr<engine::WorkerResult<SettingsChoice>> choosing =
            live->ChooseInBackground(std::move(text));
        for (int frame = 0; frame < kFramesToChoose; ++frame) co_await engine::NextFrame{};
        choosing->Wait();
        if (DynamicAdNetworksId* still = DynamicAdNetworksId::instance().get())
            still->Use(std::move(choosing->value()));
    }
    done_ = true;
    if (held) root->dontDestroyOnLoad = false;
}

}  // namespace bladebolt
