// The snapping carousel on its own: which item it centres, grows and reports, where it pulls the
// content, the chevron of circular mode, and a start on a chosen item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/game_runner.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/ui.h"
#include "tests/support/game_scope.h"
#include "ui/scroll_snap_layout_group.h"

using namespace eng;

namespace {

class Carousel : public ::testing::Test {
 protected:
  // The screen size decides which items count as on screen, so it is fixed before anything is
  // built.
  void SetUp() override { Screen::SetSize(1080, 1920); }

  // A carousel of `n` items at `spacing`, laid out and initialised when it wakes.
  ScrollSnapLayoutGroup& Make(int n, float spacing, ScrollType type = ScrollType::Horizontal) {
    ScrollSnapLayoutGroup* made = nullptr;
    // Everything inside the scope is wired up before the components wake, so the group finds its
    // panel, centre and items in place on waking.
    BuildScope([&] {
      RectTransform& root = CreateUIObject("Canvas");
      root.gameObject().AddComponent<Canvas>();
      RectTransform& view = CreateUIObject("View", &root.transform());
      view.SetSizeDelta(Vec2(1080, 600));
      RectTransform& content = CreateUIObject("Content", &view.transform());
      RectTransform& centre = CreateUIObject("Centre", &view.transform());
      for (int i = 0; i < n; ++i)
        CreateUIObject("Item" + std::to_string(i), &content.transform())
            .SetSizeDelta(Vec2(100, 100));
      ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
      scroll.content = &content;
      // With no bounds and no inertia the ScrollRect does not move the content by itself, so a
      // change in position comes from the carousel or from the test.
      scroll.movementType = ScrollRect::MovementType::Unrestricted;
      scroll.inertia = false;
      ScrollSnapLayoutGroup& g = view.gameObject().AddComponent<ScrollSnapLayoutGroup>();
      g.scrollType = type;
      g.spacing = spacing;
      g.scrollPanel = &content;
      g.centerTransform = &centre.gameObject();
      made = &g;
    });
    return *made;
  }
  void Listen(ScrollSnapLayoutGroup& g) {
    listening = g.OnSelect.Subscribe([this](GameObject& item) { selected.push_back(item.name()); });
  }
  float Along(ScrollSnapLayoutGroup& g, bool vertical = false) {
    const Vec2 p = g.scrollPanel->anchoredPosition();
    return vertical ? p.y : p.x;
  }

  // Members are built in this order and destroyed in reverse, so the store is there before the
  // scope that refers to it and outlives it.
  MemoryPrefs store;
  gstest::GameScope scope{store};
  GameRunner runner{1, 1.0f / 60.0f};
  std::vector<std::string> selected;
  Connection listening;
};

TEST_F(Carousel, PullsTheNearestItemOntoTheCentreAndGrowsIt) {
  struct Case {
    float spacing;
    ScrollType type;
    float pull;  // where the content ends with the second item centred
  };
  // The second item lies one spacing away from the first, so centring it moves the content by the
  // opposite amount: 150 gives -150 and -150 gives 150, on either axis.
  for (const Case& c :
       {Case{150, ScrollType::Horizontal, -150}, Case{-150, ScrollType::Horizontal, 150},
        Case{150, ScrollType::Verical, -150}}) {
    SCOPED_TRACE(std::to_string(c.spacing) + (c.type == ScrollType::Verical ? " vertical" : ""));
    selected.clear();
    ScrollSnapLayoutGroup& g = Make(3, c.spacing, c.type);
    const bool vertical = c.type == ScrollType::Verical;
    runner.Step();  // the first frame applies the axis
    // Subscribed after the first frame, so a report made for the item centred at the start is not
    // recorded.
    Listen(g);
    // The content stopped a little short of the second item.
    Vec2 p = g.scrollPanel->anchoredPosition();
    (vertical ? p.y : p.x) = 0.8f * c.pull;
    // At 0.8 of the way, -120 for a spacing of 150, the second item is 30 from the centre and the
    // first 120, so the second is the nearest.
    g.scrollPanel->SetAnchoredPosition(p);
    runner.Run(1.0);
    EXPECT_EQ(g.centredIndex(), 1);
    EXPECT_NEAR(Along(g, vertical), c.pull, 0.01f);
    EXPECT_NEAR(g.items[1]->transform().localScale().x, g.selectedSize, 0.01f);
    EXPECT_NEAR(g.items[0]->transform().localScale().x, g.deselectedSize, 0.01f);
    EXPECT_EQ(selected, std::vector<std::string>{"Item1"}) << "reported once, not every frame";
    // Removes the whole canvas, and the frame after it lets the destruction finish, so the next
    // case runs with a single carousel. `g` must not be used after this.
    Destroy(g.transform().root().gameObject());
    runner.Step();
  }
}

TEST_F(Carousel, OneItemStaysIdle) {
  ScrollSnapLayoutGroup& g = Make(1, 150);
  Listen(g);
  // A working carousel would pull this offset back to 0; with one item it has to stay.
  g.scrollPanel->SetAnchoredPosition(Vec2(40, 0));
  runner.Run(0.5);
  EXPECT_FALSE(g.initialized());
  EXPECT_TRUE(selected.empty());
  EXPECT_FLOAT_EQ(Along(g), 40.0f) << "no snapping";
  EXPECT_FLOAT_EQ(g.items[0]->transform().localScale().x, 1.0f) << "no scaling";
}

TEST_F(Carousel, CircularModeBendsTheRowAboutTheCentredItem) {
  ScrollSnapLayoutGroup& g = Make(5, -150, ScrollType::Verical);
  g.circular = true;
  g.curveAmount = 35;
  g.rightCircular = false;
  runner.Step();
  Vec2 p = g.scrollPanel->anchoredPosition();
  // With a spacing of -150 the third item sits at 2 * -150 = -300, so the content has to be at
  // 300.
  p.y = 300;  // the third item in the middle
  g.scrollPanel->SetAnchoredPosition(p);
  runner.Run(3.0);
  ASSERT_EQ(g.CURRENT_ITEM_IND, 2);
  // Each step away from the centred item shifts x by curveAmount: one step gives -35 and two give
  // -70. With rightCircular off the shift is to the negative side.
  const float expected[] = {-70, -35, 0, -35, -70};
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(g.items[static_cast<size_t>(i)]->transform().localPosition().x, expected[i], 0.05f)
        << i;
}

TEST_F(Carousel, MoveToStartsTheNextLayoutOnTheItem) {
  ScrollSnapLayoutGroup& g = Make(4, 150);
  runner.Step();
  GameObject& third = *g.items[2];
  g.MoveTo(third);
  EXPECT_FLOAT_EQ(g.scrollPanel->transform().localPosition().x, 0.0f) << "nothing moves yet";
  // MoveTo only notes the item, and it takes effect when the items are laid out again. A change of
  // spacing forces that, however small it is.
  g.spacing = 150.5f;  // any new layout
  runner.Run(1.0);
  EXPECT_EQ(g.centredIndex(), 2);
}

TEST_F(Carousel, AnItemComingOnScreenIsSwitchedOnAndStaysOn) {
  ScrollSnapLayoutGroup& g = Make(3, 700);
  // At a spacing of 700 this item is 1400 from the centre, while half the screen is 540.
  g.items[2]->SetActive(false);  // far right, off the screen
  runner.Run(0.2);
  EXPECT_FALSE(g.items[2]->activeSelf());
  g.Tap(*g.items[2]);
  runner.Run(0.3);
  EXPECT_TRUE(g.items[2]->activeSelf());
  // Going back to the first item puts the third off the screen again, and it must not be switched
  // off for that.
  g.Tap(*g.items[0]);
  runner.Run(0.5);
  EXPECT_TRUE(g.items[2]->activeSelf());
}

}  // namespace
