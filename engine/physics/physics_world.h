// The physics world: a frame module over Bullet that simulates every enabled Rigidbody and
// Collider of the scene, answers Physics queries and reports trigger entries. Programs and tests
// install one by constructing it (it leaves the engine when destroyed):
//
//   HeadlessRunner runner;
//   PhysicsWorld physics(runner.engine());
//
// Destroy it before the engine (members in that order do so).
#pragma once

#include <cstddef>
#include <memory>

#include "platform/engine.h"

namespace eng {

class PhysicsWorld final : public FrameModule {
 public:
  explicit PhysicsWorld(Engine& engine);
  PhysicsWorld() : PhysicsWorld(Engine::Get()) {}
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The same as constructing one, for owners that keep modules by pointer.
  static std::unique_ptr<PhysicsWorld> Install(Engine& engine) {
    return std::make_unique<PhysicsWorld>(engine);
  }
  // The installed world, or nullptr.
  static PhysicsWorld* current();

  // Picks up transform and field changes, applies pending moves, steps the simulation by dt,
  // writes body poses back to their transforms and reports new trigger entries.
  void PhysicsStep(float dt) override;
  // The new scene's colliders and bodies join the world as its load ends.
  void SceneLoaded() override;

  struct Stats {
    size_t colliders = 0;         // enabled colliders in the world
    size_t bodies = 0;            // enabled rigid bodies
    size_t collisionObjects = 0;  // Bullet objects: static colliders, triggers, bodies
    size_t overlappingPairs = 0;  // broadphase pairs after the last step
    size_t triggerContacts = 0;   // trigger/collider pairs touching after the last step
  };
  Stats stats() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Engine* engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
