// A render scale below 1: the scene drawn at a share of the frame's size and scaled up under
// canvases drawn at full size; the picture matches the full-size one away from edges.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/render.h"
#include "platform/render_data.h"
#include "platform/ui.h"
#include "tests/render/render_fixture.h"

using namespace eng;

namespace {

class RenderScaleTest : public rt::RenderTest {
 protected:
  void TearDown() override {
    renderer_->renderScale = 1.0f;
    rt::RenderTest::TearDown();
  }
};

TEST_F(RenderScaleTest, HalfScaleLooksLikeFullScaleAndKeepsTheCanvasSharp) {
  Camera& cam = rt::AddCamera(Vec3(0.0f, 2.0f, -6.0f), Vec3(0.0f));
  GameObject& box = CreateObject("Box");
  rt::AddMesh(&box.transform(), Primitives::Box(Vec3(2.0f)), Vec3(0.0f),
              Color(0.9f, 0.2f, 0.1f, 1.0f));
  RectTransform& canvasRt = CreateUIObject("Canvas");
  canvasRt.gameObject().AddComponent<Canvas>().uiScaleMode = ScaleMode::ConstantPixelSize;
  RectTransform& barRt = CreateUIObject("Bar", &canvasRt.transform());
  barRt.Set(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f), Vec2(0.0f, 40.0f));
  barRt.gameObject().AddComponent<Image>().color = Color(0.1f, 0.6f, 0.2f, 1.0f);
  Canvas::ForceUpdateCanvases();

  auto centre = [&](const Picture& p) {
    Vec3 s = cam.WorldToScreenPoint(Vec3(0.0f));
    return rt::Mean(p, static_cast<int>(s.x) - 2, p.height - 1 - static_cast<int>(s.y) - 2, 5, 5);
  };
  Picture full = DrawAndRead();
  const int fullCalls = FrameStats::Last().drawCalls;
  renderer_->renderScale = 0.5f;
  Picture half = DrawAndRead();
  ASSERT_EQ(half.width, full.width);
  EXPECT_LT(glm::length(centre(half) - centre(full)), 0.03f) << "the box where it was";
  EXPECT_LT(glm::length(rt::Mean(half, 0, 0, 4, 4) - rt::Mean(full, 0, 0, 4, 4)), 0.03f)
      << "the sky";
  EXPECT_EQ(FrameStats::Last().drawCalls, fullCalls + 1) << "one more: the scaled scene";
  // The canvas's edge stays one pixel sharp: the bar's top row and the row above differ fully.
  const int top = half.height - 40;
  const Vec3 bar = rt::Mean(half, 10, top, 1, 1), above = rt::Mean(half, 10, top - 1, 1, 1);
  EXPECT_LT(glm::length(bar - Vec3(0.1f, 0.6f, 0.2f)), 0.02f);
  EXPECT_GT(glm::length(above - Vec3(0.1f, 0.6f, 0.2f)), 0.2f);
}

}  // namespace
