/*
 * Finds the ad manager once at start and forwards ad requests to it; without a manager they do
 * nothing.
 */
#include "game/ads/ExampleScript.h"

#include "engine/core/Runtime.h"

namespace bladebolt {

void ExampleScript::Start() {
    adManager = runtime()->FindObjectOfType<AdMediationManager>();
}

void ExampleScript::ShowAd() {
    if (adManager) adManager->ShowRewardedAd(this);
}

void ExampleScript::ShowInterstitialAd() {
    if (adManager) adManager->ShowInterstitial();
}

}  // namespace bladebolt
