// Timed motion and fade routines. Each member returns a routine that the caller starts on one of
// its own components (so it lives and stops with it) and may co_await. Unless said otherwise the
// first step runs at once, each step advances t by frame time / duration and writes the value at
// clamp(t, 0, 1), and the routine ends on the resumption after t reaches 1, so the last value
// written is exactly the goal. A target destroyed mid-way ends the routine at its next step.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/render_data.h"
#include "platform/ui_graphic.h"

class Actions {
 public:
  // Local position; t advances by the physics step length per frame.
  static eng::Routine MoveWithFixedTime(eng::GameObject& object, eng::Vec3 position,
                                        float duration);
  static eng::Routine Move(eng::GameObject& object, eng::Vec3 position, float duration);
  static eng::Routine Move(eng::Transform& node, eng::Vec3 position, float duration);

  // Alpha of the object's sprite renderer, looked up at every step; colour stays as captured.
  static eng::Routine FadeTo(eng::GameObject& object, float aValue, float aTime);
  static eng::Routine FadeTo(eng::MeshRenderer& renderer, float aValue, float aTime);
  static eng::Routine FadeTo(eng::SpriteRenderer& renderer, float aValue, float aTime);
  // Start colour of newly emitted particles.
  static eng::Routine FadeTo(eng::ParticleSystem& system, float aValue, float aTime);
  static eng::Routine FadeTo(eng::Text& text, float aValue, float duration);
  static eng::Routine FadeTo(eng::TextMesh& text, float aValue, float duration);
  static eng::Routine FadeTo(eng::Image& image, float aValue, float duration);

  // Local scale.
  static eng::Routine ZoomTo(eng::GameObject& object, eng::Vec3 scale, float duration);

  // From the current colour at every step.
  static eng::Routine ChangeColor(eng::Image& image, eng::Color targetColor, float duration);
  // The object's sprite renderer; comes close to the goal but never writes it exactly.
  static eng::Routine ChangeColor(eng::GameObject& object, eng::Color targetColor, float aTime);
  // A colour property of the renderer's own material (made on the first step, so renderers that
  // shared it keep theirs). Held through the renderer: the routine ends when the renderer goes.
  static eng::Routine ChangeColor(eng::MeshRenderer& renderer, int propertyId,
                                  eng::Color targetColor, float duration);

  // One immediate partial turn toward the target (call once per frame), keeping only the turn
  // about z.
  static void RotateAgainstTarget(eng::GameObject& object, eng::GameObject& target);
  // Local rotation toward Euler `target`, from the current rotation at every step.
  static eng::Routine RotateTo(eng::GameObject& object, eng::Vec3 target, float duration);
  // World rotation from the captured one.
  static eng::Routine RotateTo(eng::GameObject& object, eng::Quat target, float duration);
  static eng::Routine RotateBy(eng::GameObject& object, eng::Vec3 offset, float duration);
  // Endless turn about a local axis, `speed` degrees per second.
  static eng::Routine RotateAlways(eng::GameObject& object, eng::Vec3 rotateDirection, float speed);

  // Noise shake of the local x and y about (0, 0, p0.z), damped in the second half, then back.
  static eng::Routine DoShake(eng::GameObject& object, float duration, float magnitude,
                              float shakingSpeed);

  static eng::Routine Jump(eng::Transform& node, eng::Vec3 startPosition, eng::Vec3 endPosition,
                           float jumpDuration, float jumpHeight);
  static eng::Routine JumpTo(eng::Transform& node, eng::Vec3 startPosition, eng::Vec3 endPosition,
                             float jumpDuration, float jumpHeight);

  // Counts the label up from 0 to `count` in plain decimal; exact over the whole 32-bit range.
  static eng::Routine Count(eng::Text& text, int count, float duration);
};
