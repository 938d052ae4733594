// The shell drawn offscreen the way a player sees it, portrait and landscape: the menu, the shop
// page and the exit question are real pictures (not blank), and every button and label on them
// lies inside the screen, with no two buttons on top of each other. With GS_SHOT_DIR set, the
// pictures are written there as PNG files to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/screen_buttons.h"
#include "content/register.h"
#include "engine/headless/game_runner.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/render/renderer.h"
#include "engine/sdl/window.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "render_fixture.h"
#include "tests/support/game_scope.h"
#include "toolkit/screen_anchor.h"
#include "ui/navigation.h"
#include "ui/ui_button.h"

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
    game_ = std::make_unique<eng::GameRunner>(1, 1.0f / 60.0f);
    eng::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
    module_ = std::make_unique<eng::render::RenderModule>(game_->engine(), *renderer_);
    module_->SetTarget(window_->drawableWidth(), window_->drawableHeight());
    content::RegisterAll();
    game_->engine().LoadSceneNow(0);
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
      EXPECT_GE(b.min.x, -0.5f) << b.what;
      EXPECT_GE(b.min.y, -0.5f) << b.what;
      EXPECT_LE(b.max.x, screen.x + 0.5f) << b.what;
      EXPECT_LE(b.max.y, screen.y + 0.5f) << b.what;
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
  };
  // Every shown button's rectangle and every shown label's laid-out text, in screen pixels, on
  // the overlay canvases.
  static std::vector<Box> Boxes() {
    std::vector<Box> out;
    eng::Canvas::ForceUpdateCanvases();
    std::vector<eng::Graphic*> graphics;
    for (eng::GameObject* r : eng::Engine::Get().scene().roots())
      for (eng::Graphic* g : r->GetComponentsInChildren<eng::Graphic>()) graphics.push_back(g);
    for (eng::Graphic* g : graphics) {
      eng::Canvas* c = g->canvas();
      if (!c || c->rootCanvas()->renderMode != eng::RenderMode::ScreenSpaceOverlay) continue;
      if (g->drawColor().w <= 0.01f) continue;
      // A carousel's cards run past the edges to be scrolled in; the shafts' boards ride on
      // their rock as the camera moves.
      if (g->GetComponentInParent<eng::ScrollRect>() || g->GetComponentInParent<ScreenAnchor>())
        continue;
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
      out.push_back(
          {path, glm::min(eng::Vec2(a), eng::Vec2(b)), glm::max(eng::Vec2(a), eng::Vec2(b))});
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

TEST_P(ShellRender, MenuShopPageAndExitQuestionFitTheScreen) {
  Check("menu", 1.5);
  UIButton::Purchase();
  Check("shop", 1.5);
  if (std::getenv("GS_DEBUG")) {
    eng::GameObject* page = eng::Engine::Get().scene().Find("PurchasePage");
    ASSERT_NE(page, nullptr);
    eng::Vec3 c[4];
    page->GetComponent<eng::RectTransform>()->GetWorldCorners(c);
    auto* img = page->GetComponent<eng::Image>();
    std::printf("page corners %f %f .. %f %f color %f active %d\n", c[0].x, c[0].y, c[2].x, c[2].y,
                img->drawColor().w, img->isActiveAndEnabled());
  }
  const int shopCalls = eng::FrameStats::Last().drawCalls;
  EXPECT_LE(shopCalls, 60) << "draw calls on the shop page";
  // Back to the mine, then the exit question over the menu.
  Navigation::Instance->Back();
  game_->Run(2.0);
  Navigation::Instance->Back();
  Check("exit_question", 1.0);
  EXPECT_TRUE(eng::Application::quitRequested() == false);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShellRender, ::testing::Values(Size{540, 960}, Size{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
