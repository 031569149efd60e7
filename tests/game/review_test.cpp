/*
 * Takes the review prompt through its answers with a link opener that only records. Activating the
 * prompt's object starts a round, a star or a button answers it, and stepped time carries it over
 * the wait before a link opens. The opener reads the preferences back from disk at that moment,
 * which is how the tests can tell that the answer was stored first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/content/PrefStore.h"
#include "engine/core/Application.h"
#include "game/ui/ReviewPopUp.h"

using namespace engine;

namespace bladebolt {
namespace {

struct ReviewTest : testing::GameTest {
    ReviewPopUp* prompt = nullptr;
    GameObject* stars = nullptr;
    GameObject* bad = nullptr;
    GameObject* good = nullptr;
    std::vector<std::string> opened;
    // Stays -1 until a link has been opened.
    int keyOnDiskWhenOpened = -1;

    void SetUp() override {
        GameTest::SetUp();
        // Every link records what it opens and what the device held at that moment.
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            // A separate store read from the file shows what was really written, not what is
            // merely held in memory. The default of 1 keeps a missing key apart from the saved 0.
            PrefStore onDisk;
            onDisk.Load((dataDir / "prefs.json").string());
            keyOnDiskWhenOpened = onDisk.GetInt(ReviewPopUp::rateUsKey, 1);
            return true;
        });
        GameObject* go = rt.CreateStagedObject("Review");
        stars = Child(go, "Stars");
        bad = Child(go, "Feedback");
        good = Child(go, "Thanks");
        prompt = go->AddComponent<ReviewPopUp>();
        prompt->review = stars;
        prompt->badReview = bad;
        prompt->goodReview = good;
        prompt->settings = std::make_shared<ReviewSettings>(ReviewSettings{
            "https://store.example/bladebolt", "team@example.com", "Feedback & ideas?"});
        // Goes live hidden, so each test decides when the prompt opens.
        go->SetActive(false);
        rt.MakeLive({go});
    }
    void TearDown() override {
        // The opener captures this fixture, so it must be gone before the fixture is.
        Application::SetUrlOpener(nullptr);
        GameTest::TearDown();
    }
    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = rt.CreateStagedObject(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    void Open() {
        prompt->gameObject()->SetActive(true);
        rt.Step(1 / 60.f);
    }
    void Seconds(float s) {
        for (float t = 0; t < s; t += 1 / 60.f) rt.Step(1 / 60.f);
    }
    bool Showing() const { return prompt->gameObject()->activeSelf(); }
};

TEST_F(ReviewTest, FeedbackLinkEncodesSubjectAndBodyAndTheKeyIsSavedBeforeItOpens) {
    prompt->body = "Bugs & #1 idea? ";
    Open();
    EXPECT_TRUE(stars->activeSelf());
    EXPECT_FALSE(bad->activeSelf());
    // Characters such as & and # would end the field early if left as they are, so they appear as
    // %26 and %23. The body's trailing space becomes the %20 in front of the identifier.
    const std::string expected = "mailto:team@example.com?subject=Feedback%20%26%20ideas%3F" +
                                 std::string("&body=Bugs%20%26%20%231%20idea%3F%20") +
                                 std::string(Application::identifier()) + "%20BVC%3A55%20V." +
                                 std::string(Application::version());
    // The link is complete once the prompt has opened, before a star is chosen.
    EXPECT_EQ(prompt->badReviewUrl, expected);

    prompt->OnStarClicked(3);  // three of five stars counts as low
    EXPECT_FALSE(stars->activeSelf());
    EXPECT_TRUE(bad->activeSelf());
    EXPECT_FALSE(good->activeSelf());
    // Nothing may open by 3.9 s and the link must be out by 4.1 s, which brackets a wait of about
    // four seconds.
    Seconds(3.9f);
    EXPECT_TRUE(opened.empty());
    Seconds(0.2f);
    ASSERT_EQ(opened, std::vector<std::string>{expected});
    EXPECT_EQ(keyOnDiskWhenOpened, 0);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(ReviewPopUp::ShouldITurnOnPopUp());
}

TEST_F(ReviewTest, HighRatingOpensTheStorePageAndTheAnswerIsKept) {
    Open();
    // Four is the lowest rating that leads to the store page.
    prompt->OnStarClicked(4);
    EXPECT_TRUE(good->activeSelf());
    Seconds(4.1f);
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/bladebolt"});
    EXPECT_EQ(keyOnDiskWhenOpened, 0);

    // Asked again after the answer, the prompt closes at once.
    LogCapture log;
    Open();
    EXPECT_TRUE(log.Contains("Cant activate pop up"));
    EXPECT_FALSE(Showing());
}

TEST_F(ReviewTest, SkippingOrHidingDuringTheWaitKeepsAskingAndOpensNothing) {
    Open();
    prompt->Skip();
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(ReviewPopUp::ShouldITurnOnPopUp());

    Open();
    prompt->OnStarClicked(5);
    Seconds(1);
    // Hidden one second into the wait. The five seconds that follow would cover the rest of it, so
    // the pending link must have been dropped, and the rating alone must not have saved an answer.
    prompt->gameObject()->SetActive(false);
    Seconds(5);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(ReviewPopUp::ShouldITurnOnPopUp());

    Open();
    // Stores the refusal at once, with no wait and no link.
    prompt->NeverAskAgain();
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(ReviewPopUp::ShouldITurnOnPopUp());
}

}  // namespace
}  // namespace bladebolt
