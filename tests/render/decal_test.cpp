// Decals: flat sprites that blend onto the opaque pass, all of them in one draw call, and darken
// what they lie on.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/render.h"
#include "platform/render_data.h"
#include "platform/ui_sprites.h"
#include "tests/render/render_fixture.h"

using namespace eng;

namespace {

// Reads the same 5x5 patch of a lit floor before and after five decals are laid on it, and
// compares its brightness and the frame's draw calls.
class DecalTest : public rt::RenderTest {};

TEST_F(DecalTest, DecalsDarkenTheFloorInOneDrawCall) {
  Camera& cam = rt::AddCamera(Vec3(0.0f, 6.0f, -6.0f), Vec3(0.0f));
  GameObject& floor = CreateObject("Floor");
  rt::AddMesh(&floor.transform(), Primitives::Box(Vec3(10.0f, 0.2f, 10.0f)), Vec3(0, -0.1f, 0),
              Color(0.8f, 0.8f, 0.8f, 1.0f));
  const Vec3 bare = [&] {
    Picture p = DrawAndRead();
    Vec3 s = cam.WorldToScreenPoint(Vec3(0.0f));
    // Screen y counts up from the bottom but picture rows count down from the top, hence the flip;
    // the -2 centres the patch.
    return rt::Mean(p, static_cast<int>(s.x) - 2, p.height - 1 - static_cast<int>(s.y) - 2, 5, 5);
  }();
  // Taken before the decals exist, as the next draw replaces these stats.
  const int callsBefore = FrameStats::Last().drawCalls;
  for (int i = 0; i < 5; ++i) {
    GameObject& o = CreateObject("Shadow");
    // x runs from -2 to 2, so the third decal covers the sampled origin; 0.8 wide at spacing 1,
    // none overlap and darken twice.
    o.transform().SetPosition(Vec3(-2.0f + static_cast<float>(i), 0.01f, 0.0f));
    o.transform().SetRotation(Euler(90, 0, 0));
    SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
    s.sprite = Sprites::Get("circle");
    s.color = Color(0.0f, 0.0f, 0.0f, 0.5f);
    s.size = Vec2(0.8f);
    s.decal = true;
  }
  Picture p = DrawAndRead();
  EXPECT_EQ(FrameStats::Last().drawCalls, callsBefore + 1) << "all decals in one call";
  Vec3 s = cam.WorldToScreenPoint(Vec3(0.0f));
  const Vec3 shaded =
      rt::Mean(p, static_cast<int>(s.x) - 2, p.height - 1 - static_cast<int>(s.y) - 2, 5, 5);
  // Black at alpha 0.5 keeps half the floor's colour: a bare 0.6 must read 0.25 to 0.35.
  EXPECT_NEAR(shaded.x, bare.x * 0.5f, 0.05f) << "half-dark over the floor";
}

}  // namespace
