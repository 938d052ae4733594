// The real game drawn offscreen: scene 0 after two seconds is a picture of sky, surface and shaft,
// and the number of draw calls does not grow with the number of bought shafts.
#include <gtest/gtest.h>

#include "engine/prefs/memory_prefs.h"
#include "game_fixture.h"
#include "platform/prefs.h"
#include "tests/support/game_scope.h"

namespace {

class GameSceneTest : public rt::GameRenderTest {
 protected:
  eng::Picture RunAndRead(double seconds) {
    game_->Run(seconds);
    return renderer_->ReadPixels(3);
  }
  // Mean colour of the rows between two fractions of the height (0 = top).
  static eng::Vec3 Band(const eng::Picture& p, float from, float to) {
    eng::Vec3 sum(0.0f);
    int n = 0;
    for (int y = static_cast<int>(from * p.height); y < static_cast<int>(to * p.height); ++y)
      for (int x = 0; x < p.width; ++x, ++n) {
        const uint8_t* px = &p.pixels[(static_cast<size_t>(y) * p.width + x) * 3];
        sum += eng::Vec3(px[0], px[1], px[2]);
      }
    return sum / static_cast<float>(std::max(n, 1));
  }

  eng::MemoryPrefs store_;
  gstest::GameScope scope_{store_};
};

}  // namespace

TEST_F(GameSceneTest, SceneZeroShowsSurfaceAndShaft) {
  StartGame();
  eng::Picture frame = RunAndRead(2.0);
  ASSERT_TRUE(frame.valid());
  int distinct = 0;
  uint8_t first = frame.pixels[0];
  for (size_t i = 0; i < frame.pixels.size(); i += 97) distinct += frame.pixels[i] != first;
  EXPECT_GT(distinct, 100) << "the frame is blank";
  // The upper band (sky and surface) and the lower band (the shaft) look clearly different.
  eng::Vec3 surface = Band(frame, 0.05f, 0.45f);
  eng::Vec3 shaft = Band(frame, 0.7f, 0.95f);
  EXPECT_GT(glm::length(surface - shaft), 40.0f)
      << "surface " << surface.x << "," << surface.y << "," << surface.z << " shaft " << shaft.x
      << "," << shaft.y << "," << shaft.z;
  EXPECT_GT(surface.z, shaft.z);  // the sky is blue, the rock is not
}

TEST_F(GameSceneTest, DrawCallsDoNotGrowWithShafts) {
  auto drawCallsWith = [&](int shafts) {
    eng::Prefs::SetInt("shaftIndex", shafts);
    StartGame();
    RunAndRead(1.0);
    int calls = eng::FrameStats::Last().drawCalls;
    module_.reset();
    game_.reset();
    return calls;
  };
  int one = drawCallsWith(1);
  int fifty = drawCallsWith(50);
  EXPECT_GT(one, 0);
  EXPECT_LE(fifty, one + 3) << "1 shaft: " << one << " draw calls, 50 shafts: " << fifty;
  EXPECT_LE(fifty, 50);
}
