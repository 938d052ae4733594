/*
 * Drives sprites through position, size and alpha. GroundShadow casts a ray down from its body and
 * turns the gap into alpha; Glint runs a repeating clock, offset by its position, whose opening
 * part becomes half a sine wave.
 */
#include "toolkit/ground_shadow.h"

#include <cmath>

#include "platform/physics.h"
#include "platform/render_data.h"

using namespace eng;

void GroundShadow::Awake() {
  sprite_ = GetComponent<SpriteRenderer>();
  if (!body && transform().parent()) body = &transform().parent()->gameObject();
}

void GroundShadow::LateUpdate() {
  if (!sprite_ || !body) return;
  const Vec3 at = body->transform().position();
  RaycastHit hit;
  float alpha = 0.0f;
  Vec3 place = at;
  // Starting 0.4 above the body still catches ground level with its origin; the added length keeps
  // the reach at fadeHeight below it.
  if (Physics::Raycast(at + Vec3(0, 0.4f, 0), Vec3(0, -1, 0), hit, fadeHeight + 0.4f, groundMask)) {
    place = hit.point + offset;
    // With the defaults, 0.75 above the ground gives 0.35 * 0.5 = 0.175.
    alpha = opacity * Clamp01(1.0f - (at.y - hit.point.y) / fadeHeight);
  }
  transform().SetPosition(place);
  Color c = sprite_->color;
  c.w = alpha;
  sprite_->color = c;
}

void Glint::Awake() { sprite_ = GetComponent<SpriteRenderer>(); }

void Glint::Update() {
  if (!sprite_) return;
  if (phase_ < 0.0f) {
    // A phase of its own from where it sits: glints flash apart, and the game's random numbers
    // stay the rules' alone.
    const Vec3 p = transform().position();
    const float h = std::sin(p.x * 12.9898f + p.y * 78.233f + p.z * 37.719f) * 43758.547f;
    phase_ = (h - std::floor(h)) * period;
  }
  const float t = std::fmod(Time::time() + phase_, period);
  const float s = t < flash ? std::sin(kPi * t / flash) : 0.0f;
  sprite_->size = size * s;
  Color c = sprite_->color;
  c.w = s;
  sprite_->color = c;
}
