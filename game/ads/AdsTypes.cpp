// The advertising components: the ad manager and its pause forwarding, the remote settings, and
// the demonstration component.
#include "game/ads/AdsTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/ads/AdMediationManager.h"
#include "game/ads/AdUnitsInitializer.h"
#include "game/ads/DynamicAdNetworksId.h"
#include "game/ads/ExampleScript.h"
#include "game/ads/LoadAdNetworksSettings.h"

namespace bladebolt {

// The strings are the registered names and stand apart from the C++ identifiers beside them, so
// renaming a member here does not by itself rename what is registered.
void RegisterAdsTypes(engine::TypeRegistry& r) {
    using Keys = AdMediationManager::perPlatformAppKey;
    // The manager's appKey holds this pair. DynamicAdNetworksId overwrites either key when the
    // settings document names it, so a value set earlier is only a starting one.
    r.Struct<Keys>("perPlatformAppKey")
        .Field("androidKey", &Keys::androidKey)
        .Field("iosKey", &Keys::iosKey);
    r.Component<AdMediationManager>()
        .Field("appKey", &AdMediationManager::appKey)
        .Field("testing", &AdMediationManager::testing)
        .Field("autoReloadBannerAfterDismissed",
               &AdMediationManager::autoReloadBannerAfterDismissed)
        .Operation("InitializeForCurrentPlatform",
                   &AdMediationManager::InitializeForCurrentPlatform)
        .Operation("ShowInterstitial", &AdMediationManager::ShowInterstitial)
        .Operation("HideBanner", &AdMediationManager::HideBanner)
        .Operation("DisplayBanner", &AdMediationManager::DisplayBanner);
    // These three expose no fields or operations: what they hold is filled in at run time.
    r.Component<AdUnitsInitializer>();
    r.Component<DynamicAdNetworksId>();
    r.Component<LoadAdNetworksSettings>();
    // The two video callbacks are not listed because the ad manager reaches them through the
    // AdStatusCallback pointer that ShowAd passes.
    r.Component<ExampleScript>()
        .Operation("ShowAd", &ExampleScript::ShowAd)
        .Operation("ShowInterstitialAd", &ExampleScript::ShowInterstitialAd)
        .Operation("RewardFunction", &ExampleScript::RewardFunction);
}

}  // namespace bladebolt
