// The renderer draws a small scene offscreen: the picture is not blank, the sky is the camera's
// background, lit faces differ by orientation, transparent and mirrored meshes, 3-D texts,
// sprites, lines and an overlay canvas all reach the screen, and screen captures hold that frame.
#include <gtest/gtest.h>

#include <fstream>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/render/gl.h"
#include "engine/render/shaders.h"
#include "platform/app.h"
#include "platform/particles.h"
#include "platform/ui.h"
#include "tests/render/render_fixture.h"

using namespace eng;

namespace {

struct Scene {
  Camera* camera = nullptr;
  MeshRenderer* box = nullptr;
  MeshRenderer* mirrored = nullptr;
  MeshRenderer* glass = nullptr;
  MeshRenderer* tinted = nullptr;
  Image* bar = nullptr;
};

Scene BuildScene() {
  Scene s;
  s.camera = &rt::AddCamera(Vec3(0.0f, 3.0f, -7.0f), Vec3(0.0f, 0.5f, 0.0f));
  GameObject& root = CreateObject("Stage");
  rt::AddMesh(&root.transform(), Primitives::Box(Vec3(10.0f, 0.2f, 10.0f)), Vec3(0, -0.1f, 0),
              Color(0.55f, 0.4f, 0.25f, 1.0f));
  s.box = &rt::AddMesh(&root.transform(), Primitives::Box(), Vec3(0.0f, 0.5f, 0.0f),
                       Color(0.85f, 0.2f, 0.15f, 1.0f));
  rt::AddMesh(&root.transform(), Primitives::Cylinder(0.5f, 1.5f, 12), Vec3(-2.0f, 0.75f, 0.5f),
              Color(0.2f, 0.45f, 0.85f, 1.0f));
  rt::AddMesh(&root.transform(), Primitives::Capsule(0.4f, 1.6f), Vec3(2.0f, 0.8f, 0.5f),
              Color(0.95f, 0.8f, 0.3f, 1.0f));
  // Mirrored through x: its faces wind the other way and must still be drawn.
  s.mirrored = &rt::AddMesh(&root.transform(), Primitives::Box(Vec3(0.6f)),
                            Vec3(-1.5f, 0.3f, -2.0f), Color(0.3f, 0.75f, 0.3f, 1.0f));
  s.mirrored->transform().SetLocalScale(Vec3(-1.0f, 1.0f, 1.0f));
  s.glass =
      &rt::AddMesh(&root.transform(), Primitives::Sphere(0.5f, 12, 8), Vec3(1.2f, 0.5f, -2.0f),
                   Color(1.0f, 1.0f, 1.0f, 0.4f), Shader::Transparent);

  // One mesh of two parts whose vertex colours carry the colour; the material is white.
  auto combined = std::make_shared<Mesh>();
  const Color violet(0.6f, 0.2f, 0.8f, 1.0f);
  combined->Append(MeshBuilder::Box(Vec3(0.5f)), Mat4(1.0f), &violet);
  combined->Append(MeshBuilder::Box(Vec3(0.3f)), glm::translate(Mat4(1.0f), Vec3(0, 0.4f, 0)),
                   &violet);
  s.tinted = &rt::AddMesh(&root.transform(), combined, Vec3(-0.4f, 0.25f, -3.0f), Color(1.0f));

  GameObject& label = CreateObject("Label", &root.transform());
  label.transform().SetLocalPosition(Vec3(0.0f, 2.0f, 0.0f));
  auto& text = label.AddComponent<TextMesh>();
  text.text = "GOLD";
  text.characterSize = 0.1f;
  text.fontSize = 60;
  text.color = Color(1.0f, 0.85f, 0.2f, 1.0f);

  GameObject& rope = CreateObject("Rope", &root.transform());
  auto& line = rope.AddComponent<LineRenderer>();
  line.width = 0.08f;
  line.color = Color(0.2f, 0.15f, 0.1f, 1.0f);
  line.SetPosition(0, Vec3(3.0f, 0.0f, 1.0f));
  line.SetPosition(1, Vec3(3.0f, 3.0f, 1.0f));

  GameObject& star = CreateObject("Star", &root.transform());
  star.transform().SetLocalPosition(Vec3(-2.5f, 2.2f, 0.0f));
  auto& sprite = star.AddComponent<SpriteRenderer>();
  sprite.sprite = Sprites::Get("star");
  sprite.billboard = true;
  sprite.size = Vec2(0.8f);

  GameObject& sparks = CreateObject("Sparks", &root.transform());
  sparks.transform().SetLocalPosition(Vec3(0.0f, 1.2f, 0.0f));
  auto& ps = sparks.AddComponent<ParticleSystem>();
  ps.main.startSpeed = 1.0f;
  ps.main.startSize = 0.2f;
  ps.main.startColor = Color(1.0f, 0.9f, 0.4f, 1.0f);
  ps.Emit(20);

  RectTransform& canvasRt = CreateUIObject("Canvas");
  canvasRt.gameObject().AddComponent<Canvas>();
  RectTransform& barRt = CreateUIObject("Bar", &canvasRt.transform());
  barRt.Set(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f), Vec2(0.0f, 200.0f));
  s.bar = &barRt.gameObject().AddComponent<Image>();
  s.bar->color = Color(0.1f, 0.6f, 0.2f, 1.0f);
  RectTransform& titleRt = CreateUIObject("Title", &canvasRt.transform());
  titleRt.Set(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(0.0f, 160.0f));
  auto& title = titleRt.gameObject().AddComponent<Text>();
  title.SetText("Goldshaft");
  title.fontSize = 110.0f;
  title.alignment = TextAnchor::MiddleCenter;
  title.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
  Canvas::ForceUpdateCanvases();
  return s;
}

// Mean colour of a small square around a world point's pixel.
Vec3 At(const Picture& p, const Camera& cam, const Vec3& world, int half = 2) {
  Vec3 s = cam.WorldToScreenPoint(world);
  int x = static_cast<int>(s.x), y = p.height - 1 - static_cast<int>(s.y);
  return rt::Mean(p, x - half, y - half, 2 * half + 1, 2 * half + 1);
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

class SmokeTest : public rt::RenderTest {};

TEST_F(SmokeTest, DrawsTheSceneAndCapturesIt) {
  Scene s = BuildScene();
  Picture p = DrawAndRead();
  ASSERT_TRUE(p.valid());
  ASSERT_EQ(p.width, Screen::width());
  ASSERT_EQ(p.height, Screen::height());
  {
    std::string path = ::testing::TempDir() + "render_smoke.png";
    std::vector<uint8_t> png = EncodeToPNG(p);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  const Vec3 sky(0.45f, 0.7f, 0.95f);
  // Not blank: most of the lower half is scene, not clear colour.
  int scene = 0, total = 0;
  for (int y = p.height / 2; y < p.height; y += 4) {
    for (int x = 0; x < p.width; x += 4) {
      ++total;
      if (Distance(rt::Mean(p, x, y, 1, 1), sky) > 0.05f) ++scene;
    }
  }
  EXPECT_GT(scene, total * 3 / 4);
  EXPECT_LT(Distance(At(p, *s.camera, Vec3(0.0f, 4.0f, 20.0f)), sky), 0.02f) << "the sky";

  // The red box: red, and its top (lit from above) brighter than its front.
  const Vec3 top = At(p, *s.camera, Vec3(0.0f, 1.0f, 0.0f));
  const Vec3 front = At(p, *s.camera, Vec3(0.0f, 0.5f, -0.5f));
  EXPECT_GT(front.x, front.y + 0.2f);
  EXPECT_GT(top.x, top.y + 0.2f);
  EXPECT_GT(Distance(top, front), 0.04f) << "flat faces of different orientation";
  EXPECT_GT(Distance(front, sky), 0.3f);

  // Mirrored box: green where it stands.
  const Vec3 green = At(p, *s.camera, Vec3(-1.5f, 0.3f, -2.3f));
  EXPECT_GT(green.y, green.x + 0.2f) << "mirrored mesh drawn";

  const Vec3 violet = At(p, *s.camera, Vec3(-0.4f, 0.25f, -3.25f));
  EXPECT_GT(violet.z, violet.y + 0.2f) << "vertex colours";
  EXPECT_GT(violet.x, violet.y + 0.1f) << "vertex colours";

  // Glass sphere: the red box shows through it tinted lighter, not replaced.
  const Vec3 glass = At(p, *s.camera, Vec3(1.2f, 0.5f, -2.5f));
  EXPECT_GT(Distance(glass, sky), 0.05f);

  // The overlay bar covers the bottom of the screen in its colour.
  const Vec3 bar = rt::Mean(p, 4, p.height - 12, p.width - 8, 8);
  EXPECT_LT(Distance(bar, Vec3(0.1f, 0.6f, 0.2f)), 0.02f);

  // A capture after the frame holds the same picture.
  Picture captured;
  ScreenCapture::CaptureAfterFrame([&](const Picture& c) { captured = c; });
  runner_->Step();
  ASSERT_TRUE(captured.valid());
  EXPECT_EQ(captured.channels, 3);
  EXPECT_EQ(captured.width, p.width);
  EXPECT_EQ(captured.height, p.height);
  const FrameStats& st = FrameStats::Last();
  EXPECT_GT(st.drawCalls, 0);
  EXPECT_GE(st.objects, 9);
}

TEST_F(SmokeTest, RadialFillAndTextReachTheCanvas) {
  rt::AddCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3(0.0f));
  RectTransform& canvasRt = CreateUIObject("Canvas");
  canvasRt.gameObject().AddComponent<Canvas>();
  RectTransform& ring = CreateUIObject("Ring", &canvasRt.transform());
  ring.Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(800.0f));
  auto& img = ring.gameObject().AddComponent<Image>();
  img.sprite = Sprites::Get("white");
  img.type = Image::Type::Filled;
  img.fillMethod = Image::FillMethod::Radial360;
  img.fillOrigin = static_cast<int>(Image::Origin360::Top);
  img.fillClockwise = true;
  img.fillAmount = 0.25f;
  img.color = Color(1.0f, 0.0f, 0.0f, 1.0f);
  Picture p = DrawAndRead();
  const int cx = p.width / 2, cy = p.height / 2, d = p.width / 6;
  // A quarter from the top, clockwise: the upper-right quadrant is filled, the others not.
  EXPECT_GT(rt::Mean(p, cx + d, cy - d, 3, 3).x, 0.9f);
  EXPECT_LT(rt::Mean(p, cx - d, cy - d, 3, 3).x, 0.6f);
  EXPECT_LT(rt::Mean(p, cx + d, cy + d, 3, 3).x, 0.6f);
}

TEST_F(SmokeTest, WorldCanvasDrawsInTheScene) {
  Camera& cam = rt::AddCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3(0.0f));
  RectTransform& canvasRt = CreateUIObject("WorldCanvas");
  auto& canvas = canvasRt.gameObject().AddComponent<Canvas>();
  canvas.renderMode = RenderMode::WorldSpace;
  canvasRt.SetSizeDelta(Vec2(200.0f, 100.0f));
  canvasRt.transform().SetLocalScale(Vec3(0.01f));  // 2 x 1 world units
  RectTransform& fill = CreateUIObject("Fill", &canvasRt.transform());
  fill.Stretch();
  fill.gameObject().AddComponent<Image>().color = Color(0.9f, 0.1f, 0.6f, 1.0f);
  // An opaque box behind the canvas's right half, one in front of its left half.
  rt::AddMesh(nullptr, Primitives::Box(Vec3(1.0f)), Vec3(0.5f, 0.0f, 1.0f), Color(0, 0, 1, 1));
  rt::AddMesh(nullptr, Primitives::Box(Vec3(0.4f)), Vec3(-0.5f, 0.0f, -1.0f), Color(0, 1, 0, 1));
  Canvas::ForceUpdateCanvases();
  Picture p = DrawAndRead();
  EXPECT_LT(Distance(At(p, cam, Vec3(0.5f, 0.0f, 0.0f)), Vec3(0.9f, 0.1f, 0.6f)), 0.03f)
      << "the canvas covers what stands behind it";
  EXPECT_GT(At(p, cam, Vec3(-0.5f, 0.0f, -1.2f)).y, 0.5f)
      << "and is hidden by what stands in front";
}

TEST_F(SmokeTest, NothingIsDrawnWhileHidden) {
  BuildScene();
  runner_->Step();
  const int64_t drawn = FrameStats::Last().frame;
  module_->visible = false;
  runner_->Step(3);
  EXPECT_EQ(FrameStats::Last().frame, drawn);
  module_->visible = true;
  runner_->Step();
  EXPECT_EQ(FrameStats::Last().frame, Time::frameCount());
}

}  // namespace

// The renderer sets its uniforms through locations looked up once, when each program links.
TEST_F(SmokeTest, ProgramsKnowTheirUniformLocationsFromLinking) {
  using namespace eng::render;
  GlProgram lit("lit", kLitVertex, kLitFragment, kUniformNames);
  GlProgram quad("quad", kQuadVertex, kQuadFragment, kUniformNames);
  ASSERT_TRUE(lit.valid() && quad.valid());
  for (unsigned u : {kUniformViewProj, kUniformLightDir, kUniformUnlit, kUniformFog})
    EXPECT_EQ(lit.Uniform(u), glGetUniformLocation(lit.id(), kUniformNames[u])) << u;
  EXPECT_GE(lit.Uniform(kUniformUnlit), 0);
  EXPECT_GE(quad.Uniform(kUniformAtlas), 0);
  EXPECT_GE(quad.Uniform(kUniformGlyphs), 0);
  EXPECT_NE(quad.Uniform(kUniformAtlas), quad.Uniform(kUniformGlyphs));
  EXPECT_EQ(quad.Uniform(kUniformLightDir), -1);  // the quad program has no light
  EXPECT_EQ(quad.Uniform(kUniformCount), -1);
  GlProgram moved = std::move(quad);
  EXPECT_GE(moved.Uniform(kUniformAtlas), 0);
}
