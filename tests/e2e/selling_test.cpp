// Selling at the lift's unloading spot, played through the joystick: a miner standing there sells
// each load as it arrives, once; a sale on the lift's way up leaves neither a hint nor a lift
// turned toward the cart; and the "SELL!" hints never show twice at once.
#include "tests/e2e/mine_fixture.h"

#include <functional>
#include <vector>

#include "content/tuning.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/selling_point_view.h"
#include "platform/render_data.h"

namespace L = content::layout;

namespace e2e {

namespace {

int Balance() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }
eng::GameObject& SellHint() { return *Level().sellingPointView->tutorial; }

// World labels reading "SELL!" that are shown now.
int SellLabels() {
  int n = 0;
  std::function<void(eng::GameObject&)> visit = [&](eng::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* t = o.GetComponent<eng::TextMesh>(); t && t->text == "SELL!") ++n;
    for (eng::Transform* c : o.transform().children()) visit(c->gameObject());
  };
  for (eng::GameObject* r : eng::Engine::Get().scene().roots()) visit(*r);
  return n;
}

// Degrees between the lift base's turn and a pose's.
float BaseOffFrom(const eng::Ref<eng::GameObject>& pose) {
  const eng::Quat a = Lift().liftBase->transform().localRotation();
  const eng::Quat b = pose->transform().localRotation();
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

}  // namespace

class Selling : public MineFixture {
 protected:
  // Every credit of the wallet after the start, as the increase it brought.
  void RecordCredits() {
    last_ = Balance();
    credits_ = StoreManager::OnPurchaseComplete().Subscribe([this](const std::string& id, bool) {
      if (id != Keys::VIRTUAL_CURRENCY) return;
      if (Balance() > last_) sales.push_back(Balance() - last_);
      last_ = Balance();
    });
  }
  std::vector<int> sales;

 private:
  int last_ = 0;
  eng::Connection credits_;
};

TEST_F(Selling, StandingOnTheSpotSellsEachArrivingLoadOnce) {
  Start();
  Frame();
  RecordCredits();
  // Onto the spot while the lift is down at the shafts, and stay there: the workers fill it.
  ASSERT_TRUE(WalkTo(L::kUnloadX));
  ASSERT_TRUE(Lift().isInShaftPosition);
  ASSERT_TRUE(Until([] { return Lift().trips() == 1; }, 300.0)) << "the arriving load stayed";
  EXPECT_EQ(sales, (std::vector<int>{static_cast<int>(content::tuning::kLiftBaseCapacity)}));
  ASSERT_TRUE(Until([] { return Lift().isInShaftPosition; }, 10.0));
  ASSERT_TRUE(Until([] { return Lift().trips() == 2; }, 300.0)) << "the next load stayed";
  Run(5.0);
  EXPECT_EQ(Lift().trips(), 2);
  EXPECT_EQ(sales, (std::vector<int>{static_cast<int>(content::tuning::kLiftBaseCapacity),
                                     static_cast<int>(content::tuning::kLiftMinCapacity)}));
  EXPECT_NEAR(Pos().x, L::kUnloadX, 0.3f) << "the miner stayed on the spot";
}

TEST_F(Selling, ASaleOnTheWayUpLeavesNoHintAndTheLiftTurnsBack) {
  eng::Prefs::SetInt(Keys::TutorialCycleIndex, 1);  // past the walk-through: the hint is in use
  Start();
  ASSERT_TRUE(WalkTo(L::kUnloadX - 1.8f));
  ASSERT_TRUE(Until([] { return !Lift().isInShaftPosition; }, 300.0));
  // Onto the spot while the lift rises: sold before it arrives.
  bool arrivedLoaded = false;
  ASSERT_TRUE(Until([] { return Lift().trips() == 1; }, 10.0,
                    [&] {
                      arrivedLoaded = arrivedLoaded || Lift().waitingToUnload();
                      input.Stick(Pos().x < L::kUnloadX ? -1.0f : 1.0f, 0.0f);
                    }));
  ASSERT_FALSE(arrivedLoaded) << "the sale should happen on the way up";
  ASSERT_TRUE(WalkTo(L::kUnloadX - 1.8f));
  ASSERT_TRUE(Until([] { return Lift().isInShaftPosition; }, 10.0));
  Run(3.0);  // down at the starting shaft
  EXPECT_FALSE(SellHint().activeSelf()) << "nothing is waiting to be sold";
  EXPECT_EQ(SellLabels(), 0);
  EXPECT_LT(BaseOffFrom(Lift().shaftPosition), 1.0f) << "the lift base still faces the cart";

  // The next load arrives: the hint shows and the base turns to the cart; the sale hides it.
  ASSERT_TRUE(Until([] { return Lift().waitingToUnload(); }, 300.0));
  EXPECT_TRUE(SellHint().activeSelf());
  EXPECT_EQ(SellLabels(), 1);
  Run(2.5);
  EXPECT_LT(BaseOffFrom(Lift().sellPosition), 1.0f);
  ASSERT_TRUE(Until([] { return Lift().trips() == 2; }, 10.0,
                    [&] { input.Stick(Pos().x < L::kUnloadX ? -1.0f : 1.0f, 0.0f); }));
  input.Release();
  EXPECT_FALSE(SellHint().activeSelf());
  EXPECT_EQ(SellLabels(), 0);
}

// The first walk-through ends with its own "SELL!" step at the spot; the lift that arrives while
// it is up must not add the selling point's hint beside it.
TEST_F(Selling, TheWalkThroughNeverShowsTwoSellLabels) {
  Start();
  int most = 0;
  auto watch = [&](std::function<void()> steer) {
    return [&most, steer] {
      most = std::max(most, SellLabels());
      if (steer) steer();
    };
  };
  ASSERT_TRUE(ClimbDownTo(0));
  ASSERT_TRUE(Until([] { return Bag().currentValue == Bag().capacity; }, 30.0,
                    watch([&] { input.Stick(1.0f, 0.0f); })));
  ASSERT_TRUE(Until([] { return Bag().currentValue == 0.0f; }, 10.0,
                    watch([&] { input.Stick(-1.0f, 0.0f); })));
  input.Release();
  ASSERT_EQ(TutorialController::GetTutorialCycleIndex(), 1);
  ASSERT_TRUE(Until([] { return Lift().waitingToUnload(); }, 30.0, watch({})));
  EXPECT_EQ(SellLabels(), 1);
  ASSERT_TRUE(ClimbUpToSurface());
  ASSERT_TRUE(Until([] { return Lift().trips() == 1; }, 10.0,
                    watch([&] { input.Stick(Pos().x < L::kUnloadX ? -1.0f : 1.0f, 0.0f); })));
  input.Release();
  EXPECT_LE(most, 1);
  EXPECT_EQ(SellLabels(), 0);
}

}  // namespace e2e
