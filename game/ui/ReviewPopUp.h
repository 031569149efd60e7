#pragma once
// The rate-the-game prompt: one to five stars; a high rating opens the store page, a low one a
// pre-filled feedback mail, and either way it never asks again. Skipping lets it ask after a
// later victory; declining ends it for good.
#include <memory>
#include <string>

#include "engine/content/PlayerPrefs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/ads/PlatformKey.h"
#include "game/ui/ReviewSettings.h"

namespace bladebolt {

class ReviewPopUp : public engine::Behaviour {
    BB_COMPONENT(ReviewPopUp)
  public:
    static constexpr const char* rateUsKey = "RateUsKey";

    engine::Ref<engine::GameObject> review;
    engine::Ref<engine::GameObject> badReview;
    engine::Ref<engine::GameObject> goodReview;
    int secondsToWait = 4;
    int starsForBadReview = 3;
    PlatformKey perPlatformUrls;  // the store page; filled from `settings`
    std::string email;            // filled from `settings`
    std::string subject = "Customer Feedback";
    std::string body =
        "Tell us what you think about our game, send suggestions and ideas! And feel free to "
        "report bugs! BundleID: ";
    std::string badReviewUrl;
    // The store page and the feedback address and subject.
    std::shared_ptr<ReviewSettings> settings;

    // Until the player has rated or declined for good.
    static bool ShouldITurnOnPopUp() { return engine::PlayerPrefs::GetInt(rateUsKey, 1) == 1; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnStarClicked(int _starNumber);
    void Skip();
    void NeverAskAgain();
    void OpenGoodReviewURL();
    void OpenBadReviewURL();
    void OpenUrl(const std::string& _url);

  private:
    engine::Routine GoodReviewRoutine();
    engine::Routine BadReviewRoutine();
    // The answer reaches the device before the link sends the game to the background.
    void RememberNeverAsk();
    void Hide();
};

}  // namespace bladebolt
