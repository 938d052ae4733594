// The hook order of the frame, pinned: parent/child, enable/disable, instantiate and destroy inside
// hooks, frame phases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/runner.h"
#include "platform/engine.h"

using namespace eng;

namespace {

// Pins the order of engine callbacks by having test components and a frame module append a line to
// one shared log from each hook. A test builds objects, steps the runner and compares the drained
// log with the exact sequence expected. Draining empties the log, so each comparison covers only
// what happened since the last one, and a bare Take() throws away the lines of the setup. The log
// is a global that outlives each test, so the fixture clears it before the test body runs.
std::vector<std::string> g_log;

struct Recorder : Component {
  std::string tag;
  // The tag is read when a hook runs, not fixed here, so a test can still rename a recorder whose
  // Awake has not run yet.
  explicit Recorder(std::string t) : tag(std::move(t)) {}
  void Awake() override { g_log.push_back(tag + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
  void Start() override { g_log.push_back(tag + ".Start"); }
  void Update() override { g_log.push_back(tag + ".Update"); }
  void FixedUpdate() override { g_log.push_back(tag + ".FixedUpdate"); }
  void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

// Spawns a child template in its first Update and destroys a target in its second.
struct Spawner : Component {
  Ref<GameObject> victim;
  int frames = 0;
  void Update() override {
    ++frames;
    // Parenting the new object to the spawner lets the test reach it as the host's first child.
    if (frames == 1) Instantiate(Resources::Load("Test/Spawned"), &transform());
    if (frames == 2 && victim) Destroy(*victim);
    // Logged last, so whatever Instantiate runs before returning shows up ahead of this line.
    g_log.push_back("spawner.Update" + std::to_string(frames));
  }
};

// Switches another object on or off from its own OnEnable: a walk inside a walk.
struct Switcher : Recorder {
  using Recorder::Recorder;
  Ref<GameObject> other;
  bool on = true;
  void OnEnable() override {
    // Logging comes before the switch, so the hooks of the other object's tree follow this
    // component's own line.
    Recorder::OnEnable();
    if (other) other->SetActive(on);
  }
};

struct PhaseModule : FrameModule {
  void Input() override { g_log.push_back("module.Input"); }
  void PhysicsStep(float) override { g_log.push_back("module.PhysicsStep"); }
  void Animate(float, float) override { g_log.push_back("module.Animate"); }
  void Render() override { g_log.push_back("module.Render"); }
};

// Its two waits show where in a frame each kind resumes: NextFrame after Update and before
// Animate, EndOfFrame after Render.
struct RoutineProbe : Component {
  Routine Body() {
    g_log.push_back("routine.first");
    co_await NextFrame{};
    g_log.push_back("routine.next");
    co_await EndOfFrame{};
    g_log.push_back("routine.endOfFrame");
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    SetLogToStderr(false);
  }
  void TearDown() override { SetLogToStderr(true); }
  HeadlessRunner runner{1, 0.02f};  // one physics step per frame
};

std::vector<std::string> Take() {
  auto out = std::move(g_log);
  // A moved-from vector is valid but its contents are unspecified; the clear guarantees that the
  // next log starts empty.
  g_log.clear();
  return out;
}

}  // namespace

TEST_F(LifecycleTest, BuildThenFramesThenDisableThenDestroy) {
  GameObject* parent = nullptr;
  // Hooks wait until the build function returns, which is why Awake logs "P" although the recorder
  // was constructed with "p".
  BuildScope([&] {
    parent = &CreateObject("parent");
    parent->AddComponent<Recorder>("p").tag = "P";  // set after AddComponent, seen by Awake
    GameObject& child = CreateObject("child", &parent->transform());
    child.AddComponent<Recorder>("c");
  });
  EXPECT_EQ(Take(), (std::vector<std::string>{"P.Awake", "P.OnEnable", "c.Awake", "c.OnEnable"}));

  runner.Step();
  // Each phase passes over both objects, parent first, before the next phase begins.
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"P.Start", "c.Start", "P.FixedUpdate", "c.FixedUpdate",
                                      "P.Update", "c.Update", "P.LateUpdate", "c.LateUpdate"}));

  parent->SetActive(false);
  // Disabling goes child first, the reverse of the enabling order checked below.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable", "P.OnDisable"}));
  runner.Step();
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"P.OnEnable", "c.OnEnable"}));

  Ref<GameObject> ref(parent);
  Destroy(*parent);
  EXPECT_TRUE(ref);  // freed at the end of the frame, not at once
  runner.Step();
  auto log = Take();
  // Only the last four entries matter, because the objects still run their frame hooks before the
  // sweep. The sweep finishes the child, disable then destroy, before it touches the parent.
  std::vector<std::string> tail(log.end() - 4, log.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, WalksStartedFromHooksLeaveTheWalkUnderWayWhole) {
  // a (switches x on) > b (switches y off) > c; x > x1 > x2; y > y1, y2.
  auto chain = [](const char* name, std::vector<GameObject*>& out) {
    GameObject* parent = nullptr;
    for (int i = 0; i < 3; ++i) {
      GameObject& o =
          CreateObject(name + std::to_string(i), parent ? &parent->transform() : nullptr);
      // The new object becomes the parent for the next round, giving a0 > a1 > a2.
      out.push_back(parent = &o);
    }
  };
  std::vector<GameObject*> a, x;
  chain("a", a);
  chain("x", x);
  GameObject& y = CreateObject("y");
  for (const char* n : {"y1", "y2"}) CreateObject(n, &y.transform()).AddComponent<Recorder>(n);
  // Outside a build OnEnable runs inside AddComponent, while other is still empty, so adding a
  // Switcher switches nothing yet.
  auto& sa = a[0]->AddComponent<Switcher>("a0");
  a[1]->AddComponent<Switcher>("a1");
  a[2]->AddComponent<Recorder>("a2");
  for (size_t i = 0; i < 3; ++i) x[i]->AddComponent<Recorder>("x" + std::to_string(i));
  // The cast relies on the Switcher being the first component put on a[1].
  auto& sb = static_cast<Switcher&>(*a[1]->components()[0]);
  sa.other = x[0];
  sb.other = &y;
  sb.on = false;
  // Both chains go off while y stays on, so the walk below has something to enable in x and
  // something to disable in y.
  a[0]->SetActive(false);
  x[0]->SetActive(false);
  Take();
  a[0]->SetActive(true);
  // Each inner walk finishes before the outer one moves on: a0 brings up all of x, then a1 takes
  // down y, and a2 is still reached.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a0.OnEnable", "x0.OnEnable", "x1.OnEnable",
                                              "x2.OnEnable", "a1.OnEnable", "y1.OnDisable",
                                              "y2.OnDisable", "a2.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabled) {
  GameObject& o = CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>("r");  // outside a build: Awake and OnEnable at once
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  r.SetEnabled(false);
  // r is already disabled, so switching its object off must not log a second OnDisable.
  o.SetActive(false);
  GameObject& other = CreateObject("other");
  other.SetActive(false);
  // On an inactive object even Awake is held back; it runs when the object is first activated.
  other.AddComponent<Recorder>("x");
  EXPECT_TRUE(Take() == std::vector<std::string>{"r.OnDisable"});
  other.SetActive(true);
  runner.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.FixedUpdate",
                                              "x.Update", "x.LateUpdate"}));
}

// A build that switches off objects made before it: they leave the frame as a switch outside a
// build would take them out (children first); a component switched off on a live object too.
TEST_F(LifecycleTest, ABuildSwitchingOffOlderObjectsDisablesThem) {
  GameObject* parent = nullptr;
  Recorder* kept = nullptr;
  BuildScope([&] {
    parent = &CreateObject("parent");
    parent->AddComponent<Recorder>("p");
    CreateObject("child", &parent->transform()).AddComponent<Recorder>("c");
    GameObject& other = CreateObject("other");
    kept = &other.AddComponent<Recorder>("k");
    other.AddComponent<Recorder>("o");
  });
  runner.Step();
  Take();
  BuildScope([&] {
    parent->SetActive(false);
    kept->SetEnabled(false);
    CreateObject("new").AddComponent<Recorder>("n");
  });
  // The new object wakes first, and the switch-offs made inside the build follow, child before
  // parent.
  EXPECT_EQ(Take(), (std::vector<std::string>{"n.Awake", "n.OnEnable", "c.OnDisable", "p.OnDisable",
                                              "k.OnDisable"}));
  runner.Step();
  // The tags are single letters, so the first character tells whose hook ran; only n and o may
  // still take part.
  for (const std::string& call : Take()) EXPECT_TRUE(call[0] == 'n' || call[0] == 'o') << call;
  BuildScope([&] { parent->SetActive(true); });
  // Both objects woke in the first build, so coming back brings OnEnable without a second Awake.
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, InstantiateAndDestroyInsideHooks) {
  Resources::Register("Test/Spawned", [](GameObject& root) { root.AddComponent<Recorder>("s"); });
  GameObject& host = CreateObject("host");
  GameObject& victim = CreateObject("victim");
  victim.AddComponent<Recorder>("v");
  // The victim's recorder is added before the spawner, and its Update also logs first in both
  // frames below.
  host.AddComponent<Spawner>().victim = &victim;
  Take();

  runner.Step();  // spawner instantiates: the new object wakes at once, starts next frame
  EXPECT_EQ(Take(), (std::vector<std::string>{"v.Start", "v.FixedUpdate", "v.Update", "s.Awake",
                                              "s.OnEnable", "spawner.Update1", "v.LateUpdate"}));
  ASSERT_EQ(host.transform().childCount(), 1u);
  EXPECT_EQ(host.transform().GetChild(0).gameObject().name(), "Spawned");

  runner.Step();  // spawner destroys the victim: it still runs this frame, then is swept
  EXPECT_EQ(Take(), (std::vector<std::string>{
                        "s.Start", "v.FixedUpdate", "s.FixedUpdate", "v.Update", "spawner.Update2",
                        "s.Update", "v.LateUpdate", "s.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, FramePhaseOrder) {
  PhaseModule mod;
  runner.engine().AddModule(&mod);
  GameObject& o = CreateObject("o");
  o.AddComponent<Recorder>("r");
  auto& probe = o.AddComponent<RoutineProbe>();
  Take();
  // The body runs up to its first wait inside StartRoutine, before any frame is stepped.
  probe.StartRoutine(probe.Body());
  EXPECT_EQ(Take(), (std::vector<std::string>{"routine.first"}));
  runner.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"module.Input", "r.Start", "r.FixedUpdate",
                                              "module.PhysicsStep", "r.Update", "routine.next",
                                              "module.Animate", "r.LateUpdate", "module.Render",
                                              "routine.endOfFrame"}));
  // mod is a local while the runner belongs to the fixture and outlives it, so the engine's
  // pointer must be withdrawn before the test returns.
  runner.engine().RemoveModule(&mod);
}

TEST_F(LifecycleTest, TimeScaleZeroHoldsPhysics) {
  GameObject& o = CreateObject("o");
  o.AddComponent<Recorder>("r");
  Time::SetTimeScale(0.0f);
  runner.Step(3);
  auto log = Take();
  // At the normal scale each of these frames would hold one physics step; at zero there are none,
  // while Update still runs three times.
  EXPECT_EQ(std::count(log.begin(), log.end(), "r.FixedUpdate"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "r.Update"), 3);
  Time::SetTimeScale(1.0f);
}
