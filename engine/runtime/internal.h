// What the runtime keeps behind Engine: frame lists, the routine scheduler, time, the generator
// and the pending work of the frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/runtime/context.h"
#include "platform/coroutine.h"
#include "platform/engine.h"

namespace eng {

// A small, fast, well-distributed generator (PCG32).
class Pcg32 {
 public:
  void Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    Next();
  }
  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31));
  }
  // Uniform in [0, bound) without modulo bias.
  uint32_t Below(uint32_t bound) {
    if (bound == 0) return 0;
    uint32_t threshold = (~bound + 1u) % bound;
    for (;;) {
      uint32_t r = Next();
      if (r >= threshold) return r % bound;
    }
  }

 private:
  uint64_t state_ = 0x853c49e6748fea9bULL;
  uint64_t inc_ = 0xda3e39cb94b95bdbULL;
};

// A list of components called by one frame walk. Removal leaves a hole that the next compaction
// closes, so walks never see the list move under them.
struct HookList {
  std::vector<Component*> items;
  size_t holes = 0;
  int walking = 0;
};

struct TimerEntry {
  double until;
  uint64_t seq;
  std::shared_ptr<detail::RoutineCtl> ctl;
  std::coroutine_handle<> h;
  bool operator>(const TimerEntry& o) const {
    return until != o.until ? until > o.until : seq > o.seq;
  }
};

struct FrameEntry {
  int64_t frame;
  std::shared_ptr<detail::RoutineCtl> ctl;
  std::coroutine_handle<> h;
};

struct ConditionEntry {
  int64_t frame;
  std::shared_ptr<detail::RoutineCtl> ctl;
  std::coroutine_handle<> h;
  std::function<bool()> condition;
};

struct Prefab::Entry {
  std::string path;
  std::string name;
  TemplateBuilder builder;
};

struct Engine::Impl {
  // First: the handle table outlives everything below that may hold or release objects.
  detail::HandleTable handles;
  detail::StateSlots states;

  Engine* engine = nullptr;

  // templates and scenes registered with this engine
  std::map<std::string, Prefab::Entry, std::less<>> templates;
  std::map<int, SceneBuilder> sceneBuilders;
  Event<int> sceneLoaded;

  // time
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  float fixedDelta = Time::kDefaultFixedDeltaTime;
  float timeScale = 1.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double physicsAccumulator = 0.0;
  int64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inPhysics = false;

  Pcg32 rng;

  std::vector<FrameModule*> modules;

  // lifecycle
  HookList lists[3];  // update, fixed update, late update
  std::vector<Ref<Component>> pendingStart;
  std::vector<Ref<Component>> starting;  // the round of starts being run (kept for its room)
  std::vector<Ref<GameObject>> destroyObjects;
  std::vector<Ref<Component>> destroyComponents;
  int buildDepth = 0;
  std::vector<Ref<GameObject>> built;    // objects created inside a build scope
  std::vector<Ref<GameObject>> touched;  // older objects changed inside a build scope
  // The objects of the activation walks under way, each walk's above the one it runs inside:
  // one buffer for every walk instead of one allocation each.
  std::vector<Ref<GameObject>> walk;
  int pendingScene = -1;
  int activeScene = -1;

  // routines
  uint64_t timerSeq = 0;
  std::priority_queue<TimerEntry, std::vector<TimerEntry>, std::greater<>> gameTimers;
  std::priority_queue<TimerEntry, std::vector<TimerEntry>, std::greater<>> realTimers;
  std::vector<FrameEntry> nextFrame;
  std::vector<FrameEntry> endOfFrame;
  std::vector<ConditionEntry> conditions;
  std::vector<FrameEntry> ready;

  void ResumeRoutines();
  void ResumeEndOfFrame();
  void ProcessPendingStarts();
  void Walk(int list, void (Component::*hook)());
  void Sweep();
  void DoSceneLoad(int index);
};

// The engine's own code reaches the running engine's insides through here.
struct EngineAccess {
  static Engine::Impl& Impl() { return *Engine::Get().impl_; }
  static Engine::Impl& Impl(Engine& e) { return *e.impl_; }
};

// Lifecycle operations shared by the scene code and the frame loop.
struct SceneAccess {
  static void Activate(GameObject& root);    // root just became active in the hierarchy
  static void EnableObject(GameObject& o);   // the components of this one object
  static void NoteTouched(GameObject& o);    // changed during a build: activate afterwards
  static void Deactivate(GameObject& root);  // root just stopped being active in the hierarchy
  // After a build changed `root`: disables what is off (children first), enables what is on.
  static void Settle(GameObject& root);
  static void EnableComponent(Component& c);
  static void DisableComponent(Component& c);
  static void DestroyNow(GameObject& o);
  static void DestroyComponentNow(Component& c);
  static void AddToLists(Component& c);
  static void RemoveFromLists(Component& c);
  static void RefreshActive(GameObject& o);
  static GameObject& Create(std::string name, Transform* parent);
  static void StartComponent(Component& c);
  static void SetListIndex(Component& c, int which, int32_t index);
  static bool IsPersistent(const GameObject& o) { return o.persistent_; }
  static void SetPersistent(GameObject& o) { o.persistent_ = true; }
  static void ClearPendingBuild(GameObject& o) { o.pendingBuild_ = false; }
};

void DetachRoutine(detail::RoutineCtl& ctl);

namespace detail {
void InstallHandles(HandleTable* table);  // nullptr: none (no engine)
void ResumeRoutine(const std::shared_ptr<RoutineCtl>& ctl, std::coroutine_handle<> h);
void StopRoutineCtl(RoutineCtl& ctl);
// Grows with every change of any transform's world pose: while it stands, every version() does.
uint64_t TransformWrites();
}  // namespace detail

}  // namespace eng
