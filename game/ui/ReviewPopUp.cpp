/*
 * Runs the rating prompt from question to link. Awake copies the settings and Start builds the
 * mail link from them, so that order matters. A star click swaps the panels and starts a routine
 * that waits secondsToWait before opening the matching link. Opening a link or declining stores 0
 * under rateUsKey, and the next enabling then hides the prompt at once.
 */
#include "game/ui/ReviewPopUp.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/ui/FeedbackMail.h"

namespace bladebolt {

using namespace engine;

namespace {

void SetShown(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void ReviewPopUp::Awake() {
    // Without settings the fields keep the values they already have, such as the default subject.
    if (!settings) return;
    perPlatformUrls.androidKey = settings->storePage;
    email = settings->feedbackEmail;
    subject = settings->feedbackSubject;
}

void ReviewPopUp::Start() {
    // The identifying tail belongs to the body, so it is encoded with it.
    std::string text = body;
    text += Application::identifier();
    text += " BVC:";
    text += CurrentBundleVersion::version;
    text += " V.";
    text += Application::version();
    badReviewUrl = ComposeMailLink(email, subject, text);
}

void ReviewPopUp::OnEnable() {
    if (ShouldITurnOnPopUp()) {
        Log::Info("Activating pop up");
        SetShown(review, true);
        SetShown(badReview, false);
        SetShown(goodReview, false);
    } else {
        Log::Info("Cant activate pop up");
        Hide();
    }
}

void ReviewPopUp::OnDisable() {
    // Hiding the prompt during the wait cancels the link.
    StopAllRoutines();
}

void ReviewPopUp::OnStarClicked(int _starNumber) {
    SetShown(review, false);
    // The limit itself still counts as a bad rating: with starsForBadReview at 3, three stars lead
    // to the mail and four to the store page.
    const bool good = _starNumber > starsForBadReview;
    SetShown(badReview, !good);
    SetShown(goodReview, good);
    if (good)
        StartRoutine("GoodReviewRoutine", GoodReviewRoutine());
    else
        StartRoutine("BadReviewRoutine", BadReviewRoutine());
}

Routine ReviewPopUp::GoodReviewRoutine() {
    co_await WaitForSeconds(static_cast<float>(secondsToWait));
    OpenGoodReviewURL();
}

Routine ReviewPopUp::BadReviewRoutine() {
    co_await WaitForSeconds(static_cast<float>(secondsToWait));
    OpenBadReviewURL();
}

// Stores nothing, unlike NeverAskAgain, so the prompt stays due.
void ReviewPopUp::Skip() {
    Hide();
}

void ReviewPopUp::NeverAskAgain() {
    RememberNeverAsk();
    Hide();
}

void ReviewPopUp::OpenGoodReviewURL() {
    RememberNeverAsk();
    OpenUrl(perPlatformUrls.androidKey);
    // Hiding comes last because it leads to OnDisable, which stops all routines, including the one
    // that may be running this method.
    Hide();
}

void ReviewPopUp::OpenBadReviewURL() {
    RememberNeverAsk();
    OpenUrl(badReviewUrl);
    Hide();
}

void ReviewPopUp::OpenUrl(const std::string& _url) {
    Application::OpenURL(_url);
}

void ReviewPopUp::RememberNeverAsk() {
    PlayerPrefs::SetInt(rateUsKey, 0);
    PlayerPrefs::Save();
}

void ReviewPopUp::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace bladebolt
