// Pointer routing: which element catches a pointer, the press / click / drag sequence, and
// handlers found on ancestors.
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"

using namespace eng;
using namespace eng::uitest;

namespace {

// Shared by the handlers of different objects, so a test can compare the order of calls across
// them. It outlives a single test, which is why SetUp empties it.
std::vector<std::string> g_log;

struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IInitializePotentialDragHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  std::string tag;
  // Overwritten on each drag call, so it holds the last step and not the total distance.
  Vec2 lastDelta{0.0f};
  explicit Recorder(std::string t) : tag(std::move(t)) {}
  void Log(const char* what) { g_log.push_back(tag + "." + what); }
  void OnPointerDown(PointerEventData&) override { Log("down"); }
  void OnPointerUp(PointerEventData&) override { Log("up"); }
  void OnPointerClick(PointerEventData&) override { Log("click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Log("init"); }
  void OnBeginDrag(PointerEventData&) override { Log("begin"); }
  void OnDrag(PointerEventData& e) override {
    lastDelta = e.delta;
    Log("drag");
  }
  void OnEndDrag(PointerEventData&) override { Log("end"); }
};

// Only clicks (a child that wants taps but not drags).
struct ClickOnly : Component, IPointerClickHandler {
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override {
    ++clicks;
    g_log.push_back("child.click");
  }
};

// Only drags (a strip that scrolls).
struct DragOnly : Component,
                  IInitializePotentialDragHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  // There is no press, release or click handler here, so those events have to look for a target
  // elsewhere or go unlogged.
  void OnInitializePotentialDrag(PointerEventData&) override { g_log.push_back("strip.init"); }
  void OnBeginDrag(PointerEventData&) override { g_log.push_back("strip.begin"); }
  void OnDrag(PointerEventData&) override { g_log.push_back("strip.drag"); }
  void OnEndDrag(PointerEventData&) override { g_log.push_back("strip.end"); }
};

// Hands over the entries so far, so one test can check several gestures apart. A moved-from vector
// has no promised content; the clear is what makes the log surely empty.
std::vector<std::string> Take() {
  auto out = std::move(g_log);
  g_log.clear();
  return out;
}

}  // namespace

class EventsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    g_log.clear();
  }
};

// With the canvas centre at (540, 960), back spans x 340 to 740, front 440 to 840 and onBack 365
// to 415. The probe at x 540 is in back and front, the one at x 390 in back and onBack.
TEST_F(EventsTest, RaycastPicksTheTopmostTarget) {
  Canvas& high = MakeCanvas(5, "high");  // created first, sorted above
  Canvas& low = MakeCanvas(0, "low");
  Image& back = ImageBox(low, "back", Vec2(0, 0), Vec2(400, 400));
  Image& front = ImageBox(low, "front", Vec2(100, 0), Vec2(400, 400));
  Image& onBack = ImageBox(back, "onBack", Vec2(-150, 0), Vec2(50, 50));
  // Spans y 1160 to 1360, starting where back ends. At y 1260 nothing lies behind it, so once it
  // stops blocking rays the result there is null.
  Image& top = ImageBox(high, "top", Vec2(0, 300), Vec2(200, 200));
  Vec2 c(540, 960);
  Frame();
  EXPECT_EQ(events.Raycast(c), &front.gameObject()) << "later sibling is on top";
  EXPECT_EQ(events.Raycast(c - Vec2(150, 0)), &onBack.gameObject()) << "children above parents";
  EXPECT_EQ(events.Raycast(c + Vec2(0, 300)), &top.gameObject()) << "higher sortingOrder";
  EXPECT_EQ(events.Raycast(c + Vec2(0, 600)), nullptr);

  front.raycastTarget = false;
  EXPECT_EQ(events.Raycast(c), &back.gameObject()) << "raycastTarget false lets it through";
  top.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_EQ(events.Raycast(c + Vec2(0, 300)), nullptr);
  EXPECT_FALSE(events.IsPointerOverUI(c + Vec2(0, 300)));
  front.gameObject().SetActive(false);
  // Restored so that being inactive is the only reason left for front to be skipped; x 690 lies
  // within both front and back.
  front.raycastTarget = true;
  EXPECT_EQ(events.Raycast(c + Vec2(150, 0)), &back.gameObject())
      << "inactive objects catch nothing";

  std::vector<RaycastResult> all;
  events.RaycastAll(c - Vec2(150, 0), all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject.get(), &onBack.gameObject());
  EXPECT_EQ(all[1].gameObject.get(), &back.gameObject());
}

// The view spans x 440 to 640 and the item 590 to 790. x 620 is inside both; x 720 is in the
// item's rectangle but outside the mask, so it must miss.
TEST_F(EventsTest, MaskClipsHitsOutsideIt) {
  Canvas& canvas = MakeCanvas();
  Image& view = ImageBox(canvas, "view", Vec2(0, 0), Vec2(200, 200));
  view.raycastTarget = false;
  view.gameObject().AddComponent<RectMask2D>();
  Image& item = ImageBox(view, "item", Vec2(150, 0), Vec2(200, 100));  // half sticks out
  Frame();
  EXPECT_EQ(events.Raycast(Vec2(540 + 80, 960)), &item.gameObject());
  EXPECT_EQ(events.Raycast(Vec2(540 + 180, 960)), nullptr);
}

TEST_F(EventsTest, ClickVersusDragByThreshold) {
  Canvas& canvas = MakeCanvas();
  Image& pad = ImageBox(canvas, "pad", Vec2(0, 0), Vec2(600, 600));
  Recorder& rec = pad.gameObject().AddComponent<Recorder>("pad");
  Vec2 p(540, 960);

  // Moving less than the threshold is still a tap.
  events.PointerDown(0, p);
  // The offset is about 8.5 long (the root of 72) and stays a tap, while the 12 used further down
  // starts a drag. Down, move and up all come before one Frame, and the calls must still arrive in
  // order.
  events.PointerMove(0, p + Vec2(6, 6));
  events.PointerUp(0, p + Vec2(6, 6));
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"pad.down", "pad.init", "pad.up", "pad.click"}));

  // Beyond it, a drag: no click.
  events.PointerDown(0, p);
  Frame();
  events.PointerMove(0, p + Vec2(12, 0));
  Frame();
  // Move and release share one frame, yet the last step must still be reported as a drag before
  // the up.
  events.PointerMove(0, p + Vec2(40, 0));
  events.PointerUp(0, p + Vec2(40, 0));
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"pad.down", "pad.init", "pad.begin", "pad.drag",
                                              "pad.drag", "pad.up", "pad.end"}));
  // The delta runs from the previous position, not from the press: 40 - 12 = 28.
  ExpectNear(rec.lastDelta, Vec2(28, 0));

  // Released outside the element that took the press: up, but no click.
  events.PointerDown(0, p);
  // The pad spans x 240 to 840 and y 660 to 1260, so this point is outside it.
  events.PointerUp(0, Vec2(10, 10));
  Frame();
  // Counting two entries instead of comparing the whole log leaves open which drag calls the jump
  // may add.
  auto log = Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "pad.click"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "pad.up"), 1);
}

TEST_F(EventsTest, EventsBubbleToTheNearestHandler) {
  Canvas& canvas = MakeCanvas();
  Image& panel = ImageBox(canvas, "panel", Vec2(0, 0), Vec2(800, 800));
  panel.gameObject().AddComponent<Recorder>("panel");
  Image& label = ImageBox(panel, "label", Vec2(0, 0), Vec2(100, 100));  // no handlers of its own
  (void)label;
  events.PointerDown(1, Vec2(540, 960));
  events.PointerUp(1, Vec2(540, 960));
  Frame();
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"panel.down", "panel.init", "panel.up", "panel.click"}));

  // A child that only takes clicks keeps its taps under an ancestor that only drags; drags go on
  // to the ancestor, and a drag is no tap.
  Image& strip = ImageBox(canvas, "strip", Vec2(0, 600), Vec2(800, 200));
  // The strip spans y 1460 to 1660, clear of the panel, which ends at y 1360, so the panel's
  // recorder adds nothing to these logs.
  strip.gameObject().AddComponent<DragOnly>();
  Image& icon = ImageBox(strip, "icon", Vec2(0, 0), Vec2(100, 100));
  ClickOnly& child = icon.gameObject().AddComponent<ClickOnly>();
  Vec2 p(540, 960 + 600);
  events.PointerDown(1, p);
  events.PointerUp(1, p);
  Frame();
  // No down or up appears, as neither object handles them. The potential drag goes to the strip
  // and the click to the icon: each kind of event looks for its own handler.
  EXPECT_EQ(Take(), (std::vector<std::string>{"strip.init", "child.click"}));
  events.PointerDown(1, p);
  events.PointerMove(1, p + Vec2(50, 0));
  events.PointerUp(1, p + Vec2(50, 0));
  Frame();
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"strip.init", "strip.begin", "strip.drag", "strip.end"}));
  EXPECT_EQ(child.clicks, 1);
}

TEST_F(EventsTest, ButtonInsideScrollViewClicksOnlyWhenNotDragged) {
  Canvas& canvas = MakeCanvas();
  Image& view = ImageBox(canvas, "view", Vec2(0, 0), Vec2(600, 600));
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  // Hangs from the view's top edge, as wide as the view and 1200 tall against 600 visible, which
  // leaves room to scroll.
  RectTransform& content =
      Box(view, "content", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, 0), Vec2(0, 1200));
  scroll.content = &content;
  scroll.horizontal = false;
  Image& img = ImageBox(content, "button", Vec2(0, 0), Vec2(300, 100));
  // Centred 100 below the content's top. The view's top is at y 960 + 300 = 1260, so the button's
  // centre is at 1160, the point p used below.
  img.rectTransform()->Set(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f), Vec2(0, -100), Vec2(300, 100));
  Button& button = img.gameObject().AddComponent<Button>();
  int clicks = 0;
  Connection c = button.onClick.Subscribe([&] { ++clicks; });
  Vec2 p(540, 960 + 300 - 100);
  Frame();
  events.PointerDown(0, p);
  events.PointerUp(0, p);
  Frame();
  EXPECT_EQ(clicks, 1);

  events.PointerDown(0, p);
  Frame();
  EXPECT_TRUE(button.isPressed());
  EXPECT_NE(img.tint(), Color(1.0f)) << "pressed tint";
  // 20 is past the drag threshold. The button took the press, but the drag belongs to the scroll
  // rect above it, so starting the drag has to cancel the press.
  events.PointerMove(0, p + Vec2(0, 20));
  Frame();
  EXPECT_FALSE(button.isPressed()) << "the drag took the press";
  events.PointerMove(0, p + Vec2(0, 80));
  Frame();
  events.PointerUp(0, p + Vec2(0, 80));
  Frame();
  EXPECT_EQ(clicks, 1);
  // The content starts at 0 and is anchored to the top, so a positive y means it has risen. Only
  // the direction is checked, not the distance.
  EXPECT_GT(content.anchoredPosition().y, 0.0f) << "the drag moved the content up";

  button.interactable = false;
  events.PointerDown(0, p);
  events.PointerUp(0, p);
  Frame(30);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, SingleTouchIgnoresOtherFingers) {
  Canvas& canvas = MakeCanvas();
  Image& pad = ImageBox(canvas, "pad", Vec2(0, 0), Vec2(1000, 1000));
  pad.gameObject().AddComponent<Recorder>("pad");
  // Finger 1 goes down and up while finger 0 is held. It must leave no entries and must not end
  // finger 0's press, which still finishes with its click.
  events.multiTouchEnabled = false;
  events.PointerDown(0, Vec2(540, 960));
  events.PointerDown(1, Vec2(600, 960));
  events.PointerUp(1, Vec2(600, 960));
  events.PointerUp(0, Vec2(540, 960));
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"pad.down", "pad.init", "pad.up", "pad.click"}));
  EXPECT_FALSE(events.IsPointerHeld(0));
}

TEST_F(EventsTest, OrderChangesAreSeenAtOnce) {
  Canvas& canvas = MakeCanvas();
  Image& a = ImageBox(canvas, "a", Vec2(0), Vec2(300));
  Image& b = ImageBox(canvas, "b", Vec2(0), Vec2(300));
  Frame();
  Vec2 c(540, 960);
  EXPECT_EQ(events.Raycast(c), &b.gameObject());
  b.transform().SetAsFirstSibling();
  EXPECT_EQ(events.Raycast(c), &a.gameObject()) << "reordered";

  // A nested canvas that sorts on its own comes above a later sibling of the root canvas.
  RectTransform& popup = Box(a, "popup", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100));
  // Until overrideSorting is set, this canvas keeps its place in its parent's order: in front
  // while a is on top, behind once b moves last.
  Canvas& nested = popup.gameObject().AddComponent<Canvas>();
  popup.gameObject().AddComponent<Image>();
  EXPECT_EQ(events.Raycast(c), &popup.gameObject()) << "child of the top element";
  b.transform().SetAsLastSibling();
  EXPECT_EQ(events.Raycast(c), &b.gameObject()) << "drawn with its parent, under b";
  nested.overrideSorting = true;
  nested.sortingOrder = 1;
  b.transform().SetAsLastSibling();
  LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas.rectTransform());
  EXPECT_EQ(events.Raycast(c), &popup.gameObject()) << "sorted above its root canvas";
  // Sorting on its own does not make the canvas a root; it only changes the order it counts with.
  EXPECT_EQ(nested.rootCanvas(), &canvas);
  EXPECT_EQ(nested.effectiveSortingOrder(), 1);

  // Switched off and on again with nothing else changing, each seen by the next frame.
  nested.overrideSorting = false;
  Frame();
  EXPECT_EQ(events.Raycast(c), &b.gameObject()) << "back with its parent";
  nested.overrideSorting = true;
  Frame();
  EXPECT_EQ(events.Raycast(c), &popup.gameObject()) << "on its own again";
}

TEST_F(EventsTest, CameraCanvasFillsTheView) {
  GameObject& camObj = CreateObject("camera");
  Camera& cam = camObj.AddComponent<Camera>();
  // With the camera away from the origin, the corners project correctly only if the canvas is
  // placed relative to the camera.
  camObj.transform().SetPosition(Vec3(3, 2, -10));
  RectTransform& root = CreateUIObject("camera canvas");
  Canvas& canvas = root.gameObject().AddComponent<Canvas>();
  canvas.renderMode = RenderMode::ScreenSpaceCamera;
  canvas.worldCamera = &cam;
  canvas.planeDistance = 5;
  // Anchor and pivot are both at the top right, so on a 1080 x 1920 screen it covers x 880 to 1080
  // and y 1820 to 1920.
  RectTransform& corner = Box(canvas, "corner", Vec2(1), Vec2(1), Vec2(1), Vec2(0), Vec2(200, 100));
  corner.gameObject().AddComponent<Image>();
  Frame();
  EXPECT_EQ(canvas.eventCamera(), &cam);
  Vec3 w[4];
  corner.GetWorldCorners(w);
  ExpectNear(RectTransformUtility::WorldToScreenPoint(&cam, w[2]), Vec2(1080, 1920), 0.5f);
  ExpectNear(RectTransformUtility::WorldToScreenPoint(&cam, w[0]), Vec2(880, 1820), 0.5f);
  EXPECT_NEAR(cam.WorldToScreenPoint(w[0]).z, 5.0f, 1e-3f);
  EXPECT_EQ(events.Raycast(Vec2(1000, 1850)), &corner.gameObject());
  EXPECT_EQ(events.Raycast(Vec2(800, 1850)), nullptr);
}
