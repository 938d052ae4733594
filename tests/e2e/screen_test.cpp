// What a player needs stays on the screen, whole and readable, on a small and a large phone and
// on a desktop's landscape window: the lift's head and the unloading sign at the surface, the
// shafts' boards wherever the miner walks in a shaft, labels that fit their boards, numbers clear
// of their icons, and every label in contrast with what is behind it.
#include "tests/e2e/mine_fixture.h"

#include <string>
#include <vector>

#include "content/look.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "engine/services/house_ads.h"
#include "platform/camera.h"
#include "platform/render_data.h"
#include "platform/ui.h"
#include "toolkit/screen_anchor.h"

namespace L = content::layout;
using namespace eng;

namespace e2e {

namespace {

struct Size {
  int w, h;
};

Rect ScreenRectOf(const RectTransform& rt) {
  Vec3 c[4];
  rt.GetWorldCorners(c);  // overlay canvases: world units are screen pixels
  Vec2 mn(c[0]), mx(c[0]);
  for (const Vec3& v : c) mn = glm::min(mn, Vec2(v)), mx = glm::max(mx, Vec2(v));
  return Rect(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
}

bool Inside(const Rect& r) {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= w + 0.5f && r.yMax() <= h + 0.5f;
}

bool OnScreen(const Vec3& world) {
  const Vec3 p = Camera::main()->WorldToScreenPoint(world);
  return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(Screen::width()) &&
         p.y <= static_cast<float>(Screen::height());
}

template <class T>
std::vector<T*> All(bool includeInactive = false) {
  std::vector<T*> out;
  for (GameObject* root : Engine::Get().scene().roots())
    for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// What lies over the boards on this screen: the banner's strip while it shows, and the menu's
// own buttons.
std::vector<std::pair<std::string, Rect>> Covers() {
  std::vector<std::pair<std::string, Rect>> out;
  if (GameObject* banner = Engine::Get().scene().Find("Banner");
      banner && banner->activeInHierarchy())
    out.emplace_back("the banner", ScreenRectOf(*banner->GetComponent<RectTransform>()));
  if (GameObject* menu = Engine::Get().scene().Find("Menu"); menu && menu->activeInHierarchy())
    for (Button* b : menu->GetComponentsInChildren<Button>())
      out.emplace_back(b->gameObject().name(), ScreenRectOf(*b->GetComponent<RectTransform>()));
  return out;
}

// Every board that shows is whole on the screen, and nothing of the screen's own lies over it.
void ExpectBoardsWhole(const char* where) {
  int shown = 0;
  const auto covers = Covers();
  for (ScreenAnchor* board : All<ScreenAnchor>()) {
    if (!board->content || !board->content->activeInHierarchy()) continue;
    ++shown;
    for (RectTransform* part : board->content->GetComponentsInChildren<RectTransform>()) {
      if (!part->GetComponent<Button>() && !part->GetComponent<Text>()) continue;
      const Rect r = ScreenRectOf(*part);
      EXPECT_TRUE(Inside(r)) << where << ": " << part->gameObject().name() << " of a board is cut";
      // Not on the very edge either: a thumb's room below it.
      EXPECT_GE(r.yMin(), 0.025f * static_cast<float>(Screen::height()))
          << where << ": " << part->gameObject().name() << " of a board sits on the bottom edge";
      for (const auto& [name, cover] : covers)
        EXPECT_FALSE(Overlap(r, cover))
            << where << ": " << name << " covers " << part->gameObject().name() << " of a board";
    }
  }
  EXPECT_GT(shown, 0) << where << ": no board shows";
}

}  // namespace

class ScreenFit : public MineFixture, public testing::WithParamInterface<Size> {};

TEST_P(ScreenFit, NothingAPlayerNeedsIsCut) {
  // The game's own ads: the menu shows their banner along the bottom.
  eng::HouseAdsNetwork house;
  eng::AdsNetwork::Install(&house);
  struct Uninstall {
    ~Uninstall() { eng::AdsNetwork::Install(nullptr); }
  } uninstall;
  Start();
  Screen::SetSize(GetParam().w, GetParam().h);
  Run(0.5);
  GameObject* banner = Engine::Get().scene().Find("Banner");
  EXPECT_TRUE(banner && banner->activeInHierarchy()) << "the menu shows no banner";
  ExpectBoardsWhole("menu");
  ASSERT_TRUE(TapButton("PLAY")) << "the menu shows no PLAY";  // from the menu, as a player does
  // A long balance: its number must still keep clear of the coin.
  StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, 113456);
  Run(1.5);
  const Vec3 head(L::kLiftX, L::kHeadHeight + 0.5f, L::kLiftZ);
  for (float dx : {-0.9f, 0.9f}) EXPECT_TRUE(OnScreen(head + Vec3(dx, 0, 0))) << "lift head " << dx;
  const Vec3 sign(L::kUnloadX - 0.95f, 1.75f, L::kUnloadZ + 0.55f);
  for (float dx : {-0.6f, 0.6f}) EXPECT_TRUE(OnScreen(sign + Vec3(dx, 0, 0))) << "UNLOAD sign";
  ExpectBoardsWhole("surface");

  // Labels fit their rectangles; a counter's number stays clear of its icon.
  for (Text* t : All<Text>()) {
    if (t->text().empty() || t->horizontalOverflow != HorizontalWrapMode::Overflow) {
      EXPECT_TRUE(t->layout().fits) << "'" << t->text() << "' does not fit";
      continue;
    }
    EXPECT_LE(t->preferredWidth(), t->rectTransform()->rect().width + 1.0f)
        << "'" << t->text() << "' is wider than its board";
  }
  for (const char* counter : {"Coins", "Gold"}) {
    GameObject* panel = Engine::Get().scene().Find(counter);
    ASSERT_NE(panel, nullptr);
    Text* number = panel->transform().Find("Text")->gameObject().GetComponent<Text>();
    const Rect icon =
        ScreenRectOf(*panel->transform().Find("Icon")->gameObject().GetComponent<RectTransform>());
    const Rect text = ScreenRectOf(*number->rectTransform());
    const float scale = text.width / number->rectTransform()->rect().width;
    const float glyphsLeft =
        text.xMin() + (number->layout().quads.empty() ? 0.0f
                                                      : (number->layout().quads.front().min.x -
                                                         number->rectTransform()->rect().xMin()) *
                                                            scale);
    EXPECT_GT(glyphsLeft, icon.xMax()) << counter << " '" << number->text() << "' reaches its icon";
  }

  // In the shaft, at the rock face and at the box, the board stays whole.
  ASSERT_TRUE(ClimbDownTo(0));
  ASSERT_TRUE(WalkTo(L::kRockFace + 0.5f));
  Run(1.5);
  ExpectBoardsWhole("rock face");
  for (float dx : {-0.8f, 0.8f})
    EXPECT_TRUE(OnScreen(Pos() + Vec3(dx, 2.45f, 0))) << "the bag gauge at the rock face";
  ASSERT_TRUE(WalkTo(L::kBoxX - 1.0f));
  Run(1.5);
  ExpectBoardsWhole("box");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenFit,
                         testing::Values(Size{540, 960}, Size{1080, 1920}, Size{1920, 1080}),
                         [](const testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

// Every label reads against what is behind it: its own outline, or the plate it sits on over the
// brightest and the darkest the scene shows behind (the sky, a cave wall).
TEST_F(ScreenFit, EveryLabelHasContrastWithWhatIsBehindIt) {
  Start();
  Run(0.5);
  const Color behind[] = {look::pal::sky, look::pal::cave};
  auto over = [](const Color& top, const Color& under) {
    return Color(Vec3(top) * top.w + Vec3(under) * (1.0f - top.w), 1.0f);
  };
  int checked = 0;
  for (TextMesh* t : All<TextMesh>(true)) {
    ++checked;
    EXPECT_GT(t->outlineWidth, 0.0f) << "'" << t->text << "' has no outline";
    EXPECT_GE(look::Contrast(t->color, t->outlineColor), 4.5f) << "'" << t->text << "'";
  }
  for (Text* t : All<Text>(true)) {
    ++checked;
    if (t->outlineWidth >= 2.0f) {
      EXPECT_GE(look::Contrast(t->color, t->outlineColor), 4.5f) << "'" << t->text() << "'";
      continue;
    }
    Image* plate = t->GetComponentInParent<Image>(true);
    ASSERT_NE(plate, nullptr) << "'" << t->text() << "' has neither outline nor plate";
    for (const Color& b : behind)
      EXPECT_GE(look::Contrast(t->color, over(plate->color, b)), 4.5f) << "'" << t->text() << "'";
  }
  EXPECT_GT(checked, 10);
}

}  // namespace e2e
