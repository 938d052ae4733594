// Overlay cameras: a second camera draws its layers into its viewport between the canvases below
// and above its sorting order, and the main camera leaves those layers out.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "tests/render/render_fixture.h"

using namespace eng;

namespace {

constexpr int kModelLayer = 20;
const Color kRed(0.9f, 0.1f, 0.1f, 1.0f);
const Color kGreen(0.1f, 0.8f, 0.2f, 1.0f);
const Color kBlue(0.1f, 0.2f, 0.9f, 1.0f);

// A screen canvas at `order` with one plain image over `anchorMin`..`anchorMax` of the screen.
Image& Panel(int order, Vec2 anchorMin, Vec2 anchorMax, const Color& color) {
  RectTransform& root = CreateUIObject("Canvas" + std::to_string(order));
  root.gameObject().AddComponent<Canvas>().sortingOrder = order;
  RectTransform& rt = CreateUIObject("Image", &root.transform());
  rt.Set(anchorMin, anchorMax, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
  Image& img = rt.gameObject().AddComponent<Image>();
  img.color = color;
  return img;
}

// Mean colour of a few pixels around (fx, fy), fractions of the picture from the top-left.
Vec3 At(const Picture& p, float fx, float fy) {
  const int x = static_cast<int>(fx * static_cast<float>(p.width));
  const int y = static_cast<int>(fy * static_cast<float>(p.height));
  return rt::Mean(p, x - 2, y - 2, 5, 5);
}

bool Near(const Vec3& a, const Color& b, float tolerance = 0.12f) {
  return glm::length(a - Vec3(b)) < tolerance;
}

class OverlayCameraTest : public rt::RenderTest {
 protected:
  // The main camera in front of a red box; far away a green box on the model layer in front of
  // an overlay camera drawing the right half of the screen at sorting order 10. Under it a blue
  // canvas over the whole screen (order 0); above it a white square (order 20).
  void Build() {
    Camera& main = rt::AddCamera(Vec3(0, 0, -5), Vec3(0, 0, 0));
    main.cullingMask &= ~(1u << kModelLayer);
    rt::AddMesh(nullptr, Primitives::Box(Vec3(40, 40, 1)), Vec3(0, 0, 2), kRed);
    // A green box at the main camera's spot but on the model layer: the main camera skips it.
    rt::AddMesh(nullptr, Primitives::Box(Vec3(40, 40, 1)), Vec3(0, 0, 0), kGreen)
        .gameObject()
        .SetLayer(kModelLayer);

    GameObject& stage = CreateObject("Stage");
    stage.transform().SetPosition(Vec3(500, 0, 0));
    MeshRenderer& model =
        rt::AddMesh(&stage.transform(), Primitives::Box(Vec3(40, 40, 1)), Vec3(0, 0, 5), kGreen);
    model.gameObject().SetLayer(kModelLayer);
    GameObject& camObj = CreateObject("OverlayCamera", &stage.transform());
    overlay_ = &camObj.AddComponent<Camera>();
    overlay_->isMain = false;
    overlay_->overlay = true;
    overlay_->overlaySortingOrder = 10;
    overlay_->cullingMask = 1u << kModelLayer;
    overlay_->viewport = Vec4(0.5f, 0.0f, 0.5f, 1.0f);
    overlay_->farClipPlane = 20.0f;

    Panel(0, Vec2(0.0f), Vec2(1.0f), kBlue).color.w = 1.0f;
    Panel(20, Vec2(0.65f, 0.45f), Vec2(0.85f, 0.55f), Color(1.0f));
    Canvas::ForceUpdateCanvases();
  }
  Camera* overlay_ = nullptr;
};

TEST_F(OverlayCameraTest, DrawsBetweenCanvasesIntoItsViewport) {
  Build();
  Picture p = DrawAndRead();
  ASSERT_TRUE(p.valid());
  // Left half: the blue canvas over the scene; the overlay camera draws nothing there.
  EXPECT_TRUE(Near(At(p, 0.25f, 0.5f), kBlue)) << "left half";
  // Right half: the overlay camera's green box over the blue canvas...
  const Vec3 right = At(p, 0.75f, 0.2f);
  EXPECT_GT(right.y, right.z + 0.3f)
      << "right half " << right.x << "," << right.y << "," << right.z;
  // ...and under the white canvas above its order.
  EXPECT_TRUE(Near(At(p, 0.75f, 0.5f), Color(1.0f))) << "canvas above the overlay camera";
}

TEST_F(OverlayCameraTest, MainCameraLeavesTheModelLayerOut) {
  Build();
  overlay_->gameObject().SetActive(false);
  for (Canvas* c : std::vector<Canvas*>(Canvas::all())) c->gameObject().SetActive(false);
  Picture p = DrawAndRead();
  ASSERT_TRUE(p.valid());
  // The green box stands between the main camera and the red one, on a layer it does not draw.
  const Vec3 centre = At(p, 0.5f, 0.5f);
  EXPECT_GT(centre.x, centre.y + 0.3f) << centre.x << "," << centre.y << "," << centre.z;
}

TEST_F(OverlayCameraTest, CostsItsOwnCallsAndOneCanvasSplit) {
  Build();
  DrawAndRead();
  const int with = FrameStats::Last().drawCalls;
  overlay_->gameObject().SetActive(false);
  DrawAndRead();
  const int without = FrameStats::Last().drawCalls;
  // One call for the model, and the canvases go out in two parts instead of one.
  EXPECT_EQ(with - without, 2);
}

}  // namespace
