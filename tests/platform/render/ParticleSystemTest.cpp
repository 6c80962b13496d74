/*
 * Drives a ParticleSystem on an object in an Application's persistent scene and checks particle
 * counts, positions and the play state after a known stretch of time. Settings are changed before
 * Play, because Play itself emits the first burst. Time then advances with RunFrames at 60 frames
 * a second, or with Simulate for one exact step without an application frame. The log and the time
 * scale are shared beyond a single test, so the fixture clears the one at its start and restores
 * the other at its end.
 */
#include "render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/Log.h"
#include "core/Time.h"

namespace mt {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() {
    Log::Clear();
    object = app.scenes().persistentScene().CreateObject("effect");
    effect = object->AddComponent<ParticleSystem>();
    effect->settings.burstCount = 12;
    effect->settings.startLifetime = 0.5f;
    effect->settings.duration = 0.2f;
  }
  // The time scale outlives the fixture and one test sets it to 0; without this reset the
  // particles of the next test would stand still.
  ~ParticleSystemTest() override { Time::SetTimeScale(1); }

  Application app;
  GameObject* object = nullptr;
  ParticleSystem* effect = nullptr;
};

TEST_F(ParticleSystemTest, BurstIsEmittedDiesAfterItsLifetimeAndThenStopsPlaying) {
  // Lifetimes turn into frames at 60 a second: 0.5 s is 30 frames, so the particles are checked at
  // 29 and at 31. Frame 30 itself is left out, as summed float steps may land on either side of
  // the limit.
  const struct { int burst; float lifetime; float duration; int framesAlive; int framesGone; } cases[] = {
      {12, 0.5f, 0.2f, 29, 31},  // the lifetime outlasts the cycle
      {5, 0.1f, 1.0f, 5, 7},     // particles die first; the cycle still runs
      {40, 1.0f, 0.0f, 59, 61},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.burst);
    effect->settings.burstCount = c.burst;
    effect->settings.startLifetime = c.lifetime;
    effect->settings.duration = c.duration;
    effect->Play();
    EXPECT_EQ(effect->particleCount(), static_cast<std::size_t>(c.burst));
    app.RunFrames(c.framesAlive);
    EXPECT_EQ(effect->particleCount(), static_cast<std::size_t>(c.burst));
    // Playing lasts until both the cycle and the last particle are over: in the first case the 0.2
    // s cycle ends at frame 12, yet at frame 29 the effect still plays.
    EXPECT_TRUE(effect->isPlaying());
    app.RunFrames(c.framesGone - c.framesAlive);
    EXPECT_EQ(effect->particleCount(), 0u);
    // A whole cycle in frames plus two to spare: 14 for 0.2 s, 62 for 1 s and 2 for a cycle of
    // length 0.
    const int cycleFrames = static_cast<int>(c.duration * 60) + 2;
    app.RunFrames(cycleFrames);
    EXPECT_FALSE(effect->isPlaying());
  }
}

TEST_F(ParticleSystemTest, NothingMovesAtTimeScaleZero) {
  effect->Play();
  app.RunFrames(3);
  // Has to be a copy: a reference would compare the live list with itself and pass whatever
  // happened.
  const auto before = effect->particles();
  Time::SetTimeScale(0);
  // At normal speed 120 frames are 2 s, four times the lifetime, so an ignored time scale would
  // show as missing particles.
  app.RunFrames(120);
  ASSERT_EQ(effect->particleCount(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(effect->particles()[i].position, before[i].position);
    EXPECT_EQ(effect->particles()[i].age, before[i].age);
  }
  EXPECT_TRUE(effect->isPlaying());
}

TEST_F(ParticleSystemTest, TransformScaleScalesSizeSpeedAndShape) {
  effect->settings.startSize = 0.3f;
  effect->settings.startSpeed = 2;
  effect->settings.radius = 0.5f;
  // Birth on the edge fixes the starting distance at the radius, so the result can be computed: at
  // scale 2.5 it is (0.5 + 2 * 0.1) * 2.5 = 1.75.
  effect->settings.emitFromEdge = true;
  for (auto space : {ParticleSystemSpace::World, ParticleSystemSpace::Local}) {
    for (float scale : {1.0f, 2.5f}) {
      SCOPED_TRACE(scale);
      effect->settings.simulationSpace = space;
      object->transform().localPosition = {1, 2, 0};
      object->transform().localScale = {scale, scale, 1};
      effect->Play();
      effect->Simulate(0.1f);
      const auto& p = effect->particles().back();
      EXPECT_FLOAT_EQ(effect->WorldSize(p), 0.3f * scale);
      // Born on the edge and flown outwards for 0.1 s at 2 units/s, both scaled.
      const float distance = (effect->WorldPosition(p) - Vec3(1, 2, 0)).Length();
      EXPECT_NEAR(distance, (0.5f + 0.2f) * scale, 1e-4f);
      effect->Clear();
    }
  }
}

TEST_F(ParticleSystemTest, WorldParticlesStayWhereBornLocalOnesFollowTheEmitter) {
  effect->settings.startSpeed = 0;
  effect->settings.shape = ParticleSystemShape::Point;
  const struct { ParticleSystemSpace space; Vec3 seenAt; } cases[] = {
      {ParticleSystemSpace::World, {1, 1, 0}},
      {ParticleSystemSpace::Local, {3, 0, 0}},
  };
  for (const auto& c : cases) {
    effect->settings.simulationSpace = c.space;
    object->transform().localPosition = {1, 1, 0};
    effect->Play();
    // The emitter moves after Play has emitted at (1, 1, 0). With no speed and a point shape, this
    // move is the one thing that can shift a particle, which allows the exact comparison.
    object->transform().localPosition = {3, 0, 0};
    app.RunFrames(1);
    EXPECT_EQ(effect->WorldPosition(effect->particles()[0]), c.seenAt);
    effect->Stop(true);
  }
}

TEST_F(ParticleSystemTest, RateEmitsOverTheCycleAndLoopingBurstsEveryCycle) {
  effect->settings.burstCount = 0;
  effect->settings.rateOverTime = 30;
  effect->settings.duration = 1;
  effect->settings.startLifetime = 5;
  effect->Play();
  app.RunFrames(60);
  // 30 a second for 1 s gives 30, give or take one for the fraction carried between frames. The
  // next 30 frames add none, as the cycle is over, and lose none, as particles live 5 s.
  EXPECT_NEAR(static_cast<double>(effect->particleCount()), 30, 1);
  app.RunFrames(30);
  EXPECT_NEAR(static_cast<double>(effect->particleCount()), 30, 1);

  effect->Stop(true);
  effect->settings.rateOverTime = 0;
  effect->settings.burstCount = 4;
  effect->settings.looping = true;
  effect->settings.duration = 0.5f;
  effect->Play();
  // A cycle of 0.5 s is 30 frames, so frame 31 lies just past the second start: 2 bursts of 4 make
  // 8.
  app.RunFrames(31);  // two cycle starts
  EXPECT_EQ(effect->particleCount(), 8u);
  app.RunSeconds(10);
  EXPECT_TRUE(effect->isPlaying());
}

// A looping cycle far shorter than a frame used to spin for ever: subtracting it from
// the frame's time left nothing changed in float.
TEST_F(ParticleSystemTest, ALoopingCycleFarShorterThanAFrameStillEndsTheFrame) {
  effect->settings.looping = true;
  // One frame of 1/60 s holds about 170 million such cycles, so the particle cap has to bound the
  // work as well as the count.
  effect->settings.duration = 1e-10f;
  effect->settings.burstCount = 1;
  effect->settings.maxParticles = 50;
  effect->Play();
  app.RunFrames(2);
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_EQ(effect->particleCount(), 50u);  // bursts every cycle, up to the cap
}

TEST_F(ParticleSystemTest, StopEndsPlayingButLetsParticlesPlayOut) {
  effect->settings.looping = true;
  effect->Play();
  app.RunFrames(2);
  effect->Stop();
  // An explicit Stop ends playing at once even though 12 particles are alive, unlike a cycle that
  // runs out by itself.
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_EQ(effect->particleCount(), 12u);
  app.RunFrames(40);
  EXPECT_EQ(effect->particleCount(), 0u);
  effect->Play();
  effect->Stop(true);
  EXPECT_EQ(effect->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, AlphaAndSizeFollowTheLifeAndGravityPullsDown) {
  effect->settings.startLifetime = 1;
  effect->settings.startSpeed = 0;
  effect->settings.alphaAtBirth = 1;
  effect->settings.alphaAtDeath = 0;
  effect->settings.sizeAtBirth = 1;
  effect->settings.sizeAtDeath = 0.5f;
  effect->settings.startSize = 0.4f;
  effect->settings.gravityModifier = 1;
  effect->settings.shape = ParticleSystemShape::Point;
  effect->Play();
  // Half of the 1 s life: alpha is midway from 1 to 0, size is 0.4 * 0.75 = 0.3, and the fall
  // speed is 9.81 * 0.5.
  effect->Simulate(0.5f);
  const auto& p = effect->particles()[0];
  EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(p.size, 0.3f, 1e-5f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
  EXPECT_LT(p.position.y, 0);
}

TEST(ParticleSystem, SameSeedGivesTheSameParticles) {
  auto positions = [](std::uint64_t seed) {
    std::vector<Vec3> out;
    ApplicationConfig config;
    config.seed = seed;
    Application run(config);
    auto* system = run.scenes().persistentScene().CreateObject("e")->AddComponent<ParticleSystem>();
    system->settings.burstCount = 20;
    system->settings.startSpeed = {1, 3};
    system->Play();
    run.RunFrames(10);
    for (const auto& p : system->particles()) out.push_back(p.position);
    return out;
  };
  // Each call builds its own Application, so equal results can come only from the seed; the second
  // check shows that the seed matters at all.
  EXPECT_EQ(positions(5), positions(5));
  EXPECT_NE(positions(5), positions(6));
}

TEST_F(ParticleSystemTest, PlayOnAnInactiveObjectWarnsAndMaxParticlesCapsEmission) {
  object->SetActive(false);
  effect->Play();
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "inactive object"));
  object->SetActive(true);
  effect->settings.burstCount = 500;
  effect->settings.maxParticles = 100;
  effect->Play();
  EXPECT_EQ(effect->particleCount(), 100u);
}

}  // namespace
}  // namespace mt
