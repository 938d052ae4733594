// Boards kept over a world point: which wake with their content switched on, and which stay asleep
// until the view comes near.
#include <gtest/gtest.h>

#include <vector>

#include "engine/headless/runner.h"
#include "platform/camera.h"
#include "toolkit/culling.h"
#include "toolkit/screen_anchor.h"

using namespace eng;

namespace {

// Counts how often a board's content woke.
struct WakeProbe : Component {
  int enabled = 0;
  void OnEnable() override { ++enabled; }
};

struct Board {
  Ref<GameObject> content;
  Ref<WakeProbe> probe;
};

// A board over the world point (0, y, 0), its content under it as a shaft's builder makes it.
Board BuildBoard(float y) {
  GameObject& point = CreateObject("BoardPoint");
  point.transform().SetPosition(Vec3(0.0f, y, 0.0f));
  GameObject& board = CreateObject("Board");
  GameObject& content = CreateObject("Content", &board.transform());
  ScreenAnchor& anchor = board.AddComponent<ScreenAnchor>();
  anchor.anchor = &point;
  anchor.content = &content;
  return {&content, &content.AddComponent<WakeProbe>()};
}

class ScreenAnchorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ForgetViewBand();
    Screen::SetSize(540, 960);
  }
  void TearDown() override {
    ScreenAnchor::view.reset();
    ForgetViewBand();
  }
  HeadlessRunner runner{1, 1.0f / 60.0f};
};

// The camera looks along the floors from 10 units in front of them: a view about 11.5 units high.
// The boards are built in the same build as the camera, before it, as a scene builds its shafts
// first: only the camera the scene names tells them where the view is.
TEST_F(ScreenAnchorTest, ABoardFarOffTheViewNeverWakesItsContentUntilTheViewComesNear) {
  struct Case {
    const char* name;
    bool viewNamed;
    int farWakings;  // of the far board's content by the end of the first frame
  };
  for (const Case& c : {Case{"named view", true, 0}, Case{"no view named", false, 1}}) {
    SCOPED_TRACE(c.name);
    Board near, far;
    Ref<GameObject> camObj;
    BuildScope([&] {
      near = BuildBoard(2.0f);
      far = BuildBoard(-200.0f);
      camObj = &CreateObject("Main Camera");
      camObj->transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
      Camera& cam = camObj->AddComponent<Camera>();
      if (c.viewNamed) ScreenAnchor::view = &cam;
    });
    runner.Step();
    EXPECT_TRUE(near.content->activeInHierarchy());
    EXPECT_EQ(near.probe->enabled, 1);
    EXPECT_FALSE(far.content->activeInHierarchy());
    EXPECT_EQ(far.probe->enabled, c.farWakings);

    // Down to the far board: it shows and wakes, the near one goes to sleep.
    camObj->transform().SetPosition(Vec3(0.0f, -200.0f, -10.0f));
    runner.Step();
    EXPECT_TRUE(far.content->activeInHierarchy());
    EXPECT_EQ(far.probe->enabled, c.farWakings + 1);
    EXPECT_FALSE(near.content->activeInHierarchy());

    for (GameObject* o : std::vector<GameObject*>(runner.engine().scene().roots())) Destroy(*o);
    ScreenAnchor::view.reset();
    runner.Step();
  }
}

}  // namespace
