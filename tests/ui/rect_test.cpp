// The anchors/pivot model: rectangles and screen positions from anchors, pivot, position and size,
// canvas scaling to other screens, direct Transform moves and screen-point conversions.
#include <cmath>

#include "tests/ui/ui_fixture.h"

using namespace eng;
using namespace eng::uitest;

namespace {

// Screen rectangle (pixels) from world corners of an overlay element.
Rect ScreenRect(const RectTransform& rt) {
  // Corners 0 and 2 are read as the minimum and maximum of the box, which only holds for an
  // element that is not rotated.
  Vec3 c[4];
  rt.GetWorldCorners(c);
  return Rect::MinMax(Vec2(c[0]), Vec2(c[2]));
}

struct Case {
  const char* name;
  // The pivot sits at pos from the anchor point, and size is added to the span between the
  // anchors, so a zero size with stretched anchors fills the parent.
  Vec2 anchorMin, anchorMax, pivot, pos, size;
  Rect expected;  // in a 1000 x 800 parent whose bottom-left is at screen (40, 60)
};

}  // namespace

class RectTest : public UITest {};

TEST_F(RectTest, AnchorsAndPivotPlaceTheRectangle) {
  Canvas& canvas = MakeCanvas();
  // Anchoring the parent by its bottom-left corner makes its position and size plain screen
  // pixels. Because it does not start at the origin, a result that ignored the parent's own
  // position would be off by 40 and 60.
  RectTransform& parent =
      Box(canvas, "parent", Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(40, 60), Vec2(1000, 800));
  // For the inset row, the size is 1000 - 20 by 800 - 40, or 980 x 760. The parent's centre (540,
  // 460) plus (5, -10) puts the pivot at (545, 450), and taking off half the size gives the corner
  // (55, 70).
  const Case cases[] = {
      {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, Rect(40, 60, 1000, 800)},
      {"stretch inset by offsets",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {5, -10},
       {-20, -40},
       Rect(55, 70, 980, 760)},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, Rect(50, 80, 100, 50)},
      {"top-right corner, pivot top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {100, 50},
       Rect(930, 790, 100, 50)},
      {"centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       Rect(440, 410, 200, 100)},
      {"centre, pivot bottom-left",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {200, 100},
       Rect(540, 460, 200, 100)},
      {"top stretch band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-100, 120}, Rect(90, 740, 900, 120)},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, Rect(40, 60, 500, 800)},
  };
  for (const Case& c : cases) {
    RectTransform& rt = Box(parent, c.name, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    Rect s = ScreenRect(rt);
    ExpectNear(s.min(), c.expected.min(), 1e-3f, c.name);
    ExpectNear(s.size(), c.expected.size(), 1e-3f, c.name);
    // rect() is the same rectangle around the pivot.
    Rect local = rt.rect();
    ExpectNear(local.size(), c.expected.size(), 1e-3f, c.name);
    // The pivot is the origin of the local rectangle. With pivot (1, 1) and size 100 x 50 the
    // minimum is (-100, -50), and with pivot (0, 0) it is (0, 0).
    ExpectNear(local.min(), -c.pivot * c.expected.size(), 1e-3f, c.name);
  }
}

TEST_F(RectTest, OffsetsAreAnotherViewOfPositionAndSize) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rt =
      Box(canvas, "panel", Vec2(0.0f), Vec2(1.0f), Vec2(0.25f, 0.75f), Vec2(0.0f), Vec2(0.0f));
  // The minimum edge is set first and checked after the maximum edge has changed too, so setting
  // one edge must leave the other where it was despite the off-centre pivot.
  rt.SetOffsetMin(Vec2(30, 40));
  rt.SetOffsetMax(Vec2(-50, -60));
  ExpectNear(rt.offsetMin(), Vec2(30, 40));
  ExpectNear(rt.offsetMax(), Vec2(-50, -60));
  // The size delta is offsetMax minus offsetMin: -50 - 30 = -80 across and -60 - 40 = -100 up.
  ExpectNear(rt.sizeDelta(), Vec2(-80, -100));
  Rect s = ScreenRect(rt);
  ExpectNear(s.min(), Vec2(30, 40));
  ExpectNear(s.max(), Vec2(1080 - 50, 1920 - 60));
}

TEST_F(RectTest, ScaleWithScreenSizeKeepsReferenceLayout) {
  using M = ScreenMatchMode;
  // The trailing underscore keeps this local type from hiding the engine's Screen, which the loop
  // below calls.
  struct Screen_ {
    int w, h;
    // A match of 0 follows the width ratio and 1 the height ratio. At 1440 x 1920 these are 1.333
    // and 1, and 0.5 gives their geometric mean, about 1.155. Expand takes the smaller ratio and
    // Shrink the larger; the 1080 x 2400 row expects 1, although matching height would give 1.25.
    float match, scale;
    M mode = M::MatchWidthOrHeight;
  } screens[] = {
      {1080, 1920, 0.0f, 1.0f},
      {540, 960, 0.0f, 0.5f},
      {1440, 1920, 0.0f, 1440.0f / 1080.0f},
      {1440, 1920, 1.0f, 1.0f},
      {1440, 1920, 0.5f, std::sqrt(1440.0f / 1080.0f)},
      // Expand fits the whole reference: by width on tall screens, by height on wide ones.
      {1080, 2400, 1.0f, 1.0f, M::Expand},
      {1920, 1080, 0.0f, 1080.0f / 1920.0f, M::Expand},
      {540, 960, 1.0f, 0.5f, M::Expand},
      {1920, 1080, 0.0f, 1920.0f / 1080.0f, M::Shrink},
  };
  for (const Screen_& sc : screens) {
    Screen::SetSize(sc.w, sc.h);
    Canvas& canvas = MakeCanvas();
    canvas.matchWidthOrHeight = sc.match;
    canvas.screenMatchMode = sc.mode;
    // 100 canvas units in from the top-right corner, 200 x 100 units.
    RectTransform& rt =
        Box(canvas, "badge", Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(-100, -100), Vec2(200, 100));
    // The scale is checked after a frame has run with the new match settings.
    Frame();
    EXPECT_NEAR(canvas.appliedScaleFactor(), sc.scale, 1e-4f);
    Rect root = canvas.rectTransform()->rect();
    // Dividing pixels by the scale gives canvas units: 1920 x 1080 at 0.5625 is about 3413 x 1920
    // units, so the whole reference height still fits.
    ExpectNear(root.size(), Vec2(sc.w, sc.h) / sc.scale, 1e-2f, "canvas size in units");
    Rect s = ScreenRect(rt);
    // The inset scales with the canvas. At 1440 x 1920 and scale 1.333, 100 units are 133.3
    // pixels, which puts the corner near (1306.7, 1786.7).
    ExpectNear(s.max(), Vec2(sc.w, sc.h) - Vec2(100.0f * sc.scale), 1e-2f, "corner");
    ExpectNear(s.size(), Vec2(200, 100) * sc.scale, 1e-2f, "size");
    // Removing the canvas and running a frame keeps this row's canvas out of the next row.
    Destroy(canvas.gameObject());
    Frame();
  }
}

TEST_F(RectTest, ParentResizeMovesAndResizesChildren) {
  Canvas& canvas = MakeCanvas();
  RectTransform& parent =
      Box(canvas, "parent", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(400, 400));
  RectTransform& child =
      Box(parent, "child", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, -10), Vec2(-20, 50));
  // The child is read back with no frame in between, so the new parent size must reach it at once.
  parent.SetSizeDelta(Vec2(600, 200));
  Rect s = ScreenRect(child);
  // The resized parent spans 240 to 840 across and 860 to 1060 up. The child hangs 10 below the
  // top edge and loses 20 of the width, so its corner is (250, 1000).
  ExpectNear(s.min(), Vec2(540 - 300 + 10, 960 + 100 - 10 - 50));
  ExpectNear(s.size(), Vec2(580, 50));
}

TEST_F(RectTest, MovingTheTransformMovesAnchoredPosition) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rt =
      Box(canvas, "knob", Vec2(0.0f), Vec2(0.0f), Vec2(0.5f), Vec2(100, 100), Vec2(50, 50));
  Vec3 lp = rt.transform().localPosition();
  // The move is added to the current local position, so the test does not depend on where the
  // parent's origin lies. With both anchors at the canvas's bottom-left corner, the anchored
  // position equals the pivot's screen position.
  rt.transform().SetLocalPosition(lp + Vec3(30, -20, 0));
  ExpectNear(rt.anchoredPosition(), Vec2(130, 80));
  Frame();  // the layout pass keeps the move
  ExpectNear(Vec2(rt.transform().position()), Vec2(130, 80));
  rt.SetAnchoredPosition(Vec2(0, 0));
  ExpectNear(Vec2(rt.transform().position()), Vec2(0, 0));
}

TEST_F(RectTest, ScreenPointToLocalPointInRectangle) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rt =
      Box(canvas, "pad", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, 0), Vec2(300, 300));
  // The scale doubles the 300 unit box to 600 pixels, so its edges lie 300 pixels from the centre.
  // That is why 290 is inside and 310 outside further down; without the scale, 290 would miss as
  // well.
  rt.transform().SetLocalScale(Vec3(2.0f));
  rt.transform().SetLocalEulerAngles(Vec3(0, 0, 90));
  Vec2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, Vec2(540, 1060), nullptr,
                                                                       local));
  ExpectNear(local, Vec2(50, 0), 1e-2f);  // 100 px up is +x after the quarter turn, halved by scale
  EXPECT_TRUE(
      RectTransformUtility::RectangleContainsScreenPoint(rt, Vec2(540 + 290, 960), nullptr));
  EXPECT_FALSE(
      RectTransformUtility::RectangleContainsScreenPoint(rt, Vec2(540 + 310, 960), nullptr));
  Vec3 world;
  // The point (10, 20) lies outside the pad, yet the conversion succeeds, because it works on the
  // rectangle's plane and not only within its edges. On an overlay canvas, world and screen
  // coordinates agree.
  ASSERT_TRUE(
      RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, Vec2(10, 20), nullptr, world));
  ExpectNear(Vec2(world), Vec2(10, 20));
}

TEST_F(RectTest, WorldCanvasThroughACamera) {
  GameObject& camObj = CreateObject("camera");
  camObj.AddComponent<Camera>();
  camObj.transform().SetPosition(Vec3(0, 0, -10));
  RectTransform& root = CreateUIObject("world canvas");
  Canvas& canvas = root.gameObject().AddComponent<Canvas>();
  canvas.renderMode = RenderMode::WorldSpace;
  root.SetSizeDelta(Vec2(400, 200));
  // At 0.01 world units per canvas unit, the 400 x 200 canvas measures 4 x 2 in the world,
  // reaching 2 units to either side of the centre.
  root.transform().SetLocalScale(Vec3(0.01f));
  // The image gives the raycasts below something to hit.
  Image& img = root.gameObject().AddComponent<Image>();
  Frame();
  Camera* cam = canvas.eventCamera();
  ASSERT_NE(cam, nullptr);
  // The canvas centre is at the world origin, straight ahead of the camera.
  Vec2 centre = RectTransformUtility::WorldToScreenPoint(cam, Vec3(0.0f));
  ExpectNear(centre, Vec2(540, 960), 0.5f);
  EXPECT_EQ(events.Raycast(centre), &img.gameObject());
  Vec2 local;
  // World x 1.5 divided by 0.01 is 150 canvas units, still inside the half width of 200. The later
  // point at 2.5 would be 250, so the raycast there finds nothing.
  Vec2 right = RectTransformUtility::WorldToScreenPoint(cam, Vec3(1.5f, 0, 0));
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(root, right, cam, local));
  ExpectNear(local, Vec2(150, 0), 0.1f);
  Vec2 outside = RectTransformUtility::WorldToScreenPoint(cam, Vec3(2.5f, 0, 0));
  EXPECT_EQ(events.Raycast(outside), nullptr);
}
