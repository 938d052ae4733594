// The scroll view: drag, inertia and the three movement types at the content's ends.
#include "tests/ui/ui_fixture.h"

using namespace eng;
using namespace eng::uitest;

class ScrollTest : public UITest {
 protected:
  // A 600 x 600 view over a 600 x 1800 column whose top starts at the view's top.
  ScrollRect& MakeView(ScrollRect::MovementType type) {
    // Must run before y() is used, since it sets content_. A later call points content_ at the new
    // column.
    Canvas& canvas = MakeCanvas();
    Image& view = ImageBox(canvas, "view", Vec2(0, 0), Vec2(600, 600));
    view.gameObject().AddComponent<RectMask2D>();
    ScrollRect& s = view.gameObject().AddComponent<ScrollRect>();
    // The content is anchored and pivoted at the view's top edge, so its y is 0 at the start and
    // grows as the column moves up. At the end it is 1800 - 600 = 1200.
    content_ =
        &Box(view, "content", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, 0), Vec2(0, 1800));
    s.content = content_;
    s.horizontal = false;
    s.movementType = type;
    Frame();
    return s;
  }
  // Finger at the view's centre moving `step` pixels a frame for `frames` frames, then lifted.
  void Flick(float step, int frames) {
    // The default screen is 1080 x 1920, so this is both the screen's centre and the view's. A
    // frame lasts 1/60 s, so a step of 20 pixels means 1200 units/s.
    Vec2 p(540, 960);
    events.PointerDown(0, p);
    Frame();
    for (int i = 1; i <= frames; ++i) {
      events.PointerMove(0, p + Vec2(0, step * static_cast<float>(i)));
      Frame();
    }
    // The finger lifts at the last dragged position, so the release itself adds no movement.
    events.PointerUp(0, p + Vec2(0, step * static_cast<float>(frames)));
    Frame();
  }
  float y() const { return content_->anchoredPosition().y; }
  RectTransform* content_ = nullptr;
};

TEST_F(ScrollTest, FlickPastTheEndStopsByMovementType) {
  const struct {
    ScrollRect::MovementType type;
    const char* name;
  } types[] = {{ScrollRect::MovementType::Clamped, "clamped"},
               {ScrollRect::MovementType::Elastic, "elastic"},
               {ScrollRect::MovementType::Unrestricted, "unrestricted"}};
  const float end = 1200.0f;  // content height minus view height
  for (const auto& t : types) {
    ScrollRect& s = MakeView(t.type);
    // The finger travels 12 * 60 = 720 pixels, short of the end at 1200, so it is inertia that
    // carries the content there.
    Flick(60.0f, 12);  // about 3600 units/s upward, far enough to run past the end
    // The peak is tracked over 6 seconds because the clamped and elastic views come to rest at the
    // same place; only the highest point tells them apart.
    float highest = y();
    for (int i = 0; i < 360; ++i) {
      Frame();
      highest = std::max(highest, y());
    }
    switch (t.type) {
      case ScrollRect::MovementType::Clamped:
        EXPECT_FLOAT_EQ(highest, end) << t.name << ": never past the end";
        EXPECT_FLOAT_EQ(y(), end) << t.name;
        break;
      case ScrollRect::MovementType::Elastic:
        EXPECT_GT(highest, end + 10.0f) << t.name << ": overshoots";
        EXPECT_NEAR(y(), end, 0.5f) << t.name << ": springs back";
        break;
      case ScrollRect::MovementType::Unrestricted:
        EXPECT_GT(y(), end + 100.0f) << t.name;
        break;
    }
    // The comparison is exact, so the velocity has to reach zero and not merely decay toward it.
    EXPECT_EQ(s.velocity, Vec2(0.0f)) << t.name << ": motion has died out";
    // The view's parent is the canvas. Destroying it removes the whole view before the next one is
    // built in the same place.
    Destroy(s.gameObject().transform().parent()->gameObject());
    Frame();
  }
}

TEST_F(ScrollTest, InertiaCarriesOnAndSlowsDown) {
  ScrollRect& s = MakeView(ScrollRect::MovementType::Elastic);
  Flick(20.0f, 8);
  float released = y();
  EXPECT_GT(s.velocity.y, 100.0f);
  Frame(10);
  float later = y();
  EXPECT_GT(later, released) << "keeps moving after the finger lifts";
  float v1 = s.velocity.y;
  Frame(10);
  EXPECT_LT(s.velocity.y, v1) << "decelerates";
  // Staying short of the end shows that the slowing came from deceleration and not from the
  // elastic pull at the end.
  EXPECT_LT(y(), 1200.0f);
  Frame(300);
  EXPECT_EQ(s.velocity.y, 0.0f);

  s.inertia = false;
  float before = y();
  // A downward flick lowers y. The position is then compared again after half a second, when any
  // leftover motion would show.
  Flick(-20.0f, 8);
  float stopped = y();
  Frame(30);
  EXPECT_FLOAT_EQ(y(), stopped) << "without inertia the content stops with the finger";
  EXPECT_LT(stopped, before);
}

TEST_F(ScrollTest, ElasticDragPastTheStartRubberBandsAndReturns) {
  ScrollRect& s = MakeView(ScrollRect::MovementType::Elastic);
  // The seed lies outside the 0 to 1 range, so the later check passes only if the callback has
  // run.
  Vec2 normalized{-1.0f};
  Connection c = s.onValueChanged.Subscribe([&](Vec2 v) { normalized = v; });
  Vec2 p(540, 960);
  events.PointerDown(0, p);
  // The first 20 pixels start the drag, and the pull is counted from there.
  events.PointerMove(0, p - Vec2(0, 20));
  events.PointerMove(0, p - Vec2(0, 320));  // 300 past the start after the drag began
  Frame();
  EXPECT_LT(y(), 0.0f);
  EXPECT_GT(y(), -300.0f) << "resists the pull";
  events.PointerUp(0, p - Vec2(0, 320));
  Frame(120);
  EXPECT_NEAR(y(), 0.0f, 0.5f);
  EXPECT_NEAR(normalized.y, 1.0f, 1e-3f) << "top of the content";

  // The normalized position runs from 1 at the top to 0 at the bottom, so y is (1 - value) * 1200,
  // and 0.25 gives 900.
  s.SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(y(), 1200.0f, 0.01f);
  s.SetNormalizedPosition(Vec2(0.0f, 0.25f));
  EXPECT_NEAR(y(), 900.0f, 0.01f);
  EXPECT_NEAR(s.verticalNormalizedPosition(), 0.25f, 1e-4f);
}
