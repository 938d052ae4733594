// The upgrade pop-ups drawn offscreen in scene 0: the preview's model shows inside its frame, and
// each pop-up costs the same few draw calls whatever the number of shafts.
#include <gtest/gtest.h>

#include <optional>

#include "core/constants.h"
#include "engine/prefs/memory_prefs.h"
#include "game_fixture.h"
#include "mine/mine_locator.h"
#include "mine/shaft_view.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "tests/support/game_scope.h"
#include "upgrades/upgrade_controller.h"

namespace {

class UpgradePopUpsDrawn : public rt::GameRenderTest {
 protected:
  void TearDown() override { Stop(); }
  void Start(int shafts) {
    Stop();
    scope_.emplace(store_);
    eng::Prefs::SetInt(Keys::shaftIndex, shafts);
    StartGame();
    game_->Run(1.0);
  }
  void Stop() {
    StopGame();
    scope_.reset();
  }
  // Opens pop-up `kind` (0 workers, 1 axe and bag, 2 lift; -1 none) and lets it settle.
  void Open(int kind) {
    UpgradeController* up = mine::Upgrades();
    if (kind == 0) up->workerUpgradePopUp->Open(*mine::Level()->shaftViews.front());
    if (kind == 1) up->playerUpgradePopUpView->Open();
    if (kind == 2) up->liftUpgradePopUpView->Open();
    game_->Run(0.5);
  }
  int DrawCalls() { return eng::FrameStats::Last().drawCalls; }

  eng::MemoryPrefs store_;
  std::optional<gstest::GameScope> scope_;
};

TEST_F(UpgradePopUpsDrawn, ThePreviewModelShowsInsideItsFrame) {
  Start(0);
  Open(1);
  eng::Picture p = renderer_->ReadPixels(3);
  ASSERT_TRUE(p.valid());
  // The frame's window on the screen, top-left origin.
  eng::Transform* window =
      mine::Upgrades()->playerUpgradePopUpView->transform().Find("Box/PreviewFrame/Window");
  ASSERT_TRUE(window);
  eng::Vec3 c[4];
  window->gameObject().GetComponent<eng::RectTransform>()->GetWorldCorners(c);
  const int x0 = static_cast<int>(c[0].x), x1 = static_cast<int>(c[2].x);
  const int y0 = p.height - static_cast<int>(c[2].y), y1 = p.height - static_cast<int>(c[0].y);
  ASSERT_GT(x1 - x0, 20);
  // Along the window's middle column the miner stands out from the pale sky of the frame.
  int model = 0;
  for (int y = y0 + 2; y < y1 - 2; ++y) {
    const eng::Vec3 px = rt::Mean(p, (x0 + x1) / 2, y, 1, 1);
    if (px.z < 0.6f) ++model;  // the frame is light blue; overalls, skin and boots are not
  }
  EXPECT_GT(model, (y1 - y0) / 3) << "the rig is missing from the preview";
  // Its corners show the frame alone.
  EXPECT_GT(rt::Mean(p, x0 + 4, y0 + 4, 3, 3).z, 0.75f);
}

TEST_F(UpgradePopUpsDrawn, EachPopUpAddsTheSameDrawCallsAtAnyShaftCount) {
  int added[2][3] = {};
  for (int row = 0; row < 2; ++row) {
    const int shafts = row == 0 ? 1 : 50;
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE("shafts " + std::to_string(shafts) + ", pop-up " + std::to_string(kind));
      Start(shafts);
      game_->Run(0.5);
      const int closed = DrawCalls();
      Open(kind);
      const int open = DrawCalls();
      EXPECT_LE(open, 60);
      added[row][kind] = open - closed;
    }
  }
  for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(added[0][kind], added[1][kind]) << kind;
}

}  // namespace
