// A worker's figure keeps to the lane of what it does: digging, walking back, carrying gold to
// the box; the lanes lie clear of one another and of the box.
#include <gtest/gtest.h>

#include "content/layout.h"
#include "content/register.h"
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
  struct Case {
    bool moving;
    float gold;
    int lane;
  } cases[] = {{false, 0.0f, 0}, {true, 0.0f, 1}, {true, 10.0f, 2}, {false, 5.0f, 0}};
  for (const Case& c : cases) {
    worker->isMoving = c.moving;
    bag.currentValue = c.gold;
    EXPECT_EQ(lanes->Lane(), c.lane);
    runner.Step(60);  // a second: time enough to cross to any lane
    const Vec3 figure = lanes->model->transform().position();
    EXPECT_NEAR(figure.z, L::kWorkerLanes[c.lane], 1e-3f);
    EXPECT_NEAR(figure.x, w->transform().position().x, 1e-3f) << "across its lane only";
  }
  // Figures on neighbouring lanes never touch (a worker is about 0.55 wide across its lane), and
  // the nearest lane is in front of the box and of the player's line.
  for (int i = 0; i + 1 < 3; ++i)
    EXPECT_GE(L::kWorkerLanes[i + 1] - L::kWorkerLanes[i], 0.55f - 1e-4f);
  EXPECT_GE(L::kWorkerLanes[0] - 0.28f, L::kBoxZ + 0.52f);
}
