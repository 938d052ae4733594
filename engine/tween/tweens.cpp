// The public tween calls: creating tweens and sequences, and the handle's setters and queries.
#include <cmath>

#include "engine/tween/tween_pool.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace eng {

using tween::Kind;
using tween::TweenData;

namespace {

// Unit already (Euler() gives unit rotations) stays bit for bit, so the tween lands on it exactly.
Vec4 UnitQuat(const Quat& q) {
  // A quaternion of length 2 has a squared length of 4 and is normalized; one within 0.00001 of 1
  // passes through unchanged. The result uses the x, y, z, w order that the pool expects.
  const float len2 = glm::dot(q, q);
  const Quat u = std::fabs(len2 - 1.0f) > 1e-5f ? glm::normalize(q) : q;
  return Vec4(u.x, u.y, u.z, u.w);
}

// The pool, or nullptr when no runner is installed (creation calls say so once).
TweenRunner::Impl* Pool(bool creating) {
  TweenRunner* r = TweenRunner::Instance();
  // The engine is checked as well, because a runner can outlive it.
  if (r && Engine::Exists()) return &r->impl();
  if (creating) {
    // The flag lasts for the whole process, so the message is not repeated even if a runner comes
    // and goes later.
    static bool logged = false;
    if (!logged) {
      logged = true;
      Log("tweens: no TweenRunner installed; tween calls do nothing");
    }
  }
  return nullptr;
}

// Negative values, NaN and infinity all become 0, so such a tween ends on its first step. A speed
// arrives through the same path, and ResolveSpeed then reports the 0.
float Seconds(float v) { return v > 0.0f && std::isfinite(v) ? v : 0.0f; }

// A new tween on a transform, or 0 without a runner.
uint32_t OnTransform(Kind kind, Transform& t, float duration, const Vec4& to) {
  TweenRunner::Impl* p = Pool(true);
  if (!p) return tween::kNoSlot;
  // The transform's GameObject becomes the owner, which ends the tween when that object is
  // destroyed and lets Tweens::Kill find it.
  const uint32_t s = p->Create(kind, &t.gameObject(), &t);
  p->slots[s].duration = Seconds(duration);
  p->slots[s].to = to;
  return s;
}

Tween MoveAxis(Kind kind, Transform& t, int axis, float to, float duration) {
  Vec4 v(0.0f);
  v[axis] = to;
  const uint32_t s = OnTransform(kind, t, duration, v);
  // Axis 1 gives mask 2, so only y is driven and the zeros in the other components are never
  // applied. A nonzero slot also proves that a runner is installed.
  if (s) TweenRunner::Instance()->impl().slots[s].axes = static_cast<uint8_t>(1 << axis);
  return TweenRunner::HandleOf(s);
}

uint32_t OnColor(Kind kind, ColorTarget& target, float duration, const Vec4& to) {
  TweenRunner::Impl* p = Pool(true);
  if (!p) return tween::kNoSlot;
  // The pointer is stored as a ColorTarget* turned into void*. The pool casts it back to that same
  // type, and Tweens::Kill compares against the same conversion, so a pointer to the derived class
  // must not be stored here.
  const uint32_t s = p->Create(kind, &target.colorOwner(), static_cast<void*>(&target));
  TweenData& d = p->slots[s];
  d.duration = Seconds(duration);
  d.to = to;
  // Holding the component as well ends the tween when only the component is removed and its object
  // stays.
  if (auto* c = dynamic_cast<Component*>(&target)) {
    d.hasComponent = true;
    d.component = c;
  }
  return s;
}

}  // namespace

// ---- creation -------------------------------------------------------------------------------

Tween Tweens::Move(Transform& t, const Vec3& to, float duration) {
  // Without a runner the slot is 0 and HandleOf turns it into an empty handle, on which the
  // setters do nothing, so callers can chain them regardless.
  return TweenRunner::HandleOf(OnTransform(Kind::Position, t, duration, Vec4(to, 0.0f)));
}
Tween Tweens::MoveX(Transform& t, float to, float d) {
  return MoveAxis(Kind::Position, t, 0, to, d);
}
Tween Tweens::MoveY(Transform& t, float to, float d) {
  return MoveAxis(Kind::Position, t, 1, to, d);
}
Tween Tweens::MoveZ(Transform& t, float to, float d) {
  return MoveAxis(Kind::Position, t, 2, to, d);
}

Tween Tweens::MoveLocal(Transform& t, const Vec3& to, float duration) {
  return TweenRunner::HandleOf(OnTransform(Kind::LocalPosition, t, duration, Vec4(to, 0.0f)));
}
Tween Tweens::MoveLocalX(Transform& t, float to, float d) {
  return MoveAxis(Kind::LocalPosition, t, 0, to, d);
}
Tween Tweens::MoveLocalY(Transform& t, float to, float d) {
  return MoveAxis(Kind::LocalPosition, t, 1, to, d);
}
Tween Tweens::MoveLocalZ(Transform& t, float to, float d) {
  return MoveAxis(Kind::LocalPosition, t, 2, to, d);
}

Tween Tweens::Rotate(Transform& t, const Quat& to, float duration) {
  return TweenRunner::HandleOf(OnTransform(Kind::Rotation, t, duration, UnitQuat(to)));
}
Tween Tweens::Rotate(Transform& t, const Vec3& toEuler, float duration, RotateMode mode) {
  // Going through a quaternion keeps only the final orientation and loses whole turns. The other
  // mode interpolates the angles themselves, so extra turns are played out.
  if (mode == RotateMode::Fast) return Rotate(t, Euler(toEuler), duration);
  return TweenRunner::HandleOf(OnTransform(Kind::RotationEuler, t, duration, Vec4(toEuler, 0.0f)));
}
Tween Tweens::RotateLocal(Transform& t, const Quat& to, float duration) {
  return TweenRunner::HandleOf(OnTransform(Kind::LocalRotation, t, duration, UnitQuat(to)));
}
Tween Tweens::RotateLocal(Transform& t, const Vec3& toEuler, float duration, RotateMode mode) {
  if (mode == RotateMode::Fast) return RotateLocal(t, Euler(toEuler), duration);
  return TweenRunner::HandleOf(
      OnTransform(Kind::LocalRotationEuler, t, duration, Vec4(toEuler, 0.0f)));
}

Tween Tweens::Scale(Transform& t, const Vec3& to, float duration) {
  return TweenRunner::HandleOf(OnTransform(Kind::Scale, t, duration, Vec4(to, 0.0f)));
}
Tween Tweens::Scale(Transform& t, float uniform, float duration) {
  return Scale(t, Vec3(uniform), duration);
}

Tween Tweens::Fade(ColorTarget& target, float alpha, float duration) {
  // The goal goes into x, where the pool looks for the alpha.
  return TweenRunner::HandleOf(OnColor(Kind::Alpha, target, duration, Vec4(alpha, 0, 0, 0)));
}
Tween Tweens::ColorTo(ColorTarget& target, const Color& to, float duration) {
  return TweenRunner::HandleOf(OnColor(Kind::Color, target, duration, to));
}

Tween Tweens::Float(std::function<float()> get, std::function<void(float)> set, float to,
                    float duration, GameObject* owner) {
  TweenRunner::Impl* p = Pool(true);
  if (!p) return Tween();
  // Checked up front because the pool calls both without testing them.
  if (!get || !set) {
    Log("tweens: Float needs a getter and a setter; ignored");
    return Tween();
  }
  // Without an owner nothing ties the tween to an object's life; it then runs until it completes,
  // is killed through its handle, or the scene unloads. The getter is not called here but when the
  // start value is captured.
  const uint32_t s = p->Create(Kind::Float, owner, nullptr);
  TweenData& d = p->slots[s];
  d.get = std::move(get);
  d.set = std::move(set);
  d.to.x = to;
  d.duration = Seconds(duration);
  return TweenRunner::HandleOf(s);
}

Tween Tweens::Jump(Transform& t, const Vec3& end, float height, int count, float duration,
                   bool local) {
  const uint32_t s =
      OnTransform(local ? Kind::LocalJump : Kind::Jump, t, duration, Vec4(end, 0.0f));
  if (s) {
    TweenData& d = TweenRunner::Instance()->impl().slots[s];
    d.height = height;
    // At least one hop is needed, because ApplyValue limits the hop index to jumps - 1.
    d.jumps = count < 1 ? 1 : count;
  }
  return TweenRunner::HandleOf(s);
}

Sequence Tweens::NewSequence(GameObject* owner) {
  TweenRunner::Impl* p = Pool(true);
  if (!p) return Sequence();
  // A sequence left empty has length 0 and completes on its first step.
  return TweenRunner::SequenceOf(p->Create(Kind::Sequence, owner, nullptr));
}

// ---- queries and kills ----------------------------------------------------------------------

int Tweens::Kill(GameObject& target, bool complete) {
  TweenRunner::Impl* p = Pool(false);
  return p ? p->KillOwnedBy(target, nullptr, complete) : 0;
}

int Tweens::Kill(ColorTarget& target, bool complete) {
  TweenRunner::Impl* p = Pool(false);
  // The extra pointer narrows the kill to tweens on this colour target; other tweens of the same
  // GameObject go on.
  return p ? p->KillOwnedBy(target.colorOwner(), static_cast<const void*>(&target), complete) : 0;
}

bool Tweens::IsTweening(const GameObject& target) {
  TweenRunner::Impl* p = Pool(false);
  return p && p->AnyOwnedBy(target);
}

int Tweens::ActiveCount() {
  TweenRunner::Impl* p = Pool(false);
  // A sequence counts as one however many tweens it holds, and paused tweens are included.
  return p ? p->liveRoots : 0;
}

bool Tweens::Available() { return Pool(false) != nullptr; }

// ---- the handle -----------------------------------------------------------------------------

namespace {
// Every handle call looks its tween up again, so a handle to a finished or killed tween is
// harmless: setters do nothing and queries give false or 0.
TweenData* Live(uint32_t slot, uint32_t gen) {
  TweenRunner::Impl* p = Pool(false);
  return p ? p->Get(slot, gen) : nullptr;
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  // Can be changed while running. The value is computed from the elapsed time at each step, so the
  // next step simply jumps onto the new curve.
  if (TweenData* d = Live(slot_, gen_)) d->ease = ease;
  return *this;
}

Tween& Tween::SetSpeedBased(bool on) {
  TweenData* d = Live(slot_, gen_);
  // Refused once nested, because Adopt has already fixed the child's length; it has to be set
  // before the tween joins a sequence.
  if (d && !d->started && !d->nested && d->kind != Kind::Sequence) d->speedBased = on;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenData* d = Live(slot_, gen_);
  if (d && !d->stepped) d->delay = Seconds(seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  TweenData* d = Live(slot_, gen_);
  if (d && !d->stepped) {
    // Any negative count means endless and is stored as -1, while 0 is taken as a single play.
    d->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    d->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUnscaled(bool on) {
  // Read only when a top-level tween steps. A nested one follows its sequence's clock, so the
  // setting has no effect there.
  if (TweenData* d = Live(slot_, gen_)) d->unscaled = on;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenData* d = Live(slot_, gen_)) d->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenData* d = Live(slot_, gen_)) d->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::Pause() {
  // Pausing also holds the delay, since StepRoot returns before counting it down. On a nested
  // tween it does not stop the sequence from driving it.
  if (TweenData* d = Live(slot_, gen_)) d->paused = true;
  return *this;
}

Tween& Tween::Play() {
  if (TweenData* d = Live(slot_, gen_)) d->paused = false;
  return *this;
}

void Tween::Kill(bool complete) {
  // Live has found the tween, so the runner is known to exist here.
  if (Live(slot_, gen_)) TweenRunner::Instance()->impl().Kill(slot_, complete);
}

bool Tween::IsActive() const { return Live(slot_, gen_) != nullptr; }

bool Tween::IsPlaying() const {
  const TweenData* d = Live(slot_, gen_);
  return d && !d->paused;
}

float Tween::Duration() const {
  const TweenData* d = Live(slot_, gen_);
  // Until the speed is resolved the field holds a speed, not seconds, so 0 is returned. Otherwise
  // the result is the length of one loop, without delay.
  if (!d || d->speedBased) return 0.0f;
  return d->kind == Kind::Sequence ? static_cast<float>(d->seqDuration) : d->duration;
}

float Tween::Elapsed() const {
  const TweenData* d = Live(slot_, gen_);
  // Counts finished loops too, but not the delay: 5 seconds into loops of 2 gives 5.
  return d ? static_cast<float>(d->elapsed) : 0.0f;
}

// ---- sequences ------------------------------------------------------------------------------

Sequence& Sequence::Append(Tween t) {
  TweenRunner::Impl* p = Pool(false);
  TweenData* d = p ? p->Get(slot_, gen_) : nullptr;
  // Starts the tween at the current end. Appending a 1 second tween, joining a 2 second one and
  // appending another of 1 second gives starts of 0, 0 and 2 and a length of 3.
  if (d && p->Get(t.slot_, t.gen_)) p->Adopt(slot_, t.slot_, d->seqDuration);
  return *this;
}

Sequence& Sequence::Join(Tween t) {
  TweenRunner::Impl* p = Pool(false);
  TweenData* d = p ? p->Get(slot_, gen_) : nullptr;
  // Uses the start of the item added last, which is not always the latest on the timeline if
  // Insert was used before.
  if (d && p->Get(t.slot_, t.gen_)) p->Adopt(slot_, t.slot_, d->seqLastStart);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween t) {
  TweenRunner::Impl* p = Pool(false);
  // May leave a gap or overlap other items; a time below 0 is raised to 0 by Adopt.
  if (p && p->Get(slot_, gen_) && p->Get(t.slot_, t.gen_)) p->Adopt(slot_, t.slot_, atSeconds);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenRunner::Impl* p = Pool(false);
  if (p && p->Get(slot_, gen_)) p->AddInterval(slot_, Seconds(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  TweenRunner::Impl* p = Pool(false);
  TweenData* d = p ? p->Get(slot_, gen_) : nullptr;
  // Fires once everything added so far has played. It does not lengthen the sequence, so a tween
  // appended next starts at the same moment.
  if (d) p->AddCallback(slot_, d->seqDuration, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  TweenRunner::Impl* p = Pool(false);
  // A time past the current end extends the sequence to reach it.
  if (p && p->Get(slot_, gen_)) p->AddCallback(slot_, atSeconds, std::move(fn));
  return *this;
}

}  // namespace eng
