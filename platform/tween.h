// Tweens: moves, turns, scales, fades, jumps, float values and sequences, eased over a duration or
// at a speed, with completion callbacks. Tweens advance in the frame's tween phase (after routines,
// before LateUpdate) once an eng::TweenRunner is installed (engine/tween/tween_runner.h); without
// one every call here is a no-op that returns an inactive handle (logged once).
//
// Timing rules:
//   - A tween created during frame N (in any hook, in a routine, or in another tween's callback)
//     takes its first step in frame N+1's tween phase, with that frame's delta; so a 1 s tween
//     completes in the first frame at least 1 s after the one that created it.
//   - Its start value is read at its first step (after its delay), not when it is created; so two
//     tweens appended to a sequence chain from where the previous one ended.
//   - Speed-based tweens take duration = distance / speed at that first step.
//   - Scaled tweens follow the time scale (0 holds them); SetUnscaled(true) ones follow real time.
//   - A tween whose target object is destroyed dies at its next step without OnComplete (Destroy
//     takes effect at the end-of-frame sweep, so the tween still steps in that frame). A tween
//     without an owner object (Float with no owner, sequence with no owner) is killed silently when
//     a scene is unloaded, since its callbacks most likely touch that scene.
//
// Handles are generation-checked: a handle to a completed or killed tween reads inactive, and any
// call on it is a no-op. Killing any tween (itself included) from inside a callback is safe.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/math.h"

namespace eng {

class GameObject;
class Transform;

// clang-format off
enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased fraction for t in [0, 1] (t is clamped): 0 at 0, 1 at 1; Back and Elastic overshoot.
float EaseValue(Ease ease, float t);
const char* EaseName(Ease ease);

enum class LoopType : uint8_t {
  Restart,  // every loop runs from the start value again
  Yoyo,     // every other loop runs backwards
};

enum class RotateMode : uint8_t {
  Fast,           // the shortest turn to the target rotation (never more than 180 degrees)
  FastBeyond360,  // Euler angles interpolated from the current ones: 720 about z spins twice
};

// Anything with a colour a fade can drive: UI images, text, sprite renderers, materials. The fade
// changes only alpha and reads the colour every step, so rgb changes made meanwhile are kept.
// colorOwner() is the scene object the tween is tied to (destroying it stops the tween). When the
// implementer is a Component its own lifetime is checked too; any other implementer must live as
// long as its owner object.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(const Color& color) = 0;
  virtual GameObject& colorOwner() = 0;
};

// A handle to a running tween or sequence. Setters chain and are meant to be called right after
// creation: SetDelay, SetSpeedBased, SetLoops and SetUnscaled take effect only before the first
// step (before the tween is added to a sequence, for a nested one); SetEase, OnComplete and
// OnUpdate work at any time.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // The tween's duration argument becomes a speed (units, degrees or alpha per second).
  Tween& SetSpeedBased(bool on = true);
  Tween& SetDelay(float seconds);
  // loops < 0: forever (OnComplete never fires unless the tween is killed with complete=true).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Real time instead of game time (the time scale does not apply).
  Tween& SetUnscaled(bool on = true);
  Tween& SetUpdate(bool unscaledTime) { return SetUnscaled(unscaledTime); }
  // Once, after the last step; not when killed without completing or when the target dies.
  Tween& OnComplete(std::function<void()> fn);
  // After every step that moved the value (every frame while it runs).
  Tween& OnUpdate(std::function<void()> fn);
  Tween& Pause();
  Tween& Play();

  // complete=false: stops where it is (the target keeps its current value, no OnComplete).
  // complete=true: jumps to the end value and fires OnComplete. No-op on an inactive handle.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  // Created and neither completed nor killed (one whose target died reads inactive after its next
  // step).
  bool IsActive() const;
  // Active and not paused (a tween waiting out its delay is playing).
  bool IsPlaying() const;
  // Seconds of one loop; for a speed-based tween known only after its first step (0 before).
  float Duration() const;
  // Seconds played so far, loops included, delay excluded.
  float Elapsed() const;

  bool operator==(const Tween& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }

 protected:
  friend class Tweens;
  friend class Sequence;
  friend class TweenRunner;
  Tween(uint32_t slot, uint32_t gen) : slot_(slot), gen_(gen) {}
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

// Tweens and callbacks laid out on one timeline. A tween added to a sequence is played by it and
// no longer steps on its own; it must not have stepped yet (a tween added twice, or after its first
// step, is refused with a log line). Its delay shifts it on the timeline. Nested tweens start (read
// their start value) when the sequence's time reaches them. The sequence's own ease (Linear unless
// set) remaps its whole timeline. Callbacks fire once per loop, in time order with the tweens.
class Sequence : public Tween {
 public:
  Sequence() = default;
  // Items can be added only until the sequence's first step, and not once it is nested.

  // At the current end of the sequence.
  Sequence& Append(Tween tween);
  // At the start time of the last item added (tween, interval or callback).
  Sequence& Join(Tween tween);
  // At `atSeconds` from the start of the sequence.
  Sequence& Insert(float atSeconds, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

  // The Tween setters, returning the sequence so building can go on.
  Sequence& SetEase(Ease e) { return Re(Tween::SetEase(e)); }
  Sequence& SetDelay(float s) { return Re(Tween::SetDelay(s)); }
  Sequence& SetLoops(int n, LoopType t = LoopType::Restart) { return Re(Tween::SetLoops(n, t)); }
  Sequence& SetUnscaled(bool on = true) { return Re(Tween::SetUnscaled(on)); }
  Sequence& SetUpdate(bool unscaledTime) { return Re(Tween::SetUnscaled(unscaledTime)); }
  Sequence& OnComplete(std::function<void()> fn) { return Re(Tween::OnComplete(std::move(fn))); }
  Sequence& OnUpdate(std::function<void()> fn) { return Re(Tween::OnUpdate(std::move(fn))); }

 private:
  friend class Tweens;
  friend class TweenRunner;
  Sequence(uint32_t slot, uint32_t gen) : Tween(slot, gen) {}
  Sequence& Re(Tween&) { return *this; }
};

// The calls that create tweens. Durations are seconds (or speeds, after SetSpeedBased). The ease
// is kDefaultEase (OutQuad) unless set. Transform tweens are tied to the transform's object.
class Tweens {
 public:
  // World position, or one world axis (the other axes are left as they are at each step).
  static Tween Move(Transform& t, const Vec3& to, float duration);
  static Tween MoveX(Transform& t, float to, float duration);
  static Tween MoveY(Transform& t, float to, float duration);
  static Tween MoveZ(Transform& t, float to, float duration);
  // Local position, or one local axis.
  static Tween MoveLocal(Transform& t, const Vec3& to, float duration);
  static Tween MoveLocalX(Transform& t, float to, float duration);
  static Tween MoveLocalY(Transform& t, float to, float duration);
  static Tween MoveLocalZ(Transform& t, float to, float duration);

  // World or local rotation, to a rotation or to Euler angles (degrees).
  static Tween Rotate(Transform& t, const Quat& to, float duration);
  static Tween Rotate(Transform& t, const Vec3& toEuler, float duration,
                      RotateMode mode = RotateMode::Fast);
  static Tween RotateLocal(Transform& t, const Quat& to, float duration);
  static Tween RotateLocal(Transform& t, const Vec3& toEuler, float duration,
                           RotateMode mode = RotateMode::Fast);

  // Local scale.
  static Tween Scale(Transform& t, const Vec3& to, float duration);
  static Tween Scale(Transform& t, float uniform, float duration);

  // Alpha only, or the whole colour.
  static Tween Fade(ColorTarget& target, float alpha, float duration);
  static Tween ColorTo(ColorTarget& target, const Color& to, float duration);

  // Any float through a getter and a setter (audio pitch, a field of view). With an owner the
  // tween dies with that object; without one the callables must stay valid until it ends.
  static Tween Float(std::function<float()> get, std::function<void(float)> set, float to,
                     float duration, GameObject* owner = nullptr);

  // Hops from the current position to `end` (world, or local with local=true): the straight line
  // from start to end, plus `count` parabolic hops of `height` along up (world up, or the parent's
  // up when local). Lands exactly on `end`. The ease warps the whole path.
  static Tween Jump(Transform& t, const Vec3& end, float height, int count, float duration,
                    bool local = false);

  // An empty sequence; with an owner it dies (silently) with that object and Kill(owner) stops it.
  static Sequence NewSequence(GameObject* owner = nullptr);

  // Stops every tween of this object (the tweens of its transform and colour targets, Float tweens
  // and sequences it owns, and tweens of it nested in other sequences, which then go on without
  // them). complete=false: everything stays where it
  // is; complete=true: each lands on its end value and fires OnComplete. Returns how many.
  static int Kill(GameObject& target, bool complete = false);
  // Only the tweens driving this colour target.
  static int Kill(ColorTarget& target, bool complete = false);
  static bool IsTweening(const GameObject& target);
  // Active top-level tweens and sequences (a sequence counts once, with its nested tweens).
  static int ActiveCount();
  // Whether a TweenRunner is installed.
  static bool Available();
};

}  // namespace eng
