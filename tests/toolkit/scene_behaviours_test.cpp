// The small scene behaviours: survival across loads, frame-rate setting, following, spinning,
// billboards, back-and-forth movement and the movement heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/headless/runner.h"
#include "platform/app.h"
#include "platform/camera.h"
#include "toolkit/billboard.h"
#include "toolkit/camera_follow.h"
#include "toolkit/direction.h"
#include "toolkit/dont_destroy.h"
#include "toolkit/fps_handler.h"
#include "toolkit/rotations.h"
#include "toolkit/x_move.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 64.0f;
constexpr int kSceneA = 50;
constexpr int kSceneB = 51;

std::vector<GameObject*> RootsNamed(Scene& scene, std::string_view name) {
  std::vector<GameObject*> out;
  for (GameObject* o : scene.roots())
    if (o->name() == name && !o->destroyed()) out.push_back(o);
  return out;
}

// Moves its object along +x by `step` every frame while `on`.
struct Pusher : Component {
  float step = 1.0f;
  bool on = true;
  void Update() override {
    if (on) transform().Translate(Vec3(step, 0.0f, 0.0f), Space::World);
  }
};

TEST(DontDestroyTest, TheFirstSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
  HeadlessRunner runner(1, kFrame);
  for (int index : {kSceneA, kSceneB}) {
    SceneManager::Register(index, [index] {
      CreateObject("Keeper").AddComponent<DontDestroy>();
      CreateObject("Level" + std::to_string(index));
    });
  }
  Scene& scene = runner.engine().scene();
  runner.engine().LoadSceneNow(kSceneA);
  ASSERT_EQ(RootsNamed(scene, "Keeper").size(), 1u);
  Ref<GameObject> first(RootsNamed(scene, "Keeper")[0]);
  EXPECT_EQ(DontDestroy::Instance.get(), first->GetComponent<DontDestroy>());

  for (int index : {kSceneB, kSceneA}) {
    SceneManager::LoadScene(index);
    runner.Step(2);  // the load at the end of the first frame, the copy's sweep in the second
    EXPECT_EQ(SceneManager::activeSceneIndex(), index);
    EXPECT_NE(scene.Find("Level" + std::to_string(index)), nullptr);
    std::vector<GameObject*> keepers = RootsNamed(scene, "Keeper");
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0], first.get());
    EXPECT_EQ(DontDestroy::Instance.get(), first->GetComponent<DontDestroy>());
  }
  EXPECT_EQ(scene.Find("Level51"), nullptr);
}

TEST(FPSHandlerTest, SetsTheTargetFrameRateWhenCreated) {
  HeadlessRunner runner(1, kFrame);
  BuildScope([] { CreateObject("Settings").AddComponent<FPSHandler>().fps = 30; });
  EXPECT_EQ(Application::targetFrameRate(), 30);
}

TEST(CameraFollowTest, ClosesAFixedShareOfTheGapAfterTheTargetMovedAndConverges) {
  HeadlessRunner runner(1, kFrame);
  // The follower exists first, so its frame hooks come before the target's.
  CameraFollow& follow = CreateObject("Camera").AddComponent<CameraFollow>();
  GameObject& target = CreateObject("Miner");
  target.transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
  Pusher& pusher = target.AddComponent<Pusher>();
  follow.target = &target;
  follow.offset = Vec3(0.0f, 2.0f, -5.0f);
  follow.rotation = Vec3(30.0f, 0.0f, 0.0f);

  runner.Step();  // the target moves to x = 11 first, then the camera takes 1/8 of the way
  EXPECT_NEAR(glm::length(follow.transform().position() - Vec3(11.0f, 2.0f, -5.0f) * 0.125f), 0.0f,
              1e-5f);

  pusher.on = false;
  runner.Step(150);
  EXPECT_NEAR(glm::length(follow.transform().position() - Vec3(11.0f, 2.0f, -5.0f)), 0.0f, 1e-3f);
  EXPECT_LT(Angle(follow.transform().rotation(), Euler(30.0f, 0.0f, 0.0f)), 0.01f);

  Destroy(target);  // a lost target leaves the camera where it is
  runner.Step(2);
  EXPECT_NEAR(glm::length(follow.transform().position() - Vec3(11.0f, 2.0f, -5.0f)), 0.0f, 1e-3f);
}

TEST(RotationTest, EachSpinnerTurnsAboutItsAxisInItsSpace) {
  // 180 degrees a second for half a second, from a start tilted 90 degrees about X, so own and
  // world Y and Z differ.
  const Quat start = Euler(90.0f, 0.0f, 0.0f);
  const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    Quat expected;
  };
  const Case cases[] = {
      {"SimpleRotation forward",
       [](GameObject& o) { o.AddComponent<SimpleRotation>().rotationSpeed = 180.0f; },
       start * AngleAxis(90.0f, z)},
      {"XRotation", [](GameObject& o) { o.AddComponent<XRotation>().rotationSpeed = 180.0f; },
       start * AngleAxis(90.0f, x)},
      {"YRotation world", [](GameObject& o) { o.AddComponent<YRotation>().rotationSpeed = 180.0f; },
       AngleAxis(90.0f, y) * start},
      {"YRotation self",
       [](GameObject& o) {
         YRotation& r = o.AddComponent<YRotation>();
         r.rotationSpeed = 180.0f;
         r.isSelf = true;
       },
       start * AngleAxis(90.0f, y)},
      {"ZRotation world", [](GameObject& o) { o.AddComponent<ZRotation>().rotationSpeed = 180.0f; },
       AngleAxis(90.0f, z) * start},
      {"ZRotation self",
       [](GameObject& o) {
         ZRotation& r = o.AddComponent<ZRotation>();
         r.rotationSpeed = 180.0f;
         r.isSelf = true;
       },
       start * AngleAxis(90.0f, z)},
  };
  for (const Case& c : cases) {
    HeadlessRunner runner(1, kFrame);
    GameObject& o = CreateObject("Spinner");
    o.transform().SetRotation(start);
    c.add(o);
    runner.Step(32);
    EXPECT_LT(Angle(o.transform().rotation(), c.expected), 0.05f) << c.name;
  }
}

TEST(BillboardTest, FacesTheMainCameraUpsideDown) {
  HeadlessRunner runner(1, kFrame);
  GameObject& sign = CreateObject("Sign");
  sign.AddComponent<Billboard>();
  runner.Step();  // no camera: left as it is
  EXPECT_LT(Angle(sign.transform().rotation(), IdentityQuat()), 1e-3f);

  GameObject& cam = CreateObject("Main Camera");
  cam.transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
  cam.AddComponent<Camera>();
  runner.Step();
  EXPECT_NEAR(glm::length(sign.transform().forward() - Vec3(0, 0, -1)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(sign.transform().up() - Vec3(0, -1, 0)), 0.0f, 1e-4f);
}

TEST(XMoveTest, SwingsBetweenItsLocalBounds) {
  HeadlessRunner runner(1, kFrame);
  GameObject& parent = CreateObject("Track");
  parent.transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
  GameObject& o = CreateObject("Mover", &parent.transform());
  XMove& move = o.AddComponent<XMove>();
  move.randomDirection = false;
  move.minX = -1.0f;
  move.maxX = 1.0f;
  move.moveDuration = 0.5f;  // two units a second
  const float step = kFrame / move.moveDuration;

  float lo = 0.0f, hi = 0.0f;
  int turns = 0, dir = move.moveDirection();
  for (int i = 0; i < 64 * 3; ++i) {
    runner.Step();
    float x = o.transform().localPosition().x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    if (move.moveDirection() != dir) ++turns, dir = move.moveDirection();
    ASSERT_NEAR(o.transform().position().x, 10.0f + x, 1e-4f);
  }
  EXPECT_GE(hi, 1.0f);
  EXPECT_LE(hi, 1.0f + step + 1e-4f);
  EXPECT_LE(lo, -1.0f);
  EXPECT_GE(lo, -1.0f - step - 1e-4f);
  EXPECT_EQ(turns, 3);  // at 0.5 s, 1.5 s and 2.5 s
}

TEST(XMoveTest, RandomStartGoesRightFourTimesInFive) {
  HeadlessRunner runner(7, kFrame);
  std::vector<XMove*> movers;
  for (int i = 0; i < 500; ++i) {
    XMove& m = CreateObject("m").AddComponent<XMove>();
    m.minX = -10.0f;  // wide bounds, so the first frame's step turns nobody around
    m.maxX = 10.0f;
    movers.push_back(&m);
  }
  runner.Step();
  auto right =
      std::count_if(movers.begin(), movers.end(), [](XMove* m) { return m->moveDirection() == 1; });
  EXPECT_GT(right, 360);  // expected 400, sd about 9
  EXPECT_LT(right, 440);
}

TEST(DirectionTest, EasesTowardTheMovementAndHoldsWhileStill) {
  HeadlessRunner runner(1, kFrame);
  GameObject& o = CreateObject("Runner");
  Direction& slow = o.AddComponent<Direction>();
  Direction& quick = o.AddComponent<Direction>();
  quick.delay = kFrame;  // follows the last frame's movement at once
  runner.Step();
  EXPECT_EQ(slow.direction, Vec3(0.0f));

  auto moveFor = [&](const Vec3& perFrame, int frames) {
    for (int i = 0; i < frames; ++i) {
      o.transform().Translate(perFrame, Space::World);
      runner.Step();
    }
  };
  moveFor(Vec3(0.1f, 0.0f, 0.0f), 1);
  EXPECT_NEAR(glm::length(slow.direction - Vec3(1, 0, 0)), 0.0f, 1e-5f);

  moveFor(Vec3(0.0f), 10);  // standing still keeps the heading of the slow one
  EXPECT_NEAR(glm::length(slow.direction - Vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(quick.direction, Vec3(0.0f));

  // It blends toward the raw displacement, so a step of one unit a frame turns it within seconds.
  moveFor(Vec3(0.0f, 0.0f, 1.0f), 1);
  EXPECT_GT(slow.direction.x, 0.9f);  // barely turned after one frame
  EXPECT_NEAR(glm::length(quick.direction - Vec3(0, 0, 1)), 0.0f, 1e-5f);
  moveFor(Vec3(0.0f, 0.0f, 1.0f), 64 * 3);
  EXPECT_GT(slow.direction.z, 0.99f);
  EXPECT_NEAR(glm::length(slow.direction), 1.0f, 1e-5f);
}

}  // namespace
