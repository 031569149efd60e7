/*
 * Plays whole campaigns through the menu, hero selection, result and finished screens, with fake
 * elements in place of the animators. A test picks a hero or resumes one, ends a stage through
 * EndStage(), then leaves by Continue, Retry or Exit and reads the screen, the scene loads and the
 * saved progress that follow. The score, the total, the outcome and the stage indices are statics
 * of SCR_main and GameOver, so the screens share them without passing them on. A score has to be
 * in place before the result screen opens, and it joins the total only when the player continues
 * from a victory.
 */
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "game/ui/CharacterSelection.h"
#include "game/ui/GameFinished.h"
#include "game/ui/GameOver.h"
#include "game/ui/MainMenu.h"
#include "game/ui/ReviewPopUp.h"

using namespace engine;

namespace bladebolt {
namespace {

// Menus and result screens with their controls, in a campaign of two stages.
struct CampaignRoadTest : testing::ScreenTest {
    MainMenu* menu = nullptr;
    CharacterSelection* heroes = nullptr;
    GameOver* result = nullptr;
    GameFinished* finished = nullptr;
    // The result and the finished screen are both given this same move element, so move->Finish()
    // ends the animation of whichever of them is open.
    testing::FakeElement* show = nullptr;
    testing::FakeElement* move = nullptr;
    GameObject* prompt = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        menu = AddScreen<MainMenu>(GameScreen::MainMenu, "MainMenu");
        menu->continueButton = Child(menu->gameObject(), "Continue");
        heroes = AddScreen<CharacterSelection>(GameScreen::CharacterSelection, "Heroes");
        result = AddScreen<GameOver>(GameScreen::GameOver, "GameOver");
        result->continueButton = Child(result->gameObject(), "Continue");
        result->retryButton = Child(result->gameObject(), "Retry");
        result->exitButton = Child(result->gameObject(), "MainMenu");
        result->finalScore = Add<Text>(result->gameObject(), "Score");
        show = Add<testing::FakeElement>(canvas, "Show");
        move = Add<testing::FakeElement>(canvas, "Move");
        result->stageCompletedShowAnimator = show;
        result->stageCompletedMoveAnimator = move;
        finished = AddScreen<GameFinished>(GameScreen::GameFinished, "GameFinished");
        finished->continueButton = Child(finished->gameObject(), "MainMenu");
        finished->finalScore = Add<Text>(finished->gameObject(), "Score");
        finished->stageCompletedMoveAnimator = move;
        // Stage 2 is both the last stage and the one listed for a review. The prompt built below
        // opens only in the test that hands it to ui->rateUsPopUp.
        main->levelsToAskReview = {2};
        prompt = Child(canvas, "Review");
        prompt->AddComponent<ReviewPopUp>();
        prompt->SetActive(false);
        GoLive(GameScreen::MainMenu);
        Frames(1);
        // Forgets whatever going live and the first frame loaded, so a test can compare the whole
        // list with just the stages its campaign opened.
        loads.clear();
    }
    // The stage's part of an ending; the move animation is over when the result screen asks.
    void EndStage(bool won, int points) {
        // Score and outcome come first because the screen writes its score text and picks its
        // controls as it opens. A victory also moves the saved stage on before the switch, so a
        // later Continue() finds the next stage already stored; a defeat leaves the index alone
        // and a retry plays the same stage.
        SCR_main::score() = points;
        GameOver::playerWon() = won;
        if (won) main->AdvanceAndSaveCampaignProgress();
        ui->SwitchToGameOver();
        // Frames run on both sides of Finish(): the screen first has to reach its wait for the
        // animation, then needs time to notice the end and bring up its controls.
        Frames(2);
        move->Finish();
        Frames(2);
    }
    // Asks for the state in the hierarchy, so a button that is itself active still counts as
    // hidden while its screen is closed.
    bool Shown(const Ref<GameObject>& go) const { return go->activeInHierarchy(); }
};

TEST_F(CampaignRoadTest, HeroesStartACampaignWhichVictoriesMoveOnToTheFinishedScreen) {
    // A saved melee campaign survives opening hero selection and backing out.
    SCR_main::isCampaignMeleeCharacter() = 1;
    // Any value other than 1 would do here: 1 is what a restarted campaign holds, so a 2 that
    // survives shows that merely opening hero selection resets nothing.
    SCR_main::meleeCampaingLevelIndex() = 2;
    ui->SwitchToCharacterSelection();
    ui->SwitchToMainMenu();
    EXPECT_EQ(SCR_main::meleeCampaingLevelIndex(), 2);
    EXPECT_TRUE(Shown(menu->continueButton));

    // Choosing the ranged hero starts over: both heroes back to stage 1, saved.
    heroes->SelectCharacter(CharacterSelection::kRangedHero);
    EXPECT_FALSE(main->playerSelect);
    // The default of -9 is a value the game does not save here, so a key that was never written
    // cannot pass for a stored 0 or 1.
    EXPECT_EQ(PlayerPrefs::GetInt("MR", -9), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MC", -9), 1);
    EXPECT_EQ(SCR_main::level(), 1);
    EXPECT_EQ(ui->currentScreen, GameScreen::Gameplay);
    Frames(1);
    EXPECT_EQ(loads, std::vector<std::string>{"stage1"});

    EndStage(true, 100);
    EXPECT_EQ(SCR_main::rangeCampaingLevelIndex(), 2);
    EXPECT_EQ(SCR_main::meleeCampaingLevelIndex(), 1);  // only the chosen hero moves
    EXPECT_EQ(result->finalScore->text, "Level score: 100");
    // Continue() adds the stage's score to the total, 0 + 100, and then takes the level from the
    // index that the victory moved to 2. The load itself shows up a frame later.
    result->Continue();
    EXPECT_EQ(SCR_main::totalScore(), 100);
    EXPECT_EQ(SCR_main::level(), 2);
    Frames(1);
    EXPECT_EQ(loads.back(), "stage2");

    // The last stage won: continue alone, then the finished screen with the total.
    EndStage(true, 50);
    EXPECT_TRUE(Shown(result->continueButton));
    EXPECT_FALSE(Shown(result->exitButton));
    // With no stage after 2 this leads to the finished screen. The 50 has to be added before that
    // screen opens, since its text already reads 100 + 50 = 150.
    result->Continue();
    EXPECT_EQ(ui->currentScreen, GameScreen::GameFinished);
    EXPECT_EQ(finished->finalScore->text, "Final score: 150");
    EXPECT_FALSE(Shown(finished->continueButton));
    Frames(2);
    // The finished screen holds its only button back in the same way as the result screen, until
    // the shared move animation is over.
    move->Finish();
    Frames(2);
    EXPECT_TRUE(Shown(finished->continueButton));

    finished->Continue();
    EXPECT_EQ(ui->currentScreen, GameScreen::MainMenu);
    // -1 stands for no campaign in progress, which is why the menu no longer offers Continue. The
    // ranged index, moved past the last stage by the final victory, is saved as 1 again.
    EXPECT_EQ(SCR_main::isCampaignMeleeCharacter(), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("RC", -9), 1);
    EXPECT_FALSE(Shown(menu->continueButton));
    EXPECT_EQ(SCR_main::totalScore(), 150);  // kept for the run
}

TEST_F(CampaignRoadTest, TheTotalCountsTheStagesWonAndContinuedFromAcrossTheRunsCampaigns) {
    heroes->SelectCharacter(CharacterSelection::kMeleeHero);
    Frames(1);
    // A defeat and its retry add nothing; the retried stage's victory adds its own score.
    EndStage(false, 70);
    // Retry() throws the 70 away instead of adding it. No progress was saved for the defeat, so
    // the next victory is again one on stage 1.
    result->Retry();
    EXPECT_EQ(SCR_main::score(), 0);
    EXPECT_EQ(SCR_main::totalScore(), 0);
    Frames(1);
    EndStage(true, 40);
    result->Continue();
    EXPECT_EQ(SCR_main::totalScore(), 40);
    // Leaving for the menu mid-campaign and starting another keeps the run's total.
    EndStage(false, 25);
    // Exit() drops the 25 of the lost stage but leaves the total at 40. The new campaign's first
    // victory then brings it to 40 + 10 = 50.
    result->Exit();
    EXPECT_EQ(SCR_main::score(), 0);
    heroes->SelectCharacter(CharacterSelection::kRangedHero);
    Frames(1);
    EndStage(true, 10);
    result->Continue();
    EXPECT_EQ(SCR_main::totalScore(), 50);
    // The ranged campaign began at stage 1 whatever the melee one had reached, so one victory
    // leads to stage 2.
    EXPECT_EQ(SCR_main::level(), 2);
}

TEST_F(CampaignRoadTest, ContinueFromTheMainMenuResumesTheSavedHerosNextStage) {
    SCR_main::isCampaignMeleeCharacter() = 1;
    SCR_main::meleeCampaingLevelIndex() = 2;
    // Set against the saved hero on purpose: the expected true can then only come from
    // ContinueCampaign() reading the saved choice.
    main->playerSelect = false;
    ui->ContinueCampaign();
    EXPECT_TRUE(main->playerSelect);
    EXPECT_EQ(SCR_main::level(), 2);
    Frames(1);
    EXPECT_EQ(loads, std::vector<std::string>{"stage2"});
}

TEST_F(CampaignRoadTest, ResultControlsFollowTheOutcomeAndTheStage) {
    // Continue follows a victory and Retry a defeat. Exit is offered in both cases except after
    // the last stage, where Continue alone leads on to the finished screen.
    struct Case {
        bool won;
        int level;
        bool continueShown, retryShown, exitShown;
    } cases[] = {{true, 1, true, false, true},
                 {true, 2, true, false, false},
                 {false, 1, false, true, true},
                 {false, 2, false, true, true}};
    for (const Case& c : cases) {
        // Leaves the result screen left open by the previous case, so the switch below opens it
        // anew and sets up its controls for this outcome.
        ui->SwitchToMainMenu();
        SCR_main::level() = c.level;
        SCR_main::score() = 30;
        GameOver::playerWon() = c.won;
        ui->SwitchToGameOver();
        // Right away: nothing after a victory until its animation ends; a defeat shows its own.
        EXPECT_FALSE(Shown(result->continueButton));
        EXPECT_EQ(Shown(result->retryButton), !c.won);
        EXPECT_EQ(Shown(result->exitButton), !c.won);
        EXPECT_EQ(result->finalScore->text, "Level score: 30");
        Frames(2);
        // Runs after a defeat too, where the controls have been up from the start and must stay as
        // they were.
        move->Finish();
        Frames(2);
        EXPECT_EQ(Shown(result->continueButton), c.continueShown) << c.won << c.level;
        EXPECT_EQ(Shown(result->retryButton), c.retryShown) << c.won << c.level;
        EXPECT_EQ(Shown(result->exitButton), c.exitShown) << c.won << c.level;
    }
}

TEST_F(CampaignRoadTest, AVictoryOnAListedStageOpensTheReviewPromptAfterItsAnimation) {
    ui->rateUsPopUp = prompt->GetComponent<ReviewPopUp>();
    SCR_main::level() = 2;
    // Has to exist before EndStage(), because the lines it looks for are written while the result
    // screen decides about the prompt.
    LogCapture log;
    EndStage(true, 10);
    EXPECT_TRUE(log.Contains("ReviewPopUpNeeded:True currentLevel:2 won:True"));
    EXPECT_TRUE(log.Contains("2 vs 2"));
    EXPECT_TRUE(ui->IsReviewPromptShown());
}

TEST_F(CampaignRoadTest, RetryExitAndContinueEndAPauseTakenOnTheResultScreen) {
    auto* stage = MakeLive<SCR_stage>("Stage");
    using Leave = void (*)(GameOver&);
    // The three exits as plain function pointers, which works because the lambdas capture nothing.
    // Each one must lift the pause by itself.
    const Leave ways[] = {[](GameOver& g) { g.Retry(); }, [](GameOver& g) { g.Exit(); },
                          [](GameOver& g) { g.Continue(); }};
    for (Leave leave : ways) {
        GameOver::playerWon() = false;
        ui->SwitchToGameOver();
        stage->PauseEvent(true);
        // Without this check a pause that never took hold would let the expectations after leaving
        // pass for nothing.
        ASSERT_EQ(Time::timeScale(), 0);
        leave(*result);
        EXPECT_FALSE(SCR_stage::paused());
        EXPECT_EQ(Time::timeScale(), 1);
    }
    EXPECT_EQ(SCR_main::score(), 0);
}

}  // namespace
}  // namespace bladebolt
