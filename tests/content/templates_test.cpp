// Every template path the game loads exists and builds what its users look for, and the tuning
// tables keep the rules that make the mine work (full bags, at least six growing worker levels).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "audio/sound_templates.h"
#include "content/paths.h"
#include "content/register.h"
#include "content/shaft.h"
#include "content/tuning.h"
#include "core/level_controller.h"
#include "engine/headless/game_runner.h"
#include "mine/bag_view.h"
#include "mine/collection_box_view.h"
#include "mine/ladder_collider.h"
#include "mine/lift_follower_view.h"
#include "mine/minable_part_view.h"
#include "mine/player_view.h"
#include "mine/shaft_view.h"
#include "mine/tool_view.h"
#include "mine/worker_player_view.h"
#include "platform/animation.h"
#include "platform/ui.h"
#include "toolkit/particle_effect.h"
#include "upgrades/point_pop_up_view.h"

using namespace eng;
using namespace content;
namespace tuning = content::tuning;

namespace {

// Builds every template in one list and checks the result, then checks the size and mesh sharing
// of a shaft and the number rules of the tuning tables. Each Expect pairs a path with a test to
// run on the object built from it. Every() makes the list from the path constants and the tuning
// tables, so a new row in a gear table also demands a template with the matching number. The
// template tests start a runner and call RegisterAll() before they load anything; the tuning test
// reads the tables alone.
struct Expect {
  std::string path;
  std::function<bool(GameObject&)> check;
};

// T has to be named at the call, as in Has<SoundManager>(), because no parameter lets the compiler
// deduce it.
template <class T>
std::function<bool(GameObject&)> Has() {
  return [](GameObject& o) { return o.GetComponentInChildren<T>(true) != nullptr; };
}

std::vector<Expect> Every() {
  std::vector<Expect> all;
  for (int v = 0; v < kShaftVariants; ++v)
    all.push_back({Paths::Numbered(Paths::ShaftPrefix, v), [](GameObject& o) {
                     // The component pointer is tested first, so a shaft without a ShaftView fails
                     // the check instead of crashing it. The rest are the links that must be set
                     // on the view.
                     auto* s = o.GetComponent<ShaftView>();
                     return s && s->ladderCollider && s->collectionBoxView && s->minablePartView &&
                            s->liftPosition && s->workerSpawnPoint && s->levelUpText &&
                            s->topLadder && s->bottomSoil && s->levelUpNotification &&
                            s->newShaftButton;
                   }});
  all.push_back({Paths::Worker, [](GameObject& o) {
                   auto* w = o.GetComponent<WorkerPlayerView>();
                   // Both views must sit on the root object itself, while the bag, tool and
                   // animator may be further down.
                   return w && o.GetComponent<PlayerView>() && o.layer() == 7 &&
                          o.GetComponentInChildren<BagView>(true) &&
                          o.GetComponentInChildren<ToolView>(true) &&
                          o.GetComponentInChildren<Animator>(true) &&
                          !o.GetComponentInChildren<Collider>(true);  // touches no trigger
                 }});
  // The bound is inclusive and the count starts at 0, so there is one more environment template
  // than kEnvironmentCount says.
  for (int e = 0; e <= tuning::kEnvironmentCount; ++e)
    all.push_back({Paths::Numbered(Paths::EnvironmentPrefix, e), Has<EnvironmentView>()});
  // Gear templates are numbered from 1 but table rows from 0, so axe 1 is compared with Axes()[0].
  // The check runs after this loop has ended, which is why n is captured by value.
  for (size_t n = 1; n <= tuning::Axes().size(); ++n)
    all.push_back({Paths::Numbered(Paths::AxePrefix, static_cast<int>(n)), [n](GameObject& o) {
                     auto* t = o.GetComponent<ToolView>();
                     // The capacity is held both in the template and in the table, and the two
                     // must agree exactly.
                     return t && t->capacity == tuning::Axes()[n - 1].capacity;
                   }});
  for (size_t n = 1; n <= tuning::Bags().size(); ++n)
    all.push_back({Paths::Numbered(Paths::BagPrefix, static_cast<int>(n)), [n](GameObject& o) {
                     auto* b = o.GetComponent<BagView>();
                     return b && b->gold && b->capacity == tuning::Bags()[n - 1].capacity;
                   }});
  // Each lift row needs two templates: the working lift, with at least four stages and the row's
  // capacity, and a showcase that only has to contain something.
  for (size_t n = 1; n <= tuning::Lifts().size(); ++n) {
    all.push_back({Paths::Numbered(Paths::LiftPrefix, static_cast<int>(n)), [n](GameObject& o) {
                     auto* l = o.GetComponent<LiftFollowerView>();
                     return l && l->stages.size() >= 4 && l->holder && l->particlePoint &&
                            l->capacity == tuning::Lifts()[n - 1].capacity;
                   }});
    all.push_back({Paths::Numbered(Paths::LiftShowcasePrefix, static_cast<int>(n)),
                   [](GameObject& o) { return o.transform().childCount() > 0; }});
  }
  for (const char* p : {Paths::Sparks, Paths::GoldBurst})
    all.push_back({p, [](GameObject& o) {
                     return o.GetComponent<ParticleSystem>() && o.GetComponent<ParticleEffect>();
                   }});
  for (const char* p : {Paths::PointPopUp, Paths::SoldPopUp})
    all.push_back({p, [](GameObject& o) {
                     auto* v = o.GetComponent<PointPopUpView>();
                     return v && v->text;
                   }});
  all.push_back({SoundPaths::SoundManager, Has<SoundManager>()});
  return all;
}

}  // namespace

TEST(Templates, EveryPathExistsAndBuildsWhatItsUsersNeed) {
  GameRunner runner;
  RegisterAll();
  for (const Expect& e : Every()) {
    SCOPED_TRACE(e.path);
    // These are assertions because the lines below use the loaded object. The first failure ends
    // the test, and the trace names the path it stopped at.
    ASSERT_TRUE(Resources::Exists(e.path));
    GameObject* o = Instantiate(Resources::Load(e.path));
    ASSERT_NE(o, nullptr);
    // An instance is named after the last part of its path, so "Prefabs/Workers/Worker" gives
    // "Worker". A path without a slash works too: rfind returns npos, and adding 1 wraps it to 0,
    // which keeps the whole string.
    EXPECT_EQ(o->name(), e.path.substr(e.path.rfind('/') + 1));
    EXPECT_TRUE(e.check(*o));
    Destroy(*o);
  }
  // A frame is run after all the templates have been built and destroyed.
  runner.Step();
  for (int s = 0; s <= 2; ++s) EXPECT_TRUE(SceneManager::Exists(s)) << s;
}

// A shaft is built 100 times over in a deep mine: it stays a few dozen objects, and its meshes
// are shared between copies so the renderer instances them.
TEST(Templates, AShaftIsFewObjectsWithSharedMeshes) {
  GameRunner runner;
  RegisterAll();
  GameObject* a = Instantiate(Resources::Load(Paths::Numbered(Paths::ShaftPrefix, 0)));
  GameObject* b = Instantiate(Resources::Load(Paths::Numbered(Paths::ShaftPrefix, 0)));
  ASSERT_TRUE(a && b);
  // A std::function is used because the lambda calls itself, which an auto variable cannot do in
  // its own initializer. Each call counts its own node as 1 and adds its children, so a root with
  // two leaves gives 3.
  std::function<int(Transform&)> count = [&](Transform& t) {
    int n = 1;
    for (Transform* c : t.children()) n += count(*c);
    return n;
  };
  EXPECT_LE(count(a->transform()), 42);  // with the box's shadow and three glints in the rock
  std::vector<MeshRenderer*> ra = a->GetComponentsInChildren<MeshRenderer>(true);
  std::vector<MeshRenderer*> rb = b->GetComponentsInChildren<MeshRenderer>(true);
  // Equal lengths are asserted first, since the loop uses one index for both lists and pairs the
  // renderers by position.
  ASSERT_EQ(ra.size(), rb.size());
  for (size_t i = 0; i < ra.size(); ++i) EXPECT_EQ(ra[i]->mesh, rb[i]->mesh) << i;
}

TEST(Tuning, FullBagsGrowingLevelsAndAFirstLoadFromOneBag) {
  const auto& rows = tuning::WorkerAbilities();
  ASSERT_GE(rows.size(), 6u);
  bool six = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(rows[i].miners, 0);
    EXPECT_GT(rows[i].walkingSpeed, 0);
    EXPECT_GT(rows[i].miningSpeed, 0);
    // A remainder of 0 means whole strokes fill a worker exactly. With a yield of 5, a capacity of
    // 10 would pass and 12 would leave 2 and fail.
    EXPECT_EQ(std::fmod(static_cast<float>(rows[i].capacity), tuning::kWorkerAxeYield), 0.0f);
    // The first row has no row before it to compare with. Prices must rise strictly, while the
    // number of miners may stay the same from one level to the next.
    if (i > 0) {
      EXPECT_GT(rows[i].price, rows[i - 1].price);
      EXPECT_GE(rows[i].miners, rows[i - 1].miners);
    }
    // Once a row with exactly six miners is found the flag stays set, so any one row is enough.
    six = six || rows[i].miners == 6;
  }
  EXPECT_TRUE(six) << "a level with six workers";
  // Any axe fills any bag exactly, so "full" (exact equality) is always reached.
  for (const auto& bag : tuning::Bags())
    for (const auto& axe : tuning::Axes())
      EXPECT_EQ(std::fmod(bag.capacity, axe.capacity), 0.0f) << bag.capacity << " " << axe.capacity;
  // The loop goes over pointers, so the tables are not copied. Within each table both capacity and
  // price must rise strictly, so no item costs more without carrying more.
  for (auto* items : {&tuning::Axes(), &tuning::Bags(), &tuning::Lifts()})
    for (size_t i = 1; i < items->size(); ++i) {
      EXPECT_GT((*items)[i].capacity, (*items)[i - 1].capacity);
      EXPECT_GT((*items)[i].price, (*items)[i - 1].price);
    }
  const auto& prices = tuning::ShaftPrices();
  // The comparison starts with entries 1 and 2; how entry 0 relates to entry 1 is not checked.
  for (size_t i = 2; i < prices.size(); ++i) EXPECT_GT(prices[i], prices[i - 1]);
  // The first trip carries exactly one full starting bag; later trips at least two.
  EXPECT_EQ(tuning::kLiftBaseCapacity, tuning::Bags().front().capacity);
  EXPECT_GE(tuning::kLiftMinCapacity, 2 * tuning::kLiftBaseCapacity);
  // With the check above, the first lift in the table holds at least two full starting bags: if a
  // bag held 20, it would need 40 or more.
  EXPECT_EQ(tuning::Lifts().front().capacity, tuning::kLiftMinCapacity);
}
