// Particle systems: bursts and rates over a cycle, lifetimes, gravity, the
// play / stop / pause family rules, the particle cap and replayable randomness.
#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem& Make(const char* name, Transform* parent = nullptr) {
        GameObject& o = runtime.GetScene().CreateGameObject(name, parent);
        auto* ps = o.AddComponent<ParticleSystem>();
        ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear); // playOnAwake already ran
        ps->rateOverTime = 0;
        ps->looping = false;
        ps->duration = 1.0f;
        ps->startLifetime = {1.0f, 1.0f};
        ps->randomSeed = 7;
        return *ps;
    }
    Runtime runtime;
};

TEST_F(ParticleSystemTest, BurstsAndRatesFollowTheCycle) {
    ParticleSystem& ps = Make("Sparks");
    ps.bursts = {{0.0f, 30}, {0.5f, 10}};
    ps.rateOverTime = 20;
    ps.startLifetime = {5, 5};
    ps.Play(false);
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.ParticleCount(), 30 + 5);
    ps.Simulate(0.5f); // passes the second burst
    EXPECT_EQ(ps.ParticleCount(), 30 + 10 + 15);
    ps.Simulate(1.0f); // the cycle ends after one second: no more emission
    EXPECT_EQ(ps.ParticleCount(), 30 + 10 + 20);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsAlive());

    ps.looping = true;
    ps.Clear(false);
    ps.Play(false);
    ps.Simulate(2.25f); // bursts again in every cycle
    EXPECT_EQ(ps.ParticleCount(), 3 * 30 + 2 * 10 + 45);
}

TEST_F(ParticleSystemTest, ParticlesAgeOutAndFallWithGravity) {
    ParticleSystem& ps = Make("Drop");
    ps.startSpeed = {0, 0};
    ps.gravityModifier = 1.0f;
    ps.Emit(3);
    ps.Simulate(0.5f);
    ASSERT_EQ(ps.ParticleCount(), 3);
    EXPECT_NEAR(ps.Particles()[0].position.y, -9.81f * 0.5f * 0.5f, 1e-4f);
    ps.Simulate(0.6f);
    EXPECT_EQ(ps.ParticleCount(), 0) << "one-second lifetimes are over";
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, StopAndPlayReachChildSystemsAndLiveParticlesFinish) {
    ParticleSystem& parent = Make("Confetti");
    ParticleSystem& child = Make("Glitter", &parent.GetTransform());
    parent.rateOverTime = child.rateOverTime = 100;
    parent.looping = child.looping = true;
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    parent.Simulate(0.1f);
    child.Simulate(0.1f);
    int alive = child.ParticleCount();
    EXPECT_GT(alive, 0);

    parent.Stop();
    EXPECT_FALSE(child.IsEmitting());
    child.Simulate(0.1f);
    EXPECT_EQ(child.ParticleCount(), alive) << "stopping keeps the particles already alive";

    parent.Play(false);
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_FALSE(child.IsPlaying()) << "without children";

    parent.Pause();
    float age = parent.Particles().front().age;
    parent.Simulate(0.5f);
    EXPECT_EQ(parent.Particles().front().age, age) << "paused";
    parent.Play();
    EXPECT_FALSE(parent.IsPaused());
}

TEST_F(ParticleSystemTest, CapAndSeedMakeRunsReplayable) {
    ParticleSystem& a = Make("A");
    ParticleSystem& b = Make("B");
    for (ParticleSystem* ps : {&a, &b}) {
        ps->maxParticles = 25;
        ps->startSpeed = {1, 9};
        ps->Emit(40);
    }
    EXPECT_EQ(a.ParticleCount(), 25);
    a.Simulate(0.1f);
    b.Simulate(0.1f);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(a.Particles()[static_cast<size_t>(i)].position, b.Particles()[static_cast<size_t>(i)].position);
}

TEST_F(ParticleSystemTest, UpdateRunsOnGameTimeAndPlayOnAwakeStarts) {
    GameObject& o = runtime.GetScene().CreateGameObject("Auto");
    auto* ps = o.AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->IsPlaying()) << "playOnAwake";
    for (int i = 0; i < 30; ++i) runtime.RunFrame(1.0 / 60);
    EXPECT_NEAR(ps->ParticleCount(), 5, 1) << "10 per second for half a second";
}

} // namespace
