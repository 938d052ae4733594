/*
 * Computes the miners' movements as functions of a phase from 0 to 1 and ties them into one
 * animator controller. Each pose function fills a Pose from scratch, leaving limbs it does not
 * mention at rest, and returns to its starting pose at phase 1 so the loop has no jump. Build
 * wraps the poses in clips, gives each a state and adds the transitions that pick the state from
 * the parameters. CharacterController hands out the shared result.
 */
#include "content/character_animation.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "mine/character_view.h"

using namespace eng;

namespace content {

namespace {

// Piecewise smooth curve through (phase, value) keys, held flat before the first and after the
// last.
float Keys(float p, std::initializer_list<std::pair<float, float>> keys) {
  const std::pair<float, float>* prev = nullptr;
  for (const auto& k : keys) {
    // The keys must be in rising order of phase, as the first one at or past p ends the search.
    // With keys (0, -30) and (0.45, -165), p = 0.225 is halfway and gives -97.5.
    if (p <= k.first) {
      if (!prev) return k.second;
      // The floor on the divisor guards against keys that almost coincide.
      float s = (p - prev->first) / std::max(k.first - prev->first, 1e-5f);
      // Smoothstep: the slope is zero at each key, so a limb eases in and out of it. A quarter of
      // the way in time is only about 0.16 of the way in value.
      s = s * s * (3.0f - 2.0f * s);
      return prev->second + (k.second - prev->second) * s;
    }
    prev = &k;
  }
  return prev ? prev->second : 0.0f;
}

// One full swing per loop, equal at phase 0 and 1.
float Wave(float p) { return std::sin(2.0f * kPi * p); }

Pose IdlePose(float p) {
  Pose pose;
  const float w = Wave(p);
  pose.bodyOffset.y = 0.015f * w;
  pose[Limb::Body].x = 1.5f * w;
  // The head hangs from the body, so the opposite turn keeps the face steady while the body sways.
  pose[Limb::Head].x = -1.5f * w;
  pose[Limb::ArmL] = Vec3(-4.0f - 2.0f * w, 0.0f, -4.0f);
  pose[Limb::ArmR] = Vec3(-4.0f - 2.0f * w, 0.0f, 4.0f);
  return pose;
}

Pose RunPose(float p) {
  Pose pose;
  const float w = Wave(p);
  // The absolute value gives two bobs per loop, one for each step: highest at phase 0 and 0.5, as
  // the legs pass, lowest at 0.25 and 0.75, when they are widest apart.
  pose.bodyOffset.y = 0.05f * std::abs(std::cos(2.0f * kPi * p));
  pose[Limb::Body].x = 10.0f;  // leaning into the run
  pose[Limb::Head].x = -6.0f;
  pose[Limb::LegL].x = 38.0f * w;
  pose[Limb::LegR].x = -38.0f * w;
  // Each arm swings against the leg on its own side.
  pose[Limb::ArmL].x = -32.0f * w;
  pose[Limb::ArmR].x = 32.0f * w;
  return pose;
}

Pose ClimbPose(float p) {
  Pose pose;
  const float w = Wave(p);
  pose.bodyOffset.y = 0.04f * w;
  pose[Limb::Head].x = -12.0f;  // looking up the ladder
  // Opposite hand and foot reach together: at phase 0.25 the right arm is at -175 and the left leg
  // at -50, while the left arm is at -125 and the right leg at 0.
  pose[Limb::ArmL].x = -150.0f + 25.0f * w;
  pose[Limb::ArmR].x = -150.0f - 25.0f * w;
  pose[Limb::LegL].x = -25.0f - 25.0f * w;
  pose[Limb::LegR].x = -25.0f + 25.0f * w;
  return pose;
}

// Wind up over the shoulder, hold, strike down at kDigStrikeTime, recover.
Pose DigPose(float p) {
  Pose pose;
  const float s = kDigStrikeTime;
  // With the strike at 0.6 the keys fall at 0, 0.45, 0.54, 0.6, 0.72 and 1. The blow covers 155
  // degrees in 0.06 of the clip. Moving the strike below 0.15 or above 0.88 would put the keys out
  // of order.
  pose[Limb::ArmR].x = Keys(p, {{0.0f, -30.0f},
                                {s - 0.15f, -165.0f},
                                {s - 0.06f, -170.0f},
                                {s, -15.0f},
                                {s + 0.12f, -10.0f},
                                {1.0f, -30.0f}});
  pose[Limb::ArmL].x = Keys(p, {{0.0f, -40.0f}, {s - 0.15f, -120.0f}, {s, -35.0f}, {1.0f, -40.0f}});
  pose[Limb::Body].x =
      Keys(p, {{0.0f, 4.0f}, {s - 0.15f, -6.0f}, {s, 18.0f}, {s + 0.12f, 16.0f}, {1.0f, 4.0f}});
  // Reads the body's angle, so it must come after it is set: 18 degrees of lean at the strike turn
  // the head back by 9.
  pose[Limb::Head].x = -0.5f * pose[Limb::Body].x;
  pose.bodyOffset.y = Keys(p, {{0.0f, 0.0f}, {s - 0.15f, 0.03f}, {s, -0.05f}, {1.0f, 0.0f}});
  pose[Limb::LegL].x = -12.0f;
  pose[Limb::LegR].x = 10.0f;
  return pose;
}

std::shared_ptr<const AnimationClip> Clip(const char* name, float length, PoseFunction f) {
  auto c = std::make_shared<AnimationClip>(name, length, true);
  c->SetPose(std::move(f));
  return c;
}

std::shared_ptr<const AnimatorController> Build() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Character";
  c->AddFloat("RunSpeed", 0.0f);
  c->AddBool("Run");
  c->AddBool("Climbing");
  c->AddBool("Mine");
  c->AddFloat("MineSpeed", 1.0f);
  c->AddFloat("ClimbSpeed", 0.0f);

  // Made without Clip because it needs an event. Pose and event use the same strike time, so the
  // blow lands as the event is sent.
  auto dig = std::make_shared<AnimationClip>("Dig", kDigClipLength, true);
  dig->SetPose(DigPose).AddEventAtNormalizedTime(kDigStrikeTime, AnimationEvents::kStrikeEvent);

  const int idle = c->AddState("Idle", Clip("Idle", 2.0f, IdlePose));
  const int run = c->AddState("Run", Clip("Run", 0.6f, RunPose), 1.0f, "RunSpeed");
  const int climb = c->AddState("Climb", Clip("Climb", 0.8f, ClimbPose), 1.0f, "ClimbSpeed");
  const int mine = c->AddState("Dig", std::move(dig), 1.0f, "MineSpeed");
  c->SetDefaultState(idle);

  // Checked in this order every frame: the first that holds wins.
  constexpr float kStill = 0.05f;  // RunSpeed below this shows standing, even with Run set
  c->AddAnyStateTransition(climb, 0.15f).If("Climbing");
  c->AddAnyStateTransition(mine, 0.1f).IfNot("Climbing").If("Mine");
  c->AddAnyStateTransition(run, 0.12f)
      .IfNot("Climbing")
      .IfNot("Mine")
      .If("Run")
      .Greater("RunSpeed", kStill);
  // Idle takes two transitions because the conditions within one must all hold: this one serves a
  // cleared Run, the next a Run that is set but too slow.
  c->AddAnyStateTransition(idle, 0.15f).IfNot("Climbing").IfNot("Mine").IfNot("Run");
  c->AddAnyStateTransition(idle, 0.15f).IfNot("Climbing").IfNot("Mine").Less("RunSpeed", kStill);
  return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> CharacterController() {
  return AnimatorController::Shared("Character", Build);
}

}  // namespace content
