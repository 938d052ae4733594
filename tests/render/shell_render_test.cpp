// The shell drawn offscreen the way a player sees it, portrait and landscape: the menu, the shop
// page and the exit question are real pictures (not blank), and every button and label on them
// lies inside the screen, with no two buttons on top of each other. With GS_SHOT_DIR set, the
// pictures are written there as PNG files to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/screen_buttons.h"
#include "core/controller.h"
#include "core/game_controller.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/render/renderer.h"
#include "engine/sdl/window.h"
#include "game_fixture.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "tests/support/game_scope.h"
#include "toolkit/screen_anchor.h"
#include "ui/navigation.h"
#include "ui/ui_button.h"
#include "ui/ui_controller.h"
#include "ui/ui_purchase.h"

namespace {

struct Size {
  int w, h;
};

class ShellRender : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    rt::UseOffscreenVideo();
    eng::sdl::WindowOptions o;
    o.width = GetParam().w;
    o.height = GetParam().h;
    o.resizable = false;
    window_ = eng::sdl::Window::Open(o);
    ASSERT_NE(window_, nullptr) << "no offscreen GL window (SDL_VIDEODRIVER=offscreen, Mesa EGL)";
    renderer_ = eng::render::Renderer::Create();
    ASSERT_NE(renderer_, nullptr);
    rt::PinGlDrivers();
    // Only the frames looked at are drawn (Mesa draws on the CPU).
    rt::StartGame(*window_, *renderer_, game_, module_, false);
  }
  void TearDown() override {
    module_.reset();
    game_.reset();
    renderer_.reset();
    window_.reset();
  }

  // Runs `seconds`, then checks the frame drawn last and every button and label on it.
  void Check(const std::string& name, double seconds) {
    game_->Run(seconds);
    module_->visible = true;
    game_->Step();
    module_->visible = false;
    SCOPED_TRACE(name);
    const eng::Picture frame = renderer_->ReadPixels(3);
    ASSERT_TRUE(frame.valid());
    if (const char* dir = std::getenv("GS_SHOT_DIR")) {
      const std::vector<uint8_t> png = eng::EncodeToPNG(frame);
      std::ofstream(std::string(dir) + "/" + name + "_" + std::to_string(frame.width) + "x" +
                        std::to_string(frame.height) + ".png",
                    std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
    int distinct = 0;
    for (size_t i = 0; i < frame.pixels.size(); i += 97)
      distinct += frame.pixels[i] != frame.pixels[0];
    EXPECT_GT(distinct, 100) << "blank frame";

    const eng::Vec2 screen(static_cast<float>(frame.width), static_cast<float>(frame.height));
    for (const Box& b : Boxes()) {
      if (b.checkX) {
        EXPECT_GE(b.min.x, -0.5f) << b.what;
        EXPECT_LE(b.max.x, screen.x + 0.5f) << b.what;
      }
      if (b.checkY) {
        EXPECT_GE(b.min.y, -0.5f) << b.what;
        EXPECT_LE(b.max.y, screen.y + 0.5f) << b.what;
      }
    }
    // No two labels lie on each other, unless they belong together (a text and its shadow, the
    // parts of one button).
    const std::vector<Box> boxes = Boxes();
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Box &a = boxes[i], &b = boxes[j];
        if (!a.text || !b.text || !a.checkX || !b.checkX || !a.checkY || !b.checkY) continue;
        if (a.covered || b.covered) continue;
        if (a.group == b.group) continue;
        const eng::Vec2 overlap = glm::min(a.max, b.max) - glm::max(a.min, b.min);
        EXPECT_FALSE(overlap.x > 1.0f && overlap.y > 1.0f) << a.what << " overlaps " << b.what;
      }
    const std::vector<sim::ScreenButton> buttons = sim::ClickableButtons();
    EXPECT_FALSE(buttons.empty());
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const sim::ScreenButton &a = buttons[i], &b = buttons[j];
        // A button inside another one (a card's buy button) is meant to lie on it.
        if (b.path.rfind(a.path + "/", 0) == 0 || a.path.rfind(b.path + "/", 0) == 0) continue;
        const eng::Vec2 gap = glm::abs(a.center - b.center) - 0.5f * (a.size + b.size);
        EXPECT_TRUE(gap.x >= -1e-3f || gap.y >= -1e-3f) << a.path << " overlaps " << b.path;
      }
  }

  struct Box {
    std::string what;
    eng::Vec2 min, max;
    bool checkX = true, checkY = true;  // a scrolled axis runs off the screen on purpose
    bool text = false;
    std::string group;     // the button it belongs to, else its parent: things meant to touch
    bool covered = false;  // drawn under a full-screen page or dimmer
  };
  // Every shown button's rectangle and every shown label's laid-out text, in screen pixels, on
  // the overlay canvases.
  static std::vector<Box> Boxes() {
    std::vector<Box> out;
    eng::Canvas::ForceUpdateCanvases();
    // In drawing order: by canvas, then down the tree. The last full-screen page or dimmer covers
    // everything drawn before it.
    std::vector<eng::Graphic*> graphics;
    for (eng::GameObject* r : eng::Engine::Get().scene().roots())
      for (eng::Graphic* g : r->GetComponentsInChildren<eng::Graphic>()) {
        eng::Canvas* c = g->canvas();
        if (c && c->rootCanvas()->renderMode == eng::RenderMode::ScreenSpaceOverlay)
          graphics.push_back(g);
      }
    std::stable_sort(graphics.begin(), graphics.end(), [](eng::Graphic* a, eng::Graphic* b) {
      return a->canvas()->effectiveSortingOrder() < b->canvas()->effectiveSortingOrder();
    });
    const eng::Vec2 screen(static_cast<float>(eng::Screen::width()),
                           static_cast<float>(eng::Screen::height()));
    size_t backdrop = 0;
    for (size_t i = 0; i < graphics.size(); ++i) {
      eng::Vec3 c[4];
      graphics[i]->rectTransform()->GetWorldCorners(c);
      if (graphics[i]->drawColor().w >= 0.5f && c[0].x <= 0.5f && c[0].y <= 0.5f &&
          c[2].x >= screen.x - 0.5f && c[2].y >= screen.y - 0.5f)
        backdrop = i;
    }
    for (size_t gi = 0; gi < graphics.size(); ++gi) {
      eng::Graphic* g = graphics[gi];
      if (g->drawColor().w <= 0.01f) continue;
      // The shafts' boards ride on their rock as the camera moves.
      if (g->GetComponentInParent<ScreenAnchor>()) continue;
      // A carousel's cards run past the edges along its axis, to be scrolled in.
      bool alongX = true, alongY = true;
      if (const eng::ScrollRect* scroll = g->GetComponentInParent<eng::ScrollRect>()) {
        alongX = !scroll->horizontal;
        alongY = !scroll->vertical;
      }
      const bool button =
          g->GetComponentInParent<eng::Button>() && g->GetComponent<eng::Button>() != nullptr;
      auto* text = dynamic_cast<eng::Text*>(g);
      if (!button && !(text && !text->text().empty())) continue;
      eng::Rect local = g->rectTransform()->rect();
      if (text) {
        const auto& quads = text->layout().quads;
        if (quads.empty()) continue;
        eng::Vec2 mn(1e30f), mx(-1e30f);
        for (const eng::GlyphQuad& q : quads) {
          mn = glm::min(mn, q.min);
          mx = glm::max(mx, q.max);
        }
        local = eng::Rect::MinMax(mn, mx);
      }
      const eng::Transform& t = g->transform();
      eng::Vec3 a = t.TransformPoint(eng::Vec3(local.xMin(), local.yMin(), 0));
      eng::Vec3 b = t.TransformPoint(eng::Vec3(local.xMax(), local.yMax(), 0));
      std::string path = g->gameObject().name();
      for (eng::Transform* p = t.parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
      if (text) path += " '" + text->text() + "'";
      std::string group = path.substr(0, path.rfind('/'));
      if (const eng::Button* owner = g->GetComponentInParent<eng::Button>())
        group = "button " + std::to_string(owner->gameObject().handleSlot());
      out.push_back({path, glm::min(eng::Vec2(a), eng::Vec2(b)),
                     glm::max(eng::Vec2(a), eng::Vec2(b)), alongX, alongY, text != nullptr, group,
                     gi < backdrop});
    }
    return out;
  }

  eng::MemoryPrefs store_;
  gstest::GameScope scope_{store_};
  std::unique_ptr<eng::sdl::Window> window_;
  std::unique_ptr<eng::render::Renderer> renderer_;
  std::unique_ptr<eng::GameRunner> game_;
  std::unique_ptr<eng::render::RenderModule> module_;
};

// The three screens, and every other screen of the shell on the way.
TEST_P(ShellRender, EveryScreenFits) {
  Check("menu", 1.0);
  UIButton::Settings();
  Check("menu_settings", 0.3);
  UIButton::Settings();
  UIButton::OpenShop();
  Check("menu_shop_panel", 0.3);
  UIButton::CloseShop();

  UIButton::Play();
  Check("play", 0.5);
  UIButton::Purchase();
  Check("shop", 1.0);
  EXPECT_LE(eng::FrameStats::Last().drawCalls, 60) << "draw calls on the shop page";
  UIPurchase::Instance->NotEnoughVC();
  Check("shop_coin_offer", 0.6);

  // Back to the mine, then the exit question over the menu.
  Navigation::Instance->Back();
  game_->Run(0.6);
  Navigation::Instance->Back();
  game_->Run(1.6);
  Navigation::Instance->Back();
  Check("exit_question", 0.6);
  Navigation::Instance->Back();
  game_->Run(0.6);

  UIButton::Play();
  game_->Run(0.2);
  Controller::self->gameController->DoGameOver(true, false);
  Check("gameover_win", 0.6);
  eng::GameObject& over = *Controller::self->uiController->gameOver;
  over.SetActive(false);
  Controller::self->gameController->DoGameOver(false, true);
  Check("gameover_fail", 0.6);

  UIButton::GoToWorkShop();
  Check("workshop", 1.6);
  UIButton::Home();
  game_->Run(1.6);
  UIButton::GoToStandScene();
  Check("showcase", 1.6);
  EXPECT_FALSE(eng::Application::quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShellRender, ::testing::Values(Size{540, 960}, Size{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
