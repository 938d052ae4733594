// Image meshes (fill amount, nine-slice, aspect), the sprite atlas, and the draw lists.
#include <cmath>

#include "engine/tween/tween_runner.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;
using namespace eng::uitest;

namespace {

// Sums half the cross product of two edges per triangle: (0,0), (1,0), (0,1) gives 0.5, the same
// points in reverse order -0.5, so wrongly wound triangles make the total too small. Testing i + 2
// against the size avoids the wrap-around that size - 2 would have on an empty index list.
float Area(const UIMesh& m) {
  float a = 0.0f;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 p0(m.vertices[m.indices[i]].position), p1(m.vertices[m.indices[i + 1]].position),
        p2(m.vertices[m.indices[i + 2]].position);
    a += 0.5f * ((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y));
  }
  return a;  // counter-clockwise triangles count positive
}

// Looks at the vertices, not the indices. The start values are inverted, so an empty mesh gives a
// meaningless rectangle; callers need at least one vertex.
Rect Bounds(const UIMesh& m) {
  Vec2 mn(1e9f), mx(-1e9f);
  for (const UIVertex& v : m.vertices)
    mn = glm::min(mn, Vec2(v.position)), mx = glm::max(mx, Vec2(v.position));
  return Rect::MinMax(mn, mx);
}

}  // namespace

class GraphicTest : public UITest {
 protected:
  // Each call makes a new canvas. The mesh is centred on the origin, so size 200 spans -100 to 100
  // on both axes.
  Image& Square(float size = 200) { return ImageBox(MakeCanvas(), "image", Vec2(0), Vec2(size)); }
  // Fills a fresh mesh from the element's present fields, so a test can change a field and look at
  // once, with no Frame between.
  UIMesh Mesh(const Graphic& g) {
    UIMesh m;
    g.PopulateMesh(m);
    return m;
  }
};

TEST_F(GraphicTest, FillAmountShowsInTheMesh) {
  Image& img = Square();
  img.sprite = Sprites::Get("circle");
  img.type = Image::Type::Filled;
  const float full = 200.0f * 200.0f;
  const struct {
    Image::FillMethod method;
    int origin;
    float amount;
    float area;  // fraction of the square
  } cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.25f, 0.25f},
      {Image::FillMethod::Vertical, 1, 0.6f, 0.6f},
      {Image::FillMethod::Radial360, 2, 0.25f, 0.25f},
      {Image::FillMethod::Radial360, 0, 0.625f, 0.625f},
      {Image::FillMethod::Radial180, 0, 0.5f, 0.5f},
      {Image::FillMethod::Radial90, 0, 0.5f, 0.5f},
      {Image::FillMethod::Radial90, 3, 1.0f, 1.0f},
      {Image::FillMethod::Horizontal, 0, 1.5f, 1.0f},  // clamped
      {Image::FillMethod::Radial360, 0, -0.2f, 0.0f},
  };
  // The covered share must not depend on the direction, so each case runs both ways. For amount
  // 0.6 the mesh must cover 0.6 * 40000 = 24000, to within 1; as the area is signed, this checks
  // the winding too.
  for (const auto& c : cases) {
    for (bool clockwise : {true, false}) {
      img.fillMethod = c.method;
      img.fillOrigin = c.origin;
      img.fillAmount = c.amount;
      img.fillClockwise = clockwise;
      EXPECT_NEAR(Area(Mesh(img)), c.area * full, 1.0f)
          << static_cast<int>(c.method) << " amount " << c.amount << " cw " << clockwise;
    }
  }
  img.fillMethod = Image::FillMethod::Horizontal;
  img.fillAmount = 0.25f;
  // A quarter of 200 is 50, measured from the right edge at 100, so the strip starts at x 50.
  img.fillOrigin = static_cast<int>(Image::OriginHorizontal::Right);
  Rect b = Bounds(Mesh(img));
  EXPECT_NEAR(b.xMin(), 50.0f, 1e-3f);
  EXPECT_NEAR(b.xMax(), 100.0f, 1e-3f);
  // A clockwise radial quarter from the top covers the top-right quadrant.
  img.fillMethod = Image::FillMethod::Radial360;
  // fillAmount is still the 0.25 set above. The origin is the image's centre, so both minimums are
  // 0 for the top-right quarter.
  img.fillOrigin = static_cast<int>(Image::Origin360::Top);
  img.fillClockwise = true;
  b = Bounds(Mesh(img));
  EXPECT_NEAR(b.xMin(), 0.0f, 1e-3f);
  EXPECT_NEAR(b.yMin(), 0.0f, 1e-3f);
  EXPECT_NEAR(b.xMax(), 100.0f, 1e-3f);
}

TEST_F(GraphicTest, NineSliceKeepsBordersAndAspectIsKept) {
  Image& img = Square();
  img.rectTransform()->SetSizeDelta(Vec2(300, 200));
  img.sprite = Sprites::Get("panel");
  ASSERT_NE(img.sprite, nullptr);
  img.type = Image::Type::Sliced;
  UIMesh m = Mesh(img);
  EXPECT_EQ(m.indices.size(), 9u * 6u);
  // The bottom-left quad is the sprite's 32-pixel corner.
  EXPECT_NEAR(m.vertices[2].position.x - m.vertices[0].position.x, 32.0f, 1e-3f);
  // The multiplier divides the border: 32 / 2 = 16.
  img.pixelsPerUnitMultiplier = 2.0f;
  m = Mesh(img);
  EXPECT_NEAR(m.vertices[2].position.x - m.vertices[0].position.x, 16.0f, 1e-3f);
  // Two borders of 32 need 64, more than the 40 there is, so they have to shrink instead of
  // sticking out of the rectangle.
  img.rectTransform()->SetSizeDelta(Vec2(40, 40));
  img.pixelsPerUnitMultiplier = 1.0f;
  m = Mesh(img);
  EXPECT_NEAR(Bounds(m).width, 40.0f, 1e-3f);
  // With the centre squeezed to nothing, leaving it out costs no area: the borders alone cover 40
  // * 40 = 1600.
  img.fillCenter = false;
  EXPECT_NEAR(Area(Mesh(img)), 40.0f * 40.0f, 1.0f) << "borders shrunk to meet, no centre left";

  img.type = Image::Type::Simple;
  img.sprite = Sprites::Get("bar");  // 64 x 32
  img.preserveAspect = true;
  // The sprite is twice as wide as high. In a square of 200 the width is the limit, and the height
  // becomes 200 * 32 / 64 = 100.
  img.rectTransform()->SetSizeDelta(Vec2(200, 200));
  Rect b = Bounds(Mesh(img));
  EXPECT_NEAR(b.width, 200.0f, 1e-3f);
  EXPECT_NEAR(b.height, 100.0f, 1e-3f);
}

TEST(SpriteAtlasTest, EveryBuiltInSpriteHasARegionWithPixels) {
  HeadlessRunner runner;  // the atlas belongs to the engine
  const char* names[] = {"panel",    "panel_outline", "circle",     "ring",        "knob",
                         "arrow_up", "arrow_down",    "arrow_left", "arrow_right", "star",
                         "check",    "cross",         "bar",        "white"};
  const SpriteAtlas& a = Sprites::atlas();
  ASSERT_EQ(a.rgba.size(), static_cast<size_t>(a.width) * a.height * 4);
  std::vector<Rect> regions;
  for (const char* n : names) {
    const Sprite* s = Sprites::Get(n);
    ASSERT_NE(s, nullptr) << n;
    EXPECT_EQ(s->name, n);
    EXPECT_GT(s->size.x, 0.0f);
    EXPECT_GE(s->uvMin.x, 0.0f);
    EXPECT_LE(s->uvMax.y, 1.0f);
    EXPECT_NEAR((s->uvMax.x - s->uvMin.x) * a.width, s->size.x, 1e-3f) << n;
    // Turns uvs back into atlas pixels, so the regions can be compared with each other and used to
    // index the pixel data.
    Rect r(s->uvMin.x * a.width, s->uvMin.y * a.height, s->size.x, s->size.y);
    for (const Rect& o : regions) EXPECT_FALSE(r.Overlaps(o)) << n;
    regions.push_back(r);
    int opaque = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
        opaque += a.rgba[(static_cast<size_t>(y) * a.width + x) * 4 + 3] > 200;
    // Thin shapes leave much of their region clear, so a small share is enough. For the 8 x 8
    // white sprite it is 3.2, so at least 4 pixels must be opaque.
    EXPECT_GT(opaque, r.width * r.height * 0.05f) << n;
  }
  EXPECT_EQ(Sprites::Get("panel")->border, Vec4(32.0f));
  EXPECT_EQ(Sprites::Get("no such sprite"), nullptr);
  EXPECT_TRUE(a.WritePng(testing::TempDir() + "ui_atlas.png"));
}

TEST(SpriteAtlasTest, AddingANameAgainReplacesItsSprite) {
  HeadlessRunner runner;  // the atlas belongs to the engine
  SpriteAtlasBuilder b;
  // Makes a painter for one grey level. v is captured by value because the returned painter
  // outlives the call to fill.
  auto fill = [](float v) {
    return [v](int w, int h, std::vector<Color>& px) {
      px.assign(static_cast<size_t>(w) * h, Color(v, v, v, 1.0f));
    };
  };
  b.Add("a", 8, 8, fill(0.0f));
  b.Add("b", 16, 16, fill(0.5f));
  b.Add("a", 32, 32, fill(1.0f));
  const SpriteAtlas atlas = b.Build();
  ASSERT_EQ(atlas.sprites.size(), 2u);
  const Sprite* a = atlas.Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->size, Vec2(32.0f));
  // Index of the red byte of the region's first pixel: row * width + column, times four bytes. The
  // first painter added under this name would have left 0 there, the last one leaves 255.
  const size_t o = (static_cast<size_t>(a->uvMin.y * atlas.height) * atlas.width +
                    static_cast<size_t>(a->uvMin.x * atlas.width)) *
                   4;
  EXPECT_EQ(atlas.rgba[o], 255);

  // Once the engine's atlas is built it is fixed.
  Sprites::atlas();
  EXPECT_FALSE(Sprites::Add("late", 8, 8, fill(1.0f)));
  EXPECT_FALSE(Sprites::Add("white", 8, 8, fill(0.0f)));
  EXPECT_EQ(Sprites::Get("white")->size, Vec2(8.0f));
}

// Each engine builds its own atlas; a plain image samples the white sprite of the running one,
// wherever that atlas put it.
TEST(SpriteAtlasTest, PlainImagesUseTheRunningEnginesWhiteSprite) {
  // Needs a running engine. An empty mesh gives -1, which lies outside every uv region and so
  // fails the check below instead of reading a vertex that is not there.
  auto plainUv = [] {
    RectTransform& rt = CreateUIObject("Plain");
    Image& img = rt.gameObject().AddComponent<Image>();
    UIMesh mesh;
    img.PopulateMesh(mesh);
    return mesh.vertices.empty() ? Vec2(-1.0f) : mesh.vertices.front().uv;
  };
  Vec2 first;
  {
    HeadlessRunner runner;
    first = plainUv();
  }
  HeadlessRunner runner;
  // A big sprite of the program's own moves the built-in ones within this atlas.
  Sprites::Add("big", 600, 600, [](int w, int h, std::vector<Color>& px) {
    px.assign(static_cast<size_t>(w) * h, Color(1.0f));
  });
  const Sprite* white = Sprites::Get("white");
  ASSERT_NE(white, nullptr);
  const Vec2 uv = plainUv();
  EXPECT_TRUE(uv.x >= white->uvMin.x && uv.x <= white->uvMax.x && uv.y >= white->uvMin.y &&
              uv.y <= white->uvMax.y)
      << uv.x << "," << uv.y << " (the first engine's: " << first.x << "," << first.y << ")";
}

// Painting is split from laying out: the same pixels whether painted at once, by several
// threads, or in the background while sprites are looked up, and the uvs handed out before the
// painting are those of the painted atlas.
TEST(SpriteAtlasTest, PaintingOnThreadsOrInTheBackgroundGivesTheSamePixels) {
  SpriteAtlas reference;
  {
    HeadlessRunner runner;
    // A copy, since the engine that owns the atlas is gone by the time the pixels are compared.
    reference = Sprites::atlas();
  }
  SpriteAtlasBuilder b;
  for (int i = 0; i < 9; ++i)
    b.Add("s" + std::to_string(i), 20 + 7 * i, 30 - 2 * i,
          [i](int w, int h, std::vector<Color>& px) {
            // Writes by index without resizing, so px has to arrive with w * h elements. Pattern
            // and colour depend on i, so sprites painted into each other's regions would show in
            // the comparison.
            for (int y = 0; y < h; ++y)
              for (int x = 0; x < w; ++x)
                if ((x + y + i) % 3)
                  px[static_cast<size_t>(y) * w + x] = Color(0.1f * i, 0.5f, 1.0f, 1.0f);
          });
  const SpriteAtlas one = b.Paint(b.Layout(), 1), four = b.Paint(b.Layout(), 4);
  EXPECT_EQ(one.rgba, four.rgba);
  EXPECT_EQ(one.rgba, b.Build().rgba);

  HeadlessRunner runner;
  const Sprite* early = Sprites::Get("star");
  ASSERT_NE(early, nullptr);
  // Copied out, because comparing through the pointer later would only compare the value with
  // itself.
  const Vec2 uv = early->uvMin;
  Sprites::PaintInBackground();
  EXPECT_EQ(Sprites::Get("knob")->size, Vec2(128.0f));  // looked up while painting goes on
  const SpriteAtlas& painted = Sprites::atlas();
  EXPECT_EQ(painted.rgba, reference.rgba);
  EXPECT_EQ(Sprites::Get("star"), early);  // sprites handed out before stay valid
  EXPECT_EQ(early->uvMin, uv);
}

TEST_F(GraphicTest, DrawListsComeInOrderClippedAndBatched) {
  Canvas& over = MakeCanvas(10, "over");
  Canvas& base = MakeCanvas(0, "base");
  ImageBox(over, "top", Vec2(0), Vec2(100));
  // A masked view: one item inside, one straddling its edge, one far outside.
  Image& view = ImageBox(base, "view", Vec2(0), Vec2(400));
  view.gameObject().AddComponent<RectMask2D>();
  ImageBox(view, "inside", Vec2(0, 0), Vec2(100));
  ImageBox(view, "edge", Vec2(200, 0), Vec2(100));
  ImageBox(view, "outside", Vec2(900, 0), Vec2(100));
  Text& label = Box(view, "label", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, 100), Vec2(300, 80))
                    .gameObject()
                    .AddComponent<Text>();
  label.SetText("Shop");
  ImageBox(view, "after text", Vec2(0, -100), Vec2(50));
  Image& hidden = ImageBox(view, "transparent", Vec2(0), Vec2(50));
  hidden.color.w = 0.0f;

  std::vector<UIDrawList> lists;
  UIDraw::Build(lists);
  // Lists come in drawing order, lowest sortingOrder first, though over was made before base.
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].canvas.get(), &base);
  EXPECT_EQ(lists[1].canvas.get(), &over);
  const UIDrawList& l = lists[0];
  EXPECT_EQ(l.graphics, 5) << "view, inside, edge, label, after text";
  // A new command starts where the texture changes. View, inside and edge share the sprite
  // texture, the label needs the font, and the image after it needs sprites again; merging the two
  // sprite runs would break the drawing order.
  ASSERT_EQ(l.commands.size(), 3u);
  EXPECT_EQ(l.commands[0].texture, UITexture::Sprites);
  EXPECT_EQ(l.commands[1].texture, UITexture::Font);
  EXPECT_EQ(l.commands[2].texture, UITexture::Sprites);
  uint32_t total = 0;
  for (const UIDrawCommand& c : l.commands) total += c.indexCount;
  EXPECT_EQ(total, l.indices.size());
  // The view spans x 340 to 740. Unclipped, the edge item would reach 790 and the outside one
  // 1490.
  for (const UIVertex& v : l.vertices) {
    EXPECT_GE(v.position.x, 540 - 200 - 1e-3f);
    EXPECT_LE(v.position.x, 540 + 200 + 1e-3f);
  }
  bool reachesEdge = false;
  for (const UIVertex& v : l.vertices) reachesEdge |= std::abs(v.position.x - 740.0f) < 1e-3f;
  EXPECT_TRUE(reachesEdge) << "the straddling item is cut at the mask's edge";
}

TEST_F(GraphicTest, ImagesAndTextsFadeAsColourTargets) {
  TweenRunner tweens(runner.engine());
  Image& img = Square();
  Text& label = Box(MakeCanvas(), "label", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100))
                    .gameObject()
                    .AddComponent<Text>();
  img.color = Color(1.0f, 0.5f, 0.25f, 1.0f);
  Tweens::Fade(img, 0.0f, 0.25f);
  Tweens::ColorTo(label, Color(0.0f, 1.0f, 0.0f, 0.5f), 0.25f);
  // Twice the length of the tweens, so both have ended and the colours can be compared exactly.
  // The fade must leave red, green and blue alone, while ColorTo sets all four channels.
  runner.Run(0.5);
  EXPECT_EQ(img.color, Color(1.0f, 0.5f, 0.25f, 0.0f));
  EXPECT_EQ(label.color, Color(0.0f, 1.0f, 0.0f, 0.5f));
}
