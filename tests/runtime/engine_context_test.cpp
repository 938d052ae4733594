// The engine as one context: everything it keeps goes with it, so engines in sequence start clean,
// and references kept from an earlier engine never reach an object of a later one.
#include <gtest/gtest.h>

#include "engine/headless/runner.h"
#include "engine/runtime/context.h"
#include "platform/ui_sprites.h"

using namespace eng;

namespace {

struct Marker : Component {
  int value = 0;
};
struct Other : Component {};

struct Tally {
  int count = 0;
  static inline int destroyed = 0;
  ~Tally() { ++destroyed; }
};

}  // namespace

TEST(EngineContextTest, TwoEnginesInSequenceEachStartClean) {
  Ref<Marker> kept;
  Ref<GameObject> keptObject;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    HeadlessRunner runner(7);
    // Nothing of the previous engine is visible: templates, scenes, state, objects.
    EXPECT_FALSE(Resources::Exists("Prefabs/Thing"));
    EXPECT_FALSE(SceneManager::Exists(3));
    EXPECT_EQ(FindEngineState<Tally>(), nullptr);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(keptObject);
    EXPECT_EQ(Time::frameCount(), 0);

    Resources::Register("Prefabs/Thing", [](GameObject& root) { root.AddComponent<Marker>(); });
    SceneManager::Register(3, [] {
      GameObject* o = Instantiate(Resources::Load("Prefabs/Thing"));
      o->GetComponent<Marker>()->value = 5;
    });
    runner.engine().LoadSceneNow(3);
    GameObject* thing = runner.engine().scene().Find("Thing");
    ASSERT_NE(thing, nullptr);
    kept = thing->GetComponent<Marker>();
    keptObject = thing;
    EXPECT_EQ(kept->value, 5);
    EngineState<Tally>().count = 3;
    EXPECT_NE(Sprites::Get("white"), nullptr);  // the atlas is built per engine
    runner.Step(3);
  }
  EXPECT_FALSE(kept);  // its engine is gone
  EXPECT_EQ(Tally::destroyed, 2);
}

TEST(EngineContextTest, RefCastChecksTheTargetsType) {
  HeadlessRunner runner;
  GameObject& o = CreateObject("o");
  Marker& m = o.AddComponent<Marker>();
  Ref<Component> asComponent = Ref<Marker>(m);  // up: implicit
  EXPECT_EQ(RefCast<Marker>(asComponent).get(), &m);
  EXPECT_FALSE(RefCast<Other>(asComponent));  // not an Other: empty
  Ref<Component> none;
  EXPECT_FALSE(RefCast<Marker>(none));
  Destroy(o);
  runner.Step();
  EXPECT_FALSE(RefCast<Marker>(asComponent));  // gone: empty
}
