// Stepping, sequencing and killing of pooled tweens. Callbacks may create or kill tweens at any
// point, so after every callback the code re-checks its tween by generation, and user callables
// are moved out of their slot while they run.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/tween_pool.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace eng {

using tween::Kind;
using tween::SeqItem;
using tween::State;
using tween::TweenData;

namespace {

// Times within a tenth of a millisecond count as reached, so float frame deltas that sum to a hair
// under a duration do not cost an extra frame.
constexpr double kEps = 1e-4;

// Generations are unique across runners, so a handle kept from an earlier runner never matches.
uint32_t g_generation = 0;
// The counter steps over 0 when it wraps, so generation 0 is never handed out.
uint32_t NextGeneration() {
  if (++g_generation == 0) ++g_generation;
  return g_generation;
}

// Exact at both ends: e == 0 gives a, e == 1 gives b.
inline float Mix(float a, float b, float e) { return a * (1.0f - e) + b * e; }
inline Vec3 Mix(const Vec3& a, const Vec3& b, float e) { return a * (1.0f - e) + b * e; }
inline Vec4 Mix(const Vec4& a, const Vec4& b, float e) { return a * (1.0f - e) + b * e; }
// The Quat constructor takes w first while the Vec4 keeps x, y, z, w, so the two conversions must
// reorder in step with each other.
inline Quat AsQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
inline Vec4 AsVec4(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

bool IsWorld(Kind k) {
  return k == Kind::Position || k == Kind::Rotation || k == Kind::RotationEuler || k == Kind::Jump;
}

}  // namespace

// Both arrays get their entry for slot 0, because ownerOf is indexed by the same number as slots
// and the two must stay equally long.
TweenRunner::Impl::Impl() {
  slots.emplace_back();  // slot 0: the empty handle
  ownerOf.push_back(0);
  roots.reserve(256);
}

// The range check covers a slot number larger than this pool has reached. MarkDead already changes
// the generation, so a handle taken before the kill fails on that; the state test also turns away
// a handle made from a slot that is dead or free.
TweenData* TweenRunner::Impl::Get(uint32_t slot, uint32_t gen) {
  if (slot == tween::kNoSlot || slot >= slots.size()) return nullptr;
  TweenData& d = slots[slot];
  return d.generation == gen && d.state == State::Live ? &d : nullptr;
}

// Takes the most recently freed slot first and grows the deque only when none is free. The new
// tween counts as top-level until Adopt nests it.
uint32_t TweenRunner::Impl::Create(Kind kind, GameObject* owner, void* target) {
  uint32_t s;
  if (!freeSlots.empty()) {
    s = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slots.emplace_back();
    ownerOf.push_back(0);
    s = static_cast<uint32_t>(slots.size() - 1);
    // Only a brand new slot needs a generation here. A recycled one was given a fresh number by
    // MarkDead, and Free preserved it.
    slots[s].generation = NextGeneration();
  }
  TweenData& d = slots[s];
  d.state = State::Live;
  d.kind = kind;
  d.ease = kind == Kind::Sequence ? Ease::Linear : kDefaultEase;
  d.createdFrame = Time::frameCount();
  d.target = target;
  // Without an owner, ownerOf stays 0, as Free left it. hasOwner is kept apart from the reference
  // so that TargetAlive can tell "never had an owner" from "the owner is gone".
  if (owner) {
    d.hasOwner = true;
    d.owner = owner;
    ownerOf[s] = owner->handleSlot();
  }
  roots.push_back(s);
  ++liveRoots;
  return s;
}

// ---- the frame step -------------------------------------------------------------------------

void TweenRunner::Impl::Step(float dt, float unscaledDt) {
  // Must be set before the walk: StepRoot compares it with each tween's createdFrame.
  frame = Time::frameCount();
  // Tweens created during the walk are appended; they are skipped as created this frame.
  for (size_t i = 0; i < roots.size(); ++i) {
    // In a large scene every tween's data, its owner's handle and its owner live in different
    // places, each found through the one before: they are asked for a few tweens ahead, one link
    // of the chain per distance, so that the waits overlap instead of adding up.
    const size_t n = roots.size();
    if (i + 8 < n) {
      const char* ahead = reinterpret_cast<const char*>(&slots[roots[i + 8]]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    if (i + 4 < n) {
      const TweenData& ahead = slots[roots[i + 4]];
      if (ahead.hasOwner) ahead.owner.PrefetchEntry();
      __builtin_prefetch(ahead.target);
    }
    if (i + 2 < n) {
      const TweenData& ahead = slots[roots[i + 2]];
      if (ahead.hasOwner)
        if (const GameObject* g = ahead.owner.get()) g->Prefetch();
    }
    StepRoot(roots[i], dt, unscaledDt);
  }
  // Dead slots are recycled only after the walk, so indices into roots do not shift under the loop
  // and no slot is reused while a callback further up the stack still refers to it.
  Reclaim();
}

void TweenRunner::Impl::StepRoot(uint32_t s, float dt, float unscaledDt) {
  TweenData& d = slots[s];
  // A tween created in frame 10 takes its first step in frame 11, whether it was made before the
  // tween phase or by a callback inside it. Nested tweens are driven by their sequence instead.
  if (d.state != State::Live || d.nested || d.paused || d.createdFrame >= frame) return;
  // A tween whose target is gone ends without its completion callback.
  if (!TargetAlive(d)) {
    MarkDead(s);
    return;
  }
  // Set even while the delay is still running, so from here on the delay and loops are fixed and
  // the tween can no longer join a sequence.
  d.stepped = true;
  double t = d.unscaled ? unscaledDt : dt;
  // Nothing runs between the check above and the step unless the tween starts now (its start
  // hooks may take the target away).
  bool checked = d.started;
  if (!d.started) {
    if (d.delay > 0.0f) {
      // With a delay of 0.05 and a frame of 0.08 the delay becomes -0.03, and the tween starts now
      // with 0.03 seconds already to play.
      d.delay -= static_cast<float>(t);
      if (d.delay > kEps) return;
      t = std::max(0.0f, -d.delay);  // what is left of this frame after the delay ran out
      d.delay = 0.0f;
    }
    Start(s);
    checked = false;
  }
  const uint32_t gen = d.generation;
  // Read after Start, because a speed-based tween has no real duration until then.
  const double total = Total(d);
  double e = d.elapsed + t;
  // A 0.5 second tween that reaches 0.49995 is done and is moved to exactly 0.5. An endless one
  // has an infinite total and never gets here as done.
  const bool done = e >= total - kEps;
  if (done) e = total;
  SetElapsed(s, e, done, checked);
  // The setter or the update callback may have killed the tween during SetElapsed, and a killed
  // tween must not report completion.
  if (done && Alive(s, gen)) Finish(s);
}

// Compacts roots in place and keeps creation order. Nested tweens are dropped from the list
// without being freed, since their slots belong to the sequence; one that dies early keeps its
// slot until the sequence is freed.
void TweenRunner::Impl::Reclaim() {
  dying.clear();
  size_t w = 0;
  for (uint32_t r : roots) {
    const TweenData& d = slots[r];
    if (d.nested || d.state == State::Free) continue;
    if (d.state == State::Dead) {
      dying.push_back(r);
      continue;
    }
    roots[w++] = r;
  }
  roots.resize(w);
  // Freeing runs the destructors of captured values, which may create tweens: roots is settled.
  for (uint32_t s : dying) Free(s);
}

// ---- one tween ------------------------------------------------------------------------------

bool TweenRunner::Impl::TargetAlive(const TweenData& d) const {
  // A tween without an owner passes this test. With one, destroyed() is asked too, because the
  // reference may still resolve to an object already marked as destroyed.
  if (d.hasOwner) {
    GameObject* g = d.owner.get();
    if (!g || g->destroyed()) return false;
  }
  // The component can go away on its own while its GameObject lives on.
  if (d.hasComponent && !d.component) return false;
  return true;
}

double TweenRunner::Impl::Total(const TweenData& d) const {
  const double one = d.kind == Kind::Sequence ? d.seqDuration : d.duration;
  // Tested before the loop count, so an endless tween of zero length totals 0 and finishes at once
  // instead of running forever. Otherwise 0.5 seconds with 3 loops gives 1.5.
  if (one <= 0.0) return 0.0;
  if (d.loops < 0) return std::numeric_limits<double>::infinity();
  return one * d.loops;
}

// The start value is read when the tween begins to play, not when it is created, so a delayed
// tween or a later sequence child sets off from wherever its target is by then. A sequence has no
// value of its own; SeqGoto starts each child as its time comes.
void TweenRunner::Impl::Start(uint32_t s) {
  TweenData& d = slots[s];
  if (d.started) return;
  d.started = true;
  if (d.kind == Kind::Sequence) return;
  CaptureFrom(d);
  if (d.speedBased) ResolveSpeed(d);
}

void TweenRunner::Impl::CaptureFrom(TweenData& d) {
  switch (d.kind) {
    case Kind::Position:
    case Kind::Jump:
      d.from = Vec4(static_cast<Transform*>(d.target)->position(), 0.0f);
      break;
    case Kind::LocalPosition:
    case Kind::LocalJump:
      d.from = Vec4(static_cast<Transform*>(d.target)->localPosition(), 0.0f);
      break;
    case Kind::Rotation:
      d.from = AsVec4(static_cast<Transform*>(d.target)->rotation());
      break;
    case Kind::LocalRotation:
      d.from = AsVec4(static_cast<Transform*>(d.target)->localRotation());
      break;
    case Kind::RotationEuler:
      d.from = Vec4(static_cast<Transform*>(d.target)->eulerAngles(), 0.0f);
      break;
    case Kind::LocalRotationEuler:
      d.from = Vec4(static_cast<Transform*>(d.target)->localEulerAngles(), 0.0f);
      break;
    case Kind::Scale:
      d.from = Vec4(static_cast<Transform*>(d.target)->localScale(), 0.0f);
      break;
    case Kind::Alpha:
      // Alpha tweens keep their single number in x, in both from and to, although the colour holds
      // it in w.
      d.from.x = static_cast<ColorTarget*>(d.target)->GetColor().w;
      break;
    case Kind::Color:
      d.from = static_cast<ColorTarget*>(d.target)->GetColor();
      break;
    case Kind::Float:
      d.from.x = d.get();
      break;
    case Kind::Sequence:
      break;
  }
}

float TweenRunner::Impl::Distance(const TweenData& d) const {
  switch (d.kind) {
    case Kind::Position:
    case Kind::LocalPosition: {
      Vec3 delta = Vec3(d.to) - Vec3(d.from);
      // Axes that are not driven hold 0 in `to`, which is no real goal. MoveX to 4 from (1, 2, 0)
      // gives a delta of (3, -2, 0), and masking leaves the true distance of 3.
      for (int a = 0; a < 3; ++a)
        if (!(d.axes & (1 << a))) delta[a] = 0.0f;
      return glm::length(delta);
    }
    case Kind::Jump:
    case Kind::LocalJump:
    case Kind::RotationEuler:
    case Kind::LocalRotationEuler:
    case Kind::Scale:
      // A jump is measured along the straight line to its end; the height and number of hops do
      // not count.
      return glm::length(Vec3(d.to) - Vec3(d.from));
    case Kind::Rotation:
    case Kind::LocalRotation:
      return Angle(AsQuat(d.from), AsQuat(d.to));
    case Kind::Color:
      return glm::length(d.to - d.from);
    case Kind::Alpha:
    case Kind::Float:
      return std::fabs(d.to.x - d.from.x);
    case Kind::Sequence:
      break;
  }
  return 0.0f;
}

// Until this runs, duration holds a speed: a distance of 6 at speed 2 becomes 3 seconds. Clearing
// speedBased keeps Start from dividing a second time after Adopt has already resolved it.
void TweenRunner::Impl::ResolveSpeed(TweenData& d) {
  const float speed = d.duration;
  if (speed > 0.0f) {
    d.duration = Distance(d) / speed;
  } else {
    Log("tweens: a speed-based tween needs a speed above 0; it ends at once");
    d.duration = 0.0f;
  }
  d.speedBased = false;
}

// Splits the elapsed time into a loop index k and a fraction f of that loop, then applies the
// value or moves the timeline. With loops of 2 seconds, e = 5 gives k = 2 and f = 0.5. User code
// may run inside, so callers must check that the tween is still alive afterwards.
void TweenRunner::Impl::SetElapsed(uint32_t s, double e, bool atEnd, bool targetChecked) {
  TweenData& d = slots[s];
  const uint32_t gen = d.generation;
  if (d.kind != Kind::Sequence && !targetChecked && !TargetAlive(d)) {
    MarkDead(s);
    return;
  }
  d.elapsed = e;
  const double one = d.kind == Kind::Sequence ? d.seqDuration : d.duration;
  int64_t k;
  double f;
  // A zero-length tween goes straight to its end value, which also avoids dividing by zero.
  if (one <= 0.0) {
    k = 0;
    f = 1.0;
  } else if (atEnd) {
    // For an endless tween, Kill passes the end of the current loop: 6 seconds with loops of 2
    // gives k = 2, the third loop.
    k = d.loops >= 0 ? d.loops - 1
                     : std::max<int64_t>(0, static_cast<int64_t>(std::ceil(e / one)) - 1);
    f = 1.0;
  } else {
    const double n = e / one;
    k = static_cast<int64_t>(std::floor(n));
    f = n - static_cast<double>(k);
    if (d.loops >= 0 && k >= d.loops) k = d.loops - 1, f = 1.0;
    if (k < 0) k = 0, f = 0.0;
    // Right on a loop boundary: show the loop just finished; the next one starts next step.
    if (k > 0 && f * one < kEps) --k, f = 1.0;
  }
  const bool yoyo = d.loopType == LoopType::Yoyo;
  // Odd loops run backwards, so a yoyo tween with 2 loops ends at k = 1 with f turned from 1 to 0,
  // back on its start value. Turning f before easing makes the way back retrace the same curve.
  if (yoyo && (k & 1)) f = 1.0 - f;

  if (d.kind != Kind::Sequence) {
    ApplyValue(d, EaseValue(d.ease, static_cast<float>(f)));
  } else {
    if (k < d.seqLoop) {  // played backwards past a loop start by a parent: replay from 0
      SeqRewind(s);
      if (!Alive(s, gen)) return;
      d.seqLoop = 0;
    }
    bool skipped = false;
    while (d.seqLoop < k) {
      // Finish the loop being left, in its own direction, then set up the next one.
      const bool wasBackward = yoyo && (d.seqLoop & 1);
      SeqGoto(s, wasBackward ? 0.0 : one);
      if (!Alive(s, gen)) return;
      // More than one whole loop inside a single step: play only the last of them.
      if (!skipped && k - d.seqLoop > 2) {
        // With seqLoop at 0 and k at 10, loop 0 has just been finished; this sets 8 and the
        // increment below makes it 9. Loops 1 to 8 are passed over, loop 9 is played, and loop 10
        // is the one left in progress.
        d.seqLoop = static_cast<int32_t>(k - 2);
        skipped = true;
      }
      ++d.seqLoop;
      if (!yoyo) {
        SeqRewind(s);
        if (!Alive(s, gen)) return;
      } else if (!(d.seqLoop & 1)) {
        // A yoyo sequence is already at position 0 when a forward loop begins, so nothing is
        // rewound; only the flags are cleared so that callbacks fire again.
        for (SeqItem& it : d.items) it.done = false;
      }
    }
    double pos = d.ease == Ease::Linear ? f * one : one * EaseValue(d.ease, static_cast<float>(f));
    // An ease that overshoots must not leave the timeline: 1.1 on a 2 second sequence would ask
    // for 2.2 and is held at 2.
    SeqGoto(s, std::clamp(pos, 0.0, one));
    if (!Alive(s, gen)) return;
  }
  FireUpdate(s, gen);
}

// Writes the value at eased fraction e. An e outside 0 to 1 extrapolates past the ends rather than
// being cut off.
void TweenRunner::Impl::ApplyValue(TweenData& d, float e) {
  switch (d.kind) {
    case Kind::Position:
    case Kind::LocalPosition: {
      Transform& t = *static_cast<Transform*>(d.target);
      const bool world = d.kind == Kind::Position;
      Vec3 p;
      if (d.axes == 7) {
        p = Mix(Vec3(d.from), Vec3(d.to), e);
      } else {
        // Starting from the current position leaves the other axes as they are, so MoveX and MoveY
        // can run on one transform together.
        p = world ? t.position() : t.localPosition();
        for (int a = 0; a < 3; ++a)
          if (d.axes & (1 << a)) p[a] = Mix(d.from[a], d.to[a], e);
      }
      world ? t.SetPosition(p) : t.SetLocalPosition(p);
      break;
    }
    case Kind::Jump:
    case Kind::LocalJump: {
      Transform& t = *static_cast<Transform*>(d.target);
      Vec3 p = Mix(Vec3(d.from), Vec3(d.to), e);
      // Each hop is a parabola of the hop's own fraction u: 0 at both ends, 1 in the middle.
      const float x = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(d.jumps);
      // With 2 jumps, e = 0.25 gives x = 0.5, hop 0 and u = 0.5, the top of the first hop. At e =
      // 1, x is 2; without the limit that would be a third hop, but it stays hop 1 with u = 1,
      // back on the ground.
      const int hop = std::min(static_cast<int>(x), d.jumps - 1);
      const float u = x - static_cast<float>(hop);
      p.y += d.height * 4.0f * u * (1.0f - u);
      d.kind == Kind::Jump ? t.SetPosition(p) : t.SetLocalPosition(p);
      break;
    }
    case Kind::Rotation:
    case Kind::LocalRotation: {
      Transform& t = *static_cast<Transform*>(d.target);
      // The ends bypass the slerp so that the final rotation is the exact value asked for, free of
      // rounding.
      const Quat q = e == 1.0f   ? AsQuat(d.to)
                     : e == 0.0f ? AsQuat(d.from)
                                 : SlerpUnclamped(AsQuat(d.from), AsQuat(d.to), e);
      IsWorld(d.kind) ? t.SetRotation(q) : t.SetLocalRotation(q);
      break;
    }
    case Kind::RotationEuler:
    case Kind::LocalRotationEuler: {
      Transform& t = *static_cast<Transform*>(d.target);
      const Quat q = Euler(Mix(Vec3(d.from), Vec3(d.to), e));
      IsWorld(d.kind) ? t.SetRotation(q) : t.SetLocalRotation(q);
      break;
    }
    case Kind::Scale:
      static_cast<Transform*>(d.target)->SetLocalScale(Mix(Vec3(d.from), Vec3(d.to), e));
      break;
    case Kind::Alpha: {
      auto& c = *static_cast<ColorTarget*>(d.target);
      // The colour is read afresh so that changes made elsewhere to the other channels survive the
      // fade.
      Color col = c.GetColor();
      col.w = Mix(d.from.x, d.to.x, e);
      c.SetColor(col);
      break;
    }
    case Kind::Color:
      static_cast<ColorTarget*>(d.target)->SetColor(Mix(d.from, d.to, e));
      break;
    case Kind::Float:
      // A setter that kills this tween only marks it dead. The function object stays in the slot
      // until Reclaim, so the running call does not lose it.
      d.set(Mix(d.from.x, d.to.x, e));
      break;
    case Kind::Sequence:
      break;
  }
}

void TweenRunner::Impl::FireUpdate(uint32_t s, uint32_t gen) {
  TweenData& d = slots[s];
  if (!d.onUpdate || !Alive(s, gen)) return;
  std::function<void()> fn = std::move(d.onUpdate);
  d.onUpdate = nullptr;
  fn();
  // Put back only if the tween survived and the callback did not install a replacement, which must
  // win.
  if (Alive(s, gen) && !d.onUpdate) d.onUpdate = std::move(fn);
}

void TweenRunner::Impl::Finish(uint32_t s) {
  TweenData& d = slots[s];
  std::function<void()> fn = std::move(d.onComplete);
  d.onComplete = nullptr;
  // Marked dead before the callback runs, so inside it the handle already reads as inactive and a
  // Kill on it does nothing.
  MarkDead(s);
  if (fn) fn();
}

void TweenRunner::Impl::MarkDead(uint32_t s) {
  TweenData& d = slots[s];
  if (d.state != State::Live) return;
  d.state = State::Dead;
  // The new generation cuts off all existing handles at once, while the slot's contents stay in
  // place until Free.
  d.generation = NextGeneration();
  // Adopt already took nested tweens out of this count.
  if (!d.nested) --liveRoots;
  if (d.kind == Kind::Sequence)
    for (const SeqItem& it : d.items)
      if (it.slot != tween::kNoSlot) MarkDead(it.slot);
}

void TweenRunner::Impl::Free(uint32_t s) {
  TweenData& d = slots[s];
  for (const SeqItem& it : d.items)
    if (it.slot != tween::kNoSlot) Free(it.slot);
  const uint32_t gen = d.generation;
  // The two vectors are emptied and handed back to the slot so that a recycled sequence reuses
  // their memory.
  std::vector<SeqItem> items = std::move(d.items);
  std::vector<std::function<void()>> callbacks = std::move(d.callbacks);
  items.clear();
  callbacks.clear();
  d = TweenData{};
  d.generation = gen;
  d.items = std::move(items);
  d.callbacks = std::move(callbacks);
  ownerOf[s] = 0;
  // Comes last: destructors run above may create tweens, and Create must not pick this slot while
  // it is being reset.
  freeSlots.push_back(s);
}

// ---- sequences ------------------------------------------------------------------------------

void TweenRunner::Impl::SeqGoto(uint32_t s, double pos) {
  TweenData& d = slots[s];
  const uint32_t gen = d.generation;
  // An equal position counts as forward, so the first call at 0 still starts the items placed at
  // 0.
  const bool forward = pos >= d.seqPos;
  d.seqPos = pos;
  const size_t n = d.items.size();
  for (size_t k = 0; k < n; ++k) {
    if (!Alive(s, gen)) return;
    // Going backwards visits the latest item first. When several children drive one target, the
    // earliest of them then writes last and decides the value.
    const size_t i = forward ? k : n - 1 - k;
    const SeqItem item = d.items[i];
    const double local = pos - item.start;
    if (item.slot == tween::kNoSlot) {
      // Callbacks fire only while playing forward and once per loop. The flag is set before the
      // call, and the function goes back afterwards for the next loop.
      if (forward && local >= -kEps && !item.done) {
        d.items[i].done = true;
        std::function<void()> fn = std::move(d.callbacks[item.callback]);
        d.callbacks[item.callback] = nullptr;
        if (fn) fn();
        if (Alive(s, gen) && !d.callbacks[item.callback])
          d.callbacks[item.callback] = std::move(fn);
      }
      continue;
    }
    const uint32_t c = item.slot;
    TweenData& cd = slots[c];
    // A child killed on its own is passed over; the rest of the timeline keeps its timing.
    if (cd.state != State::Live) continue;
    if (!TargetAlive(cd)) {
      MarkDead(c);
      continue;
    }
    if (!cd.started) {
      // A child that has not been reached, or is first met going backwards, has no start value to
      // show and is left alone.
      if (!forward || local < -kEps) continue;
      Start(c);
    }
    const double len = Total(cd);
    const bool atEnd = local >= len - kEps;
    const double clamped = atEnd ? len : std::max(0.0, local);
    // Past its end a child keeps the same clamped time: one of 1 second starting at 0 gives 1 at
    // both 1.5 and 1.6. Skipping it stops a finished child from overwriting a later one on the
    // same target.
    if (item.applied && clamped == item.last) continue;
    d.items[i].applied = true;
    d.items[i].last = clamped;
    const uint32_t cgen = cd.generation;
    SetElapsed(c, clamped, atEnd);
    if (!Alive(s, gen)) return;
    // The child's completion is reported without marking it dead, because another loop of the
    // sequence may play it again.
    if (forward && atEnd && !d.items[i].done && Alive(c, cgen)) {
      d.items[i].done = true;
      std::function<void()> fn = std::move(cd.onComplete);
      cd.onComplete = nullptr;
      if (fn) fn();
      if (Alive(c, cgen) && !cd.onComplete) cd.onComplete = std::move(fn);
    }
  }
}

// Takes started children back to their start values, last to first, so the earliest one on a
// shared target has the final word. Children not yet started keep waiting to capture theirs.
void TweenRunner::Impl::SeqRewind(uint32_t s) {
  TweenData& d = slots[s];
  const uint32_t gen = d.generation;
  for (size_t i = d.items.size(); i-- > 0;) {
    if (!Alive(s, gen)) return;
    d.items[i].done = false;
    const SeqItem item = d.items[i];
    if (item.slot == tween::kNoSlot) continue;
    TweenData& cd = slots[item.slot];
    if (cd.state != State::Live || !cd.started) continue;
    if (item.applied && item.last == 0.0) continue;
    d.items[i].applied = true;
    d.items[i].last = 0.0;
    SetElapsed(item.slot, 0.0, false);
  }
  // With the position back at 0, the next SeqGoto counts as forward and can fire callbacks again.
  d.seqPos = 0.0;
}

bool TweenRunner::Impl::RefuseSequenceEdit(const TweenData& seq) const {
  if (seq.kind != Kind::Sequence) return true;
  // SeqGoto walks the items by index with a fixed count, so the list must not change once playing
  // has begun.
  if (seq.stepped || seq.started || seq.nested) {
    Log("tweens: a sequence can be built only before its first step and before it is nested");
    return true;
  }
  return false;
}

bool TweenRunner::Impl::Adopt(uint32_t seq, uint32_t child, double at) {
  TweenData& sd = slots[seq];
  TweenData& cd = slots[child];
  if (RefuseSequenceEdit(sd)) return false;
  // Because a nested sequence refuses edits, two sequences can never end up containing each other.
  if (child == seq || cd.nested || cd.stepped || cd.started) {
    Log("tweens: a tween joins one sequence, before its first step; refused");
    return false;
  }
  // An endless child would give the whole timeline an infinite length.
  if (cd.loops < 0) {
    Log("tweens: endless loops inside a sequence play once");
    cd.loops = 1;
  }
  if (cd.speedBased) {
    // The timeline needs the length now: measured from where the target is at this moment.
    if (TargetAlive(cd)) {
      // Only the resolved duration is kept from this reading; Start captures the start value again
      // when the child's turn comes.
      CaptureFrom(cd);
      ResolveSpeed(cd);
    } else {
      cd.duration = 0.0f;
      cd.speedBased = false;
    }
  }
  // The child's own delay is folded into its place: inserted at 1 with a delay of 0.5 it starts at
  // 1.5, and with a length of 2 the sequence lasts at least 3.5.
  const double start = std::max(0.0, at) + cd.delay;
  cd.delay = 0.0f;
  cd.nested = true;
  cd.parent = seq;
  // Blocks later changes to delay and loops, whose effect is already counted in the sequence's
  // length.
  cd.stepped = true;
  --liveRoots;
  SeqItem item;
  item.start = start;
  item.slot = child;
  // upper_bound places an item after others with the same start, so items at the same time run in
  // the order they were added.
  auto it = std::upper_bound(sd.items.begin(), sd.items.end(), start,
                             [](double v, const SeqItem& x) { return v < x.start; });
  sd.items.insert(it, item);
  sd.seqDuration = std::max(sd.seqDuration, start + Total(cd));
  // Join reuses the requested time without the child's delay, so a joined tween is not pushed back
  // by its neighbour's wait.
  sd.seqLastStart = std::max(0.0, at);
  return true;
}

bool TweenRunner::Impl::AddCallback(uint32_t seq, double at, std::function<void()> fn) {
  TweenData& sd = slots[seq];
  if (RefuseSequenceEdit(sd)) return false;
  at = std::max(0.0, at);
  SeqItem item;
  item.start = at;
  // The index stays valid when later items are inserted before this one, since callbacks are only
  // appended.
  item.callback = static_cast<uint32_t>(sd.callbacks.size());
  sd.callbacks.push_back(std::move(fn));
  auto it = std::upper_bound(sd.items.begin(), sd.items.end(), at,
                             [](double v, const SeqItem& x) { return v < x.start; });
  sd.items.insert(it, item);
  sd.seqDuration = std::max(sd.seqDuration, at);
  sd.seqLastStart = at;
  return true;
}

bool TweenRunner::Impl::AddInterval(uint32_t seq, double seconds) {
  TweenData& sd = slots[seq];
  if (RefuseSequenceEdit(sd)) return false;
  // An interval adds no item. With 2 seconds built and 1 added, a following Join starts at 2 and a
  // following Append at 3.
  sd.seqLastStart = sd.seqDuration;
  sd.seqDuration += std::max(0.0, seconds);
  return true;
}

// ---- kills ----------------------------------------------------------------------------------

void TweenRunner::Impl::Kill(uint32_t s, bool complete) {
  TweenData& d = slots[s];
  if (d.state != State::Live) return;
  if (!complete || !TargetAlive(d)) {
    MarkDead(s);
    return;
  }
  const uint32_t gen = d.generation;
  // A tween that never began still needs its start value, and its duration if speed-based, before
  // its end can be applied.
  if (!d.started) {
    d.delay = 0.0f;
    Start(s);
  }
  double end = Total(d);
  const double one = d.kind == Kind::Sequence ? d.seqDuration : d.duration;
  // With loops of 2 seconds and 5 elapsed, this gives (2 + 1) * 2 = 6.
  if (d.loops < 0 && one > 0.0) end = (std::floor(d.elapsed / one) + 1.0) * one;  // that loop's end
  SetElapsed(s, end, true);
  if (Alive(s, gen)) Finish(s);
}

int TweenRunner::Impl::KillOwnedBy(const GameObject& owner, const void* target, bool complete) {
  const uint32_t os = owner.handleSlot();
  // The count is fixed here, so slots appended by completion callbacks are not visited.
  const size_t n = slots.size();
  int count = 0;
  // Killing a sequence takes its children along, so by the second pass these are dead and not
  // counted again. What remains are nested tweens of this owner inside sequences that were not
  // killed.
  for (int pass = 0; pass < 2; ++pass) {
    const bool nested = pass == 1;
    for (size_t s = 1; s < n; ++s) {
      if (ownerOf[s] != os) continue;
      const TweenData& d = slots[s];
      // ownerOf is only a quick filter; the reference itself confirms that the owner is this very
      // object.
      if (d.state != State::Live || d.nested != nested || d.owner.get() != &owner) continue;
      if (target && d.target != target) continue;
      Kill(static_cast<uint32_t>(s), complete);
      ++count;
    }
  }
  return count;
}

bool TweenRunner::Impl::AnyOwnedBy(const GameObject& owner) const {
  const uint32_t os = owner.handleSlot();
  for (size_t s = 1; s < slots.size(); ++s) {
    if (ownerOf[s] != os) continue;
    const TweenData& d = slots[s];
    if (d.state == State::Live && d.owner.get() == &owner) return true;
  }
  return false;
}

void TweenRunner::Impl::KillOwnerless() {
  // Only marks the tweens, without completion callbacks; their slots come back at the next
  // Reclaim. Ownerless children of an owned sequence are spared.
  for (size_t i = 0; i < roots.size(); ++i) {
    const TweenData& d = slots[roots[i]];
    if (d.state == State::Live && !d.nested && !d.hasOwner) MarkDead(roots[i]);
  }
}

}  // namespace eng
