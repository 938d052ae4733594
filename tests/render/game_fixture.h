// The game itself drawn offscreen: a fresh engine with the game's modules (UI layout before
// drawing), its frames drawn by a renderer at the window's size, scene 0 loaded.
#pragma once

#include <memory>

#include "content/register.h"
#include "engine/headless/game_runner.h"
#include "render_fixture.h"

namespace rt {

// For fixtures with a window of their own; `drawn` false leaves the module drawing nothing until
// it is told to (the frames not looked at cost nothing).
inline void StartGame(eng::sdl::Window& window, eng::render::Renderer& renderer,
                      std::unique_ptr<eng::GameRunner>& game,
                      std::unique_ptr<eng::render::RenderModule>& module, bool drawn = true) {
  game = std::make_unique<eng::GameRunner>(1, 1.0f / 60.0f);
  eng::Screen::SetSize(window.drawableWidth(), window.drawableHeight());
  module = std::make_unique<eng::render::RenderModule>(game->engine(), renderer);
  module->SetTarget(window.drawableWidth(), window.drawableHeight());
  module->visible = drawn;
  content::RegisterAll();
  game->engine().LoadSceneNow(0);
}

// The suite's window and renderer; each test starts the game when it has set up what the game
// should find.
class GameRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    ASSERT_NE(window_, nullptr) << "no offscreen GL window (SDL_VIDEODRIVER=offscreen, Mesa EGL)";
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override { StopGame(); }
  void StartGame() { rt::StartGame(*window_, *renderer_, game_, module_); }
  void StopGame() {
    module_.reset();
    game_.reset();
  }

  std::unique_ptr<eng::GameRunner> game_;
};

}  // namespace rt
