// Positional sound objects, which hit sound answers a blow, footsteps, and the health bar's fade,
// on the shipped templates.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameContentSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/math/Random.h"
#include "game/characters/HealthBar.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_footsteps.h"
#include "game/core/HitSounds.h"
#include "game/core/SCR_sound.h"
#include "game/stage/SCR_stage.h"

using namespace engine;

namespace bladebolt {
namespace {

// Each test starts from a live owner and a sound template whose component has been handed to
// SCR_main through soundObj, and asks SCR_main's static functions for sounds before reading the
// results off their AudioSource. The base SetUp has to run first, because the objects here are
// made through its runtime. The fade test uses neither owner nor clip: it steps the runtime frame
// by frame until the bar's routine ends.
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
    // Each bool adds 0 or 1, so the sum counts playing sources without caring which one was
    // picked.
    for (SCR_sound* s : sounds) playing += s->audioSrc->isPlaying();
    EXPECT_EQ(playing, 1);
}

TEST(HitSounds, WeightFirstThenArmourThenThePlainList) {
    SCR_sound* a = nullptr;
    const std::vector<SCR_sound*> plain{a}, heavy{a, a}, armour{a, a, a}, none;
    const HitSounds all{&plain, &heavy, &armour};
    const HitSounds bare{&plain, &none, nullptr};
    struct Case {
        const HitSounds* set;
        bool heavy, armoured;
        const std::vector<SCR_sound*>* want;
    };
    const Case cases[] = {
        {&all, false, false, &plain}, {&all, true, false, &heavy}, {&all, false, true, &armour},
        {&all, true, true, &heavy},   {&bare, true, true, &plain}, {&bare, false, false, &plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(&ChooseHitSound(*c.set, c.heavy, c.armoured), c.want)
            << c.heavy << " " << c.armoured;
}

// One step each stepLength of ground while running, none standing or down, and none of it
// drawn from the fight's shared random numbers.
TEST_F(SoundTest, FootstepsFollowTheGroundCoveredAndLeaveTheFightsRandomAlone) {
    SCR_main::fxOn() = 1;
    GameObject* go = FighterBody("Runner", {});
    auto* feet = go->AddComponent<SCR_footsteps>();
    feet->stepSound = {Resources::Load<AudioClip>("Sounds/SND_step1")};
    feet->stepLength = 1;
    SCR_character* runner = FinishFighter(go, 10);
    Frames(1);
    auto* step = go->GetComponentInChildren<SCR_sound>();
    ASSERT_NE(step, nullptr);
    AudioSource* src = step->audioSrc.get();

    const RandomGenerator before = Random::Generator();
    // Each play draws a fresh pitch, so a changed pitch marks a step.
    auto stepsOver = [&](float distance) {
        int steps = 0;
        for (float moved = 0; moved < distance - 1e-3f; moved += 0.25f) {
            const float pitch = src->pitch;
            Vector3 p = go->transform()->position();
            go->transform()->SetPosition({p.x + 0.25f, p.y, p.z});
            Frames(1);
            steps += src->pitch != pitch;
        }
        return steps;
    };
    runner->running = false;
    EXPECT_EQ(stepsOver(3), 0);
    runner->running = true;
    EXPECT_EQ(stepsOver(5), 5);    // at 0.5, 1.5, ... 4.5: the first half a stride in
    runner->stunned = Stun::Dead;  // a body sliding on after its fall makes no steps
    EXPECT_EQ(stepsOver(3), 0);
    RandomGenerator after = Random::Generator();
    RandomGenerator untouched = before;
    EXPECT_EQ(after.NextUInt(), untouched.NextUInt());
}

// The hero's cry comes again and again in a fight: it varies in pitch like the blows do.
TEST_F(SoundTest, TheHerosHurtCryVariesInPitch) {
    ASSERT_NE(EnterStage1("Objects/Heroes/OBJ_heroMelee"), nullptr);
    SCR_character* hero = SCR_stage::GetPlayer();
    ASSERT_NE(hero, nullptr);
    // The bare game manager of the test has no cry of its own: give it the shipped one.
    SCR_main::Instance()->heroHurtSound = {Resources::Load<AudioClip>("Sounds/SND_hurt")};
    hero->Health()->StartUp(0);
    std::vector<SCR_sound*> sounds;
    hero->gameObject()->GetComponentsInChildren(sounds);
    auto cry = std::find_if(sounds.begin(), sounds.end(), [](SCR_sound* s) {
        return s->audioSrc && s->audioSrc->clip && s->audioSrc->clip->name() == "SND_hurt";
    });
    ASSERT_NE(cry, sounds.end());
    std::vector<float> pitches;
    for (int hit = 0; hit < 4; ++hit) {
        for (int i = 0; i < 300 && hero->invulnerable; ++i) Frames(1);
        ASSERT_NE(hero->Health()->Damage(1), nullptr);
        pitches.push_back((*cry)->audioSrc->pitch);
        EXPECT_GE(pitches.back(), 0.9f);
        EXPECT_LE(pitches.back(), 1.1f);
    }
    std::sort(pitches.begin(), pitches.end());
    EXPECT_EQ(std::unique(pitches.begin(), pitches.end()), pitches.end());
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
    // The cap of 100 frames turns a fade that does not end into a failed count below instead of a
    // hang.
    while (bar->IsRoutineRunning("Fade") && frames < 100) {
        rt.Step(1 / 60.f);
        ++frames;
        EXPECT_LE(bar->cGRoup->alpha, last);
        last = bar->cGRoup->alpha;
    }
    // Thirty frames of 1/60 s make half a second.
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_GT(bar->cGRoup->alpha, 0);
    EXPECT_LT(bar->cGRoup->alpha, 0.05f);
}

}  // namespace
}  // namespace bladebolt
