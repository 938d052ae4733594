// What a player needs stays on the screen, whole and readable, on a small and a large phone and
// on a desktop's landscape window: the lift's head and the unloading sign at the surface, the
// shafts' boards wherever the miner walks in a shaft, labels that fit their boards, numbers clear
// of their icons, every label in contrast with what is behind it, and the play screen's buttons
// off the world's labels (hints, signs, the lift's load, the box's total, the shafts' boards).
#include "tests/e2e/mine_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim_options.h"

#include "content/look.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "engine/services/house_ads.h"
#include "platform/camera.h"
#include "platform/render_data.h"
#include "platform/ui.h"
#include "platform/ui_font.h"
#include "toolkit/screen_anchor.h"
#include "upgrades/point_pop_up_view.h"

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

// What lies over the boards on this screen: the banner's strip while it shows, the menu's own
// buttons, and the play screen's (each with the caption under it, as wide as its letters).
std::vector<std::pair<std::string, Rect>> Covers() {
  std::vector<std::pair<std::string, Rect>> out;
  if (GameObject* banner = Engine::Get().scene().Find("Banner");
      banner && banner->activeInHierarchy())
    out.emplace_back("the banner", ScreenRectOf(*banner->GetComponent<RectTransform>()));
  for (const char* screen : {"Menu", "GamePlay"}) {
    GameObject* shown = Engine::Get().scene().Find(screen);
    if (!shown || !shown->activeInHierarchy()) continue;
    for (Button* b : shown->GetComponentsInChildren<Button>()) {
      const std::string name = b->gameObject().name() + " button";
      out.emplace_back(name, ScreenRectOf(*b->GetComponent<RectTransform>()));
      for (Text* t : b->gameObject().GetComponentsInChildren<Text>()) {
        if (t->text().empty()) continue;
        const Rect box = ScreenRectOf(*t->rectTransform());
        const float w =
            std::min(box.width, t->preferredWidth() * box.width / t->rectTransform()->rect().width);
        out.emplace_back(name, Rect(box.center().x - 0.5f * w, box.yMin(), w, box.height));
      }
    }
  }
  return out;
}

// The screen rectangle of world points, or nothing when one is behind the camera.
std::optional<Rect> Projected(const std::vector<Vec3>& world) {
  const Camera* cam = Camera::main();
  Vec2 mn(1e9f), mx(-1e9f);
  for (const Vec3& v : world) {
    const Vec3 p = cam->WorldToScreenPoint(v);
    if (p.z <= 0.0f) return std::nullopt;
    mn = glm::min(mn, Vec2(p)), mx = glm::max(mx, Vec2(p));
  }
  return Rect(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
}

struct Label {
  std::string what;
  Rect r;
  bool hint;   // a hint's arrow or caption
  bool whole;  // kept whole on the screen: a hint's caption
};

// The world's labels as they show on the screen now: the 3-D texts (signs, hints and their arrows,
// the boxes' totals; not the numbers that rise and fade after a strike or a sale), the texts of
// the canvases in the world (the lift's load, the bag gauge) and the shafts' boards.
std::vector<Label> WorldLabels() {
  std::vector<Label> out;
  const Camera* cam = Camera::main();
  const Rect screen(0, 0, static_cast<float>(Screen::width()),
                    static_cast<float>(Screen::height()));
  auto add = [&](std::string what, std::optional<Rect> r, bool hint = false, bool whole = false) {
    if (r && Overlap(*r, screen)) out.push_back({std::move(what), *r, hint, whole});
  };
  auto isHint = [](const Component& c) {
    const Transform* up = c.transform().parent();
    return c.gameObject().name() == "Arrow" || (up && up->gameObject().name() == "Arrow");
  };
  for (SpriteRenderer* s : All<SpriteRenderer>()) {
    if (!isHint(*s) || s->color.w <= 0.0f) continue;
    const Vec3 c = s->transform().position();
    const Vec3 x = cam->transform().right() * 0.5f * s->size.x;
    const Vec3 y = cam->transform().up() * 0.5f * s->size.y;
    add("a hint's arrow", Projected({c - x - y, c + x - y, c - x + y, c + x + y}), true);
  }
  for (TextMesh* t : All<TextMesh>()) {
    if (t->text.empty() || t->color.w <= 0.0f || t->GetComponent<PointPopUpView>() ||
        !cam->DrawsLayer(t->gameObject().layer()))
      continue;
    // The block as the renderer lays it out: as wide as its widest line, its anchor at the origin.
    TextSettings settings;
    settings.fontSize = t->lineHeight();
    settings.lineSpacing = t->lineSpacing;
    const float w = TextLayout::PreferredWidth(t->text, settings, Font::Default());
    const float h = TextLayout::PreferredHeight(t->text, -1.0f, settings, Font::Default());
    const int a = static_cast<int>(t->anchor);
    const Vec2 lo(-w * static_cast<float>(a % 3) * 0.5f,
                  -h * (1.0f - static_cast<float>(a / 3) * 0.5f));
    const Transform& tt = t->transform();
    const Vec3 right = t->billboard ? cam->transform().right() * tt.lossyScale().x
                                    : Vec3(tt.localToWorldMatrix()[0]);
    const Vec3 up =
        t->billboard ? cam->transform().up() * tt.lossyScale().y : Vec3(tt.localToWorldMatrix()[1]);
    std::vector<Vec3> corners;
    for (float x : {lo.x, lo.x + w})
      for (float y : {lo.y, lo.y + h}) corners.push_back(tt.position() + right * x + up * y);
    add("'" + t->text + "'", Projected(corners), isHint(*t), isHint(*t));
  }
  for (Canvas* c : All<Canvas>()) {
    if (c->renderMode != RenderMode::WorldSpace) continue;
    for (Text* t : c->gameObject().GetComponentsInChildren<Text>()) {
      if (t->text().empty()) continue;
      // As wide as its letters, in the middle of its rectangle.
      Vec3 corner[4];
      t->rectTransform()->GetWorldCorners(corner);
      const float f = std::min(1.0f, t->preferredWidth() / t->rectTransform()->rect().width);
      const Vec3 bottom = 0.5f * (corner[0] + corner[3]), top = 0.5f * (corner[1] + corner[2]);
      const Vec3 half = 0.5f * f * (corner[3] - corner[0]);
      add("'" + t->text() + "'", Projected({bottom - half, bottom + half, top - half, top + half}));
    }
  }
  for (ScreenAnchor* board : All<ScreenAnchor>()) {
    if (!board->content || !board->content->activeInHierarchy()) continue;
    for (RectTransform* part : board->content->GetComponentsInChildren<RectTransform>())
      if (part->GetComponent<Button>() || part->GetComponent<Text>())
        add(part->gameObject().name() + " of a board", ScreenRectOf(*part));
  }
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
  // The menu's buttons sit over the mine: none of them over a label of the world.
  const auto covers = Covers();
  for (const Label& label : WorldLabels())
    for (const auto& [name, cover] : covers)
      EXPECT_FALSE(Overlap(label.r, cover)) << "menu: the " << name << " covers " << label.what;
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

// The first load as a player plays it: wherever the miner stands at the surface or in the first
// shaft, no button of the play screen lies over a label of the world.
TEST_P(ScreenFit, ThePlayScreensButtonsLeaveTheWorldsLabelsClear) {
  eng::HouseAdsNetwork house;  // a video is ready: the VIDEO button shows
  eng::AdsNetwork::Install(&house);
  struct Uninstall {
    ~Uninstall() { eng::AdsNetwork::Install(nullptr); }
  } uninstall;
  std::ifstream file(std::filesystem::path(GS_SOURCE_DIR) / "app/sim/first_load.script");
  std::stringstream script;
  script << file.rdbuf();
  std::vector<sim::Command> commands;
  std::string error;
  ASSERT_TRUE(sim::ParseScript(script.str(), commands, error)) << error;
  Start();
  Screen::SetSize(GetParam().w, GetParam().h);
  input = sim::ScriptedInput(commands);
  bool videoShown = false, surface = false, shaft = false, closed = false;
  int checks = 0;
  while (session->seconds() < 20.5) {
    Run(0.1);
    // The way on along the surface ends on the lift's upgrade spot: its pop-up closed with its
    // close button, the miner stands there with the camera framing the far end of the surface.
    if (!closed && session->seconds() > 18.5)
      for (const sim::ScreenButton& b : sim::ClickableButtons())
        if (b.name == "Close" && b.path.find("LiftUpgradePopUp") != std::string::npos)
          input.Tap(b.center.x, b.center.y), closed = true;
    if (Player().climbing) continue;  // on the way only
    const bool top = Player().locationInfo == LocationInfo::Top;
    if (!top && !(Player().currentShaft && Player().currentShaft->index == 0)) continue;
    (top ? surface : shaft) = true;
    const char* where = top ? "at the surface" : "in the shaft";
    const auto covers = Covers();
    for (const auto& [name, cover] : covers) videoShown |= name == "Video button";
    const std::vector<Label> labels = WorldLabels();
    for (const Label& label : labels) {
      ++checks;
      // A hint's caption near the screen's side shows whole, moved in from the edge.
      EXPECT_TRUE(!label.whole || (label.r.xMin() >= -1.0f &&
                                   label.r.xMax() <= static_cast<float>(Screen::width()) + 1.0f))
          << "at " << session->seconds() << " s " << where << ": " << label.what
          << " is cut by the screen's side";
      for (const auto& [name, cover] : covers)
        EXPECT_FALSE(Overlap(label.r, cover)) << "at " << session->seconds() << " s " << where
                                              << ": the " << name << " covers " << label.what;
      // A hint points the way without hiding what it points at.
      if (!label.hint) continue;
      for (const Label& other : labels)
        EXPECT_FALSE(!other.hint && Overlap(label.r, other.r))
            << "at " << session->seconds() << " s " << where << ": " << label.what << " covers "
            << other.what;
    }
  }
  EXPECT_GT(Lift().trips(), 0) << "the first load is not sold";
  EXPECT_TRUE(closed) << "the lift's upgrade pop-up did not open";
  GameObject* liftPopUp = Engine::Get().scene().Find("LiftUpgradePopUp");
  EXPECT_FALSE(liftPopUp && liftPopUp->activeInHierarchy()) << "its pop-up stays up";
  EXPECT_TRUE(surface && shaft) << "the miner did not reach the surface and the shaft";
  EXPECT_TRUE(videoShown) << "no VIDEO button showed";
  EXPECT_GT(checks, 100) << "too few labels on the screen";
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
