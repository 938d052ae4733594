// Bodies: walking into walls, gravity and the kinematic switch, compound bodies, the layer
// collision matrix.
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace eng::test {
namespace {

// Walks its body along +x every physics step, as the player's movement does.
struct Walker : Component {
  float speed = 0.0f;
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    // The target is taken from the current position, so a blocked walker asks for one step past
    // the wall each time and builds up no backlog.
    rb->MovePosition(transform().position() + Vec3(1, 0, 0) * speed * Time::deltaTime());
  }
};

struct WallCase {
  float speed;
  float thickness;
};

class WalkIntoWall : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WalkIntoWall, StopsAtTheWallAndStaysOnTheFloor) {
  const WallCase c = GetParam();
  Box("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 10));
  // The centre moves with the thickness to keep the near face fixed: a 0.05 wall is centred at
  // 5.025.
  Box("wall", Vec3(5 + c.thickness / 2, 1, 0), Vec3(c.thickness, 4, 10));  // face at x = 5
  Rigidbody& body = Character("player", Vec3(0, 0, 0));
  body.gameObject().AddComponent<Walker>().speed = c.speed;

  // The capsule touches after 4.6 units, so 5 / speed is enough to arrive: at speed 2 the run
  // lasts 3.5 s.
  runner.Run(5.0 / c.speed + 1.0);  // reach the wall, then keep pushing for a second
  Vec3 p = body.transform().position();
  // Contact is at x = 4.6; the two bounds allow 0.005 of overlap and 0.03 of gap.
  EXPECT_LE(p.x, 5 - 0.4f + 0.005f);  // capsule radius 0.4 against the face
  EXPECT_GE(p.x, 5 - 0.4f - 0.03f);
  EXPECT_NEAR(p.y, 0.0f, 0.05f);  // walked along the floor, neither sank nor climbed
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WalkIntoWall,
                         ::testing::Values(WallCase{2, 1.0f}, WallCase{6, 1.0f},
                                           WallCase{6, 0.05f},  // thinner than one step's move
                                           WallCase{12, 0.05f}));

TEST_F(PhysicsTest, DynamicFallsKinematicHoldsAndTheSwitchWorksBothWays) {
  Rigidbody& falling = Ball("falling", Vec3(0, 10, 0), 0.5f);
  Rigidbody& kinematic = Ball("kinematic", Vec3(5, 10, 0), 0.5f);
  kinematic.isKinematic = true;
  Rigidbody& floating = Ball("floating", Vec3(10, 10, 0), 0.5f);
  floating.useGravity = false;

  runner.Step(50);  // 1 s
  // The formula gives 5.095. Stepping velocity before position would fall 9.81 * 0.0004 * 1275,
  // about 5.0, so the tolerance has to cover an integration error near 0.1.
  EXPECT_NEAR(falling.transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(falling.velocity().y, -9.81f, 0.05f);
  EXPECT_FLOAT_EQ(kinematic.transform().position().y, 10.0f);
  EXPECT_FLOAT_EQ(floating.transform().position().y, 10.0f);

  falling.isKinematic = true;  // caught mid-fall: holds where it is
  runner.Step();
  // The height is read after the first kinematic step, so the 25 that follow are compared with a
  // settled value.
  float held = falling.transform().position().y;
  runner.Step(25);
  EXPECT_FLOAT_EQ(falling.transform().position().y, held);

  falling.isKinematic = false;  // let go: falls again, from rest
  runner.Step();
  // One step of gravity gives about -0.196; the -9.81 reached before the catch must not return.
  EXPECT_NEAR(falling.velocity().y, -9.81f * 0.02f, 1e-3f);
  runner.Step(25);
  EXPECT_LT(falling.transform().position().y, held - 0.5f);
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesAndPushesDynamicBodies) {
  Box("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 10));
  Rigidbody& pusher = Character("pusher", Vec3(0, 0, 0), 0, true);
  Rigidbody& ball = Ball("ball", Vec3(2, 0.5f, 0), 0.5f);
  runner.Step();
  for (int i = 1; i <= 50; ++i) {  // 3 units a second for a second
    // Targets are absolute, 0.06 apart, so the fiftieth is x = 3 and a missed step would not add
    // up.
    pusher.MovePosition(Vec3(0.06f * static_cast<float>(i), 0, 0));
    runner.Step();
  }
  EXPECT_NEAR(pusher.transform().position().x, 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(pusher.transform().position().y, 0.0f);
  // Pusher radius 0.4 plus ball radius 0.5 puts the ball's centre at 3.9 or beyond, less 0.05 of
  // slack.
  EXPECT_GT(ball.transform().position().x, 3.0f + 0.4f + 0.5f - 0.05f);  // ahead of it, not through
}

TEST_F(PhysicsTest, BodiesComeToRestOnTheFloorAndChildCollidersRideAlong) {
  Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  Rigidbody& ball = Ball("ball", Vec3(-5, 3, 0), 0.5f);
  // A compound body: two boxes on child objects, one unit either side of the body's origin.
  GameObject& pair = CreateObject("pair");
  pair.transform().SetPosition(Vec3(3, 2, 0));
  for (float x : {-1.0f, 1.0f}) {
    GameObject& part = CreateObject(x < 0 ? "left" : "right", &pair.transform());
    part.transform().SetLocalPosition(Vec3(x, 0, 0));
    part.AddComponent<BoxCollider>().size = Vec3(0.5f);
  }
  // The body's own object has no collider; the boxes on its children must hold it up, which leaves
  // its origin at 0.25, half a box's height.
  Rigidbody& body = pair.AddComponent<Rigidbody>();
  // Without rotation the boxes stay level at x = 2 and x = 4, where the rays below expect them.
  body.freezeRotation = true;

  runner.Run(3.0);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(ball.velocity()), 0.0f, 0.05f);
  EXPECT_NEAR(pair.transform().position().y, 0.25f, 0.02f);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(4, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.object->name(), "right");
  // The hit names the child that owns the collider, but the rigidbody is the one on the parent.
  EXPECT_EQ(hit.rigidbody, &body);
  EXPECT_EQ(hit.collider->attachedRigidbody(), &body);
  EXPECT_NEAR(hit.point.y, 0.5f, 0.02f);
  // The boxes end at 2.25 and start at 3.75, so a ray at x = 3 shows that the compound shape does
  // not fill its gap.
  ASSERT_TRUE(Physics::Raycast(Vec3(3, 5, 0), Vec3(0, -1, 0), hit));  // between the two parts
  EXPECT_EQ(hit.object->name(), "floor");
}

TEST_F(PhysicsTest, BodyAndColliderMayComeInEitherOrderAndTheBodyMayGo) {
  Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  GameObject& first = CreateObject("bodyFirst");  // Rigidbody added before its collider
  first.transform().SetPosition(Vec3(-2, 3, 0));
  first.AddComponent<Rigidbody>();
  first.AddComponent<SphereCollider>().radius = 0.5f;
  Rigidbody& second = Ball("colliderFirst", Vec3(2, 3, 0), 0.5f);
  runner.Run(2.0);
  EXPECT_NEAR(first.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(second.transform().position().y, 0.5f, 0.02f);

  // Without its body the collider stays where it was, static: still hit, no longer simulated.
  GameObject& o = second.gameObject();
  // Only the Rigidbody component is destroyed. The object reference is taken beforehand because
  // the body's must not be used afterwards.
  Destroy(second);
  runner.Step();
  o.transform().SetPosition(Vec3(2, 4, 0));
  runner.Run(1.0);
  // Exact equality, since a second of leftover gravity would have moved it by metres.
  EXPECT_FLOAT_EQ(o.transform().position().y, 4.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(2, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.object, &o);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.point.y, 4.5f, 1e-5f);
}

struct MatrixCase {
  // A case names the falling ball's layer, the block's layer, whether the block gets a kinematic
  // body or stays a bare collider, and whether the ball should fall through.
  int bodyLayer;
  int blockLayer;
  bool blockKinematic;
  bool passes;
};

class LayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(LayerMatrix, IgnoredLayerPairsPassThrough) {
  const MatrixCase c = GetParam();
  // The matrix is shared by the whole process; the fixture's TearDown clears every pair so that
  // these settings do not reach other tests.
  Physics::IgnoreLayerCollision(7, 7);  // as the player controller sets them
  Physics::IgnoreLayerCollision(6, 7);
  // Asked in the opposite order to the call that set it, because an ignored pair must hold both
  // ways.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 6));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(6, 6));

  GameObject& block = Box("block", Vec3(0, 0, 0), Vec3(4, 1, 4), c.blockLayer);
  if (c.blockKinematic) block.AddComponent<Rigidbody>().isKinematic = true;
  Rigidbody& ball = Ball("ball", Vec3(0, 2, 0), 0.5f, c.bodyLayer);
  runner.Run(1.0);
  // A free ball drops about 4.9 in the second, from 2 to near -2.9, while a stopped one rests at
  // 0.5 + 0.5 = 1, so the two outcomes cannot be confused.
  float y = ball.transform().position().y;
  if (c.passes)
    EXPECT_LT(y, -1.0f);
  else
    EXPECT_NEAR(y, 1.0f, 0.02f);  // resting on the block's top at 0.5
}

INSTANTIATE_TEST_SUITE_P(
    Layers, LayerMatrix,
    ::testing::Values(MatrixCase{7, 6, false, true}, MatrixCase{6, 7, false, true},
                      MatrixCase{7, 7, true, true}, MatrixCase{6, 6, false, false},
                      MatrixCase{7, 0, true, false}, MatrixCase{6, 0, false, false}));

TEST_F(PhysicsTest, ChangingTheMatrixAppliesToPairsAlreadyTouching) {
  Box("block", Vec3(0, 0, 0), Vec3(4, 1, 4), 6);
  Rigidbody& ball = Ball("ball", Vec3(0, 1, 0), 0.5f, 7);  // resting on the block
  runner.Run(0.5);
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
  // The pair is already in contact, so the change must reach existing contacts as well as new
  // ones.
  Physics::IgnoreLayerCollision(6, 7);
  runner.Run(1.0);
  EXPECT_LT(ball.transform().position().y, -1.0f);
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// What must wake a character that has lain still on a floor long enough to sleep.
struct WakeCase {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*change)(Rigidbody& body, GameObject& floor);
  Vec3 expected;  // the body's position half a second after the change
};

}  // namespace

class RestingBodyWakes : public PhysicsTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(RestingBodyWakes, WhenPushedOrItsSupportChanges) {
  GameObject& floor = Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  Rigidbody& body = Character("body", Vec3(0, 0.5f, 0));
  // Drag would slow the motion and spoil the expected positions, which come from free flight.
  body.drag = 0.0f;
  runner.Run(5.0);  // settled and asleep
  // The expected heights are measured from 0, so the test stops here if the body has not settled
  // there.
  ASSERT_NEAR(body.transform().position().y, 0.0f, 0.02f);
  GetParam().change(body, floor);
  runner.Run(0.5);
  // Restored only after the run, so the turned gravity acts for the full half second, and before
  // the checks; the fixture's TearDown does not reset gravity.
  Physics::SetGravity(Vec3(0, -9.81f, 0));
  Vec3 p = body.transform().position();
  EXPECT_NEAR(p.x, GetParam().expected.x, 0.15f);
  EXPECT_NEAR(p.y, GetParam().expected.y, 0.15f);
  EXPECT_NEAR(p.z, GetParam().expected.z, 0.15f);
}

// Half a second of gravity covers 0.5 * 9.81 * 0.25, about 1.23. Upward speed 5 gives 2.5 - 1.23 =
// 1.27 and speed 4 gives 2 - 1.23 = 0.77, within the 0.15 tolerance. The lowered floor's top is at
// -2, so the body is still falling when it is checked.
INSTANTIATE_TEST_SUITE_P(
    Physics, RestingBodyWakes,
    ::testing::Values(
        WakeCase{"floor switched off", [](Rigidbody&, GameObject& f) { f.SetActive(false); },
                 Vec3(0, -1.25f, 0)},
        WakeCase{"floor lowered",
                 [](Rigidbody&, GameObject& f) { f.transform().SetPosition(Vec3(0, -2.5f, 0)); },
                 Vec3(0, -1.25f, 0)},
        WakeCase{"velocity set", [](Rigidbody& b, GameObject&) { b.SetVelocity(Vec3(0, 5, 0)); },
                 Vec3(0, 1.25f, 0)},
        WakeCase{"impulse",
                 [](Rigidbody& b, GameObject&) {
                   // Multiplying by the mass makes the change in speed 4 whatever the body weighs.
                   b.AddForce(Vec3(0, 4, 0) * b.mass, ForceMode::Impulse);
                 },
                 Vec3(0, 0.75f, 0)},
        WakeCase{"gravity turned",
                 [](Rigidbody&, GameObject&) { Physics::SetGravity(Vec3(0, 9.81f, 0)); },
                 Vec3(0, 1.25f, 0)}),
    [](const auto& info) {
      // Test names may not contain spaces, so "floor lowered" becomes "floor_lowered".
      std::string n = info.param.what;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST_F(PhysicsTest, SleepingBodyInATriggerReportsOnceAndWokenIntoOneReports) {
  Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  GameObject& zone = Box("zone", Vec3(0, 1, 0), Vec3(2), 0, true);
  auto& zoneLog = zone.AddComponent<TriggerLog>();
  Rigidbody& inside = Character("inside", Vec3(0, 0.5f, 0));
  Rigidbody& outside = Character("outside", Vec3(5, 0.5f, 0));
  runner.Run(5.0);  // both asleep
  // Comparing the whole list also proves that five seconds inside, asleep or not, add no second
  // entry.
  EXPECT_EQ(zoneLog.entered, std::vector<std::string>{"inside"});
  // At x = 1.2 the capsule reaches in to 0.8, past the zone's edge at 1, yet stays 0.4 clear of
  // the other capsule, which must not be pushed.
  outside.MovePosition(Vec3(1.2f, 0, 0));
  runner.Run(1.0);
  EXPECT_EQ(zoneLog.entered, (std::vector<std::string>{"inside", "outside"}));
  EXPECT_NEAR(inside.transform().position().x, 0.0f, 0.05f);
}

}  // namespace eng::test
