// The frame loop, time, the generator, templates and scenes.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/runtime/internal.h"

namespace eng {

namespace {
// Drives a single live engine one frame at a time: Frame advances the clocks, then takes modules,
// queued starts, fixed steps, updates, routines and late updates through a fixed order before
// rendering. Destroy and LoadScene merely queue work, which Sweep and the end of Frame carry out.
// BuildScope holds back the enabling of objects until the outermost build ends, and Instantiate
// and scene loads both go through it. The static Time, Random, Resources and SceneManager calls
// work on the same Impl, so an Engine must exist before they are used.
Engine* g_engine = nullptr;
// Not reset when an engine goes, so serials start at 1 and 0 stays free for StateSlots::Clear to
// mean that no engine is current.
uint64_t g_engineCount = 0;
}  // namespace

namespace detail {
StateSlots& CurrentStateSlots() { return EngineAccess::Impl().states; }
}  // namespace detail

// ---- Engine ---------------------------------------------------------------------------------

Engine::Engine(EngineConfig config) : impl_(std::make_unique<Impl>()) {
  GS_CHECK(g_engine == nullptr, "only one Engine at a time");
  g_engine = this;
  // Must come before the first object is made: HandleTable::Acquire checks that the table in use
  // is not the one that stands for no engine.
  detail::InstallHandles(&impl_->handles);
  detail::currentEngineSerial = ++g_engineCount;
  impl_->engine = this;
  impl_->rng.Seed(config.seed);
}

Engine::~Engine() {
  Clear();
  // Routines still parked hold their frames through the queues; drop them now.
  impl_->nextFrame.clear();
  impl_->endOfFrame.clear();
  impl_->conditions.clear();
  impl_->ready.clear();
  while (!impl_->gameTimers.empty()) impl_->gameTimers.pop();
  while (!impl_->realTimers.empty()) impl_->realTimers.pop();
  // Subsystem states go newest first while this engine is still the current one.
  impl_->states.Clear();
  g_engine = nullptr;
  // impl_ and the handle table inside it are freed after this body, so nothing may go on pointing
  // at that table.
  detail::InstallHandles(nullptr);
}

Engine& Engine::Get() {
  GS_CHECK(g_engine != nullptr, "no Engine exists");
  return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

// Modules are called in the order they were added. The pointer is kept as it is, so a module must
// stay alive until it is removed.
void Engine::AddModule(FrameModule* m) { impl_->modules.push_back(m); }
void Engine::RemoveModule(FrameModule* m) { std::erase(impl_->modules, m); }

// Takes persistent roots too, last root first. It works from a copy because DestroyNow edits
// roots_, and a root that a hook has already removed reads as null through its Ref.
void Engine::Clear() {
  auto roots = scene_.roots_;
  std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
  for (auto it = refs.rbegin(); it != refs.rend(); ++it)
    if (GameObject* o = it->get()) SceneAccess::DestroyNow(*o);
  impl_->Sweep();
}

namespace {
// A list kept between uses for its room, unless a scene load left it very large.
template <class T>
void Recycle(std::vector<T>& list) {
  list.clear();
  // clear() keeps the capacity; swapping with a temporary is what gives the memory back.
  if (list.capacity() > 4096) std::vector<T>().swap(list);
}
}  // namespace

// Works in rounds: a component that a Start enables lands in pendingStart and forms the next
// round, so it still starts within this call.
void Engine::Impl::ProcessPendingStarts() {
  while (!pendingStart.empty()) {
    starting.swap(pendingStart);  // starts queue on the other list meanwhile
    for (auto& r : starting) {
      if (Component* c = r.get()) SceneAccess::StartComponent(*c);
    }
    Recycle(starting);
  }
}

namespace {
// Slides the live entries down in order and tells each its new place: [A, null, B] becomes [A, B],
// and B's index goes from 2 to 1.
void CompactList(HookList& l, int which) {
  // Moving entries under a walk would make it skip or repeat hooks, so a nested walk leaves the
  // holes for the outer one to close.
  if (l.walking > 0 || l.holes == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < l.items.size(); ++r) {
    Component* c = l.items[r];
    if (!c) continue;
    SceneAccess::SetListIndex(*c, which, static_cast<int32_t>(w));
    l.items[w++] = c;
  }
  l.items.resize(w);
  l.holes = 0;
}

template <int Which>
void WalkList(HookList& l) {
  ++l.walking;
  // Fixed before the first hook, so a component that joins the list during this walk is first
  // called by the next one.
  const size_t n = l.items.size();
  for (size_t i = 0; i < n; ++i) {
    // A large scene's components are spread over more memory than the caches hold: the one a
    // few places on is asked for now, so that its wait overlaps the hooks in between.
    if (i + 4 < n)
      if (const char* ahead = reinterpret_cast<const char*>(l.items[i + 4])) {
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 64);
      }
    // Re-read through the vector: a hook may append (and reallocate) the list.
    Component* c = l.items[i];
    if (!c) continue;
    if constexpr (Which == 0) c->Update();
    if constexpr (Which == 1) c->FixedUpdate();
    if constexpr (Which == 2) c->LateUpdate();
  }
  --l.walking;
  CompactList(l, Which);
}
}  // namespace

void SceneAccess::SetListIndex(Component& c, int which, int32_t index) {
  c.listIndex_[which] = index;
}

// Destroying runs hooks that may queue more, hence the loop. Each round swaps a queue into a local
// first, so appends never reach the vector being walked.
void Engine::Impl::Sweep() {
  while (!destroyObjects.empty() || !destroyComponents.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents);
    for (auto& r : comps)
      if (Component* c = r.get()) SceneAccess::DestroyComponentNow(*c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyObjects);
    for (auto& r : objs)
      if (GameObject* o = r.get()) SceneAccess::DestroyNow(*o);
  }
  for (int i = 0; i < 3; ++i) CompactList(lists[i], i);
}

void Engine::Impl::DoSceneLoad(int index) {
  auto it = sceneBuilders.find(index);
  if (it == sceneBuilders.end()) {
    Log("scene ", index, " does not exist");
    return;
  }
  for (FrameModule* m : modules) m->SceneUnloading();
  Scene& scene = engine->scene();
  std::vector<Ref<GameObject>> roots;
  for (GameObject* o : scene.roots())
    if (!SceneAccess::IsPersistent(*o)) roots.emplace_back(o);
  for (auto r = roots.rbegin(); r != roots.rend(); ++r)
    if (GameObject* o = r->get()) SceneAccess::DestroyNow(*o);
  Sweep();
  // Set before the builder runs, so activeSceneIndex() already gives the new scene in the builder
  // and its hooks.
  activeScene = index;
  // A copy, so that registering this index again during the build does not replace the function
  // being run.
  SceneBuilder builder = it->second;
  BuildScope(builder);
  for (FrameModule* m : modules) m->SceneLoaded();
  sceneLoaded.Raise(index);
}

// Bypasses pendingScene: a load already queued there still happens at the end of the next Frame.
void Engine::LoadSceneNow(int index) { impl_->DoSceneLoad(index); }

void Engine::Frame(float realSeconds) {
  Impl& m = *impl_;
  realSeconds = std::clamp(realSeconds, 0.0f, kLongestFrame);
  ++m.frameCount;
  m.unscaledDelta = realSeconds;
  m.delta = realSeconds * m.timeScale;
  m.unscaledTime += realSeconds;
  m.time += m.delta;

  for (FrameModule* mod : m.modules) mod->Input();
  // Before the walks, because a component enters the frame lists only once it has started.
  m.ProcessPendingStarts();

  // Physics runs on scaled time; a time scale of 0 holds it still.
  m.physicsAccumulator += m.delta;
  int steps = 0;
  const float savedDelta = m.delta;
  // With a step of 0.02 and 0.05 accumulated, two steps run and about 0.01 carries over. The 1e-7
  // lets through a step that rounding left just short of due.
  while (m.fixedDelta > 0.0f && m.physicsAccumulator + 1e-7 >= m.fixedDelta && steps < 10) {
    m.physicsAccumulator -= m.fixedDelta;
    ++steps;
    m.inPhysics = true;
    // Makes Time::deltaTime() give the fixed step inside FixedUpdate and PhysicsStep; the frame's
    // own delta is put back after each step.
    m.delta = m.fixedDelta;
    WalkList<1>(m.lists[1]);
    for (FrameModule* mod : m.modules) mod->PhysicsStep(m.fixedDelta);
    m.inPhysics = false;
    m.delta = savedDelta;
  }
  // All ten steps were used: the backlog is cut to one step at most, so a slow frame does not
  // burden the following ones with catching up.
  if (steps == 10) m.physicsAccumulator = std::min<double>(m.physicsAccumulator, m.fixedDelta);
  m.ProcessPendingStarts();

  WalkList<0>(m.lists[0]);
  m.ResumeRoutines();
  for (FrameModule* mod : m.modules) mod->Animate(m.delta, m.unscaledDelta);
  WalkList<2>(m.lists[2]);
  m.Sweep();
  for (FrameModule* mod : m.modules) mod->Render();
  m.ResumeEndOfFrame();
  m.Sweep();
  if (m.pendingScene >= 0) {
    int index = m.pendingScene;
    // Cleared before the load, so a scene requested by the hooks it runs is kept for the end of
    // the next frame.
    m.pendingScene = -1;
    m.DoSceneLoad(index);
  }
}

// ---- objects --------------------------------------------------------------------------------

GameObject& CreateObject(std::string name, Transform* parent) {
  return SceneAccess::Create(std::move(name), parent);
}

void BuildScope(const std::function<void()>& build) {
  auto& impl = EngineAccess::Impl();
  ++impl.buildDepth;
  build();
  // Only the outermost build goes on, so a template instantiated inside a scene builder is enabled
  // together with the whole scene.
  if (--impl.buildDepth > 0) return;
  std::vector<Ref<GameObject>> created, touched;
  // Taken out before any hook runs, since a hook's own build fills the member lists afresh.
  created.swap(impl.built);
  touched.swap(impl.touched);
  // The lists go back for the next build once this one is done (hooks may build meanwhile).
  struct GiveBack {
    std::vector<Ref<GameObject>>& from;
    std::vector<Ref<GameObject>>& to;
    ~GiveBack() {
      if (!to.empty()) return;
      Recycle(from);
      to.swap(from);
    }
  } giveCreated{created, impl.built}, giveTouched{touched, impl.touched};
  for (auto* list : {&created, &touched})
    for (auto& r : *list)
      if (GameObject* o = r.get()) SceneAccess::ClearPendingBuild(*o);
  // Objects made by the build come parent first, so enabling them in order enables parents
  // before children; objects that existed before and were changed get their whole subtree, in
  // either direction: what the build switched off is disabled as a switch outside a build would.
  for (auto& r : created)
    if (GameObject* o = r.get(); o && o->activeInHierarchy()) SceneAccess::EnableObject(*o);
  for (auto& r : touched)
    if (GameObject* o = r.get()) SceneAccess::Settle(*o);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  if (!prefab.valid()) {
    Log("Instantiate: empty template");
    return nullptr;
  }
  GameObject* root = nullptr;
  BuildScope([&] {
    root = &CreateObject(prefab.name(), parent);
    prefab.entry_->builder(*root);
  });
  return root;
}

GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  // The plain overload logs the empty template and returns null, which the lines below would
  // dereference.
  if (!prefab.valid()) return Instantiate(prefab, parent);
  GameObject* root = nullptr;
  // The outer scope delays the inner call's enabling, so Awake and OnEnable already see the given
  // position and rotation.
  BuildScope([&] {
    root = Instantiate(prefab, parent);
    root->transform().SetPositionAndRotation(position, rotation);
  });
  return root;
}

// The object lives on until the next Sweep. If it was queued twice, the second Ref reads null by
// then and is skipped.
void Destroy(GameObject& o) {
  if (o.destroyed()) return;
  EngineAccess::Impl().destroyObjects.emplace_back(&o);
}

void Destroy(Component& c) { EngineAccess::Impl().destroyComponents.emplace_back(&c); }

void DontDestroyOnLoad(GameObject& o) {
  // Scene loads look at the persistent mark on roots alone, so the whole tree around o is kept.
  Transform& root = o.transform().root();
  SceneAccess::SetPersistent(root.gameObject());
}

// ---- templates and scenes -------------------------------------------------------------------

const std::string& Prefab::name() const { return entry_->name; }
const std::string& Prefab::path() const { return entry_->path; }

void Resources::Register(std::string path, TemplateBuilder builder) {
  auto slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto& t = EngineAccess::Impl().templates;
  // Registering a path again assigns to the same map node, so a Prefab loaded earlier uses the new
  // builder.
  t[path] = Prefab::Entry{path, std::move(name), std::move(builder)};
}

Prefab Resources::Load(std::string_view path) {
  auto& t = EngineAccess::Impl().templates;
  auto it = t.find(path);
  if (it == t.end()) {
    Log("no template at resource path \"", path, "\"");
    return Prefab();
  }
  return Prefab(&it->second);
}

bool Resources::Exists(std::string_view path) {
  return EngineAccess::Impl().templates.contains(path);
}

std::vector<std::string> Resources::Paths() {
  std::vector<std::string> out;
  for (auto& [k, v] : EngineAccess::Impl().templates) out.push_back(k);
  return out;
}

void SceneManager::Register(int index, SceneBuilder builder) {
  EngineAccess::Impl().sceneBuilders[index] = std::move(builder);
}
bool SceneManager::Exists(int index) { return EngineAccess::Impl().sceneBuilders.contains(index); }
// Frame does the load at its end; a second request before then replaces the first.
void SceneManager::LoadScene(int index) {
  if (!Exists(index)) {
    Log("scene ", index, " does not exist");
    return;
  }
  EngineAccess::Impl().pendingScene = index;
}
int SceneManager::activeSceneIndex() { return EngineAccess::Impl().activeScene; }
Event<int>& SceneManager::sceneLoaded() { return EngineAccess::Impl().sceneLoaded; }

// ---- time and random ------------------------------------------------------------------------

float Time::deltaTime() { return EngineAccess::Impl().delta; }
float Time::unscaledDeltaTime() { return EngineAccess::Impl().unscaledDelta; }
float Time::fixedDeltaTime() { return EngineAccess::Impl().fixedDelta; }
void Time::SetFixedDeltaTime(float s) { EngineAccess::Impl().fixedDelta = std::max(s, 1e-5f); }
float Time::timeScale() { return EngineAccess::Impl().timeScale; }
void Time::SetTimeScale(float s) { EngineAccess::Impl().timeScale = std::max(s, 0.0f); }
double Time::time() { return EngineAccess::Impl().time; }
double Time::unscaledTime() { return EngineAccess::Impl().unscaledTime; }
int64_t Time::frameCount() { return EngineAccess::Impl().frameCount; }
int Time::targetFrameRate() { return EngineAccess::Impl().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { EngineAccess::Impl().targetFrameRate = fps; }

void Random::Seed(uint64_t seed) { EngineAccess::Impl().rng.Seed(seed); }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Worked out in 64 bits because hi - lo can exceed an int: INT_MIN to INT_MAX gives 4294967295,
  // which still fits uint32_t.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(EngineAccess::Impl().rng.Below(span)));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(EngineAccess::Impl().rng.Next() >> 8) / 16777215.0f;
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vec3 Random::onUnitSphere() {
  // Bands of equal height on a sphere have equal area, so a uniform z and a uniform angle spread
  // the points evenly.
  float z = Range(-1.0f, 1.0f);
  float a = Range(0.0f, 2.0f * kPi);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return Vec3(r * std::cos(a), r * std::sin(a), z);
}

// The cube root evens out the volume: half the radius holds an eighth of the ball, and a value of
// 0.125 gives 0.5.
Vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace eng
