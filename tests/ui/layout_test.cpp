// Layout groups and fitters place and size children, and the pass reruns only after a change.
#include "engine/ui/internal.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;
using namespace eng::uitest;

namespace {

// The rectangle relative to the parent's top-left corner, y growing downward (how layouts read).
Rect FromTopLeft(const RectTransform& parent, const RectTransform& child) {
  // Corners run clockwise from the bottom left, so index 1 is the top left. World y grows upward,
  // hence the swapped subtraction: a parent corner at (240, 1010) and a child corner at (250, 985)
  // give x 10 and y 25.
  Vec3 p[4], c[4];
  parent.GetWorldCorners(p);
  child.GetWorldCorners(c);
  Vec2 topLeft(p[1]);
  return Rect(c[1].x - topLeft.x, topLeft.y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y);
}

void ExpectRect(const Rect& r, const Rect& e, const char* what) {
  EXPECT_NEAR(r.x, e.x, 0.01f) << what;
  EXPECT_NEAR(r.y, e.y, 0.01f) << what;
  EXPECT_NEAR(r.width, e.width, 0.01f) << what;
  EXPECT_NEAR(r.height, e.height, 0.01f) << what;
}

}  // namespace

class LayoutTest : public UITest {
 protected:
  RectTransform& Group(Component& parent, Vec2 size) {
    return Box(parent, "group", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), size);
  }
  // Children all start at the parent's centre, so any spread seen in a test comes from the layout
  // group.
  RectTransform& Child(RectTransform& parent, Vec2 size, const char* name = "child") {
    return Box(parent, name, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), size);
  }
};

TEST_F(LayoutTest, HorizontalPlacesChildrenAtTheirSizes) {
  Canvas& canvas = MakeCanvas();
  RectTransform& g = Group(canvas, Vec2(600, 100));
  auto& h = g.gameObject().AddComponent<HorizontalLayoutGroup>();
  h.padding = RectOffset{10, 10, 5, 5};
  h.spacing = 10;
  h.childAlignment = TextAnchor::MiddleLeft;
  h.childForceExpandWidth = false;
  h.childForceExpandHeight = false;
  RectTransform* kids[3] = {&Child(g, Vec2(100, 50)), &Child(g, Vec2(80, 30)),
                            &Child(g, Vec2(100, 90))};
  Frame();
  // Across, each child starts 10 after the one before ends: 10, then 10 + 100 + 10 = 120, then 120
  // + 80 + 10 = 210. Down, the padding leaves 90, so the child 50 tall sits at 5 + (90 - 50) / 2 =
  // 25.
  ExpectRect(FromTopLeft(g, *kids[0]), Rect(10, 25, 100, 50), "first");
  ExpectRect(FromTopLeft(g, *kids[1]), Rect(120, 35, 80, 30), "second");
  ExpectRect(FromTopLeft(g, *kids[2]), Rect(210, 5, 100, 90), "third");

  // Controlled sizes spread the spare width by flexible sizes; force-expand fills the height.
  h.childControlWidth = true;
  h.childControlHeight = true;
  h.childForceExpandHeight = true;
  for (RectTransform* k : kids) {
    // Once the group controls sizes, these values replace the rectangles' own, so the second child
    // now asks for 100 and not 80.
    auto& le = k->gameObject().AddComponent<LayoutElement>();
    le.preferredWidth = 100;
    le.flexibleWidth = 1;
  }
  kids[2]->gameObject().GetComponent<LayoutElement>()->flexibleWidth = 2;
  Frame();
  // One share is 260 / 4 = 65, so the widths are 165, 165 and 230. The third child starts at 10 +
  // 2 * 165 + 20 = 360 and ends at 590, right at the padding.
  float spare = 600 - 20 - 20 - 300;  // 260, shared 1:1:2
  ExpectRect(FromTopLeft(g, *kids[0]), Rect(10, 5, 100 + spare / 4, 90), "flex 1");
  ExpectRect(FromTopLeft(g, *kids[2]),
             Rect(10 + 2 * (100 + spare / 4) + 20, 5, 100 + spare / 2, 90), "flex 2");
}

TEST_F(LayoutTest, VerticalWithFitterSizesToTexts) {
  Canvas& canvas = MakeCanvas();
  RectTransform& g = Box(canvas, "list", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -100),
                         Vec2(500, 10));
  auto& v = g.gameObject().AddComponent<VerticalLayoutGroup>();
  v.padding = RectOffset{20, 20, 10, 30};
  v.spacing = 8;
  v.childControlWidth = true;
  v.childControlHeight = true;
  v.childForceExpandHeight = false;
  // Takes the height from the group's preferred height, so the starting 10 does not matter; the
  // width of 500 is left alone.
  g.gameObject().AddComponent<ContentSizeFitter>().verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  Text* texts[2];
  const char* lines[2] = {"One line",
                          "A longer text that has to wrap onto more than one line here"};
  for (int i = 0; i < 2; ++i) {
    texts[i] = &Child(g, Vec2(100, 100)).gameObject().AddComponent<Text>();
    texts[i]->fontSize = 40;
    texts[i]->SetText(lines[i]);
  }
  Frame();
  // Read after the frame, because the wrapped height depends on the width the group gave the text:
  // 500 - 20 - 20 = 460.
  float h0 = texts[0]->preferredHeight(), h1 = texts[1]->preferredHeight();
  EXPECT_GT(h1, 1.5f * h0) << "the long text wraps at the controlled width";
  EXPECT_NEAR(g.rect().height, 10 + h0 + 8 + h1 + 30, 0.01f);
  ExpectRect(FromTopLeft(g, *texts[1]->rectTransform()), Rect(20, 10 + h0 + 8, 460, h1),
             "second text");
  EXPECT_EQ(texts[1]->characterCount(), static_cast<int>(std::string(lines[1]).size()));

  texts[0]->SetText("One line\nand a second");
  Frame();
  // h1 can be used again, as the second text kept its string and its width.
  EXPECT_NEAR(g.rect().height, 10 + texts[0]->preferredHeight() + 8 + h1 + 30, 0.01f);
  EXPECT_GT(texts[0]->preferredHeight(), 1.5f * h0);
}

TEST_F(LayoutTest, GridFillsRowsAndFitsItsHeight) {
  Canvas& canvas = MakeCanvas();
  RectTransform& g =
      Box(canvas, "grid", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, 0), Vec2(400, 0));
  auto& grid = g.gameObject().AddComponent<GridLayoutGroup>();
  grid.padding = RectOffset{15, 15, 20, 20};
  grid.cellSize = Vec2(100, 120);
  grid.spacing = Vec2(10, 12);
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  grid.childAlignment = TextAnchor::UpperCenter;
  g.gameObject().AddComponent<ContentSizeFitter>().verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> cells;
  // Seven children in 3 columns make rows of 3, 3 and 1. Their own 5 x 5 size must give way to
  // cellSize.
  for (int i = 0; i < 7; ++i) cells.push_back(&Child(g, Vec2(5, 5)));
  Frame();
  EXPECT_NEAR(g.rect().height, 20 + 3 * 120 + 2 * 12 + 20, 0.01f);
  // Inside the padding 370 is left and the block takes 320, so half of the remaining 50 goes on
  // each side: 15 + 25 = 40.
  float left = 15 + (400 - 30 - (3 * 100 + 2 * 10)) * 0.5f;  // the block is centred
  ExpectRect(FromTopLeft(g, *cells[0]), Rect(left, 20, 100, 120), "first cell");
  // One step is a cell plus its spacing: 110 across and 132 down. Counted from 0, index 4 is in
  // column 4 % 3 = 1 and row 4 / 3 = 1.
  ExpectRect(FromTopLeft(g, *cells[4]), Rect(left + 110, 20 + 132, 100, 120), "row 2, column 2");
  ExpectRect(FromTopLeft(g, *cells[6]), Rect(left, 20 + 264, 100, 120), "row 3");

  grid.startCorner = GridLayoutGroup::Corner::UpperRight;
  Frame();
  // Starting from the right, the first cell takes the third column, two steps of 110 from the
  // leftmost.
  ExpectRect(FromTopLeft(g, *cells[0]), Rect(left + 220, 20, 100, 120), "mirrored");
}

TEST_F(LayoutTest, PassRunsOnlyAfterAChange) {
  Canvas& canvas = MakeCanvas();
  RectTransform& g = Group(canvas, Vec2(600, 100));
  auto& h = g.gameObject().AddComponent<HorizontalLayoutGroup>();
  h.childControlWidth = true;
  h.childForceExpandWidth = false;
  g.gameObject().AddComponent<ContentSizeFitter>().horizontalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  RectTransform& a = Child(g, Vec2(10, 50));
  a.gameObject().AddComponent<LayoutElement>().preferredWidth = 100;
  Text& label = Child(g, Vec2(10, 50)).gameObject().AddComponent<Text>();
  label.SetText("abc");
  Frame(2);
  UISystem& sys = UISystem::Get();
  // Comparing this counter before and after some frames also catches a pass that runs but changes
  // no rectangle.
  uint64_t runs = sys.relayouts;
  EXPECT_NEAR(g.rect().width, 100 + label.preferredWidth(), 0.01f);
  Frame(5);
  EXPECT_EQ(sys.relayouts, runs) << "nothing changed";

  // The expected parts of the group's width. Each change updates them through by-reference
  // captures along with the real field, so one formula serves every check.
  float spacing = 0.0f, aWidth = 100.0f, extra = 0.0f;
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"layout element field",
       [&] { a.GetComponent<LayoutElement>()->preferredWidth = aWidth = 150; }},
      {"text", [&] { label.SetText("a longer label"); }},
      {"group field", [&] { h.spacing = spacing = 20; }},
      {"element ignored",
       [&] { a.GetComponent<LayoutElement>()->ignoreLayout = true, aWidth = 0, spacing = 0; }},
      {"child switched off", [&] { a.gameObject().SetActive(false), aWidth = 0, spacing = 0; }},
      {"child added",
       [&] {
         Child(g, Vec2(5, 5)).gameObject().AddComponent<LayoutElement>().preferredWidth = extra =
             40;
         spacing = 20;
       }},
  };
  // The changes add up, as nothing is undone between them. Ignoring the first child leaves a
  // single child and so no gap; the new child of 40 brings the gap of 20 back. Switching off the
  // child that is already ignored leaves the width as it was, so only the counter can show that
  // pass.
  for (const auto& c : changes) {
    c.change();
    Frame();
    EXPECT_GT(sys.relayouts, runs) << c.what;
    EXPECT_NEAR(g.rect().width, aWidth + label.preferredWidth() + extra + spacing, 0.01f) << c.what;
    runs = sys.relayouts;
    Frame(2);
    EXPECT_EQ(sys.relayouts, runs) << c.what << " settles";
  }

  // Moving an element that takes no part in layout does not run it.
  RectTransform& loose =
      Box(canvas, "loose", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(50));
  // Creating the element may itself cause a pass, so a frame goes by before the count is taken.
  Frame();
  runs = sys.relayouts;
  loose.SetAnchoredPosition(Vec2(10, 10));
  Frame();
  EXPECT_EQ(sys.relayouts, runs);
}

namespace {
// Changes its label during Update, as a coin counter does.
struct Counter : Component {
  // Not owned, and used in Update without a null check, so it has to be set before the first
  // frame.
  Text* label = nullptr;
  int value = 0;
  void Update() override { label->SetText(std::to_string(value)); }
};
}  // namespace

TEST_F(LayoutTest, TextChangedInUpdateIsLaidOutBeforeDrawing) {
  Canvas& canvas = MakeCanvas();
  RectTransform& g = Group(canvas, Vec2(10, 100));
  g.gameObject().AddComponent<HorizontalLayoutGroup>().childControlWidth = true;
  g.gameObject().AddComponent<ContentSizeFitter>().horizontalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  Text& label = Child(g, Vec2(10, 50)).gameObject().AddComponent<Text>();
  Counter& counter = g.gameObject().AddComponent<Counter>();
  counter.label = &label;
  counter.value = 7;
  Frame();
  float one = g.rect().width;
  EXPECT_NEAR(one, label.preferredWidth(), 1e-3f);
  // The same digit four times, so the new width must be four times the old. One Frame covers both
  // Update and the layout; a pass that came too early would leave the old width.
  counter.value = 7777;
  Frame();
  EXPECT_NEAR(g.rect().width, 4 * one, 1e-2f) << "laid out in the render-phase pass";
}

TEST_F(LayoutTest, RelayingOutOnlyWhatChangedMatchesAFullLayout) {
  // A column of rows, each a label and an icon; rows take their labels' wrapped height.
  Canvas& canvas = MakeCanvas();
  RectTransform& column =
      Box(canvas, "column", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0), Vec2(500, 0));
  auto& v = column.gameObject().AddComponent<VerticalLayoutGroup>();
  v.childControlWidth = v.childControlHeight = true;
  v.childForceExpandHeight = false;
  v.spacing = 10;
  column.gameObject().AddComponent<ContentSizeFitter>().verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  std::vector<Text*> labels;
  // The column first, then row, label and icon of each row: 1 + 4 * 3 = 13 entries, in a fixed
  // order so that two snapshots can be compared index by index.
  std::vector<RectTransform*> all{&column};
  for (int i = 0; i < 4; ++i) {
    RectTransform& row = Child(column, Vec2(10), "row");
    auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    h.childControlWidth = h.childControlHeight = true;
    h.childForceExpandHeight = false;
    RectTransform& label = Child(row, Vec2(10), "label");
    labels.push_back(&label.gameObject().AddComponent<Text>());
    labels.back()->SetText("Row");
    label.gameObject().AddComponent<LayoutElement>().flexibleWidth = 1;
    RectTransform& icon = Child(row, Vec2(10), "icon");
    icon.gameObject().AddComponent<LayoutElement>().preferredWidth = 80;
    icon.gameObject().GetComponent<LayoutElement>()->preferredHeight = 60;
    all.insert(all.end(), {&row, &label, &icon});
  }
  Frame();
  auto snapshot = [&] {
    std::vector<Rect> out;
    for (RectTransform* rt : all) {
      Vec3 c[4];
      rt->GetWorldCorners(c);
      out.push_back(Rect::MinMax(Vec2(c[0]), Vec2(c[2])));
    }
    return out;
  };
  const char* changes[] = {
      "Short",                                                            // row keeps its height
      "A label long enough to wrap onto a second and even a third line",  // row grows
      "Row",                                                              // and shrinks back
  };
  std::vector<float> heights;
  for (const char* text : changes) {
    // Only the second row's label changes. The rows below keep their content but must still move
    // when this row grows or shrinks.
    labels[1]->SetText(text);
    Frame();
    // The partial result has to be recorded before the forced rebuild, which could otherwise put
    // right what the frame had missed.
    heights.push_back(column.rect().height);
    std::vector<Rect> partial = snapshot();
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    std::vector<Rect> full = snapshot();
    ASSERT_EQ(partial.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
      EXPECT_NEAR(partial[i].y, full[i].y, 1e-3f) << text << " #" << i;
      EXPECT_NEAR(partial[i].height, full[i].height, 1e-3f) << text << " #" << i;
      EXPECT_NEAR(partial[i].x, full[i].x, 1e-3f) << text << " #" << i;
    }
  }
  // Exact equality: having grown and shrunk again must leave no trace in the column's height.
  EXPECT_EQ(heights[0], heights[2]);
  EXPECT_GT(heights[1], heights[0] + 60.0f) << "the grown row pushed the column";
}
