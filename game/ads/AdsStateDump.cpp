/*
 * Gathers a snapshot from the ad service, the ad manager and the scene into one JSON object. Any
 * of the three may be absent, and each absence has its own fallback value.
 */
#include "game/ads/AdsStateDump.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ads/AdService.h"
#include "engine/core/GameObject.h"
#include "game/ads/AdMediationManager.h"

namespace bladebolt {

void DumpAdsState(nlohmann::json& state) {
    const engine::AdService* service = engine::AdService::Current();
    const AdMediationManager* manager = AdMediationManager::Instance().get();
    const engine::GameObject* offer = engine::GameObject::Find("VideoOffer");
    // Stays JSON null without a service, which a reader can tell apart from a banner that exists
    // but is not shown.
    nlohmann::json banner = nullptr;
    if (service)
        banner = {{"shown", service->bannerShown()},
                  {"size", std::string(engine::BannerSizeName(service->bannerSize()))},
                  {"position", std::string(engine::BannerPositionName(service->bannerPosition()))}};
    // Assigns the whole "ads" member, replacing an earlier one.
    state["ads"] = {{"initialized", manager && manager->initialized()},
                    {"videoReady", service && service->IsRewardedVideoAvailable()},
                    {"offer", offer != nullptr},
                    {"showing", std::string(engine::AdShowingName(
                                    service ? service->showing() : engine::AdShowing::None))},
                    {"banner", banner}};
}

}  // namespace bladebolt
