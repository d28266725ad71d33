// The sound library's companion components: a button's press sound, a delayed
// one-shot and a sound repeated at a particle system's emission interval.
#include "SoundFixture.h"
#include "core/sound/AudioSoundDelay.h"
#include "core/sound/ButtonSoundSetter.h"
#include "core/sound/ParticleSoundSystem.h"
#include "engine/data/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/PointerEventData.h"

#include <cmath>

namespace soundtest {
namespace {

using Tessel::Core::Sound::AudioSoundDelay;
using Tessel::Core::Sound::ButtonSoundSetter;
using Tessel::Core::Sound::ParticleSoundSystem;

using CompanionTest = SoundTest;

TEST_F(CompanionTest, AButtonHeldLongerThanAThirdOfASecondSoundsAgainOnRelease) {
    auto* button = Scene().CreateGameObject("Button").AddComponent<ButtonSoundSetter>();
    button->key = "coin";
    engine::PointerEventData press;
    struct Case {
        int heldFrames; // of 0.1 s
        int plays;
    };
    int total = 0;
    for (Case c : {Case{2, 1}, Case{5, 2}, Case{3, 1}}) {
        button->OnPointerDown(press);
        Frames(c.heldFrames);
        button->OnPointerUp(press);
        total += c.plays;
        EXPECT_EQ(Plays("coin"), total) << "held " << c.heldFrames / 10.0 << " s";
    }
}

/// An object with an audio source (play on awake) and, beside it, `T` pointing at it,
/// woken together as a template instance would be.
template <class T> T& BuildBeside(engine::Scene& scene, std::shared_ptr<engine::AudioClip> clip,
                                  const std::function<void(T&, engine::AudioSource&)>& configure) {
    auto object = std::make_unique<engine::GameObject>("Effect");
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));
    auto* companion = object->AddComponent<T>();
    configure(*companion, *source);
    scene.Adopt(std::move(object), nullptr);
    return *companion;
}

TEST_F(CompanionTest, ADelayedSoundStartsAfterItsDelayInGameTimeEachTimeItIsEnabled) {
    engine::Time::SetTimeScale(0.5f);
    auto& delay = BuildBeside<AudioSoundDelay>(Scene(), Clip("jump"), [](AudioSoundDelay& d, engine::AudioSource& s) {
        d.audioSource = engine::Ref<engine::AudioSource>(&s);
        d.delayTime = 0.5f;
    });
    Frames(9); // 0.45 s of game time: play on awake was turned off, and the delay runs
    EXPECT_EQ(Plays("jump"), 0);
    Frames(2);
    EXPECT_EQ(Plays("jump"), 1) << "0.5 s of game time is 1 s of real time at half speed";

    delay.GetGameObject().SetActive(false);
    delay.GetGameObject().SetActive(true);
    Frames(9);
    EXPECT_EQ(Plays("jump"), 1);
    Frames(2);
    EXPECT_EQ(Plays("jump"), 2);
}

TEST_F(CompanionTest, AParticleSoundRepeatsAtTheEmissionIntervalOrACustomOne) {
    auto& particles = Scene().CreateGameObject("Particles");
    auto* emitter = particles.AddComponent<engine::ParticleSystem>();
    emitter->rateOverTime = 4.0f;
    auto& byRate = BuildBeside<ParticleSoundSystem>(Scene(), Clip("coin"), [&](ParticleSoundSystem& p, engine::AudioSource& s) {
        p.particle = engine::Ref<engine::ParticleSystem>(emitter);
        p.bornSound = engine::Ref<engine::AudioSource>(&s);
        s.SetLoop(true);
    });
    EXPECT_FLOAT_EQ(byRate.EmitRate(), 0.25f);
    BuildBeside<ParticleSoundSystem>(Scene(), Clip("jump"), [](ParticleSoundSystem& p, engine::AudioSource& s) {
        p.bornSound = engine::Ref<engine::AudioSource>(&s);
        p.customInterval = true;
        p.customIntervalValue = 0.375f;
    });
    EXPECT_FALSE(byRate.bornSound->Loop()) << "the sound is made a one-shot";
    // Frames of 1/16 s: the intervals are whole numbers of frames, exactly.
    Frames(1, 0.0625); // Start plays both; the first update counts down
    EXPECT_EQ(Plays("coin"), 1);
    EXPECT_EQ(Plays("jump"), 1);
    Frames(15, 0.0625); // 1 s in all
    EXPECT_EQ(Plays("coin"), 5) << "at 0, 0.25, 0.5, 0.75 and 1 s";
    EXPECT_EQ(Plays("jump"), 3) << "at 0, 0.375 and 0.75 s";

    // A system that emits nothing over time plays its sound once; none at all is an error.
    emitter->rateOverTime = 0.0f;
    byRate.GetGameObject().SetActive(false);
    const int coinsBefore = Plays("coin");
    auto& once = BuildBeside<ParticleSoundSystem>(Scene(), Clip("coin"), [&](ParticleSoundSystem& p, engine::AudioSource& s) {
        p.particle = engine::Ref<engine::ParticleSystem>(emitter);
        p.bornSound = engine::Ref<engine::AudioSource>(&s);
    });
    EXPECT_TRUE(std::isinf(once.EmitRate()));
    Frames(20, 0.0625);
    EXPECT_EQ(Plays("coin"), coinsBefore + 1);
    engine::ScopedLogCapture capture;
    BuildBeside<ParticleSoundSystem>(Scene(), Clip("coin"), [&](ParticleSoundSystem& p, engine::AudioSource& s) {
        p.bornSound = engine::Ref<engine::AudioSource>(&s);
    });
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "the emission rate of its particle system cannot be read"), 1);
}

TEST_F(CompanionTest, ATemplateWiresTheSoundToItsParticleSystem) {
    std::string why;
    auto prefab = engine::Prefab::FromText(R"({
      "name": "Sparks",
      "components": [
        {"type": "ParticleSystem", "rateOverTime": 8},
        {"type": "AudioSource"},
        {"type": "ParticleSoundSystem", "particle": {"ref": "", "component": "ParticleSystem"},
         "bornSound": {"ref": "", "component": "AudioSource"}}
      ]})",
                                           "sparks", why);
    ASSERT_TRUE(prefab) << why;
    engine::GameObject* sparks = engine::Instantiate(prefab, nullptr);
    ASSERT_NE(sparks, nullptr);
    EXPECT_FLOAT_EQ(sparks->GetComponent<ParticleSoundSystem>()->EmitRate(), 0.125f);
}

} // namespace
} // namespace soundtest
