// Transforms, refs, events, templates, scenes and the generator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/headless/runner.h"

using namespace eng;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct Counter : Component {
  static inline int awakes = 0, destroys = 0;
  int value = 0;
  void Awake() override { ++awakes; }
  void OnDestroy() override { ++destroys; }
};

// A family of classes for lookups by type: derived, unrelated, and an interface beside Component,
// one of them with Component not first among its bases.
struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
struct Iface {
  virtual ~Iface() = default;
  int mark = 7;
};
struct Both : Component, Iface {};
struct Shifted : Iface, Base {};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { SetLogToStderr(false); }
  void TearDown() override { SetLogToStderr(true); }
  HeadlessRunner runner;
};
}  // namespace

TEST_F(SceneTest, EulerConventions) {
  // Z, then X, then Y; a yaw of +90 turns forward to +x; pitch +90 turns forward down.
  ExpectNear(Euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0));
  ExpectNear(Euler(90, 0, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0));
  ExpectNear(Euler(0, 0, 90) * Vec3(1, 0, 0), Vec3(0, 1, 0));
  Quat q = Euler(30, 45, 60);
  ExpectNear(q * Vec3(1, 2, 3),
             Euler(0, 45, 0) * (Euler(30, 0, 0) * (Euler(0, 0, 60) * Vec3(1, 2, 3))));
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 180, 0), Vec3(350, 5, 270), Vec3(45, 300, 0)}) {
    Vec3 back = EulerAngles(Euler(e));
    EXPECT_LT(Angle(Euler(back), Euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(LookRotation(Vec3(1, 0, 0)) * Vec3(0, 0, 1), Vec3(1, 0, 0));
  EXPECT_NEAR(Angle(RotateTowards(IdentityQuat(), Euler(0, 90, 0), 30.0f), IdentityQuat()), 30.0f,
              0.01f);
}

TEST_F(SceneTest, WorldAndLocalPoses) {
  GameObject& a = CreateObject("a");
  GameObject& b = CreateObject("b", &a.transform());
  a.transform().SetPosition(Vec3(1, 2, 3));
  a.transform().SetRotation(Euler(0, 90, 0));
  a.transform().SetLocalScale(Vec3(2));
  b.transform().SetLocalPosition(Vec3(0, 0, 1));
  ExpectNear(b.transform().position(), Vec3(3, 2, 3));
  b.transform().SetPosition(Vec3(1, 2, 5));
  ExpectNear(b.transform().localPosition(), Vec3(-1, 0, 0));
  uint32_t v = b.transform().version();
  a.transform().SetPosition(Vec3(0));
  EXPECT_GT(b.transform().version(), v);  // an ancestor's move counts
  // Re-parenting keeps the world pose.
  Vec3 wp = b.transform().position();
  b.transform().SetParent(nullptr);
  ExpectNear(b.transform().position(), wp);
  EXPECT_EQ(b.transform().Find(""), &b.transform());
  b.transform().SetParent(&a.transform(), false);
  EXPECT_EQ(a.transform().Find("b"), &b.transform());
  EXPECT_EQ(a.transform().Find("c"), nullptr);
}

TEST_F(SceneTest, FindingComponents) {
  GameObject& root = CreateObject("root");
  GameObject& mid = CreateObject("mid", &root.transform());
  GameObject& leaf = CreateObject("leaf", &mid.transform());
  Counter& c = leaf.AddComponent<Counter>();
  EXPECT_EQ(root.GetComponentInChildren<Counter>(), &c);
  EXPECT_EQ(leaf.GetComponentInParent<Counter>(), &c);
  mid.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Counter>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Counter>(true), &c);
  EXPECT_EQ(root.GetComponentsInChildren<Counter>(true).size(), 1u);
  EXPECT_EQ(c.GetComponentInParent<Counter>(), nullptr);  // its object is inactive
}

// Lookups learn once per class whether it is the type asked for; asked again and across objects
// holding other mixes of the family, each must still find exactly what a dynamic_cast finds.
TEST_F(SceneTest, FindingComponentsByTypeAcrossAClassFamily) {
  GameObject& a = CreateObject("a");
  Other& other = a.AddComponent<Other>();
  Derived& derived = a.AddComponent<Derived>();
  Base& base = a.AddComponent<Base>();
  Both& both = a.AddComponent<Both>();
  GameObject& b = CreateObject("b");
  Base& onlyBase = b.AddComponent<Base>();
  Shifted& shifted = b.AddComponent<Shifted>();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(a.GetComponent<Base>(), &derived);
    EXPECT_EQ(a.GetComponent<Derived>(), &derived);
    EXPECT_EQ(a.GetComponent<Other>(), &other);
    EXPECT_EQ(a.GetComponent<Iface>(), static_cast<Iface*>(&both));
    std::vector<Base*> bases;
    a.GetComponents(bases);
    EXPECT_EQ(bases, (std::vector<Base*>{&derived, &base}));
    EXPECT_EQ(b.GetComponent<Derived>(), nullptr);
    EXPECT_EQ(b.GetComponent<Other>(), nullptr);
    EXPECT_EQ(b.GetComponent<Base>(), &onlyBase);
    std::vector<Base*> bBases;
    b.GetComponents(bBases);
    ASSERT_EQ(bBases.size(), 2u);
    EXPECT_EQ(bBases[1], static_cast<Base*>(&shifted));
    std::vector<Iface*> ifaces;
    b.GetComponents(ifaces);
    ASSERT_EQ(ifaces.size(), 1u);
    EXPECT_EQ(ifaces[0]->mark, 7);
    EXPECT_EQ(ifaces[0], static_cast<Iface*>(&shifted));
  }
  EXPECT_TRUE(ComponentIsExactly<Base>(base));
  EXPECT_FALSE(ComponentIsExactly<Base>(derived));
  EXPECT_FALSE(ComponentIsExactly<Derived>(base));
  EXPECT_TRUE(ComponentIsExactly<Shifted>(shifted));
}

TEST_F(SceneTest, RefReadsEmptyAfterSweepAndSlotReuse) {
  GameObject& o = CreateObject("o");
  Counter& c = o.AddComponent<Counter>();
  Ref<GameObject> ro(o);
  Ref<Counter> rc(c);
  Destroy(o);
  EXPECT_TRUE(ro && rc);
  runner.Step();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc);
  GameObject& fresh = CreateObject("fresh");  // may take the freed slot
  EXPECT_FALSE(ro);
  EXPECT_EQ(Ref<GameObject>(fresh).get(), &fresh);
}

TEST_F(SceneTest, RefsHoldAcrossTheHandleTablesBlocks) {
  // Enough objects for several blocks of slots; every other one goes, and its slot is reused.
  constexpr int kCount = 3 * static_cast<int>(detail::HandleTable::kBlockSize) + 6;
  std::vector<Ref<GameObject>> refs;
  for (int i = 0; i < kCount; ++i) refs.emplace_back(CreateObject("o"));
  for (int i = 0; i < kCount; i += 2) Destroy(*refs[static_cast<size_t>(i)]);
  runner.Step();
  for (int i = 0; i < kCount; ++i)
    ASSERT_EQ(static_cast<bool>(refs[static_cast<size_t>(i)]), i % 2 == 1) << i;
  GameObject& fresh = CreateObject("fresh");
  EXPECT_EQ(Ref<GameObject>(fresh).get(), &fresh);
  for (int i = 0; i < kCount; i += 2) EXPECT_FALSE(refs[static_cast<size_t>(i)]) << i;
  ASSERT_TRUE(refs.back());  // the last of an even count stays
  EXPECT_EQ(refs.back()->name(), "o");
}

TEST_F(SceneTest, EventsToleranceDuringRaise) {
  Event<int> ev;
  std::vector<std::string> calls;
  Connection late;
  Connection b;
  Connection a = ev.Subscribe([&](int x) {
    calls.push_back("a" + std::to_string(x));
    b.Disconnect();         // b no longer runs in this raise
    if (!late.connected())  // joins during the raise: first runs on the next one
      late = ev.Subscribe([&](int y) { calls.push_back("late" + std::to_string(y)); });
  });
  b = ev.Subscribe([&](int x) { calls.push_back("b" + std::to_string(x)); });
  Connection c = ev.Subscribe([&](int x) {
    calls.push_back("c" + std::to_string(x));
    c.Disconnect();  // leaving from inside its own call
  });
  ev.Raise(1);
  ev.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1", "a2", "late2"}));
  {
    Connection scoped = ev.Subscribe([&](int) { calls.push_back("scoped"); });
  }
  calls.clear();
  a.Disconnect();
  ev.Raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"late3"}));
}

TEST_F(SceneTest, TemplatesByPath) {
  Resources::Register("Prefabs/Test/Thing0", [](GameObject& root) {
    root.AddComponent<Counter>().value = 7;
    CreateObject("Child", &root.transform()).AddComponent<Counter>().value = 8;
  });
  EXPECT_FALSE(Resources::Load("Prefabs/Test/Missing"));
  EXPECT_NE(RecentLog(1).find("Prefabs/Test/Missing"), std::string::npos);
  EXPECT_EQ(Instantiate(Resources::Load("Prefabs/Test/Missing")), nullptr);
  GameObject& parent = CreateObject("parent");
  int before = Counter::awakes;
  GameObject* a = Instantiate(Resources::Load("Prefabs/Test/Thing0"), &parent.transform());
  GameObject* b = Instantiate(Resources::Load("Prefabs/Test/Thing0"), &parent.transform());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name(), "Thing0");
  EXPECT_NE(a, b);
  EXPECT_EQ(Counter::awakes - before, 4);
  EXPECT_EQ(a->GetComponentInChildren<Counter>()->value, 7);
  EXPECT_EQ(a->transform().Find("Child")->gameObject().GetComponent<Counter>()->value, 8);
  EXPECT_EQ(parent.transform().childCount(), 2u);
}

TEST_F(SceneTest, SceneLoadReplacesAtEndOfFrameKeepingPersistentObjects) {
  static int builds = 0;
  SceneManager::Register(5, [] {
    ++builds;
    CreateObject("level").AddComponent<Counter>();
  });
  runner.engine().LoadSceneNow(5);
  Ref<GameObject> level(runner.engine().scene().Find("level"));
  GameObject& keep = CreateObject("keep");
  DontDestroyOnLoad(keep);
  int loaded = -1;
  Connection c = SceneManager::sceneLoaded().Subscribe([&](int i) { loaded = i; });
  int destroys = Counter::destroys;
  SceneManager::LoadScene(5);
  EXPECT_TRUE(level);  // not yet
  runner.Step();
  EXPECT_FALSE(level);
  EXPECT_EQ(Counter::destroys - destroys, 1);
  EXPECT_EQ(loaded, 5);
  EXPECT_EQ(builds, 2);
  EXPECT_NE(runner.engine().scene().Find("keep"), nullptr);
  EXPECT_NE(runner.engine().scene().Find("level"), nullptr);
  SceneManager::LoadScene(99);  // unknown: logged, nothing happens
  runner.Step();
  EXPECT_NE(runner.engine().scene().Find("level"), nullptr);
}

TEST_F(SceneTest, RandomIsSeededAndRespectsItsEnds) {
  Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 5));
  Random::Seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 5), first[static_cast<size_t>(i)]);
  bool sawFour = false;
  for (int i = 0; i < 1000; ++i) {
    int v = Random::Range(0, 5);
    ASSERT_TRUE(v >= 0 && v < 5);
    sawFour |= v == 4;
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_TRUE(f >= -1.0f && f <= 1.0f);
  }
  EXPECT_TRUE(sawFour);
  EXPECT_EQ(Random::Range(3, 3), 3);
  EXPECT_EQ(Random::Range(3, 1), 3);
}

namespace {
// Answers "Hide" later: keeps the callback the message carried and calls it when told to.
struct Handshake : Component {
  std::vector<std::string> seen;
  MessageCallback pending;
  void OnMessage(std::string_view name, const MessageArg& arg) override {
    seen.emplace_back(name);
    if (const auto* cb = std::get_if<MessageCallback>(&arg)) pending = *cb;
  }
};
}  // namespace

namespace {
struct LateHandshake : Handshake {};  // takes messages through its base's handler
}  // namespace

// Messages skip the components that do not take them, by their place on the object: places
// move when a component before them goes, and an object may have more components than there
// are places to mark.
TEST_F(SceneTest, MessagesReachEveryTakerWhereverItStandsOnItsObject) {
  GameObject& o = CreateObject("crowd");
  std::vector<Counter*> plain;
  std::vector<Handshake*> takers;
  for (int i = 0; i < 70; ++i) {
    if (i == 1 || i == 40 || i == 64 || i == 69)
      takers.push_back(i == 40 ? &o.AddComponent<LateHandshake>() : &o.AddComponent<Handshake>());
    else
      plain.push_back(&o.AddComponent<Counter>());
  }
  o.SendMessage("One");
  // Every taker moves toward the front: the one at 64 into the marked places, by two.
  Destroy(*plain[0]);
  Destroy(*plain.back());
  Destroy(*plain[50]);
  runner.Step();
  o.SendMessage("Two");
  for (size_t i = 0; i < takers.size(); ++i)
    EXPECT_EQ(takers[i]->seen, (std::vector<std::string>{"One", "Two"})) << i;
}

TEST_F(SceneTest, NamedMessagesReachEveryComponentAndCanCarryACallback) {
  GameObject& parent = CreateObject("parent");
  GameObject& child = CreateObject("child", &parent.transform());
  Handshake& a = child.AddComponent<Handshake>();
  Handshake& b = child.AddComponent<Handshake>();
  b.SetEnabled(false);  // switched-off components hear messages too
  Handshake& up = parent.AddComponent<Handshake>();
  int answers = 0;
  child.SendMessage("Hide", MessageCallback([&](bool done) { answers += done ? 1 : 100; }));
  EXPECT_EQ(a.seen, std::vector<std::string>{"Hide"});
  EXPECT_EQ(b.seen, std::vector<std::string>{"Hide"});
  EXPECT_TRUE(up.seen.empty()) << "SendMessage stays on its object";
  EXPECT_EQ(answers, 0) << "nothing answers until the receiver decides";
  ASSERT_TRUE(a.pending);
  a.pending(true);
  EXPECT_EQ(answers, 1);
  child.SendMessageUpwards("Shown", 3);
  EXPECT_EQ(up.seen, std::vector<std::string>{"Shown"});
  EXPECT_EQ(a.seen.back(), "Shown");
}
