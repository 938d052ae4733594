// The pool: preload order, reuse of free instances only, growth, destroy-all.
#include <gtest/gtest.h>

#include "engine/headless/runner.h"
#include "toolkit/object_pool.h"

using namespace eng;

namespace {
// Drives an object pool through its public calls, with templates 0 (Spark) and 1 (Burst)
// registered before each test. MakePool wakes the pool only after its fields are set, so
// preloading sees them. An instance counts as free while it is inactive, so the tests take one out
// of circulation by activating it.
class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::Register("Test/Pool/Spark", [](GameObject&) {});
    Resources::Register("Test/Pool/Burst", [](GameObject&) {});
  }
  ObjectPool& MakePool(bool preload) {
    GameObject& o = CreateObject("pool");
    o.SetActive(false);  // set the fields before it wakes, like a scene would
    ObjectPool& p = o.AddComponent<ObjectPool>();
    p.prefabs = {Resources::Load("Test/Pool/Spark"), Resources::Load("Test/Pool/Burst")};
    p.autoPreload = preload;
    o.SetActive(true);
    return p;
  }
  HeadlessRunner runner;
};
}  // namespace

TEST_F(ObjectPoolTest, PreloadsEachTemplateInOrderAndGrowsByOne) {
  ObjectPool& pool = MakePool(true);
  ASSERT_EQ(pool.count(), 40);
  for (int i = 0; i < 40; ++i) {
    GameObject* o = pool.list()[static_cast<size_t>(i)].get();
    EXPECT_EQ(o->name(), i < 20 ? "Spark" : "Burst");
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->transform().parent(), &pool.transform());
  }
  // Each call must return a free Burst, and activating it forces the next call to find another.
  // Twenty rounds use up all twenty, so the 21st request has to create one.
  for (int i = 0; i < 20; ++i) pool.Pool(1)->SetActive(true);
  GameObject* extra = pool.Pool(1);
  EXPECT_EQ(pool.count(), 41);
  EXPECT_EQ(extra->name(), "Burst");
  EXPECT_FALSE(extra->activeSelf());
  EXPECT_EQ(extra->transform().parent(), &pool.transform());
  // A free instance is reused, an active one never.
  GameObject* spark = pool.Pool(0);
  EXPECT_EQ(spark, pool.list()[0].get());
  spark->SetActive(true);
  EXPECT_EQ(pool.Pool(0), pool.list()[1].get());
}

TEST_F(ObjectPoolTest, DestroyRemoveAndOnDemandCreation) {
  ObjectPool& pool = MakePool(false);
  EXPECT_EQ(pool.count(), 0);
  GameObject* a = pool.PoolFirstPrefab();
  EXPECT_EQ(pool.count(), 1);
  pool.Remove(*a);
  EXPECT_EQ(pool.count(), 0);
  pool.Pool(0);
  pool.Pool(1);
  pool.DestroyObjects();
  // The list is empty as soon as the call returns, before any frame has run.
  EXPECT_EQ(pool.count(), 0);
  runner.Step();
  GameObject* fresh = pool.Pool(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(pool.count(), 1);
  pool.DestroyObject(*fresh);
  EXPECT_EQ(pool.count(), 0);
  // With the pool empty again, this has to create its instance too.
  EXPECT_NE(pool.PoolRandomly(), nullptr);
}
