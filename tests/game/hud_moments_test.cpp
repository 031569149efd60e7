// The moments the HUD and the defeat present on top of the stage's rules: the clock's last
// seconds, a defeat by the clock, the low-health glow and the video offer's entrance.
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/GameState.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/CountUp.h"
#include "game/ui/DamageNumbers.h"
#include "game/ui/DefeatWording.h"
#include "game/ui/EdgeArrow.h"
#include "game/ui/GameOver.h"
#include "game/ui/Gameplay.h"
#include "game/ui/HeroBadge.h"
#include "game/ui/LowHealthVignette.h"
#include "game/ui/OfferEntrance.h"
#include "game/ui/OutcomeBanner.h"
#include "game/ui/TimerWarning.h"

using namespace engine;

namespace bladebolt {
namespace {

// Drives the gameplay screen's pieces with chosen inputs and reads back their visible state. The
// fixture builds a bare screen, and StartStage then switches to it and sets a live stage running,
// so a test that needs the clock must call StartStage first. Most checks walk a small table of
// cases: write the input, open the object or step some frames, then compare text, colour, scale or
// position. A frame is a sixtieth of a second, so the frame counts stand for exact times. Two
// plain tests call pure calculations directly and need neither screen nor stage.
const Color kWhite = Color::white();
const Color kCrimson{0.878f, 0.255f, 0.227f, 1};

// A running stage under the gameplay screen, its countdown already over.
struct MomentsTest : testing::ScreenTest {
    Gameplay* hud = nullptr;
    // Null until StartStage has run; tests that never call it must not touch this.
    SCR_stage* stage = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        hud = AddScreen<Gameplay>(GameScreen::Gameplay, "Gameplay");
        hud->scoreText = Add<Text>(hud->gameObject(), "Score");
        hud->timerText = Add<Text>(hud->gameObject(), "Timer");
        hud->lastController = Add<testing::FakeElement>(canvas, "Countdown");
        GoLive(GameScreen::MainMenu);
        Frames(1);
        // The scene name is in place before any test switches to the gameplay screen, which
        // happens after SetUp returns.
        ui->SetSceneNameForScreen(GameScreen::Gameplay, "stage1");
    }
    // The screen is switched first and the stage made live a frame later, so the stage starts up
    // with the gameplay screen already showing. The closing ASSERT ends just this helper and not
    // the calling test, which would run on with a failure recorded.
    void StartStage() {
        ui->SwitchToGameplay(false);
        Frames(1);
        stage = MakeLive<SCR_stage>("Stage");
        stage->stageTimer = true;
        Frames(3);
        ASSERT_TRUE(stage->startTimer);
    }
};

// Checks the look at four clock readings first, then counts ticks over a longer run. The scale has
// a range for each reading because the pulse is caught partway, while the colour must match
// exactly.
TEST_F(MomentsTest, UnderTenSecondsTheTimeTurnsCrimsonPulsesAndTicksOnceASecond) {
    auto* warning = hud->timerText->gameObject()->AddComponent<TimerWarning>();
    warning->label = hud->timerText;
    warning->tick = hud->timerText->gameObject()->AddComponent<AudioSource>();
    StartStage();
    struct Case {
        float timer;
        bool crimson;
        float minScale, maxScale;
    } cases[] = {{10.4f, false, 1, 1},         // not yet
                 {9.97f, true, 1.14f, 1.19f},  // a second has just gone: at its largest
                 {9.3f, true, 1, 1.01f},       // settled before the next
                 {0.0f, true, 1, 1}};          // stays crimson when the time is up
    for (const Case& c : cases) {
        // Setting the clock by hand avoids playing through the seconds between. The frame that
        // follows takes a sixtieth off, so 9.97 is seen as about 9.953, just after the tenth
        // second went, and 9.3 as about 9.283, well into its second.
        stage->timer = c.timer;
        Frames(1);
        // Read back after the frame so that a failure reports the time the label was judged at.
        const float shownAt = stage->timer;
        EXPECT_EQ(warning->warning(), c.crimson) << shownAt;
        EXPECT_EQ(hud->timerText->color, c.crimson ? kCrimson : kWhite) << shownAt;
        const float s = warning->transform()->localScale().x;
        EXPECT_GE(s, c.minScale) << shownAt;
        EXPECT_LE(s, c.maxScale) << shownAt;
    }
    // One tick as each second goes, none above the line.
    SCR_main::fxOn() = 1;
    // The last case left the clock at zero, so the time, both running flags and the defeat flag
    // are put back together before the count starts.
    stage->timer = 11.5f;  // the clock given back, running
    stage->stageTimer = stage->startTimer = true;
    stage->dieByTimer = false;
    // Taken after the table, so ticks from the cases above do not count. Sixty frames bring 11.5
    // down to about 10.5, still above the line.
    const int before = warning->ticks();
    Frames(60);
    EXPECT_EQ(warning->ticks(), before);
    Frames(140);  // 8.2 s left: under 10, then under 9
    EXPECT_EQ(warning->ticks(), before + 2);
    // Back above the line (a revival's fresh clock): white and still again.
    stage->timer = 40;
    // One frame is enough for the warning to undo itself: colour and scale return at once, with no
    // fade to wait for.
    Frames(1);
    EXPECT_EQ(hud->timerText->color, kWhite);
    EXPECT_EQ(warning->transform()->localScale().x, 1);
}

TEST_F(MomentsTest, ADefeatByTheClockSaysTimesUpOnTheOfferAndTheResult) {
    StartStage();
    GameObject* result = Child(canvas, "Result");
    // Both panels are made inactive so that nothing is chosen while they are being wired up. The
    // choice happens on activation, which each case triggers for itself.
    result->SetActive(false);
    auto* banner = result->AddComponent<OutcomeBanner>();
    banner->wonBanner = Child(result, "Won");
    banner->lostBanner = Child(result, "Lost");
    banner->timeUpBanner = Child(result, "TimeUp");
    GameObject* offer = Child(canvas, "Offer");
    offer->SetActive(false);
    auto* words = offer->AddComponent<DefeatWording>();
    words->label = offer->AddComponent<Text>();
    words->beaten = "Fight on?";
    words->timeUp = "Time's up!";
    rt.MakeLive({result, offer});

    struct Case {
        bool byClock;
        const char* offerSays;
        bool lostShown, timeUpShown;
    } cases[] = {{false, "Fight on?", true, false}, {true, "Time's up!", false, true}};
    for (const Case& c : cases) {
        // The cause of defeat has to be set before the panels open. The checks follow activation
        // directly, with no frame between, so the wording and banner must be picked as the object
        // is enabled.
        stage->dieByTimer = c.byClock;
        GameOver::playerWon() = false;
        offer->SetActive(true);
        result->SetActive(true);
        EXPECT_EQ(words->label->text, c.offerSays);
        EXPECT_FALSE(banner->wonBanner->activeSelf());
        EXPECT_EQ(banner->lostBanner->activeSelf(), c.lostShown) << c.byClock;
        EXPECT_EQ(banner->timeUpBanner->activeSelf(), c.timeUpShown) << c.byClock;
        // Closing both panels lets the next case open them afresh; an object left active would not
        // be enabled again and would keep the previous wording.
        offer->SetActive(false);
        result->SetActive(false);
    }
    // The clock itself running out is what sets it.
    stage->dieByTimer = false;
    // 0.05 s is three frames of clock, so six frames carry it past zero with room to spare.
    stage->timer = 0.05f;
    Frames(6);
    EXPECT_TRUE(stage->dieByTimer);
    result->SetActive(true);
    EXPECT_TRUE(banner->timeUpBanner->activeSelf());
}

// The limits are exclusive at both ends: a share of exactly 0.25 shows nothing, and neither does
// 0, while 0.24 and 0.05 do. No runtime is needed because the strength depends just on share,
// seconds and the object's own settings.
TEST(LowHealthGlow, ShowsOnlyUnderAQuarterAndPulses) {
    LowHealthVignette glow;
    struct Case {
        float share, seconds;
        bool shown;
    } cases[] = {{1.0f, 0.45f, false},
                 {0.25f, 0.45f, false},
                 {0.0f, 0.45f, false},
                 {0.24f, 0.45f, true},
                 {0.05f, 0.45f, true}};
    for (const Case& c : cases) EXPECT_EQ(glow.AlphaAt(c.share, c.seconds) > 0, c.shown) << c.share;
    // A pulse: strongest half a period in, faint at its start, stronger the lower the health.
    EXPECT_GT(glow.AlphaAt(0.2f, glow.period / 2), 2 * glow.AlphaAt(0.2f, 0));
    // Both shares are sampled at the same point of the pulse, so the difference comes from health
    // alone.
    EXPECT_GT(glow.AlphaAt(0.05f, glow.period / 2), glow.AlphaAt(0.2f, glow.period / 2));
}

// Runs the entrance at normal speed and again with time stopped. At scale 0 an entrance fed by
// scaled time would never leave its start, and the second pass also shows that reopening starts it
// over.
TEST_F(MomentsTest, TheOfferRisesOnRealTimeWhateverTheTimeScaleAndChangesIt) {
    GameObject* offer = Child(canvas, "Offer");
    offer->SetActive(false);
    auto* entrance = offer->AddComponent<OfferEntrance>();
    entrance->shade = Child(offer, "Shade")->AddComponent<CanvasGroup>();
    entrance->card = Child(offer, "Card");
    rt.MakeLive({offer});
    for (float scale : {1.0f, 0.0f}) {
        Time::SetTimeScale(scale);
        offer->SetActive(true);
        // Read before any frame has passed: the card must already be lowered by about its full
        // rise and the shade clear, or the offer would flash at its resting place for a frame.
        EXPECT_LT(entrance->card->transform()->localPosition().y, -entrance->rise * 0.99f);
        EXPECT_EQ(entrance->shade->alpha, 0);
        Frames(12);  // 0.2 s
        EXPECT_GT(entrance->shade->alpha, 0.3f);
        EXPECT_LT(entrance->card->transform()->localPosition().y, 0);
        Frames(26);  // 0.63 s in all
        EXPECT_EQ(entrance->progress(), 1) << scale;
        EXPECT_EQ(entrance->card->transform()->localPosition().y, 0);
        EXPECT_EQ(entrance->shade->alpha, 1);
        // The entrance must leave the time scale as it found it, whether running or stopped.
        EXPECT_EQ(Time::timeScale(), scale);
        offer->SetActive(false);
    }
}

// Follows the label through its count, then samples the counting formula on its own. A null midway
// text means just that the label must differ from the final one at that moment; a text without a
// number has nothing to count and must stay as written.
TEST_F(MomentsTest, AResultsTotalCountsUpWithinItsDurationAndLandsOnTheValue) {
    GameObject* panel = Child(canvas, "Panel");
    panel->SetActive(false);
    auto* count = panel->AddComponent<CountUp>();
    count->label = panel->AddComponent<Text>();
    rt.MakeLive({panel});
    struct Case {
        const char* written;
        const char* midway;  // after 0.1 s
    } cases[] = {
        {"Level score: 1250", nullptr}, {"Final score: 7", nullptr}, {"Defeated", "Defeated"}};
    for (const Case& c : cases) {
        // Written before activation because the counter takes its target from the label when the
        // panel opens.
        count->label->text = c.written;  // what the screen writes as it opens
        panel->SetActive(true);
        Frames(6);
        if (c.midway)
            EXPECT_EQ(count->label->text, c.midway);
        else
            EXPECT_NE(count->label->text, c.written);
        // With the six frames above this makes 22, about 0.367 s.
        Frames(16);  // past 0.35 s
        EXPECT_EQ(count->label->text, c.written);
        panel->SetActive(false);
    }
    // Rising all the way, never past the total.
    int last = 0;
    for (float t = 0; t <= 0.4f; t += 0.05f) {
        const int shown = count->ShownAt(1250, t);
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 1250);
        last = shown;
    }
    // Guards against stopping short: rounding down at the end could leave the total at 1249.
    EXPECT_EQ(last, 1250);
}

TEST_F(MomentsTest, EveryCountedHitPopsANumberUnlessThePlayerTurnedThemOff) {
    StartStage();
    GameObject* layer = Child(hud->gameObject(), "DamageNumbers");
    auto* numbers = layer->AddComponent<DamageNumbers>();
    // Three labels are a deliberately small stock, so the burst of five hits below overruns it.
    for (int i = 0; i < 3; ++i)
        numbers->labels.emplace_back(Child(layer, "N")->AddComponent<Text>());
    rt.MakeLive({layer});
    // Hits are reported to the shared game state and not to the labels; the numbers pick them up
    // on the next frame.
    GameState::Hits& hits = GameState::Current().hits;
    hits.Add({0, 2, 0}, 12, false);
    hits.Add({1, 2, 0}, 7, true);
    Frames(1);
    EXPECT_EQ(numbers->showing(), 2);
    EXPECT_EQ(numbers->labels[0]->text, "12");
    EXPECT_EQ(numbers->labels[0]->color, numbers->enemyColor);  // white on an enemy
    EXPECT_EQ(numbers->labels[1]->text, "7");
    EXPECT_EQ(numbers->labels[1]->color, numbers->heroColor);  // red on the hero
    // More hits at once than labels: the oldest give way, nothing is built.
    for (int i = 0; i < 5; ++i) hits.Add({0, 2, 0}, 100 + i, false);
    Frames(1);
    EXPECT_EQ(numbers->showing(), 3);
    Frames(60);  // past their life
    EXPECT_EQ(numbers->showing(), 0);

    // The earlier numbers have expired by now, so a count of zero shows that the new hit was
    // ignored.
    main->settings.damageNumbers = false;
    hits.Add({0, 2, 0}, 9, false);
    Frames(1);
    EXPECT_EQ(numbers->showing(), 0);
}

// Angles run counterclockwise from pointing right: 90 is up and -90 down. The arrow stays between
// 0.07 and 0.93 across and 0.07 and 0.8 up, so a point at height 0.9 is on screen yet still gets
// an arrow. Behind the camera the projection is flipped: 0.7 across becomes 0.3, left of centre,
// and the arrow goes to the left edge.
TEST(WayOutArrow, StandsAtTheEdgeTowardsAWayOutOutOfView) {
    EdgeArrow arrow;
    struct Case {
        Vector3 viewport;  // where the way out projects (z < 0: behind the camera)
        bool shown;
        Vector2 at;
        float degrees;
    } cases[] = {{{0.5f, 0.5f, 10}, false, {}, 0},
                 {{0.9f, 0.7f, 10}, false, {}, 0},                 // in view, under the HUD band
                 {{1.6f, 0.5f, 10}, true, {0.93f, 0.5f}, 0},       // off to the right
                 {{0.5f, -2, 10}, true, {0.5f, 0.07f}, -90},       // below
                 {{0.5f, 0.9f, 10}, true, {0.5f, 0.8f}, 90},       // under the HUD at the top
                 {{0.7f, 0.5f, -10}, true, {0.07f, 0.5f}, -180}};  // behind: mirrored
    for (const Case& c : cases) {
        Vector2 at;
        float degrees = 0;
        ASSERT_EQ(arrow.PlaceFor(c.viewport, at, degrees), c.shown)
            << c.viewport.x << "," << c.viewport.y;
        // Position and angle carry no meaning when no arrow is shown, so they are not compared.
        if (!c.shown) continue;
        EXPECT_NEAR(at.x, c.at.x, 1e-3f);
        EXPECT_NEAR(at.y, c.at.y, 1e-3f);
        EXPECT_NEAR(degrees, c.degrees, 0.01f);
    }
}

TEST_F(MomentsTest, TheHudMarksTheHeroInItsOwnColour) {
    GameObject* mark = Child(hud->gameObject(), "Hero");
    auto* badge = mark->AddComponent<HeroBadge>();
    badge->image = mark->AddComponent<Image>();
    badge->sign = Child(mark, "Sign")->AddComponent<Text>();
    rt.MakeLive({mark});
    struct Case {
        bool melee;
        Color colour;
    } cases[] = {{true, {0.184f, 0.502f, 1, 1}}, {false, {1, 0.690f, 0.125f, 1}}};
    for (const Case& c : cases) {
        // The hero is chosen before the screen opens, since the badge takes its colour and sign as
        // gameplay is shown.
        main->playerSelect = c.melee;
        ui->SwitchToGameplay(false);
        Frames(1);
        EXPECT_EQ(badge->image->color, c.colour) << c.melee;
        EXPECT_EQ(badge->sign->text, c.melee ? badge->meleeSign : badge->rangedSign);
        // Leaving for another screen makes the next switch to gameplay a real change, so the badge
        // is refreshed for the second hero.
        ui->SwitchToScreen(GameScreen::Options, false);
    }
}

}  // namespace
}  // namespace bladebolt
