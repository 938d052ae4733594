// The lift's rounds: which box it serves next, how much it takes, when it rises, the sale and the
// first-trip capacity, and its load pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "content/wiring.h"
#include "core/store_manager.h"
#include "mine/lift_follower_view.h"
#include "tests/mine/mine_fixture.h"

using namespace eng;
using minetest::MineFixture;

namespace {

class LiftTest : public MineFixture {
 protected:
  // The lift's stop height for shaft n (shafts stand 5.3 below each other).
  static float StopY(int n) { return minetest::kStartShaftY - 5.3f * static_cast<float>(n); }
  // Flight of the fixture's three gold pieces: 3 x 0.1 s + a frame + 0.1 s, with margin.
  void FlightEnds() { Seconds(0.45); }
  Collider& Spot(int layer) {
    GameObject& o = CreateObject("Spot");
    o.SetLayer(layer);
    auto& c = o.AddComponent<BoxCollider>();
    c.isTrigger = true;
    return c;
  }
};

TEST_F(LiftTest, ServesTheShallowestWaitingBoxFirst) {
  Prefs::SetInt(Keys::shaftIndex, 3);
  Build();
  std::vector<int> visits;
  Connection c = level->OnUnloadCollectionBox.Subscribe(
      [&](CollectionBoxView& box) { visits.push_back(box.shaftView->index); });

  Box(2).Fill(10, nullptr);  // sets off at once toward shaft 2
  Box(3).Fill(10, nullptr);  // both queued while it travels
  Box(1).Fill(10, nullptr);
  EXPECT_FALSE(lift->isReady);
  Seconds(1.1);
  EXPECT_EQ(lift->currentShaft.get(), Shaft(2));
  EXPECT_NEAR(CageY(), StopY(2), 1e-4);
  FlightEnds();  // load check: not full, so on to the next waiting box
  Seconds(1.1);
  EXPECT_EQ(lift->currentShaft.get(), Shaft(1));
  FlightEnds();
  Seconds(1.1);
  EXPECT_EQ(lift->currentShaft.get(), Shaft(3));
  EXPECT_EQ(visits, (std::vector<int>{2, 1, 3}));
  EXPECT_FLOAT_EQ(lift->currentValue, 30.0f);
  EXPECT_TRUE(lift->waitingBoxes().empty());
}

// A box that fills again while it waits keeps its one place; a box that is gone is passed over.
TEST_F(LiftTest, WaitingBoxesQueueOnceAndGoneBoxesAreSkipped) {
  Prefs::SetInt(Keys::shaftIndex, 3);
  Build();
  std::vector<int> visits;
  Connection c = level->OnUnloadCollectionBox.Subscribe(
      [&](CollectionBoxView& box) { visits.push_back(box.shaftView->index); });

  Box(3).Fill(5, nullptr);  // sets off toward shaft 3
  Box(2).Fill(5, nullptr);
  Box(1).Fill(5, nullptr);
  Box(2).Fill(5, nullptr);
  auto indices = [&] {
    std::vector<int> out;
    for (auto& b : lift->waitingBoxes()) out.push_back(b->shaftView->index);
    return out;
  };
  EXPECT_EQ(indices(), (std::vector<int>{1, 2, 3}));
  Destroy(Box(1).gameObject());
  Seconds(1.1);
  FlightEnds();
  Seconds(1.1);
  FlightEnds();
  EXPECT_EQ(visits, (std::vector<int>{3, 2}));
  EXPECT_FLOAT_EQ(lift->currentValue, 15.0f);
  EXPECT_TRUE(lift->waitingBoxes().empty());
}

TEST_F(LiftTest, TakesWhatFitsAndRisesOnlyWhenExactlyFull) {
  Build();
  int arrivals = 0;
  Connection c = lift->OnReadyToUnload.Subscribe([&] { ++arrivals; });

  lift->currentValue = 30.0f;
  Box(0).Fill(10, nullptr);  // 40 of 45: loads and waits at the shaft
  FlightEnds();
  EXPECT_FLOAT_EQ(lift->currentValue, 40.0f);
  EXPECT_TRUE(lift->isInShaftPosition);
  EXPECT_EQ(lift->currentShaft.get(), Shaft(0));

  Box(0).Fill(20, nullptr);  // only 5 fit; the other 15 wait in the box
  EXPECT_FLOAT_EQ(lift->currentValue, 45.0f);
  EXPECT_FLOAT_EQ(Box(0).currentValue, 15.0f);
  EXPECT_EQ(Box(0).text->text, "20");  // the label follows the flight, not the hand-over
  FlightEnds();
  EXPECT_EQ(Box(0).text->text, "15");
  EXPECT_FALSE(lift->isInShaftPosition);
  EXPECT_TRUE(lift->waitingBoxes().empty());  // the rest waits for the box's next fill
  Seconds(2.1);
  EXPECT_EQ(arrivals, 1);
  EXPECT_NEAR(CageY(), minetest::kSellHeight, 1e-4);
}

// The box's flight ends with the lift not yet full (a larger lift went in meanwhile), and the same
// box, waiting again, fills it at once: that second flight must end and send the lift up too.
TEST_F(LiftTest, ALoadHandedOverAsTheLastOneEndsStillSendsTheLiftUp) {
  Build();
  int arrivals = 0;
  Connection c = lift->OnReadyToUnload.Subscribe([&] { ++arrivals; });
  lift->currentValue = 40.0f;
  Box(0).Fill(50, nullptr);  // 5 fit: full, and the flight to the lift starts
  Box(0).Fill(1, nullptr);   // asks again while the lift is full: it waits
  lift->capacity = 91.0f;    // a larger lift goes in before the flight ends
  FlightEnds();              // not full now: the same box hands over its 46 at once, filling it
  FlightEnds();
  EXPECT_FLOAT_EQ(lift->currentValue, 91.0f);
  EXPECT_FALSE(lift->isInShaftPosition) << "a full lift stayed at the shaft for good";
  Seconds(2.1);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(LiftTest, FirstTripCarriesTheBaseCapacityThenTheMinimumForGood) {
  liftCapacity = 15.0f;
  Build();
  StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, 100);
  Collider& unloadSpot = Spot(Layers::LiftUnload);

  self->OnTriggerEnter(unloadSpot);  // lift down at the shaft: nothing to fetch
  EXPECT_FALSE(lift->goldEffectView->gameObject().activeSelf());

  Box(0).Fill(15, nullptr);
  EXPECT_EQ(currency->totalGoldCollected, 15);
  FlightEnds();
  EXPECT_FALSE(lift->isInShaftPosition);  // full at 15: it leaves at once
  Seconds(2.1);

  self->OnTriggerEnter(unloadSpot);
  FlightEnds();  // the load reaches the cart: present the sale, then sell
  EXPECT_EQ(StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY), 115);
  EXPECT_EQ(currency->totalGoldCollected, 0);
  EXPECT_FLOAT_EQ(lift->currentValue, 0.0f);
  EXPECT_TRUE(sellingPoint->fullCart->activeSelf());
  EXPECT_TRUE(LabelShown("+15"));
  EXPECT_TRUE(lift->stages[0]->activeSelf());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(lift->stages[i]->activeSelf()) << i;
  EXPECT_EQ(Prefs::GetInt(Keys::FirstTImeLift), 0);

  Seconds(3.1);  // 1 s pause, 2 s turn: the descent starts with the raised capacity
  EXPECT_EQ(Prefs::GetInt(Keys::FirstTImeLift), 1);
  EXPECT_FLOAT_EQ(lift->capacity, 45.0f);
  Seconds(2.1);
  EXPECT_EQ(lift->currentShaft.get(), Shaft(0));
  EXPECT_NEAR(CageY(), StopY(0), 1e-4);

  runner.engine().Clear();  // a restart keeps the raised capacity
  Build();
  EXPECT_FLOAT_EQ(lift->capacity, 45.0f);
}

TEST_F(LiftTest, LoadPicturesFollowTheLoad) {
  liftCapacity = 40.0f;
  Build();
  struct Case {
    float load;
    std::array<bool, 4> shown;
  };
  for (const Case& c :
       {Case{0, {true, false, false, false}}, Case{10, {true, false, false, false}},
        Case{20, {true, true, false, false}}, Case{29.9f, {true, true, false, false}},
        Case{30, {true, true, true, false}}, Case{40, {true, true, true, true}}}) {
    lift->currentValue = c.load;
    lift->UpdateStage();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(lift->stages[i]->activeSelf(), c.shown[i]) << c.load << " #" << i;
  }
}

TEST_F(LiftTest, SavedLiftLevelRebuildsItsModelOnTheLift) {
  Resources::Register("Prefabs/Lift/Lift3", [](GameObject& root) {
    GameObject& cage = CreateObject("Cage", &root.transform());
    std::vector<Ref<GameObject>> stages;
    for (int i = 0; i < 4; ++i) stages.emplace_back(&CreateObject("Stage", &cage.transform()));
    GameObject& loadPoint = CreateObject("LoadPoint", &cage.transform());
    GameObject& ropeEnd = CreateObject("RopeEnd", &cage.transform());
    content::WireLiftBody(
        root,
        {.cage = cage, .stages = std::move(stages), .loadPoint = loadPoint, .ropeEnd = ropeEnd})
        .capacity = 90.0f;
  });
  Prefs::SetString(Keys::Lift, "Lift3");
  liftCapacity = 40.0f;
  Build();
  LiftFollowerView* model = lift->liftFollower.get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform().parent(), &lift->transform());
  EXPECT_FLOAT_EQ(lift->capacity, 90.0f);
  EXPECT_EQ(lift->stages, model->stages);
  EXPECT_FALSE(lift->mainLift->activeSelf());
  EXPECT_EQ(lift->liftParticlePoint.get(), model->particlePoint.get());
  EXPECT_EQ(lift->goldEffectView->transform().parent(), &model->particlePoint->transform());
  EXPECT_EQ(lift->goldEffectView->target.get(), lift->particlePoint.get());

  Box(0).Fill(10, nullptr);  // the box's gold flies to the model's point, not the hidden one
  EXPECT_EQ(Box(0).goldEffectView->target.get(), model->particlePoint.get());

  lift->holder->transform().SetPosition(Vec3(0, 7, 0));  // the model only follows the lift
  runner.Step();
  EXPECT_NEAR(model->holder->transform().position().y, 7.0f, 1e-5);

  runner.engine().Clear();  // level 1 (or nothing stored) keeps the scene's own model
  Prefs::SetString(Keys::Lift, "Lift1");
  Build();
  EXPECT_EQ(lift->liftFollower.get(), nullptr);
  EXPECT_TRUE(lift->mainLift->activeSelf());
  EXPECT_FLOAT_EQ(lift->capacity, 40.0f);
}

TEST_F(LiftTest, ArrivalShowsTheSellHintOnlyAfterTheFirstTutorialCycle) {
  Build();
  lift->OnReadyToUnload.Raise();
  EXPECT_FALSE(sellingPoint->tutorial->activeSelf());
  Prefs::SetInt(Keys::TutorialCycleIndex, 1);
  // One hint at a time: while a walk-through hint shows, the selling point's waits.
  GameObject* hint = nullptr;
  BuildScope([&] {
    hint = &CreateObject("Hint");
    auto& cycle = CreateObject("Cycle").AddComponent<TutorialCycleView>();
    cycle.tutorialIndicatorList = {Ref<GameObject>(*hint)};
    controller->tutorialController->cycles = {Ref<TutorialCycleView>(cycle)};
  });
  lift->OnReadyToUnload.Raise();
  EXPECT_FALSE(sellingPoint->tutorial->activeSelf());
  hint->SetActive(false);
  lift->OnReadyToUnload.Raise();
  EXPECT_TRUE(sellingPoint->tutorial->activeSelf());
}

}  // namespace
