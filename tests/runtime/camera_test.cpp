// Screen points and world points: a world point taken to the screen and back lands where it was,
// the screen z being its depth in front of the camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/headless/runner.h"
#include "platform/camera.h"

using namespace eng;

TEST(CameraTest, ScreenAndWorldPointsRoundTrip) {
  HeadlessRunner runner;
  Screen::SetSize(1080, 1920);
  GameObject& o = CreateObject("Main Camera");
  o.transform().SetPosition(Vec3(2, 3, -10));
  o.transform().SetRotation(Euler(10, 20, 0));
  Camera& cam = o.AddComponent<Camera>();
  for (Vec4 viewport : {Vec4(0, 0, 1, 1), Vec4(0.5f, 0.1f, 0.4f, 0.5f)}) {
    cam.viewport = viewport;
    for (bool ortho : {false, true}) {
      SCOPED_TRACE(std::string(ortho ? "orthographic" : "perspective") + " viewport x " +
                   std::to_string(viewport.x));
      cam.orthographic = ortho;
      for (Vec3 screen : {Vec3(90, 1830, 1.6f), Vec3(540, 960, 12), Vec3(0, 0, 0.3f)}) {
        const Vec3 world = cam.ScreenToWorldPoint(screen);
        const Vec3 back = cam.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 0.05f);
        EXPECT_NEAR(back.y, screen.y, 0.05f);
        EXPECT_NEAR(back.z, screen.z, 1e-4f);
      }
      // The view's centre line lands on the viewport's centre.
      const Vec3 ahead = cam.WorldToScreenPoint(o.transform().position() + o.transform().forward());
      EXPECT_NEAR(ahead.x, (viewport.x + viewport.z * 0.5f) * 1080.0f, 0.05f);
      EXPECT_NEAR(ahead.y, (viewport.y + viewport.w * 0.5f) * 1920.0f, 0.05f);
    }
  }
  // The projection takes the viewport's shape.
  EXPECT_NEAR(cam.aspect(), (0.4f * 1080.0f) / (0.5f * 1920.0f), 1e-5f);
}
