// A worker's figure keeps to the lane of what it does: carrying gold to the box, digging, walking
// back; the lanes lie clear of one another and of the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/sim/session.h"
#include "core/constants.h"
#include "engine/prefs/memory_prefs.h"
#include "mine/collection_box_view.h"
#include "mine/level_view.h"
#include "mine/mine_locator.h"
#include "mine/shaft_view.h"
#include "platform/prefs.h"
#include "tests/support/game_scope.h"

#include "content/layout.h"
#include "content/register.h"
#include "content/tuning.h"
#include "engine/headless/game_runner.h"
#include "mine/bag_view.h"
#include "mine/player_view.h"
#include "mine/worker_lane_view.h"
#include "mine/worker_player_view.h"
#include "platform/engine.h"

using namespace eng;
namespace L = content::layout;

TEST(WorkerLanes, TheFigureMovesToTheLaneOfWhatTheWorkerDoes) {
  GameRunner runner;
  content::RegisterAll();
  GameObject* w = Instantiate(Resources::Load("Prefabs/Workers/Worker"));
  ASSERT_NE(w, nullptr);
  auto* lanes = w->GetComponent<WorkerLaneView>();
  auto* worker = w->GetComponent<WorkerPlayerView>();
  ASSERT_TRUE(lanes && worker && lanes->model);
  w->transform().SetPosition(Vec3(0, 0, L::kWorkerZ));
  BagView& bag = *worker->playerView->bagView;
  runner.Step();
  EXPECT_FALSE(lanes->model->activeInHierarchy()) << "a new worker shows once it sets off";
  struct Case {
    bool moving, mining;
    float gold;
    int lane;
  } cases[] = {{true, false, 0.0f, WorkerLaneView::kReturn},  // walking back to dig
               {false, true, 5.0f, WorkerLaneView::kDig},
               {true, false, 10.0f, WorkerLaneView::kCarry},
               {false, false, 0.0f, WorkerLaneView::kReturn}};  // emptied at the box
  for (const Case& c : cases) {
    worker->isMoving = c.moving;
    worker->isMining = c.mining;
    bag.currentValue = c.gold;
    EXPECT_EQ(lanes->Lane(), c.lane);
    runner.Step(60);  // a second: time enough to cross to any lane
    const Vec3 figure = lanes->model->transform().position();
    EXPECT_NEAR(figure.z, L::kWorkerLanes[c.lane], 1e-3f);
    EXPECT_NEAR(figure.x, w->transform().position().x, 1e-3f) << "across its lane only";
  }
  // Out of view the figure leaves the frame's updates and stands where it was; back in view it
  // takes its lane at once and follows the worker again.
  lanes->SetShown(false);
  runner.Step();
  EXPECT_FALSE(lanes->isActiveAndEnabled()) << "nothing to do while hidden";
  const float hiddenAt = lanes->model->transform().position().z;
  worker->isMoving = true;
  bag.currentValue = 10.0f;  // carrying
  runner.Step(60);
  EXPECT_NEAR(lanes->model->transform().position().z, hiddenAt, 1e-5f);
  lanes->SetShown(true);
  EXPECT_TRUE(lanes->isActiveAndEnabled());
  EXPECT_NEAR(lanes->model->transform().position().z, L::kWorkerLanes[WorkerLaneView::kCarry],
              1e-3f);
  bag.currentValue = 0.0f;  // walking back
  runner.Step(60);
  EXPECT_NEAR(lanes->model->transform().position().z, L::kWorkerLanes[WorkerLaneView::kReturn],
              1e-3f);

  // Figures on neighbouring lanes never touch (a worker is about 0.55 wide across its lane), and
  // the nearest lane is in front of the box and of the player's line.
  for (int i = 0; i + 1 < 3; ++i)
    EXPECT_GE(L::kWorkerLanes[i + 1] - L::kWorkerLanes[i], 0.55f - 1e-4f);
  EXPECT_GE(L::kWorkerLanes[0] - 0.28f, L::kBoxZ + 0.52f);
}

// A crew at work, measured: over minutes of digging and carrying at several worker levels, no two
// figures of a shaft come near enough to touch and none stands in the collection box.
TEST(WorkerLanes, ACrewAtWorkNeverTouchesItselfOrTheBox) {
  // A figure's footprint, seen from above: about half a unit across (body and swinging arms).
  constexpr float kTouch = 0.5f, kRadius = 0.25f;
  for (int level : {3, 5, 7}) {
    eng::MemoryPrefs memory;
    gstest::GameScope scope{memory};
    Prefs::SetInt(Keys::WorkerAbility(0), level);
    sim::Session session(7, 60);
    session.LoadScene0();
    session.RunFor(1.0);  // the crew is hired 0.1 s apart
    ShaftView& shaft = *mine::Level()->shaftViews.at(0);
    const auto& crew = shaft.workerPlayerViews;
    ASSERT_EQ(static_cast<int>(crew.size()),
              content::tuning::WorkerAbilities().at(static_cast<size_t>(level)).miners)
        << "level " << level;
    const Vec3 box = shaft.collectionBoxView->transform().position();
    std::vector<Vec3> at(crew.size());
    std::vector<bool> shown(crew.size());
    int touching = 0, inBox = 0, longest = 0, run = 0;
    float nearest = 1e9f;
    while (session.seconds() < 120.0) {
      session.Step();
      for (size_t i = 0; i < crew.size(); ++i) {
        const GameObject& figure = *crew[i]->GetComponent<WorkerLaneView>()->model;
        at[i] = figure.transform().position();
        shown[i] = figure.activeInHierarchy();
      }
      bool touch = false;
      for (size_t i = 0; i < at.size(); ++i) {
        if (!shown[i]) continue;
        for (size_t j = i + 1; j < at.size(); ++j) {
          if (!shown[j]) continue;
          const float d = glm::length(Vec2(at[i].x - at[j].x, at[i].z - at[j].z));
          nearest = std::min(nearest, d);
          touch = touch || d < kTouch;
        }
        const float dx = std::max(std::abs(at[i].x - box.x) - 0.6f, 0.0f);
        const float dz = std::max(std::abs(at[i].z - box.z) - 0.5f, 0.0f);
        if (dx * dx + dz * dz < kRadius * kRadius) ++inBox;
      }
      run = touch ? run + 1 : 0;
      longest = std::max(longest, run);
      touching += touch;
    }
    EXPECT_EQ(touching, 0) << "level " << level << ": longest " << longest / 60.0 << " s, nearest "
                           << nearest;
    EXPECT_EQ(inBox, 0) << "level " << level;
  }
}
