/*
 * Feeds a particle effect known time steps and checks how many particles live, how old they are,
 * where they are and whether the effect still plays. All but the last two tests take a silenced
 * effect from Make, set the values under test, call Play and advance it with Simulate or Run. The
 * last two let Runtime::Frame do the ticking, because they cover activation and tick registration.
 * Where a count hangs on exact timing, the steps are binary fractions such as 0.125, which add up
 * without rounding.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace {

using engine::ParticleSimulationSpace;
using engine::ParticleSystem;
using engine::Vector3;

class ParticleSystemTest : public ::testing::Test {
 protected:
  // A still effect that emits only when told: no rate, fixed start values, long lives.
  ParticleSystem* Make(const char* name = "Effect") {
    auto* p = engine::SceneObject::Create(name)->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->rateOverTime = 0;
    p->startLifetime = {10, 10};
    p->startSpeed = {1, 1};
    p->startSize = {1, 1};
    p->shapeAngle = 0;
    // Setting playOnAwake above comes too late for an effect that AddComponent has already
    // started. Without this stop, the Play call in a test would be ignored as a repeat.
    p->Stop(true);  // it played on being added
    return p;
  }
  static void Run(ParticleSystem& p, float seconds, float step) {
    // The 1e-4 slack keeps rounding in t from adding a step: sixty additions of 1/60 may end just
    // below 1, and a plain comparison would then run a sixty-first.
    for (float t = 0; t < seconds - 1e-4f; t += step) p.Simulate(step);
  }

  // Objects made by SceneObject::Create land in this runtime's scene although no call passes it,
  // so it must be alive before Make runs. Each test gets a fresh one.
  engine::Runtime rt;
};

TEST_F(ParticleSystemTest, RateOverTimeCarriesFractionsAcrossSteps) {
  ParticleSystem* p = Make();
  p->rateOverTime = 6;
  p->Play();
  p->Simulate(0.125f);  // 0.75 particles: none yet
  EXPECT_EQ(p->particleCount(), 0);
  p->Simulate(0.125f);
  EXPECT_EQ(p->particleCount(), 1);
  // Six more steps make eight in all, and 8 * 0.75 = 6. Dropping the remainder at each step would
  // leave the count at zero.
  Run(*p, 0.75f, 0.125f);
  EXPECT_EQ(p->particleCount(), 6);
}

TEST_F(ParticleSystemTest, BurstsRepeatWithinACycleAndAgainInTheNextOne) {
  ParticleSystem* p = Make();
  p->duration = 1;
  // The fields are start time, count, repeats and interval, so the second entry emits 2 particles
  // at 0.5 s and 2 more at 0.75 s.
  p->bursts = {{0.0f, 3, 1, 0}, {0.5f, 2, 2, 0.25f}};
  p->Play();
  struct Step {
    float seconds;
    int total;
  };
  // The repeats of the second burst fall at 0.5 and 0.75 s; the cycle restarts at 1 s.
  for (const Step& s :
       std::vector<Step>{{0.25f, 3}, {0.25f, 3}, {0.125f, 5}, {0.25f, 7}, {0.25f, 10}, {0.5f, 12}}) {
    // A step covers its start time but not its end: the second one stops exactly at 0.5 s and the
    // total stays 3, and the burst due then fires in the third.
    p->Simulate(s.seconds);
    EXPECT_EQ(p->particleCount(), s.total) << "at " << p->time();
  }
  // One long step crosses a whole cycle: every burst of it fires.
  p->Simulate(1.0f);
  // The step runs from 1.625 to 2.625 s and meets the bursts at 1.75, 2.0 and 2.5 s: 12 + 2 + 3 +
  // 2 = 19.
  EXPECT_EQ(p->particleCount(), 19);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem* p = Make();
  p->startLifetime = {0.5f, 0.5f};
  p->bursts = {{0, 4, 1, 0}};
  p->Play();
  p->Simulate(0.25f);
  ASSERT_EQ(p->particleCount(), 4);
  EXPECT_FLOAT_EQ(p->particles()[0].age, 0.0f);  // born in this step
  p->Simulate(0.25f);
  EXPECT_FLOAT_EQ(p->particles()[0].age, 0.25f);
  // The age reaches 0.5, equal to the lifetime, and that already counts as dead.
  p->Simulate(0.25f);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TheBufferIsFixedAndEmissionPastItIsDropped) {
  ParticleSystem* p = Make();
  p->maxParticles = 8;
  // Asks for 15 particles within 0.2 s against room for 8. With lives of 10 s no slot comes free
  // during the run, so the count has to stay at the limit.
  p->bursts = {{0, 5, 3, 0.1f}};
  p->Play();
  p->Simulate(0.05f);
  // Taken after the first step, when the buffer exists. The same address after the run shows that
  // emission did not reallocate it.
  const engine::Particle* buffer = p->particles().data();
  Run(*p, 1.0f, 0.05f);
  EXPECT_EQ(p->particleCount(), 8);
  EXPECT_EQ(p->particles().data(), buffer);

  p->maxParticles = -3;  // read as no capacity at all
  p->Simulate(0.05f);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  auto make = [this](std::uint32_t seed) {
    ParticleSystem* p = Make();
    p->startLifetime = {1, 3};
    p->startSpeed = {1, 4};
    p->startSize = {0.1f, 0.5f};
    p->startColor = {1, 0, 0, 1};
    p->startColor2 = {0, 0, 1, 1};
    p->shapeAngle = 40;
    p->shapeRadius = 0.5f;
    p->rateOverTime = 30;
    p->randomSeed = seed;
    p->Play();
    Run(*p, 1.0f, 1.0f / 60);
    return p;
  };
  ParticleSystem* a = make(42);
  ParticleSystem* b = make(42);
  ParticleSystem* c = make(43);
  // This has to be an ASSERT: the loop below indexes both lists with the count of the first.
  ASSERT_EQ(a->particleCount(), b->particleCount());
  // About 30 particles are due after one second. The lower bound keeps the loop from passing on an
  // empty list.
  ASSERT_GT(a->particleCount(), 20);
  bool differs = false;
  for (int i = 0; i < a->particleCount(); ++i) {
    const engine::Particle& x = a->particles()[i];
    const engine::Particle& y = b->particles()[i];
    EXPECT_EQ(x.position, y.position);
    EXPECT_EQ(x.velocity, y.velocity);
    EXPECT_EQ(x.color, y.color);
    if (i < c->particleCount()) differs = differs || !(x.velocity == c->particles()[i].velocity);
    // Every start value within its bounds, every direction inside the cone.
    EXPECT_GE(x.lifetime, 1.0f);
    EXPECT_LE(x.lifetime, 3.0f);
    EXPECT_GE(x.size, 0.1f);
    EXPECT_LE(x.size, 0.5f);
    // Red and blue are the two ends of the colour range, so a blend using one factor for all
    // channels keeps r + b at 1. Separate random channels would break the sum.
    EXPECT_NEAR(x.color.r + x.color.b, 1.0f, 1e-5f);
    const float speed = x.velocity.Magnitude();
    EXPECT_GE(speed, 1.0f - 1e-4f);
    EXPECT_LE(speed, 4.0f + 1e-4f);
    // z / speed is the cosine of the angle to the emitter's forward axis. Within 40 degrees it
    // cannot fall below cos 40, about 0.766.
    EXPECT_GE(x.velocity.z / speed, std::cos(40 * engine::mathf::kDeg2Rad) - 1e-4f);
  }
  EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, OneCycleEffectStopsEmittingThenStopsPlayingWhenItsParticlesAreGone) {
  ParticleSystem* p = Make();
  p->looping = false;
  p->duration = 1;
  p->rateOverTime = 4;
  p->startLifetime = {0.5f, 0.5f};
  p->Play();
  Run(*p, 1.0f, 0.25f);
  // One particle is born at the end of each step, at 0.25, 0.5, 0.75 and 1 s. At 1 s their ages
  // are 0.75, 0.5, 0.25 and 0, and a lifetime of 0.5 leaves the last two.
  EXPECT_EQ(p->particleCount(), 2);  // the two youngest of four
  EXPECT_FALSE(p->isEmitting());
  EXPECT_TRUE(p->isPlaying());
  Run(*p, 1.0f, 0.25f);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleSystemTest, StopLetsParticlesRunOutAndPlayStartsTheCycleAgain) {
  ParticleSystem* p = Make();
  p->duration = 2;
  p->rateOverTime = 4;
  p->startLifetime = {0.75f, 0.75f};
  p->Play();
  p->Play();  // already playing: nothing restarts
  Run(*p, 0.75f, 0.25f);
  EXPECT_FLOAT_EQ(p->time(), 0.75f);
  p->Play();
  EXPECT_FLOAT_EQ(p->time(), 0.75f);

  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->isEmitting());
  const int alive = p->particleCount();
  p->Simulate(0.25f);
  // The three particles were aged 0.5, 0.25 and 0 at the stop. This step takes the first to its
  // lifetime of 0.75.
  EXPECT_EQ(p->particleCount(), alive - 1);  // none born, the oldest died
  p->Play();
  EXPECT_FLOAT_EQ(p->time(), 0.0f);
  p->Stop(true);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAMovingEmitterLocalOnesMoveWithIt) {
  ParticleSystem* world = Make("World");
  ParticleSystem* local = Make("Local");
  world->simulationSpace = ParticleSimulationSpace::World;
  for (ParticleSystem* p : {world, local}) {
    p->startSpeed = {0, 0};
    p->bursts = {{0, 1, 1, 0}};
    p->transform().SetPosition({5, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    p->Play();
    p->Simulate(0.1f);
    // Moved after the birth and with no further step, so the stored positions are unchanged and
    // only the space they are read in differs.
    p->transform().SetPosition({9, 0, 0});
  }
  EXPECT_LT(Vector3::Distance(world->particles()[0].position, {5, 0, 0}), 1e-5f);
  EXPECT_LT(Vector3::Distance(local->transform().TransformPoint(local->particles()[0].position), {9, 0, 0}),
            1e-5f);
}

TEST_F(ParticleSystemTest, GravityPullsAlongWorldDownInEitherSpace) {
  for (ParticleSimulationSpace space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
    ParticleSystem* p = Make();
    p->simulationSpace = space;
    p->transform().SetEulerAngles({0, 0, 90});  // on its side: local down is not world down
    p->startSpeed = {0, 0};
    p->gravityModifier = 0.5f;
    p->bursts = {{0, 1, 1, 0}};
    p->Play();
    p->Simulate(0.1f);
    // The step above only gives birth, at age 0. These ten steps then add one full second of
    // gravity, hence the factor 1.0 in the expected speed.
    Run(*p, 1.0f, 0.1f);
    const engine::Particle& q = p->particles()[0];
    const Vector3 v =
        space == ParticleSimulationSpace::World ? q.velocity : p->transform().TransformDirection(q.velocity);
    EXPECT_NEAR(v.y, -0.5f * ParticleSystem::kGravity * 1.0f, 1e-3f);
    // With the emitter rolled by 90 degrees, gravity applied along its local down would show up
    // here as sideways speed.
    EXPECT_NEAR(v.x, 0, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, PlaysOnAwakeByFrameTicksAndAHiddenEffectComesBackEmpty) {
  // Made without Make, which would turn off playOnAwake and stop the effect.
  auto* object = engine::SceneObject::Create("Awake");
  auto* p = object->AddComponent<ParticleSystem>();
  p->rateOverTime = 60;
  EXPECT_TRUE(p->isPlaying());
  for (int i = 0; i < 30; ++i) rt.Frame(1.0f / 60);
  EXPECT_GT(p->particleCount(), 20);
  object->SetActive(false);
  // Hiding clears the particles at once; no frame runs between the two calls.
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
  object->SetActive(true);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_FLOAT_EQ(p->time(), 0.0f);
}

TEST_F(ParticleSystemTest, AnEffectThatIsOverGetsNoTicksUntilItPlaysAgain) {
  const std::size_t before = rt.scene().frameTickCount();
  auto* p = engine::SceneObject::Create("Puff")->AddComponent<ParticleSystem>();
  p->looping = false;
  p->duration = 0.25f;
  p->rateOverTime = 0;
  p->bursts = {{0, 5, 1, 0}};
  p->startLifetime = {0.5f, 0.5f};
  // The effect has been playing since AddComponent, but its time is still 0 until this first
  // frame, so the burst set afterwards at time 0 still fires.
  rt.Frame(1.0f / 60);
  EXPECT_EQ(p->particleCount(), 5);
  EXPECT_EQ(rt.scene().frameTickCount(), before + 1);
  // Sixty frames are one second, longer than the 0.25 s cycle plus the 0.5 s lifetime.
  for (int i = 0; i < 60; ++i) rt.Frame(1.0f / 60);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(rt.scene().frameTickCount(), before);
  // Stopped with particles left, it ticks until they have run out.
  p->Play();
  rt.Frame(1.0f / 60);
  EXPECT_EQ(p->particleCount(), 5);
  p->Stop();
  rt.Frame(1.0f / 60);
  EXPECT_EQ(rt.scene().frameTickCount(), before + 1);
  for (int i = 0; i < 60; ++i) rt.Frame(1.0f / 60);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_EQ(rt.scene().frameTickCount(), before);
}

}  // namespace
