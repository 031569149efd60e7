/*
 * Runs a staged SCR_main and UIManager through the campaign: choosing a hero, continuing to a
 * stage, saving a win, loading saved progress, flipping switches and deciding on the review
 * prompt. The fixture fills in four stage names, index 0 being the menu, makes the object live and
 * steps one frame before the test body runs. Campaign state sits in static accessors of SCR_main
 * and in PlayerPrefs, so the tests write those directly, call the manager and read them back. What
 * Continue chose shows in gotoScene and in the scene name of the UI's one screen.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "game/ui/ReviewPopUp.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace bladebolt {
namespace {

struct CampaignTest : testing::GameTest {
    SCR_main* main = nullptr;
    UIManager* ui = nullptr;
    void SetUp() override {
        GameTest::SetUp();
        // The builder adds no objects, so a scene change needs no game content.
        rt.SetSceneBuilder([](const std::string&, std::vector<GameObject*>&) {});
        GameObject* go = rt.CreateStagedObject("Main");
        main = go->AddComponent<SCR_main>();
        main->stageName = {"menu", "stage1", "stage2", "stage3"};
        main->stageObjectives = {"Defeat every enemy", "Survive", "Find the portal"};
        main->levelsToAskReview = {2, 5};
        ui = go->AddComponent<UIManager>();
        UIScreen stage;
        stage.relatedScreen = GameScreen::Gameplay;
        stage.loadScene = true;
        ui->allScreens = {stage};
        rt.MakeLive({go});
        rt.Step(1 / 60.f);  // leaves for the menu
        // TearDown clears this again before the base fixture is taken down, so the pointer does
        // not outlive the object it names.
        UIManager::Instance() = ui;
    }
    void TearDown() override {
        UIManager::Instance() = nullptr;
        GameTest::TearDown();
    }
};

TEST_F(CampaignTest, ChoosingAHeroStartsItsCampaignAndVictoriesMoveItOn) {
    // Starting the ranged index at 3 makes the reset visible for the hero that is not chosen, too.
    SCR_main::rangeCampaingLevelIndex() = 3;
    main->SaveSelectedCampaign(true);
    EXPECT_EQ(SCR_main::isCampaignMeleeCharacter(), 1);
    EXPECT_EQ(SCR_main::rangeCampaingLevelIndex(), 1);  // both heroes start over
    EXPECT_EQ(PlayerPrefs::GetInt("MR"), 1);

    // Melee index 1 picks stageName[1], while its objective is stageObjectives[0], because the
    // objectives have no entry for the menu.
    main->ContinueToNextLevel();
    EXPECT_EQ(SCR_main::level(), 1);
    EXPECT_EQ(SCR_main::gotoScene(), "stage1");
    EXPECT_EQ(ui->allScreens[0].sceneName, "stage1");
    EXPECT_EQ(main->GetLevelObjective(), "Defeat every enemy");
    EXPECT_FALSE(main->IsLastLevel());

    main->AdvanceAndSaveCampaignProgress();
    EXPECT_EQ(SCR_main::meleeCampaingLevelIndex(), 2);
    EXPECT_EQ(SCR_main::rangeCampaingLevelIndex(), 1);
    // On the device at once: quitting after a win keeps the stage.
    PrefStore onDisk;
    ASSERT_TRUE(onDisk.Load(PlayerPrefs::Store().path()));
    EXPECT_EQ(onDisk.GetInt("MC"), 2);
    EXPECT_EQ(onDisk.GetInt("RC"), 1);

    // Index 3 is the last of the four names. Winning there moves it to 4, which has no stage, so
    // Continue goes to "game complete" and leaves the screen's scene name at stage3.
    SCR_main::meleeCampaingLevelIndex() = 3;
    main->ContinueToNextLevel();
    EXPECT_TRUE(main->IsLastLevel());
    main->AdvanceAndSaveCampaignProgress();  // the last stage won: saved past the end
    main->ContinueToNextLevel();
    EXPECT_EQ(SCR_main::gotoScene(), "game complete");
    EXPECT_EQ(ui->allScreens[0].sceneName, "stage3");
}

// Stage 0 is the menu and stage 4 is past the end of these four: Continue could play neither.
TEST_F(CampaignTest, ASavedCampaignOutsideTheStagesStartsANewOne) {
    // In these cases progress is kept when both indexes are 1 to 3 and the hero is 0 or 1. One bad
    // value drops all three: {4, 1, 1} loads as 1, 1 and -1.
    struct Case {
        int melee, ranged, hero;
        bool kept;
    } cases[] = {
        {3, 2, 1, true},  {1, 3, 0, true},  {0, 1, 1, false},          {1, -2, 0, false},
        {4, 1, 1, false}, {1, 1, 7, false}, {2147483647, 1, 1, false}, {2, 2, -9, false},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("fxOn", 1);
        PlayerPrefs::SetInt("MC", c.melee);
        PlayerPrefs::SetInt("RC", c.ranged);
        PlayerPrefs::SetInt("MR", c.hero);
        // The capture must exist before MakeLive, which is where the saved values are loaded and
        // the message is logged; no frame is stepped before the checks.
        LogCapture log;
        GameObject* go = rt.CreateStagedObject("Loaded");
        go->AddComponent<SCR_main>()->stageName = {"menu", "stage1", "stage2", "stage3"};
        rt.MakeLive({go});
        EXPECT_EQ(SCR_main::meleeCampaingLevelIndex(), c.kept ? c.melee : 1) << c.melee;
        EXPECT_EQ(SCR_main::rangeCampaingLevelIndex(), c.kept ? c.ranged : 1) << c.ranged;
        EXPECT_EQ(SCR_main::isCampaignMeleeCharacter(), c.kept ? c.hero : -1) << c.hero;
        EXPECT_EQ(log.Contains("a new campaign begins"), !c.kept) << c.melee;
        rt.DestroyImmediate(go);
    }
}

// The forced index serves a single Continue: the first call goes to stage2, the second falls back
// to the campaign's index 1.
TEST_F(CampaignTest, ForcedStageIsPlayedOnceAndNoCampaignMovesTheRangedHero) {
    main->ResetCampaign();
    main->forceStartingLevel = true;
    main->forceLevelIndex = 2;
    main->ContinueToNextLevel();
    EXPECT_EQ(SCR_main::gotoScene(), "stage2");
    main->ContinueToNextLevel();
    EXPECT_EQ(SCR_main::gotoScene(), "stage1");

    main->AdvanceAndSaveCampaignProgress();
    EXPECT_EQ(SCR_main::rangeCampaingLevelIndex(), 2);
    // Level 0 is the menu, so the answer is an empty text instead of a lookup one place before the
    // first objective.
    SCR_main::level() = 0;
    EXPECT_EQ(main->GetLevelObjective(), "");
}

// The argument picks the switch: false is music, true is effects. Reading with a fallback of -1
// tells a saved 0 from a key that was not written.
TEST_F(CampaignTest, SwitchesToggleAndSaveEveryTime) {
    main->AlterSetting(false);
    EXPECT_EQ(SCR_main::musOn(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("musOn", -1), 0);
    main->AlterSetting(false);
    EXPECT_EQ(SCR_main::musOn(), 1);
    main->AlterSetting(true);
    EXPECT_EQ(SCR_main::fxOn(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("fxOn", -1), 0);
}

// The comparison count pins down the search through {2, 5}: level 2 matches at once (1), level 5
// on the second try (2), and level 3 tries both in vain (2). Without a win, or with the prompt
// off, nothing is compared (0).
TEST_F(CampaignTest, ReviewIsDueOnlyAfterAVictoryOnAListedStage) {
    struct Case {
        int level;
        bool won;
        bool rateUs;
        bool due;
        int comparisons;
    } cases[] = {
        {2, true, true, true, 1}, {2, false, true, false, 0}, {3, true, true, false, 2},
        {5, true, true, true, 2}, {2, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCR_main::level() = c.level;
        GameOver::playerWon() = c.won;
        PlayerPrefs::SetInt("RateUsKey", c.rateUs ? 1 : 0);
        LogCapture log;
        EXPECT_EQ(main->NeedsToShowReviewPopUp(ReviewPopUp::ShouldITurnOnPopUp()), c.due)
            << c.level;
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_NE(log.Lines()[0].find(fmt::format("ReviewPopUpNeeded:{} currentLevel:{} won:{}",
                                                  c.rateUs ? "True" : "False", c.level,
                                                  c.won ? "True" : "False")),
                  std::string::npos)
            << log.Lines()[0];
        EXPECT_EQ(log.Count(" vs "), c.comparisons) << c.level;
    }
}

}  // namespace
}  // namespace bladebolt
