// Self-releasing effects and the celebration launcher.
#include <gtest/gtest.h>

#include "engine/headless/runner.h"
#include "toolkit/celebration_particle_system.h"
#include "toolkit/particle_effect.h"

using namespace eng;

namespace {

ParticleSystem& OneShot(GameObject& o, float lifetime) {
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.main.loop = false;
  ps.main.duration = 0.1f;
  ps.main.startLifetime = lifetime;
  ps.emission.rateOverTime = 0.0f;
  ps.emission.bursts = {{0.0f, 5}};
  return ps;
}

}  // namespace

TEST(ParticleEffectsTest, StaysOnWhileAnySystemPlaysAndGoesOffInTheFrameAllHaveStopped) {
  HeadlessRunner runner(1, 1.0f / 60.0f);
  // A pooled instance: built inactive, three systems on children, switched on by the caller.
  GameObject& fx = CreateObject("GoldBurst");
  fx.SetActive(false);
  ParticleEffects& effects = fx.AddComponent<ParticleEffects>();
  const float lifetimes[3] = {0.2f, 0.51f, 0.35f};  // the longest dies in the 31st frame
  for (float life : lifetimes) {
    GameObject& child = CreateObject("ps", &fx.transform());
    ParticleSystem& ps = OneShot(child, life);
    ps.main.playOnAwake = false;  // started by the effect, not by itself
    effects.ps.emplace_back(&ps);
  }
  fx.SetActive(true);
  for (auto& ps : effects.ps) EXPECT_TRUE(ps->isPlaying());

  runner.Step(30);
  EXPECT_TRUE(fx.activeSelf());
  EXPECT_TRUE(effects.ps[0]->isStopped());
  EXPECT_TRUE(effects.ps[2]->isStopped());
  EXPECT_FALSE(effects.ps[1]->isStopped());
  runner.Step();
  EXPECT_FALSE(fx.activeSelf());

  // Reused from the pool: switched on again, it plays all three again.
  fx.SetActive(true);
  EXPECT_EQ(effects.ps[1]->particleCount(), 5u);
  runner.Step(31);
  EXPECT_FALSE(fx.activeSelf());
}

TEST(ParticleEffectTest, StartsItsSystemAndReleasesItselfWhenStopped) {
  HeadlessRunner runner(1, 0.05f);
  GameObject& fx = CreateObject("Sparks");
  fx.SetActive(false);
  fx.AddComponent<ParticleEffect>();
  ParticleSystem& ps = OneShot(fx, 0.3f);
  ps.main.playOnAwake = false;
  fx.SetActive(true);
  EXPECT_TRUE(ps.isPlaying());  // started when the effect was created
  runner.Step(5);
  EXPECT_TRUE(fx.activeSelf());
  runner.Step(2);
  EXPECT_FALSE(fx.activeSelf());
}

TEST(CelebrationTest, LaunchesIdleSystemsAtRandomSpotsAndWindsDown) {
  // Frames of 1/8 s and a wait of 0.5 s: the timer grows by exactly 0.25 a frame.
  HeadlessRunner runner(5, 0.125f);
  GameObject& root = CreateObject("Confetti");
  root.SetActive(false);
  CelebrationParticleSystem& c = root.AddComponent<CelebrationParticleSystem>();
  c.maxWaitForNextParticle = 0.5f;
  for (int i = 0; i < 2; ++i) {
    GameObject& child = CreateObject("burst", &root.transform());
    ParticleSystem& ps = OneShot(child, 0.35f);
    child.SetActive(false);
    c.particleSystems.emplace_back(&ps);
  }
  root.SetActive(true);
  auto active = [&](int i) { return c.particleSystems[i]->gameObject().activeSelf(); };

  // The timer must pass 1, not reach it: 1.25 after frame 5, so frame 6 launches.
  runner.Step(5);
  EXPECT_FALSE(active(0));
  runner.Step();
  ASSERT_TRUE(active(0));
  EXPECT_FALSE(active(1));
  const Vec3 at = c.particleSystems[0]->transform().localPosition();
  EXPECT_GE(at.x, -1.0f);
  EXPECT_LE(at.x, 1.0f);
  EXPECT_GE(at.y, 0.0f);
  EXPECT_LE(at.y, 2.0f);
  EXPECT_EQ(at.z, 0.0f);
  EXPECT_TRUE(c.particleSystems[0]->isPlaying());

  runner.Step(3);  // frame 9: its particles (0.35 s) are gone, so it is switched off
  EXPECT_FALSE(active(0));
  runner.Step(2);
  EXPECT_FALSE(active(0));
  runner.Step();  // frame 12: the next launch takes the first idle system again
  EXPECT_TRUE(active(0));
  EXPECT_NE(c.particleSystems[0]->transform().localPosition(), at);

  // Winding down: no more launches; the object goes off once the last system is off.
  c.Disable();
  runner.Step();
  EXPECT_FALSE(root.activeSelf());
  root.SetActive(true);  // switched on again, it celebrates again
  EXPECT_FALSE(c.isDisabling());
}
