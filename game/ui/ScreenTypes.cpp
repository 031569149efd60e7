// Content types of the screens: the screen table, the screen manager, the screens and their
// controls' operations, and the checks that turn a broken screen table into a content error.
#include "game/ui/ScreenTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "game/ads/PlatformKey.h"
#include "game/ui/BossBar.h"
#include "game/ui/CharacterSelection.h"
#include "game/ui/CountUp.h"
#include "game/ui/DamageNumbers.h"
#include "game/ui/DefeatWording.h"
#include "game/ui/EdgeArrow.h"
#include "game/ui/GameFinished.h"
#include "game/ui/GameOver.h"
#include "game/ui/Gameplay.h"
#include "game/ui/HeroBadge.h"
#include "game/ui/IntroScreen.h"
#include "game/ui/LowHealthVignette.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuLayout.h"
#include "game/ui/ObjectiveCounter.h"
#include "game/ui/OfferEntrance.h"
#include "game/ui/OpenUrlButton.h"
#include "game/ui/Options.h"
#include "game/ui/OutcomeBanner.h"
#include "game/ui/ReviewPopUp.h"
#include "game/ui/ReviewSettings.h"
#include "game/ui/SoundOnShow.h"
#include "game/ui/TimerWarning.h"
#include "game/ui/UIManager.h"

namespace bladebolt {

using engine::LoadContext;
using engine::TypeRegistry;
namespace codec = engine::codec;

namespace {

// Gives the spellings content uses for GameScreen and for the fields of a table entry. The strings
// are written apart from the C++ names, so renaming a member leaves content as it is, while
// changing a string changes what content must say. A new screen needs its own line here before
// content can name it.
void RegisterScreenTable(TypeRegistry& r) {
    r.Enum<GameScreen>("GameScreen", {{"None", GameScreen::None},
                                      {"Intro", GameScreen::Intro},
                                      {"MainMenu", GameScreen::MainMenu},
                                      {"Options", GameScreen::Options},
                                      {"LevelSelection", GameScreen::LevelSelection},
                                      {"CharacterSelection", GameScreen::CharacterSelection},
                                      {"Gameplay", GameScreen::Gameplay},
                                      {"GameOver", GameScreen::GameOver},
                                      {"GameFinished", GameScreen::GameFinished}});
    // CheckScreenTable looks at sceneName just when loadScene is set, and at clipName just when
    // updateMusic is set. An entry with both flags off passes whatever the two names hold.
    r.Struct<UIScreen>("UIScreen")
        .Field("relatedScreen", &UIScreen::relatedScreen)
        .Field("updateMusic", &UIScreen::updateMusic)
        .Field("clipName", &UIScreen::clipName)
        .Field("relatedGOs", &UIScreen::relatedGOs)
        .Field("loadScene", &UIScreen::loadScene)
        .Field("sceneName", &UIScreen::sceneName);
}

// Every entry's objects are there, and its scene and song exist.
void CheckScreenTable(const UIManager& ui, LoadContext& ctx, const std::string& p) {
    // Paths grow one step at a time, by field name or by index, so an error points at the exact
    // value. A null second object in the third entry is reported under allScreens, 2, relatedGOs,
    // 1, as both indices count from 0.
    const std::string table = codec::Child(p, "allScreens");
    for (size_t i = 0; i < ui.allScreens.size(); ++i) {
        const UIScreen& entry = ui.allScreens[i];
        const std::string e = codec::Child(table, i);
        // Shared by the three messages below. For the third entry it begins with "screen entry 2"
        // and adds the screen's name, so the entry can be found by place or by screen.
        const std::string what = std::string("screen entry ") + std::to_string(i) + " (" +
                                 GameScreenName(entry.relatedScreen) + ")";
        for (size_t k = 0; k < entry.relatedGOs.size(); ++k)
            if (!entry.relatedGOs[k])
                ctx.Fail(codec::Child(codec::Child(e, "relatedGOs"), k),
                         what + ": missing interface object");
        // An empty sceneName passes even with loadScene set, and the order of the tests keeps
        // SceneExists from being asked about it. A name that is given must exist.
        if (entry.loadScene && !entry.sceneName.empty() &&
            !engine::Content::SceneExists(entry.sceneName))
            ctx.Fail(codec::Child(e, "sceneName"), what + ": no scene \"" + entry.sceneName + "\"");
        // Music has no exception for an empty name: with updateMusic set, an empty clipName goes
        // to the lookup too. The lookup is for an AudioClip, not for a resource of another type.
        if (entry.updateMusic && !engine::Resources::Exists<engine::AudioClip>(entry.clipName))
            ctx.Fail(codec::Child(e, "clipName"), what + ": no song \"" + entry.clipName + "\"");
    }
}

void RegisterManager(TypeRegistry& r) {
    // Fields are the values content fills in; operations are the methods it can name, for example
    // as what a control does. None and Intro have no SwitchTo operation in this list. The check
    // reads allScreens, so it relies on the fields being filled before it runs, and it gets a
    // const UIManager: it can report a broken table but not repair it.
    r.Component<UIManager>()
        .Field("startingScreen", &UIManager::startingScreen)
        .Field("currentScreen", &UIManager::currentScreen)
        .Field("allScreens", &UIManager::allScreens)
        .Field("audioSource", &UIManager::audioSource)
        .Field("videoAdOffer", &UIManager::videoAdOffer)
        .Field("rateUsPopUp", &UIManager::rateUsPopUp)
        .Field("gameplay", &UIManager::gameplay)
        .Operation("SwitchToMainMenu", &UIManager::SwitchToMainMenu)
        .Operation("SwitchToOptions", &UIManager::SwitchToOptions)
        .Operation("SwitchToLevelSelection", &UIManager::SwitchToLevelSelection)
        .Operation("SwitchToCharacterSelection", &UIManager::SwitchToCharacterSelection)
        .Operation("SwitchToGameplay", &UIManager::SwitchToGameplay)
        .Operation("SwitchToGameOver", &UIManager::SwitchToGameOver)
        .Operation("SwitchToGameFinished", &UIManager::SwitchToGameFinished)
        .Operation("ShowRatingIfNeeded", &UIManager::ShowRatingIfNeeded)
        .Operation("ResumeMusic", &UIManager::ResumeMusic)
        .Operation("StopMusic", &UIManager::StopMusic)
        .Operation("ContinueCampaign", &UIManager::ContinueCampaign)
        .Operation("AcceptVideoAd", &UIManager::AcceptVideoAd)
        .Operation("RefuseAd", &UIManager::RefuseAd)
        .Check(CheckScreenTable);
}

// Covers the gameplay and result screens and the small HUD parts on them. None of these
// registrations has a check, so a reference left unset is not reported here. A component added to
// this list should therefore test its references before use, as ObjectiveCounter, OutcomeBanner
// and OfferEntrance do.
void RegisterStageScreens(TypeRegistry& r) {
    r.Component<Gameplay>()
        .Field("lastController", &Gameplay::lastController)
        .Field("objective", &Gameplay::objective)
        .Field("objectiveText", &Gameplay::objectiveText)
        .Field("pauseObjectiveText", &Gameplay::pauseObjectiveText)
        .Field("scoreText", &Gameplay::scoreText)
        .Field("timerText", &Gameplay::timerText)
        .Field("pauseGO", &Gameplay::pauseGO)
        .Field("revivedBanner", &Gameplay::revivedBanner)
        .Operation("StartCountdown", &Gameplay::StartCountdown)
        .Operation("PauseGame", &Gameplay::PauseGame)
        .Operation("Pause", &Gameplay::Pause)
        .Operation("Resume", &Gameplay::Resume)
        .Operation("Exit", &Gameplay::Exit);
    r.Component<OutcomeBanner>()
        .Field("wonBanner", &OutcomeBanner::wonBanner)
        .Field("lostBanner", &OutcomeBanner::lostBanner)
        .Field("timeUpBanner", &OutcomeBanner::timeUpBanner);
    r.Component<CountUp>().Field("label", &CountUp::label).Field("duration", &CountUp::duration);
    r.Component<HeroBadge>()
        .Field("image", &HeroBadge::image)
        .Field("sign", &HeroBadge::sign)
        .Field("meleeColor", &HeroBadge::meleeColor)
        .Field("rangedColor", &HeroBadge::rangedColor)
        .Field("meleeSign", &HeroBadge::meleeSign)
        .Field("rangedSign", &HeroBadge::rangedSign);
    // Captions are picked by SCR_main::level() minus 1, held to the last entry. With two captions,
    // level 1 uses entry 0, and level 5 asks for entry 4 and gets entry 1, so a short list still
    // serves later stages.
    r.Component<ObjectiveCounter>()
        .Field("label", &ObjectiveCounter::label)
        .Field("captions", &ObjectiveCounter::captions);
    r.Component<EdgeArrow>()
        .Field("arrow", &EdgeArrow::arrow)
        .Field("inset", &EdgeArrow::inset)
        .Field("topInset", &EdgeArrow::topInset);
    r.Component<DamageNumbers>()
        .Field("labels", &DamageNumbers::labels)
        .Field("enemyColor", &DamageNumbers::enemyColor)
        .Field("heroColor", &DamageNumbers::heroColor)
        .Field("life", &DamageNumbers::life)
        .Field("rise", &DamageNumbers::rise);
    r.Component<DefeatWording>()
        .Field("label", &DefeatWording::label)
        .Field("beaten", &DefeatWording::beaten)
        .Field("timeUp", &DefeatWording::timeUp);
    r.Struct<BossName>("BossName")
        .Field("object", &BossName::object)
        .Field("shown", &BossName::shown);
    r.Component<BossBar>()
        .Field("panel", &BossBar::panel)
        .Field("nameText", &BossBar::nameText)
        .Field("fill", &BossBar::fill)
        .Field("names", &BossBar::names)
        .Field("bossWaveName", &BossBar::bossWaveName);
    r.Component<LowHealthVignette>()
        .Field("image", &LowHealthVignette::image)
        .Field("below", &LowHealthVignette::below)
        .Field("strongest", &LowHealthVignette::strongest)
        .Field("period", &LowHealthVignette::period);
    // A duration of 0 or less makes progress() return 1 at once, so the card stands in place from
    // the first Apply(). A larger rise starts the card lower and also makes its overshoot larger,
    // since both scale with it.
    r.Component<OfferEntrance>()
        .Field("shade", &OfferEntrance::shade)
        .Field("card", &OfferEntrance::card)
        .Field("duration", &OfferEntrance::duration)
        .Field("rise", &OfferEntrance::rise);
    r.Component<TimerWarning>()
        .Field("label", &TimerWarning::label)
        .Field("tick", &TimerWarning::tick)
        .Field("belowSeconds", &TimerWarning::belowSeconds)
        .Field("warningColor", &TimerWarning::warningColor)
        .Field("pulse", &TimerWarning::pulse);
    r.Component<GameOver>()
        .Field("stageCompletedShowAnimator", &GameOver::stageCompletedShowAnimator)
        .Field("stageCompletedMoveAnimator", &GameOver::stageCompletedMoveAnimator)
        .Field("continueButton", &GameOver::continueButton)
        .Field("retryButton", &GameOver::retryButton)
        .Field("exitButton", &GameOver::exitButton)
        .Field("finalScore", &GameOver::finalScore)
        .Operation("Continue", &GameOver::Continue)
        .Operation("Retry", &GameOver::Retry)
        .Operation("Exit", &GameOver::Exit);
    r.Component<GameFinished>()
        .Field("stageCompletedShowAnimator", &GameFinished::stageCompletedShowAnimator)
        .Field("stageCompletedMoveAnimator", &GameFinished::stageCompletedMoveAnimator)
        .Field("continueButton", &GameFinished::continueButton)
        .Field("finalScore", &GameFinished::finalScore)
        .Operation("Continue", &GameFinished::Continue);
}

void RegisterMenus(TypeRegistry& r) {
    // Registered ahead of OpenUrlButton, which holds a PlatformKey by value in perPlatformUrls.
    r.Struct<PlatformKey>("PlatformKey")
        .Field("androidKey", &PlatformKey::androidKey)
        .Field("iOSKey", &PlatformKey::iOSKey)
        .Field("winRTKey", &PlatformKey::winRTKey)
        .Field("standAloneKey", &PlatformKey::standAloneKey)
        .Field("editorKey", &PlatformKey::editorKey);
    r.Component<IntroScreen>().Field("logoController", &IntroScreen::logoController);
    r.Component<MainMenu>()
        .Field("pcControls", &MainMenu::pcControls)
        .Field("mobileControls", &MainMenu::mobileControls)
        .Field("continueButton", &MainMenu::continueButton)
        .Field("quitButton", &MainMenu::quitButton)
        .Field("newCampaignImage", &MainMenu::newCampaignImage)
        .Field("newCampaignLabel", &MainMenu::newCampaignLabel)
        .Field("primaryColor", &MainMenu::primaryColor)
        .Field("primaryTextColor", &MainMenu::primaryTextColor)
        .Field("secondaryColor", &MainMenu::secondaryColor)
        .Field("secondaryTextColor", &MainMenu::secondaryTextColor)
        .Operation("Quit", &MainMenu::Quit);
    // These are the settings alone. The aspect and the shown controls of the last arrangement are
    // private run state with no field here, so content cannot set them.
    r.Component<MenuLayout>()
        .Field("controls", &MenuLayout::controls)
        .Field("columnSize", &MenuLayout::columnSize)
        .Field("rowSize", &MenuLayout::rowSize)
        .Field("gap", &MenuLayout::gap)
        .Field("columnCentre", &MenuLayout::columnCentre)
        .Field("rowBottom", &MenuLayout::rowBottom)
        .Field("rowLift", &MenuLayout::rowLift)
        .Field("rowAspect", &MenuLayout::rowAspect);
    // The switch handlers take the new state as a bool, while the volume and frame-cap operations
    // take nothing and work from the saved value. Both ways of changing a volume are offered: the
    // Step operations for a click on the slider, and the Lower and Raise ones, which stop at 0 and
    // 100. Content can set ignoreChange, but OnEnable overwrites it with true each time the screen
    // opens. A new switch needs its field and its handler added here as well as in Options.
    r.Component<Options>()
        .Field("ignoreChange", &Options::ignoreChange)
        .Field("musicToggle", &Options::musicToggle)
        .Field("sfxToggle", &Options::sfxToggle)
        .Field("shakeToggle", &Options::shakeToggle)
        .Field("hitStopToggle", &Options::hitStopToggle)
        .Field("touchControlsToggle", &Options::touchControlsToggle)
        .Field("recordReplaysToggle", &Options::recordReplaysToggle)
        .Field("damageNumbersToggle", &Options::damageNumbersToggle)
        .Field("musicVolumeText", &Options::musicVolumeText)
        .Field("effectsVolumeText", &Options::effectsVolumeText)
        .Field("frameCapText", &Options::frameCapText)
        .Operation("SetIngoreChangeToFalse", &Options::SetIngoreChangeToFalse)
        .Operation("OnMusicValueChanged", &Options::OnMusicValueChanged)
        .Operation("OnSFXValueChanged", &Options::OnSFXValueChanged)
        .Operation("OnShakeValueChanged", &Options::OnShakeValueChanged)
        .Operation("OnHitStopValueChanged", &Options::OnHitStopValueChanged)
        .Operation("OnTouchControlsValueChanged", &Options::OnTouchControlsValueChanged)
        .Operation("OnRecordReplaysValueChanged", &Options::OnRecordReplaysValueChanged)
        .Operation("OnDamageNumbersValueChanged", &Options::OnDamageNumbersValueChanged)
        .Operation("StepMusicVolume", &Options::StepMusicVolume)
        .Operation("StepEffectsVolume", &Options::StepEffectsVolume)
        .Operation("LowerMusicVolume", &Options::LowerMusicVolume)
        .Operation("RaiseMusicVolume", &Options::RaiseMusicVolume)
        .Operation("LowerEffectsVolume", &Options::LowerEffectsVolume)
        .Operation("RaiseEffectsVolume", &Options::RaiseEffectsVolume)
        .Operation("StepFrameCap", &Options::StepFrameCap)
        .Operation("Back", &Options::Back);
    r.Component<SoundOnShow>()
        .Field("sound", &SoundOnShow::sound)
        .Field("delay", &SoundOnShow::delay)
        .Operation("Play", &SoundOnShow::Play);
    r.Component<CharacterSelection>().Operation("SelectCharacter",
                                                &CharacterSelection::SelectCharacter);
    r.Component<OpenUrlButton>()
        .Field("perPlatformUrls", &OpenUrlButton::perPlatformUrls)
        .Operation("OnOpenUrlPressed", &OpenUrlButton::OnOpenUrlPressed);
}

void RegisterReviewPrompt(TypeRegistry& r) {
    // The settings field below is an asset that content names by resource path, so its loader is
    // registered along with the prompt.
    RegisterReviewSettingsLoader();
    // The store page, the feedback address and the subject have no fields of their own here;
    // content supplies them through settings. The body text and the star limit stay with the
    // prompt.
    r.Component<ReviewPopUp>()
        .Field("review", &ReviewPopUp::review)
        .Field("badReview", &ReviewPopUp::badReview)
        .Field("goodReview", &ReviewPopUp::goodReview)
        .Field("secondsToWait", &ReviewPopUp::secondsToWait)
        .Field("starsForBadReview", &ReviewPopUp::starsForBadReview)
        .Field("body", &ReviewPopUp::body)
        .Field("settings", &ReviewPopUp::settings)
        .Operation("OnStarClicked", &ReviewPopUp::OnStarClicked)
        .Operation("Skip", &ReviewPopUp::Skip)
        .Operation("NeverAskAgain", &ReviewPopUp::NeverAskAgain)
        .Operation("OpenGoodReviewURL", &ReviewPopUp::OpenGoodReviewURL)
        .Operation("OpenBadReviewURL", &ReviewPopUp::OpenBadReviewURL)
        .Operation("OpenUrl", &ReviewPopUp::OpenUrl)
        .Check([](const ReviewPopUp& prompt, LoadContext& ctx, const std::string& p) {
            // Tests that a settings asset is present, not what it holds: one with an empty
            // storePage or feedbackEmail passes this check.
            if (!prompt.settings)
                ctx.Fail(codec::Child(p, "settings"),
                         "the review prompt needs its settings (store page, feedback address)");
        });
}

}  // namespace

// The single entry point for the screens' content types; the helpers above are local to this
// source, so a new group has to be called from here. Types used inside others come first:
// GameScreen and UIScreen are registered before UIManager, whose table is made of them. Keep that
// order when adding a type that another one holds.
void RegisterScreenTypes(TypeRegistry& r) {
    RegisterScreenTable(r);
    RegisterManager(r);
    RegisterStageScreens(r);
    RegisterMenus(r);
    RegisterReviewPrompt(r);
}

}  // namespace bladebolt
