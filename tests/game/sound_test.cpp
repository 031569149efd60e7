// Positional sound objects and the health bar's fade, on the shipped templates.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameContentSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "game/characters/HealthBar.h"
#include "game/core/SCR_sound.h"

using namespace engine;

namespace bladebolt {
namespace {

struct SoundTest : testing::GameContentTest {
    std::shared_ptr<Template> soundTemplate;
    std::shared_ptr<AudioClip> clip;
    Transform* owner = nullptr;

    void SetUp() override {
        GameContentTest::SetUp();
        Application::SetHeadless(true);  // the silent device still plays and stops in time
        soundTemplate = Resources::Load<Template>("Objects/Control/OBJ_sound");
        ASSERT_TRUE(soundTemplate);
        SCR_main::soundObj() = soundTemplate->root()->GetComponent<SCR_sound>();
        clip = Resources::Load<AudioClip>("Sounds/SND_roll");
        ASSERT_TRUE(clip);
        GameObject* go = rt.CreateStagedObject("Owner");
        go->transform()->SetPosition({8, 3, 0});  // 8 units from the listening point
        rt.MakeLive({go});
        owner = go->transform();
    }
};

TEST_F(SoundTest, PlayingHonoursTheSwitchPitchAndDistance) {
    SCR_sound* sound = SCR_main::CreateSound(owner, clip, true, true);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform()->parent(), owner);
    AudioSource* src = sound->audioSrc.get();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->clip, clip);

    SCR_main::fxOn() = 0;
    src->pitch = 1.3f;
    src->volume = 0.2f;
    sound->PlaySound();
    EXPECT_FLOAT_EQ(src->pitch, 1.3f);
    EXPECT_FLOAT_EQ(src->volume, 0.2f);
    EXPECT_FALSE(src->isPlaying());

    // Each play varies the pitch and, a little, the level under the distance's volume (0.9 at
    // 8 units), and the sound comes from the side it is on.
    SCR_main::fxOn() = 1;
    float quietest = 1, loudest = 0;
    for (int i = 0; i < 20; ++i) {
        sound->PlaySound();
        EXPECT_GE(src->pitch, 0.9f);
        EXPECT_LE(src->pitch, 1.1f);
        quietest = std::min(quietest, src->volume);
        loudest = std::max(loudest, src->volume);
    }
    EXPECT_LE(loudest, 0.9f + 1e-4f);
    EXPECT_GE(quietest, 0.9f * 0.85f - 1e-4f);
    EXPECT_LT(quietest, loudest);
    EXPECT_NEAR(src->panStereo, 0.64f, 1e-4f);
    EXPECT_TRUE(src->isPlaying());

    SCR_sound* plain = SCR_main::CreateSound(owner, clip, false, false);
    plain->audioSrc->pitch = 1.25f;
    plain->audioSrc->volume = 0.4f;
    plain->PlaySound();
    EXPECT_FLOAT_EQ(plain->audioSrc->pitch, 1.25f);
    EXPECT_FLOAT_EQ(plain->audioSrc->volume, 0.4f);
    EXPECT_TRUE(plain->audioSrc->isPlaying());
}

TEST_F(SoundTest, ArraysMakeOneSoundPerClipAndPlayOneOfThem) {
    EXPECT_TRUE(SCR_main::SetupSoundArray(owner, {}, false, false).empty());
    SCR_main::PlayRandomSound({});  // nothing to play is fine

    SCR_main::SoundArray sounds = SCR_main::SetupSoundArray(owner, {clip, clip}, false, true);
    ASSERT_EQ(sounds.size(), 2u);
    SCR_main::PlayRandomSound(sounds);
    int playing = 0;
    for (SCR_sound* s : sounds) playing += s->audioSrc->isPlaying();
    EXPECT_EQ(playing, 1);
}

TEST_F(SoundTest, HealthBarFadesOutOverItsDuration) {
    auto barTemplate = Resources::Load<Template>("Objects/Gui/OBJ_healthBar");
    ASSERT_TRUE(barTemplate);
    GameObject* go = rt.Instantiate(*barTemplate->root(), Vector3::zero(), Quaternion::identity());
    auto* bar = go->GetComponent<HealthBar>();
    ASSERT_NE(bar, nullptr);
    bar->Initialize(false);
    EXPECT_EQ(bar->healthBar->fillOrigin, 0);
    bar->Kill();
    int frames = 0;
    float last = 1;
    while (bar->IsRoutineRunning("Fade") && frames < 100) {
        rt.Step(1 / 60.f);
        ++frames;
        EXPECT_LE(bar->cGRoup->alpha, last);
        last = bar->cGRoup->alpha;
    }
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_GT(bar->cGRoup->alpha, 0);
    EXPECT_LT(bar->cGRoup->alpha, 0.05f);
}

}  // namespace
}  // namespace bladebolt
