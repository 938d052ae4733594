// The engine as the game sees it: the scene, time, templates by resource path, scenes by number,
// one seeded random generator, and the frame loop.
//
// One frame, in this order (Engine::Frame):
//   1. input and pointer events            (modules' Input)
//   2. Start of components enabled since the last phase
//   3. physics steps of fixedDeltaTime while scaled time allows, each: every FixedUpdate, then the
//      modules' PhysicsStep (world step, then trigger-enter callbacks)
//   4. Start of components enabled during the physics steps
//   5. every Update
//   6. routines resume (next frame, game and real seconds, conditions, awaited routines)
//   7. timed animation advances            (modules' Animate: tweens)
//   8. every LateUpdate
//   9. destroy sweep: objects and components marked by Destroy get OnDisable/OnDestroy and are
//   freed
//  10. render                              (modules' Render)
//  11. end-of-frame routines resume
//  12. a scene load requested during the frame happens: every object not kept is destroyed with its
//      hooks, the new scene is built and activated, SceneManager::sceneLoaded is raised
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace eng {

class Engine;

// Time as the current frame sees it. Inside FixedUpdate and physics, deltaTime is the step length.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);
  static double time();          // scaled seconds since the engine started
  static double unscaledTime();  // real seconds since the engine started
  static int64_t frameCount();
  static int targetFrameRate();  // -1: as fast as the display allows
  static void SetTargetFrameRate(int fps);
  static constexpr float kDefaultFixedDeltaTime = 0.02f;
};

// The engine's one generator, seeded at start-up so a run is reproducible.
class Random {
 public:
  static void Seed(uint64_t seed);
  // Integers: min inclusive, max exclusive (max <= min gives min).
  static int Range(int minInclusive, int maxExclusive);
  // Floats: both ends inclusive.
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // [0, 1]
  static Vec3 insideUnitSphere();
  static Vec3 onUnitSphere();
};

// A template object: what a level editor would hold under a resource path, written as a builder
// that fills a fresh root object.
using TemplateBuilder = std::function<void(GameObject& root)>;

class Prefab {
 public:
  Prefab() = default;
  bool valid() const { return entry_ != nullptr; }
  explicit operator bool() const { return valid(); }
  const std::string& name() const;  // the last segment of the path
  const std::string& path() const;
  bool operator==(const Prefab& o) const { return entry_ == o.entry_; }

  struct Entry;

 private:
  friend class Resources;
  friend GameObject* Instantiate(const Prefab&, Transform*);
  explicit Prefab(const Entry* e) : entry_(e) {}
  const Entry* entry_ = nullptr;
};

class Resources {
 public:
  static void Register(std::string path, TemplateBuilder builder);
  // Empty when nothing is registered under `path` (the path is logged).
  static Prefab Load(std::string_view path);
  static bool Exists(std::string_view path);
  static std::vector<std::string> Paths();
};

// A copy of the template's tree, its root named exactly like the template, under `parent` (scene
// root when nullptr), active. Awake and OnEnable run once the whole tree is built. nullptr for an
// empty prefab.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
GameObject& CreateObject(std::string name, Transform* parent = nullptr);
// Marks for the end-of-frame sweep; a Ref to it reads empty after the sweep.
void Destroy(GameObject& object);
void Destroy(Component& component);
// The object (a root, or the root of its tree) survives scene loads.
void DontDestroyOnLoad(GameObject& object);
// Builds inside `build` with hooks held back, then activates what it built (Awake, OnEnable).
void BuildScope(const std::function<void()>& build);

using SceneBuilder = std::function<void()>;

class SceneManager {
 public:
  static void Register(int index, SceneBuilder builder);
  static bool Exists(int index);
  // Replaces the current scene at the end of this frame. An unknown index is logged and ignored.
  static void LoadScene(int index);
  static int activeSceneIndex();
  // Raised after a scene has been built and activated, with its index.
  static Event<int>& sceneLoaded();
};

// Engine subsystems that take part in the frame (input, physics, timed animation, render).
class FrameModule {
 public:
  virtual ~FrameModule() = default;
  virtual void Input() {}
  virtual void PhysicsStep(float /*dt*/) {}
  // After routines resume: advance what runs on game and real time (tweens).
  virtual void Animate(float /*dt*/, float /*unscaledDt*/) {}
  virtual void Render() {}
  // Before the objects of a scene being replaced are destroyed.
  virtual void SceneUnloading() {}
  // Once a new scene has been built, before its first frame.
  virtual void SceneLoaded() {}
};

// The scene: owns every object (and through them every component).
class Scene {
 public:
  Scene() = default;
  ~Scene();
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  // The first active object with this name, searching the whole tree.
  GameObject* Find(std::string_view name) const;
  // Grows whenever an object is created, destroyed, re-parented or reordered among its
  // siblings (in any scene): passes that keep a walk of the hierarchy know it still stands.
  static uint64_t hierarchyGeneration() { return hierarchyGen_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend struct SceneAccess;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  static inline uint64_t hierarchyGen_ = 0;
};

struct EngineConfig {
  uint64_t seed = 1;
};

// One engine: the scene, time, the generator, templates, scenes and every engine subsystem's state
// (see engine/runtime/context.h) belong to it and go with it. One at a time per process; several
// in sequence are fine.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process; GS_CHECKs that one exists.
  static Engine& Get();
  static bool Exists();

  // The longest frame the game steps: a longer hitch plays as this much time.
  static constexpr float kLongestFrame = 1.0f / 3.0f;
  // Runs one frame lasting `realSeconds` of wall-clock time (capped at kLongestFrame).
  void Frame(float realSeconds);
  // Builds scene `index` now (start-up, tests); a running game uses SceneManager::LoadScene.
  void LoadSceneNow(int index);
  // Destroys every object, kept ones too (shutdown, tests).
  void Clear();

  void AddModule(FrameModule* module);
  void RemoveModule(FrameModule* module);
  Scene& scene() { return scene_; }

  struct Impl;

 private:
  friend struct EngineAccess;   // the engine's own code (engine/runtime/internal.h)
  std::unique_ptr<Impl> impl_;  // first in, last out: the scene's objects release into its table
  Scene scene_;
};

}  // namespace eng
