// Scene 0 started on a store that holds values no version of the game writes: it starts, plays
// and shows sane numbers, with every counter held inside what the game can use.
#include "tests/e2e/mine_fixture.h"

#include <climits>

#include "app/sim/report.h"
#include "content/tuning.h"
#include "core/constants.h"
#include "platform/ui.h"

namespace e2e {

class StoredValues : public MineFixture {};

TEST_F(StoredValues, OutOfRangeValuesStartASaneGame) {
  eng::Prefs::SetInt(Keys::shaftIndex, -7);
  eng::Prefs::SetInt(Keys::WorkerAbility(0), INT_MAX);
  eng::Prefs::SetInt(Keys::TutorialCycleIndex, INT_MAX);
  eng::Prefs::SetInt(Keys::Environment, 99);
  eng::Prefs::SetInt(Keys::Level, INT_MAX);
  eng::Prefs::SetInt(Keys::PrefabLevelIndex, INT_MAX);
  eng::Prefs::SetString(Keys::Axe, "Axe999999999999");
  eng::Prefs::SetInt(Keys::Lift, 5);  // a number where the game keeps text
  Start();
  Run(3.0);
  const sim::Report r = sim::Collect(*session);
  EXPECT_EQ(r.shafts, 1);
  const int top = static_cast<int>(content::tuning::WorkerAbilities().size());
  ASSERT_TRUE(Shaft(0).levelUpText);
  EXPECT_EQ(Shaft(0).levelUpText->text(), std::to_string(top));
  EXPECT_EQ(r.workers, content::tuning::WorkerAbilities().back().miners);
  // The miner still walks.
  const eng::Vec3 start = Pos();
  input.Stick(-1.0f, 0.0f);
  Run(1.0);
  EXPECT_GT(std::abs(Pos().x - start.x), 0.5f);
}

TEST_F(StoredValues, AShaftCountPastTheDeepestBuildsTheDeepest) {
  eng::Prefs::SetInt(Keys::shaftIndex, INT_MAX);
  Start();
  Frame();
  EXPECT_EQ(sim::Collect(*session).shafts, content::tuning::kMaxShafts + 1);
  EXPECT_FALSE(TapButton("NEW SHAFT")) << "no shaft past the deepest is for sale";
}

}  // namespace e2e
