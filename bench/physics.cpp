// Physics costs in a mine-sized world: 100 shafts 5.3 units apart, each with a floor, a back wall,
// diggable rock, a ladder and a collection-box trigger (500 static colliders), six kinematic
// worker capsules per shaft and one dynamic player.
//   BM_Raycast*       short rays (1 to 3 units) from random points, as the forward and ground
//                     checks cast them
//   BM_PhysicsStep*   one 0.02 s step while every worker walks (transform moves, as its tween
//                     does) and the player walks by MovePosition
//   BM_MineReload     building the mine, its first step (everything joins the world) and
//                     clearing it again, as a scene reload does
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/constants.h"
#include "engine/headless/runner.h"
#include "engine/physics/physics_world.h"
#include "platform/physics.h"
#include "upgrades/shaft_placement.h"

using namespace eng;

namespace {

constexpr int kShafts = 100;
constexpr int kWorkersPerShaft = 6;
constexpr float kShaftSpacing = ShaftPlacement::kSpacing;

GameObject& StaticBox(const char* name, const Vec3& pos, const Vec3& size, int layer,
                      bool trigger = false) {
  GameObject& o = CreateObject(name);
  o.SetLayer(layer);
  o.transform().SetPosition(pos);
  auto& c = o.AddComponent<BoxCollider>();
  c.size = size;
  c.isTrigger = trigger;
  return o;
}

Rigidbody& Capsule(const char* name, const Vec3& feet, int layer, bool kinematic) {
  GameObject& o = CreateObject(name);
  o.SetLayer(layer);
  o.transform().SetPosition(feet);
  auto& cap = o.AddComponent<CapsuleCollider>();
  cap.radius = 0.3f;
  cap.height = 1.6f;
  cap.center = Vec3(0, 0.8f, 0);
  auto& rb = o.AddComponent<Rigidbody>();
  rb.isKinematic = kinematic;
  rb.freezeRotation = true;
  return rb;
}

struct Mine {
  HeadlessRunner runner{1, 0.02f};
  PhysicsWorld physics{runner.engine()};
  std::vector<Transform*> workers;
  std::vector<float> workerSpeed;
  Rigidbody* player = nullptr;
  float playerDir = 1.0f;

  explicit Mine(bool withBodies) {
    Build(withBodies);
    physics.PhysicsStep(0.02f);  // everything joins the world
  }
  void Build(bool withBodies) {
    Physics::IgnoreLayerCollision(Layers::CharacterPassThrough, Layers::CharacterPassThrough);
    Physics::IgnoreLayerCollision(Layers::Character, Layers::CharacterPassThrough);
    for (int i = 0; i < kShafts; ++i) {
      float y = -kShaftSpacing * static_cast<float>(i);
      StaticBox("floor", Vec3(0, y - 0.25f, 0), Vec3(20, 0.5f, 4), 0);
      StaticBox("wall", Vec3(0, y + 2.5f, 2.25f), Vec3(20, 5, 0.5f), 0);
      StaticBox("rock", Vec3(8, y + 1.5f, 0), Vec3(4, 3, 3), Layers::Rock);
      StaticBox("ladder", Vec3(-9, y + 2.65f, 0), Vec3(1, kShaftSpacing, 0.5f), Layers::Ladder);
      StaticBox("box", Vec3(-6, y + 1, 0), Vec3(2, 2, 2), Layers::CollectionBox, true);
      if (!withBodies) continue;
      for (int w = 0; w < kWorkersPerShaft; ++w) {
        Rigidbody& rb =
            Capsule("worker", Vec3(-5.0f + 1.7f * w, y, -0.5f), Layers::CharacterPassThrough, true);
        workers.push_back(&rb.transform());
        workerSpeed.push_back(w % 2 ? 2.0f : -2.0f);
      }
    }
    if (withBodies) player = &Capsule("player", Vec3(0, 0, 0.8f), Layers::Character, false);
  }
  ~Mine() {
    Physics::IgnoreLayerCollision(Layers::CharacterPassThrough, Layers::CharacterPassThrough,
                                  false);
    Physics::IgnoreLayerCollision(Layers::Character, Layers::CharacterPassThrough, false);
  }

  // Workers walk back and forth between x = -7 and 7, crossing the box trigger and the rock.
  void Walk(float dt) {
    for (size_t i = 0; i < workers.size(); ++i) {
      Vec3 p = workers[i]->position();
      p.x += workerSpeed[i] * dt;
      if (p.x > 7.0f || p.x < -7.0f) workerSpeed[i] = -workerSpeed[i];
      workers[i]->SetPosition(p);
    }
    Vec3 p = player->transform().position();
    if (p.x > 6.0f || p.x < -6.0f) playerDir = -playerDir;
    player->MovePosition(p + Vec3(playerDir * 4.0f * dt, 0, 0));
  }
};

struct RaySample {
  Vec3 origin, dir;
  float length;
};

std::vector<RaySample> RandomRays(size_t n, bool horizontal) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-10, 10), y(-kShaftSpacing * kShafts, 5), z(-2, 2);
  std::uniform_real_distribution<float> u(-1, 1), len(1, 3);
  std::vector<RaySample> rays(n);
  for (auto& r : rays) {
    r.origin = Vec3(x(rng), y(rng), z(rng));
    Vec3 d(u(rng), horizontal ? 0.0f : u(rng), u(rng));
    r.dir = glm::length(d) > 1e-3f ? glm::normalize(d) : Vec3(1, 0, 0);
    r.length = len(rng);
  }
  return rays;
}

void RunRays(benchmark::State& state, Mine& mine, bool horizontal, int mask) {
  auto rays = RandomRays(4096, horizontal);
  size_t i = 0, hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const RaySample& r = rays[i++ & 4095];
    hits += Physics::Raycast(r.origin, r.dir, hit, r.length, mask);
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  (void)mine;
}

// The forward check: horizontal rays against ladders and rock, workers in the world too.
void BM_RaycastForwardMask(benchmark::State& state) {
  Mine mine(true);
  RunRays(state, mine, true, Physics::Mask({Layers::Ladder, Layers::Rock}));
}
BENCHMARK(BM_RaycastForwardMask);

// Any direction, every layer: floors, walls, rock, ladders and the 600 worker capsules.
void BM_RaycastAllLayers(benchmark::State& state) {
  Mine mine(true);
  RunRays(state, mine, false, Physics::kAllLayers);
}
BENCHMARK(BM_RaycastAllLayers);

// Static colliders only.
void BM_RaycastStaticMine(benchmark::State& state) {
  Mine mine(false);
  RunRays(state, mine, false, Physics::kAllLayers);
}
BENCHMARK(BM_RaycastStaticMine);

// One step with 600 walking workers and the walking player.
void BM_PhysicsStepWalking(benchmark::State& state) {
  Mine mine(true);
  for (auto _ : state) {
    mine.Walk(0.02f);
    mine.physics.PhysicsStep(0.02f);
  }
  auto s = mine.physics.stats();
  state.counters["bodies"] = static_cast<double>(s.bodies);
  state.counters["pairs"] = static_cast<double>(s.overlappingPairs);
  state.counters["in_triggers"] = static_cast<double>(s.triggerContacts);
}
BENCHMARK(BM_PhysicsStepWalking)->Unit(benchmark::kMicrosecond);

// The same world standing still: the floor of a step's cost.
void BM_PhysicsStepIdle(benchmark::State& state) {
  Mine mine(true);
  for (auto _ : state) mine.physics.PhysicsStep(0.02f);
}
BENCHMARK(BM_PhysicsStepIdle)->Unit(benchmark::kMicrosecond);

void BM_MineReload(benchmark::State& state) {
  Mine mine(true);
  for (auto _ : state) {
    mine.runner.engine().Clear();
    mine.workers.clear();
    mine.workerSpeed.clear();
    mine.Build(true);
    mine.physics.PhysicsStep(0.02f);
  }
}
BENCHMARK(BM_MineReload)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
