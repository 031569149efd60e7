#include "game/ads/LoadAdNetworksSettings.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetSystem.h"
#include "game/ads/DynamicAdNetworksId.h"

namespace bladebolt {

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
        // Up to a mebibyte to parse and sync to disk: the frames go on meanwhile.
        const std::unique_ptr<engine::WorkerResult<SettingsChoice>> choosing =
            live->ChooseInBackground(std::move(text));
        const engine::WorkerResult<SettingsChoice>* job = choosing.get();
        engine::WaitUntil chosen([job] { return job->done(); });
        co_await chosen;
        if (DynamicAdNetworksId* still = DynamicAdNetworksId::instance().get())
            still->Use(std::move(choosing->value()));
    }
    done_ = true;
    if (held) root->dontDestroyOnLoad = false;
}

}  // namespace bladebolt
