// Particle systems: bursts and rate, when a system counts as stopped, start colour changes,
// switching the object off, and reproducible runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/headless/runner.h"
#include "platform/particles.h"

using namespace eng;

namespace {

class ParticleTest : public ::testing::Test {
 protected:
  // A one-shot burst: `count` particles at time 0, no steady emission.
  ParticleSystem& MakeBurst(int count, float lifetime, float duration = 0.5f) {
    GameObject& o = CreateObject("Sparks");
    o.SetActive(false);
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.main.loop = false;
    ps.main.duration = duration;
    ps.main.startLifetime = lifetime;
    ps.emission.rateOverTime = 0.0f;
    ps.emission.bursts = {{0.0f, count}};
    o.SetActive(true);  // plays on awake
    return ps;
  }
  HeadlessRunner runner{3, 0.02f};
};

}  // namespace

TEST_F(ParticleTest, BurstsAndRateEmitTheirCounts) {
  ParticleSystem& ps = MakeBurst(25, 5.0f);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 25u);  // a burst at 0 is out as soon as it plays
  runner.Run(0.4);
  EXPECT_EQ(ps.particleCount(), 25u);

  // Later and repeated bursts, and a rate of 50 per second over one cycle of 1 s.
  GameObject& o = CreateObject("Fountain");
  o.SetActive(false);
  ParticleSystem& f = o.AddComponent<ParticleSystem>();
  f.main.loop = false;
  f.main.duration = 1.0f;
  f.main.startLifetime = 10.0f;
  f.emission.rateOverTime = 50.0f;
  f.emission.bursts = {{0.5f, 7, 3, 0.1f}};
  o.SetActive(true);
  runner.Run(0.45);
  const size_t beforeBurst = f.particleCount();
  EXPECT_NEAR(static_cast<double>(beforeBurst), 0.45 * 50, 1.0);
  runner.Run(1.0);
  EXPECT_FALSE(f.isEmitting());
  // 50 from the rate (give or take the rounding of the last frame) and three bursts of 7.
  EXPECT_NEAR(static_cast<double>(f.particleCount()), 50 + 21, 1.0);

  f.main.maxParticles = 72;
  f.Emit(5);
  EXPECT_EQ(f.particleCount(), 72u);
}

TEST_F(ParticleTest, StoppedOnlyOnceTheLastParticleHasDied) {
  // Non-looping: the cycle ends at 0.5 s, the particles live 1 s.
  ParticleSystem& ps = MakeBurst(10, 1.0f);
  runner.Run(0.9);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_FALSE(ps.isStopped());
  runner.Run(0.2);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());

  // Looping: Stop lets the living particles finish; clearing ends it at once.
  GameObject& o = CreateObject("Smoke");
  ParticleSystem& loop = o.AddComponent<ParticleSystem>();
  loop.main.startLifetime = 0.5f;
  loop.emission.rateOverTime = 40.0f;
  runner.Run(2.0);
  EXPECT_TRUE(loop.isPlaying());
  loop.Stop();
  EXPECT_FALSE(loop.isPlaying());
  EXPECT_GT(loop.particleCount(), 0u);
  EXPECT_FALSE(loop.isStopped());
  runner.Run(0.6);
  EXPECT_TRUE(loop.isStopped());
  loop.Play();
  runner.Run(0.2);
  EXPECT_FALSE(loop.isStopped());
  loop.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(loop.isStopped());

  // A non-looping system that emits nothing still plays out its duration.
  ParticleSystem& quiet = MakeBurst(0, 1.0f, 0.3f);
  runner.Run(0.2);
  EXPECT_FALSE(quiet.isStopped());
  runner.Run(0.2);
  EXPECT_TRUE(quiet.isStopped());
}

TEST_F(ParticleTest, StartColourChangesOnlyNewParticles) {
  GameObject& o = CreateObject("Gold");
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.main.startLifetime = 10.0f;
  ps.emission.rateOverTime = 0.0f;
  const Color gold(1.0f, 0.8f, 0.1f, 1.0f), faded(1.0f, 0.8f, 0.1f, 0.25f);
  ps.main.startColor = gold;
  ps.Emit(3);
  ps.SetColor(faded);  // what a colour fade drives
  ps.Emit(2);
  runner.Step(5);
  ASSERT_EQ(ps.particleCount(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ps.particles()[i].color, i < 3 ? gold : faded);

  // Colour over lifetime multiplies each particle's own start colour.
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.start = Color(1.0f);
  ps.colorOverLifetime.end = Color(1.0f, 1.0f, 1.0f, 0.0f);
  runner.Run(5.0);
  const float t = ps.particles()[0].normalizedAge();
  EXPECT_NEAR(ps.particles()[0].color.w, 1.0f - t, 1e-4f);
  EXPECT_NEAR(ps.particles()[4].color.w, 0.25f * (1.0f - ps.particles()[4].normalizedAge()), 1e-4f);
}

TEST_F(ParticleTest, SwitchingTheObjectOffStopsAndClearsAndOnPlaysAgain) {
  ParticleSystem& ps = MakeBurst(8, 5.0f);
  runner.Step();
  ps.gameObject().SetActive(false);
  EXPECT_TRUE(ps.isStopped());
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_TRUE(std::find(ParticleSystem::All().begin(), ParticleSystem::All().end(), &ps) ==
              ParticleSystem::All().end());
  ps.gameObject().SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 8u);
}

TEST(ParticleDeterminismTest, SameSeedSameParticles) {
  auto run = [](uint64_t seed) {
    HeadlessRunner runner(seed, 0.02f);
    GameObject& o = CreateObject("Burst");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.shape.type = ParticleSystem::ShapeModule::Type::Sphere;
    ps.main.startSpeed = ParticleSystem::MinMax(1.0f, 4.0f);
    ps.main.gravityModifier = 1.0f;
    ps.main.simulationSpace = ParticleSystem::SimulationSpace::World;
    runner.Run(1.0);
    std::vector<Vec3> out;
    for (const Particle& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  const auto a = run(11), b = run(11), c = run(12);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}
