// The runner's storage: one pooled slot per tween, reused through a free list, with the stepping,
// sequencing and killing logic. Private to engine/tween.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/tween/tween_runner.h"
#include "platform/ref.h"
#include "platform/scene.h"

namespace eng {

namespace tween {

inline constexpr uint32_t kNoSlot = 0;  // slot 0 is never used, so a default handle is empty

enum class Kind : uint8_t {
  Position,
  LocalPosition,
  Rotation,
  LocalRotation,
  RotationEuler,  // Euler angles interpolated (RotateMode::FastBeyond360)
  LocalRotationEuler,
  Scale,
  Alpha,
  Color,
  Float,
  Jump,
  LocalJump,
  Sequence,
};

enum class State : uint8_t {
  Free,
  Live,
  Dead,  // completed or killed; the slot comes back at the end of the tween phase
};

// One entry of a sequence's timeline: a nested tween, or a callback.
struct SeqItem {
  double start = 0.0;  // seconds from the start of the sequence
  uint32_t slot = kNoSlot;
  uint32_t callback = 0;  // index into TweenData::callbacks when slot == kNoSlot
  double last = 0.0;      // the clamped local time last applied
  bool applied = false;   // `last` is meaningful
  bool done = false;      // this loop: callback fired, or tween's completion fired
};

struct TweenData {
  // What a step reads comes first, so a running tween touches as few cache lines as possible.
  uint32_t generation = 1;
  State state = State::Free;
  Kind kind = Kind::Position;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  uint8_t axes = 7;  // position tweens: which of x, y, z are driven
  bool speedBased = false;
  bool unscaled = false;
  bool paused = false;
  bool stepped = false;  // has been through a tween phase (too late to nest it)
  bool started = false;  // start value captured
  bool nested = false;
  bool hasOwner = false;
  bool hasComponent = false;
  int32_t loops = 1;
  float duration = 0.0f;  // one loop, seconds (a speed until resolved when speedBased)
  float delay = 0.0f;     // left to wait before the first step
  int64_t createdFrame = 0;
  double elapsed = 0.0;
  Ref<GameObject> owner;
  Ref<Component> component;  // a ColorTarget that is a Component
  void* target = nullptr;    // Transform* or ColorTarget*
  Vec4 from{0.0f};
  Vec4 to{0.0f};
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  float height = 0.0f;
  int32_t jumps = 1;
  uint32_t parent = kNoSlot;
  std::function<float()> get;
  std::function<void(float)> set;
  // Sequences.
  std::vector<SeqItem> items;
  std::vector<std::function<void()>> callbacks;
  double seqDuration = 0.0;
  double seqLastStart = 0.0;
  double seqPos = 0.0;  // timeline position last applied
  int32_t seqLoop = 0;  // loop index last applied
};

}  // namespace tween

struct TweenRunner::Impl {
  // A deque so that a slot never moves: callbacks may create tweens while a slot's own data is
  // in use further up the stack.
  std::deque<tween::TweenData> slots;
  std::vector<uint32_t> ownerOf;  // per slot: the owner's handle slot (0: none), for fast Kill
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> roots;  // top-level tweens in creation order; dead and nested entries
                                // leave at the end of the tween phase
  std::vector<uint32_t> dying;  // scratch of Reclaim, kept for its capacity
  int liveRoots = 0;
  int64_t frame = 0;  // the frame being stepped

  Impl();

  // The live tween behind a handle, or nullptr.
  tween::TweenData* Get(uint32_t slot, uint32_t gen);
  uint32_t Create(tween::Kind kind, GameObject* owner, void* target);

  // The frame's step of every top-level tween, then the reclaim of dead slots.
  void Step(float dt, float unscaledDt);

  // complete=false stops where it is; complete=true lands on the end and fires OnComplete.
  void Kill(uint32_t slot, bool complete);
  // Top-level matches first, then nested ones still alive. Returns how many were killed.
  int KillOwnedBy(const GameObject& owner, const void* target, bool complete);
  bool AnyOwnedBy(const GameObject& owner) const;
  void KillOwnerless();

  bool Adopt(uint32_t seq, uint32_t child, double at);
  bool AddCallback(uint32_t seq, double at, std::function<void()> fn);
  bool AddInterval(uint32_t seq, double seconds);

  bool Alive(uint32_t slot, uint32_t gen) const {
    return slots[slot].generation == gen && slots[slot].state == tween::State::Live;
  }

 private:
  void StepRoot(uint32_t slot, float dt, float unscaledDt);
  void Reclaim();
  bool TargetAlive(const tween::TweenData& d) const;
  double Total(const tween::TweenData& d) const;  // loops included; infinite for loops < 0
  void Start(uint32_t slot);
  void CaptureFrom(tween::TweenData& d);
  float Distance(const tween::TweenData& d) const;
  void ResolveSpeed(tween::TweenData& d);
  // Plays the tween to `elapsed` (loops included); atEnd pins the end of the last loop.
  // targetChecked: the caller has just found the target alive, with nothing run since.
  void SetElapsed(uint32_t slot, double elapsed, bool atEnd, bool targetChecked = false);
  void ApplyValue(tween::TweenData& d, float e);
  void SeqGoto(uint32_t slot, double pos);
  void SeqRewind(uint32_t slot);
  void FireUpdate(uint32_t slot, uint32_t gen);
  void Finish(uint32_t slot);
  void MarkDead(uint32_t slot);
  void Free(uint32_t slot);
  bool RefuseSequenceEdit(const tween::TweenData& seq) const;
};

}  // namespace eng
