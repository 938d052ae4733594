// The player's digging and bag: filling by strikes, exact "full", the MAX notice, and the contacts
// with collection boxes and tutorial markers.
#include <gtest/gtest.h>

#include <vector>

#include "tests/mine/mine_fixture.h"

using namespace eng;
using minetest::MineFixture;

namespace {

class BagTest : public MineFixture {
 protected:
  bool Mining() const { return player->anim->GetBool(AnimationHash::Mine); }
  bool MaxShown() const { return self->goldLoaderView->max->activeSelf(); }
  Collider& Volume(int layer, GameObject* parent = nullptr) {
    GameObject& o = CreateObject("Volume", parent ? &parent->transform() : nullptr);
    o.SetLayer(layer);
    auto& c = o.AddComponent<BoxCollider>();
    c.isTrigger = true;
    return c;
  }
};

TEST_F(BagTest, StrikesFillTheBagAndOnlyAnExactFillCountsAsFull) {
  struct Case {
    float capacity;
    int strikesToStop;  // strikes after which digging stops
    bool filled;        // Filled raised and the heap shown
  };
  for (const Case& c : {Case{20, 4, true}, Case{22, 5, false}}) {
    SCOPED_TRACE(c.capacity);
    runner.engine().Clear();
    Build();
    playerBag->capacity = c.capacity;
    std::vector<BagStatus> events;
    Connection conn = playerBag->OnBagUpdate.Subscribe([&](BagStatus s) { events.push_back(s); });
    for (int i = 0; i < c.strikesToStop; ++i) {
      self->DiggingCheck(Layers::Rock);
      EXPECT_TRUE(Mining()) << "strike " << i;
      playerModel->FillBagWithGold();
    }
    EXPECT_FLOAT_EQ(playerBag->currentValue, 5.0f * static_cast<float>(c.strikesToStop));
    std::vector<BagStatus> expected(static_cast<size_t>(c.strikesToStop), BagStatus::Loading);
    if (c.filled) expected.insert(expected.end() - 1, BagStatus::Filled);
    EXPECT_EQ(events, expected);
    EXPECT_EQ(playerBag->gold->activeSelf(), c.filled);
    EXPECT_FLOAT_EQ(self->goldLoaderView->image->fillAmount, playerBag->currentValue / c.capacity);

    self->DiggingCheck(Layers::Rock);  // full or over-full: stop and show MAX for 2 s
    EXPECT_FALSE(Mining());
    EXPECT_TRUE(MaxShown());
    Seconds(1.9);
    EXPECT_TRUE(MaxShown());
    Seconds(0.2);
    EXPECT_FALSE(MaxShown());
    self->DiggingCheck(-1);  // looking away
    EXPECT_FALSE(Mining());
  }
}

TEST_F(BagTest, FacingRockWithRoomInTheBagDigs) {
  Build();
  player->AllClimbingMask = Physics::Mask({Layers::Ladder, Layers::Rock});
  GameObject& rock = CreateObject("Rock");
  rock.SetLayer(Layers::Rock);
  rock.transform().SetPosition(player->transform().position() + Vec3(0.0f, 0.5f, 1.0f));
  rock.AddComponent<BoxCollider>().size = Vec3(1.0f, 1.0f, 0.2f);
  runner.Step(3);
  EXPECT_TRUE(Mining());
  rock.SetLayer(Layers::Ladder);  // a ladder ahead is no rock
  runner.Step(3);
  EXPECT_FALSE(Mining());
}

TEST_F(BagTest, PlayerStrikesShowPopUpsAndSparksAtMostOncePerSecond) {
  Build();
  playerBag->capacity = 100;
  playerModel->hitParticlePoint = &playerModel->gameObject();
  auto sparksShown = [&] {
    int n = 0;
    for (auto& r : pool->list())
      if (r && r->activeSelf() && r->name() == "Sparks") ++n;
    return n;
  };
  Seconds(1.1);  // the model's clock starts when it is created
  playerModel->FillBagWithGold();
  EXPECT_EQ(sparksShown(), 1);
  EXPECT_EQ(ShownLabels(), std::vector<std::string>{"+5"});
  Seconds(0.6);
  playerModel->FillBagWithGold();
  EXPECT_EQ(sparksShown(), 1);  // 0.6 s after the last: none
  Seconds(0.5);
  playerModel->FillBagWithGold();
  EXPECT_EQ(sparksShown(), 2);  // 1.1 s after the last shown
  Seconds(1.0);
  EXPECT_TRUE(ShownLabels().empty());  // each pop-up rose, faded and went back to the pool
}

TEST_F(BagTest, BoxContactEmptiesTheWholeBagAndEmptyBagsDoNothing) {
  Build();
  lift->capacity = 0.0f;  // keep the gold in the box
  Collider& box = Volume(Layers::CollectionBox, &Box(0).gameObject());
  int fills = 0;
  Connection c = level->OnFillCollectionBox.Subscribe([&](CollectionBoxView&) { ++fills; });

  self->OnTriggerEnter(box);
  EXPECT_EQ(fills, 0);
  playerBag->currentValue = 15.0f;
  playerBag->ShowGold();
  self->OnTriggerEnter(box);
  EXPECT_EQ(fills, 1);
  EXPECT_FLOAT_EQ(Box(0).currentValue, 15.0f);
  EXPECT_EQ(Box(0).text->text, "15");
  EXPECT_EQ(currency->totalGoldCollected, 15);
  EXPECT_EQ(controller->uiController->goldText->text(), "15");
  EXPECT_FLOAT_EQ(playerBag->currentValue, 0.0f);
  EXPECT_FALSE(playerBag->gold->activeSelf());
  EXPECT_TRUE(LabelShown("+15"));

  Box(0).Fill(2.5f, nullptr);  // fractions count into the box, whole units into the counter
  EXPECT_FLOAT_EQ(Box(0).currentValue, 17.5f);
  EXPECT_EQ(currency->totalGoldCollected, 17);
  EXPECT_TRUE(LabelShown("+2"));
}

// Days of idle play without selling pile gold in a box far past 2^24 units, where a float stops
// counting single units: every unit still counts, in the box and in the counter.
TEST_F(BagTest, ABoxPastTwoToTheTwentyFourUnitsCountsEveryUnit) {
  Build();
  lift->capacity = 0.0f;  // keep the gold in the box
  constexpr double kPile = 16777216.0;
  Box(0).Fill(static_cast<float>(kPile), nullptr);
  for (int i = 0; i < 1000; ++i) Box(0).Fill(5.0f, nullptr);
  EXPECT_EQ(Box(0).currentValue, kPile + 5000.0);
  EXPECT_EQ(currency->totalGoldCollected, static_cast<int64_t>(kPile) + 5000);
}

TEST_F(BagTest, TutorialMarkerIsCompletedAndSwitchedOff) {
  Build();
  Collider& marker = Volume(Layers::Tutorial);
  auto& view = marker.gameObject().AddComponent<TutorialView>();
  self->OnTriggerEnter(marker);
  EXPECT_TRUE(view.completed);
  EXPECT_FALSE(marker.gameObject().activeSelf());
  Collider& plain = Volume(Layers::Tutorial);  // no view: only switched off
  self->OnTriggerEnter(plain);
  EXPECT_FALSE(plain.gameObject().activeSelf());
}

TEST_F(BagTest, GoldFlightEndsAfterEachPieceAFrameAndATenth) {
  shaftTuning.goldPieces = 8;
  Build();
  GoldEffectView& flight = *Box(0).goldEffectView;
  int completed = 0;
  Connection c = flight.OnGoldCompleted.Subscribe([&] { ++completed; });
  flight.gameObject().SetActive(true);
  const double start = Time::time();
  ASSERT_TRUE(StepUntil([&] { return completed > 0; }));
  EXPECT_NEAR(Time::time() - start, 0.8 + 1.0 / 60.0 + 0.1, 2.5 / 60.0);
  EXPECT_FALSE(flight.gameObject().activeSelf());
  for (size_t i = 1; i < flight.golds.size(); ++i) EXPECT_FALSE(flight.golds[i]->activeSelf());
  EXPECT_EQ(completed, 1);
}

}  // namespace
