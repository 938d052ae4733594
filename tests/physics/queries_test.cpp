// Ray casts: the nearest hit on the mask, triggers only when asked, exact shapes, and colliders
// that follow their transforms or leave the world.
#include <cmath>
#include <string>
#include <vector>

#include "tests/physics/physics_fixture.h"

namespace eng::test {
namespace {

class RayTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // Along +x from the origin: a trigger, a plain box, rock (10), a ladder (9); all 0.5 wide.
    Box("trigger", Vec3(1, 0, 0), Vec3(0.5f), 12, true);
    Box("box", Vec3(3, 0, 0), Vec3(0.5f), 4);
    Box("rock", Vec3(5, 0, 0), Vec3(0.5f), 10);
    Box("ladder", Vec3(7, 0, 0), Vec3(0.5f), 9);
  }
};

struct RayCase {
  const char* what;
  Vec3 origin;
  int mask;
  float maxDistance;
  bool triggers;
  const char* expected;  // nullptr: no hit
  float distance;
};

TEST_F(RayTest, NearestHitOnTheMask) {
  const RayCase cases[] = {
      {"everything solid", Vec3(0), Physics::kAllLayers, 10, false, "box", 2.75f},
      {"triggers asked for", Vec3(0), Physics::kAllLayers, 10, true, "trigger", 0.75f},
      {"rock only", Vec3(0), Physics::Mask({10}), 10, false, "rock", 4.75f},
      {"ladders and rock", Vec3(0), Physics::Mask({9, 10}), 10, false, "rock", 4.75f},
      {"ladders only", Vec3(0), Physics::Mask({9}), 10, false, "ladder", 6.75f},
      {"ladder out of reach", Vec3(0), Physics::Mask({9}), 6, false, nullptr, 0},
      {"trigger layer, triggers not asked", Vec3(0), Physics::Mask({12}), 10, false, nullptr, 0},
      {"origin inside the box", Vec3(3, 0, 0), Physics::kAllLayers, 10, false, "rock", 1.75f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, Vec3(2, 0, 0), hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(got, c.expected != nullptr);
    if (!got) {
      EXPECT_EQ(hit.collider, nullptr);
      continue;
    }
    EXPECT_EQ(hit.object->name(), c.expected);
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_EQ(hit.layer, hit.object->layer());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
    EXPECT_NEAR(hit.point.x, c.origin.x + c.distance, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-6f);
  }
}

TEST_F(RayTest, RaycastAllIsSortedByDistance) {
  std::vector<RaycastHit> hits =
      Physics::RaycastAll(Vec3(10, 0, 0), Vec3(-1, 0, 0), 20, Physics::kAllLayers, true);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"ladder", "rock", "box", "trigger"}));
  EXPECT_NEAR(hits[0].distance, 2.75f, 1e-5f);
  EXPECT_EQ(Physics::RaycastNonAlloc(Vec3(10, 0, 0), Vec3(-1, 0, 0), hits, 20), 3u);
}

TEST_F(PhysicsTest, ShapesAreHitExactly) {
  GameObject& sphere = CreateObject("sphere");
  sphere.transform().SetPosition(Vec3(0, 0, 5));
  sphere.AddComponent<SphereCollider>().radius = 1.0f;

  GameObject& capsule = CreateObject("capsule");  // lying along x, ends at x = 18.5 and 21.5
  capsule.transform().SetPosition(Vec3(20, 0, 5));
  auto& cap = capsule.AddComponent<CapsuleCollider>();
  cap.radius = 0.5f;
  cap.height = 3.0f;
  cap.direction = 0;

  GameObject& turned = CreateObject("turned");  // a 2-unit cube turned 45 degrees: corner first
  turned.transform().SetPosition(Vec3(40, 0, 5));
  turned.transform().SetRotation(Euler(0, 45, 0));
  turned.AddComponent<BoxCollider>().size = Vec3(2);

  GameObject& scaled = CreateObject("scaled");  // a unit box stretched to 4 along x
  scaled.transform().SetPosition(Vec3(60, 0, 5));
  scaled.transform().SetLocalScale(Vec3(4, 1, 1));
  scaled.AddComponent<BoxCollider>();

  struct Case {
    Vec3 origin, dir;
    const char* expected;
    float distance;
    Vec3 normal;
  };
  const float diag = std::sqrt(2.0f);
  const Case cases[] = {
      {Vec3(0, 0, 0), Vec3(0, 0, 1), "sphere", 4.0f, Vec3(0, 0, -1)},
      {Vec3(0, 0.6f, 0), Vec3(0, 0, 1), "sphere", 5 - std::sqrt(1 - 0.36f), Vec3(0)},
      {Vec3(0, 1.01f, 0), Vec3(0, 0, 1), nullptr, 0, Vec3(0)},
      {Vec3(20.8f, 0, 0), Vec3(0, 0, 1), "capsule", 4.5f, Vec3(0, 0, -1)},           // side
      {Vec3(21.2f, 0, 0), Vec3(0, 0, 1), "capsule", 5 - std::sqrt(0.21f), Vec3(0)},  // cap
      {Vec3(25, 0, 5), Vec3(-1, 0, 0), "capsule", 3.5f, Vec3(1, 0, 0)},              // end cap
      {Vec3(21.9f, 0, 0), Vec3(0, 0, 1), nullptr, 0, Vec3(0)},                       // past the cap
      {Vec3(40, 0, 0), Vec3(0, 0, 1), "turned", 5 - diag, Vec3(0)},
      {Vec3(65, 0, 5), Vec3(-1, 0, 0), "scaled", 3.0f, Vec3(1, 0, 0)},
      {Vec3(62.1f, 0, 0), Vec3(0, 0, 1), nullptr, 0, Vec3(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected ? c.expected : "miss");
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.dir, hit, 10);
    ASSERT_EQ(got, c.expected != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.object->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
    if (glm::length(c.normal) > 0) {
      EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-4f);
    }
  }
  Bounds tb = turned.GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(tb.extents.x, diag, 1e-5f);
  EXPECT_NEAR(tb.extents.y, 1.0f, 1e-5f);
  Bounds cb = capsule.GetComponent<CapsuleCollider>()->bounds();
  EXPECT_NEAR(cb.extents.x, 1.5f, 1e-5f);
  EXPECT_NEAR(cb.extents.z, 0.5f, 1e-5f);
  EXPECT_TRUE(cb.Contains(Vec3(21.4f, 0, 5)));
}

TEST_F(PhysicsTest, CollidersFollowTheirTransformsAndLeaveWhenSwitchedOff) {
  GameObject& holder = CreateObject("holder");
  GameObject& box = Box("box", Vec3(0, 0, 5), Vec3(1), 0);
  box.transform().SetParent(&holder.transform());
  auto ray = [] {
    RaycastHit hit;
    return Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, 50) ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(ray(), 4.5f, 1e-5f);

  box.transform().SetPosition(Vec3(0, 0, 8));
  runner.Step();
  EXPECT_NEAR(ray(), 7.5f, 1e-5f);

  holder.transform().SetPosition(Vec3(0, 0, 2));  // an ancestor moves: the collider follows
  EXPECT_NEAR(ray(), 7.5f, 1e-5f);                // not yet picked up in this frame...
  Physics::SyncTransforms();
  EXPECT_NEAR(ray(), 9.5f, 1e-5f);  // ...but at once when asked

  box.GetComponent<BoxCollider>()->size = Vec3(3);  // fields are picked up too
  runner.Step();
  EXPECT_NEAR(ray(), 8.5f, 1e-5f);

  box.SetActive(false);
  EXPECT_LT(ray(), 0.0f);
  box.SetActive(true);
  EXPECT_NEAR(ray(), 8.5f, 1e-5f);

  Destroy(box);
  runner.Step();
  EXPECT_LT(ray(), 0.0f);
}

namespace {
// In its physics hook: casts the frame's first ray, then moves (and resizes) a collider, as a
// climbing miner's hooks move it after its forward ray.
struct RayThenMove : Component {
  Transform* moved = nullptr;
  BoxCollider* resized = nullptr;
  float seen = -1.0f;
  void FixedUpdate() override {
    RaycastHit hit;
    seen = Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, 50) ? hit.distance : -1.0f;
    if (moved) moved->SetPosition(moved->position() + Vec3(0, 0, 1));
    if (resized) resized->size = Vec3(3);
  }
};
}  // namespace

// The step after a frame's first ray cast still takes in the colliders moved since (so the next
// ray sees them where their transforms are); a collider's changed settings come in with the
// next frame's first sync.
TEST_F(PhysicsTest, TheStepAfterARayTakesInWhatMovedSince) {
  GameObject& box = Box("box", Vec3(0, 0, 5), Vec3(1), 0);
  RayThenMove& hook = CreateObject("hook").AddComponent<RayThenMove>();
  hook.moved = &box.transform();
  runner.Step();
  EXPECT_NEAR(hook.seen, 4.5f, 1e-5f);
  runner.Step();
  EXPECT_NEAR(hook.seen, 5.5f, 1e-5f);  // moved after the first ray, in the world by the step
  hook.moved = nullptr;
  hook.resized = box.GetComponent<BoxCollider>();
  runner.Step();
  EXPECT_NEAR(hook.seen, 6.5f, 1e-5f);
  runner.Step();
  EXPECT_NEAR(hook.seen, 5.5f, 1e-5f);  // three wide from the next frame on

  // A trigger moved onto a body after the ray is entered in that very step.
  hook.resized = nullptr;
  Character("walker", Vec3(20, 0, 0), 0, true);
  GameObject& gate = Box("gate", Vec3(20, 1, -3), Vec3(1), 0, true);
  TriggerLog& log = gate.AddComponent<TriggerLog>();
  runner.Step();
  EXPECT_TRUE(log.entered.empty());
  hook.moved = &gate.transform();
  runner.Step(2);
  EXPECT_TRUE(log.entered.empty());
  runner.Step();  // the hook puts it at z = 0 after its ray; the step sees it there
  EXPECT_EQ(log.entered, std::vector<std::string>{"walker"});
}

// A large batch joins in a spread order after its records are read in the scene's order: a
// collider switched off and on again before the batch joins (so queued more than once) joins
// once, and the colliders riding a body in the batch ride it.
TEST_F(PhysicsTest, ALargeBatchJoinsEachColliderOnceWhereItIs) {
  constexpr int kBoxes = 150;
  std::vector<GameObject*> boxes;
  for (int i = 0; i < kBoxes; ++i)
    boxes.push_back(&Box("box" + std::to_string(i), Vec3(0, 0, 2.0f * (i + 1)), Vec3(1), 0));
  for (int i : {0, 37, 38, 149})
    for (int twice = 0; twice < 2; ++twice) {
      boxes[i]->SetActive(false);
      boxes[i]->SetActive(true);
    }
  Rigidbody& cart = Character("cart", Vec3(5, 0, 0), 0, true);
  GameObject& bumper = Box("bumper", Vec3(5, 1, 2), Vec3(0.5f), 0);
  bumper.transform().SetParent(&cart.transform());

  std::vector<RaycastHit> hits = Physics::RaycastAll(Vec3(0, 0, 0), Vec3(0, 0, 1), 1000);
  ASSERT_EQ(hits.size(), static_cast<size_t>(kBoxes));
  for (int i = 0; i < kBoxes; ++i) {
    EXPECT_EQ(hits[i].object, boxes[i]) << i;
    EXPECT_NEAR(hits[i].distance, 2.0f * (i + 1) - 0.5f, 1e-4f) << i;
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(5, 1, 10), Vec3(0, 0, -1), hit, 20));
  EXPECT_EQ(hit.object, &bumper);
  EXPECT_EQ(hit.collider->attachedRigidbody(), &cart);
  cart.MovePosition(Vec3(5, 0, 3));  // the bumper rides along
  runner.Step();
  ASSERT_TRUE(Physics::Raycast(Vec3(5, 1, 10), Vec3(0, 0, -1), hit, 20));
  EXPECT_NEAR(hit.distance, 10.0f - 5.25f, 1e-3f);
}

// A scene's colliders join the world as its load ends, so its first frame has none left to
// join; the first ray finds them just the same.
TEST_F(PhysicsTest, ALoadedScenesCollidersAreInTheWorldBeforeItsFirstFrame) {
  SceneManager::Register(7, [] {
    for (int i = 0; i < 100; ++i)
      Box("wall" + std::to_string(i), Vec3(0, 0, 3.0f * (i + 1)), Vec3(1));
    Character("miner", Vec3(4, 0, 0));
  });
  runner.engine().LoadSceneNow(7);
  PhysicsWorld::Stats s = physics.stats();
  EXPECT_EQ(s.colliders, 101u);
  EXPECT_EQ(s.bodies, 1u);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 10));
  EXPECT_EQ(hit.object->name(), "wall0");
}

TEST(PhysicsWithoutWorld, QueriesFindNothing) {
  HeadlessRunner runner;
  GameObject& o = CreateObject("box");
  o.AddComponent<BoxCollider>();
  o.transform().SetPosition(Vec3(0, 0, 5));
  RaycastHit hit;
  hit.distance = 3;
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_TRUE(Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1)).empty());

  // A world installed later takes in what is already there.
  PhysicsWorld physics(runner.engine());
  EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
  EXPECT_EQ(hit.object, &o);
}

}  // namespace
}  // namespace eng::test
