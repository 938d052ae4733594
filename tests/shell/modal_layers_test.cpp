// The register of modal layers: the pop-up's two boxes under their names for exactly as long as
// its layer is up, and any other layer in front of those below it, gone with its object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/pop_up.h"
#include "engine/headless/game_runner.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/camera.h"
#include "tests/support/game_scope.h"
#include "ui/modal_layers.h"
#include "ui/pop_up.h"

using namespace eng;

namespace {

class ModalLayersTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(540, 960); }

  ModalLayer& Layer(const char* name, bool active = true) {
    ModalLayer* layer = nullptr;
    BuildScope([&] {
      GameObject& o = CreateObject(name);
      layer = &o.AddComponent<ModalLayer>();
      o.SetActive(active);
    });
    return *layer;
  }
  using Names = std::vector<std::string>;

  MemoryPrefs store;
  gstest::GameScope scope{store};
  GameRunner runner{1, 0.02f};
};

TEST_F(ModalLayersTest, ThePopUpIsUpFromItsOpeningToTheEndOfItsClosing) {
  PopUp* popUp = nullptr;
  BuildScope([&] { popUp = &content::BuildPopUp(CreateObject("PopUp")); });
  runner.Step();
  EXPECT_EQ(ModalLayers::Top(), "");
  EXPECT_FALSE(ModalLayers::AnyShown());

  popUp->Open("", "x", "YES", "NO", false, {}, {});
  EXPECT_EQ(ModalLayers::Top(), PopUp::kLayerName) << "up while it zooms open";
  runner.Run(0.5);
  popUp->Close();
  runner.Run(0.3);
  EXPECT_EQ(ModalLayers::Top(), PopUp::kLayerName) << "still up while it zooms out";
  runner.Run(0.2);
  EXPECT_EQ(ModalLayers::Top(), "");

  popUp->OpenRevivePopUp({}, {});
  EXPECT_EQ(ModalLayers::Names(), Names{PopUp::kReviveLayerName});
  popUp->Open("", "x", "Ok", "", true, {}, {});  // the same layer, the other box
  EXPECT_EQ(ModalLayers::Names(), Names{PopUp::kLayerName});
  popUp->Close();
  runner.Run(0.5);
  EXPECT_EQ(ModalLayers::Names(), Names{});
}

TEST_F(ModalLayersTest, LayersStackByShowingAndGoWithTheirObjects) {
  ModalLayer& workers = Layer("WorkerUpgradePopUp");
  ModalLayer& lift = Layer("LiftUpgrade", false);
  lift.layerName = "LiftUpgradePopUpView";
  EXPECT_EQ(ModalLayers::Names(), Names{"WorkerUpgradePopUp"});
  lift.gameObject().SetActive(true);
  EXPECT_EQ(ModalLayers::Top(), "LiftUpgradePopUpView");
  // Shown again: to the top, once.
  ModalLayers::Shown(workers, "WorkerUpgradePopUp");
  EXPECT_EQ(ModalLayers::Names(), (Names{"LiftUpgradePopUpView", "WorkerUpgradePopUp"}));
  workers.gameObject().SetActive(false);
  EXPECT_EQ(ModalLayers::Top(), "LiftUpgradePopUpView");

  // An owner that goes without saying so, as a scene replaced under an open pop-up does.
  struct Plain : Component {};
  Component* loose = nullptr;
  BuildScope([&] { loose = &CreateObject("Loose").AddComponent<Plain>(); });
  ModalLayers::Shown(*loose, "Loose");
  EXPECT_EQ(ModalLayers::Top(), "Loose");
  Destroy(loose->gameObject());
  runner.Step();
  EXPECT_EQ(ModalLayers::Top(), "LiftUpgradePopUpView");

  ModalLayers::Reset();
  EXPECT_EQ(ModalLayers::Names(), Names{});
}

}  // namespace
