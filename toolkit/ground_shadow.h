// Small look behaviours: a soft shadow that stays on the ground under a body that leaves it (a
// climber), and a glint that flashes now and then (gold in the rock).
#pragma once

#include "platform/engine.h"

namespace eng {
class SpriteRenderer;
}

// On a flat shadow decal under a moving body: every frame the shadow drops onto the ground below
// the body (a ray down against groundMask) and fades as the body rises above it.
class GroundShadow : public eng::Component {
 public:
  eng::Ref<eng::GameObject> body;  // the parent when empty
  int groundMask = 1;
  float opacity = 0.35f;    // on the ground
  float fadeHeight = 1.5f;  // gone at this height above the ground
  eng::Vec3 offset{0.0f};   // from the point under the body, in world units

  void Awake() override;
  void LateUpdate() override;

 private:
  eng::Ref<eng::SpriteRenderer> sprite_;
};

// On a sprite: every `period` seconds (from a random phase) it flashes up to its size and fades.
class Glint : public eng::Component {
 public:
  float period = 3.0f;
  float flash = 0.45f;  // seconds of one flash
  eng::Vec2 size{0.5f};

  void Awake() override;
  void Update() override;

 private:
  eng::Ref<eng::SpriteRenderer> sprite_;
  float phase_ = -1.0f;
};
