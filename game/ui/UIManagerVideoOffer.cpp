// The rewarded-video offer of the screen manager: shown after a defeat when a video is ready,
// answered once with whether the player earned the revival.
#include "engine/ui/CancelAction.h"
#include "game/ads/AdMediationManager.h"
#include "game/ui/UIManager.h"

namespace bladebolt {

void UIManager::OfferVideoAd(std::function<void(bool)> offerCallback) {
    AdMediationManager* ads = AdMediationManager::Instance().get();
    if (ads && ads->isVideoReady()) {
        currentOfferingCallback = std::move(offerCallback);  // replaces one pending, uncalled
        if (videoAdOffer) {
            videoAdOffer->SetActive(true);
            // Escape is the stage's pause input, and the interface's back key as well: pressed
            // with the offer open it pauses and the offer stays. The offer's back action would
            // answer a back key bound to nothing else, and this game has none.
            if (auto* back = videoAdOffer->GetComponent<engine::CancelAction>())
                back->SetEnabled(false);
        }
        return;
    }
    if (offerCallback) offerCallback(false);
}

void UIManager::AcceptVideoAd() {
    // The panel stays up while the video runs; its refuse control still ends the offer.
    if (AdMediationManager* ads = AdMediationManager::Instance().get()) ads->ShowRewardedAd(this);
}

void UIManager::RefuseAd() {
    EndOffer(false);
}

void UIManager::onVideoAdWatched(VideoResult result) {
    EndOffer(result == VideoResult::RewardPlayer);
}

void UIManager::onVideoFailed() {
    EndOffer(false);
}

void UIManager::EndOffer(bool rewarded) {
    if (videoAdOffer) videoAdOffer->SetActive(false);
    // Cleared before the call: the answer may start a new offer.
    std::function<void(bool)> callback = std::move(currentOfferingCallback);
    currentOfferingCallback = nullptr;
    if (callback) callback(rewarded);
}

void UIManager::DropOffer() {
    if (videoAdOffer) videoAdOffer->SetActive(false);
    currentOfferingCallback = nullptr;
}

}  // namespace bladebolt
