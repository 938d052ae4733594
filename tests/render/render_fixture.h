// An offscreen window and renderer shared by the render tests, and small scene pieces to draw.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/headless/runner.h"
#include "engine/render/renderer.h"
#include "engine/sdl/window.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/render_data.h"

namespace rt {

// Renders with Mesa's EGL without any display server unless the environment asks otherwise.
inline void UseOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

// Keeps the GL driver libraries loaded until exit, so that the leak checker of sanitizer builds
// can still see (and name, for lsan_suppressions.cpp) what the driver holds once SDL is done.
inline void PinGlDrivers() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* path = info->dlpi_name;
        if (path && (std::strstr(path, "/dri/") || std::strstr(path, "_mesa") ||
                     std::strstr(path, "libLLVM") || std::strstr(path, "libglapi"))) {
          dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

// One window and renderer for the whole suite (opening a context is the slow part); an engine per
// test, its frames drawn by the renderer.
class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    UseOffscreenVideo();
    eng::sdl::WindowOptions o;
    o.width = 270;
    o.height = 480;
    window_ = eng::sdl::Window::Open(o).release();
    if (window_) renderer_ = eng::render::Renderer::Create().release();
    PinGlDrivers();
  }
  static void TearDownTestSuite() {
    delete renderer_;
    renderer_ = nullptr;
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(window_, nullptr) << "no offscreen GL window (SDL_VIDEODRIVER=offscreen, Mesa EGL)";
    ASSERT_NE(renderer_, nullptr) << "renderer programs did not build";
    runner_ = std::make_unique<eng::HeadlessRunner>();
    eng::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
    module_ = std::make_unique<eng::render::RenderModule>(runner_->engine(), *renderer_);
    module_->SetTarget(window_->drawableWidth(), window_->drawableHeight());
  }
  void TearDown() override {
    module_.reset();
    runner_.reset();
  }

  // Steps one frame (drawn by the module) and returns the picture of it.
  eng::Picture DrawAndRead() {
    runner_->Step();
    return renderer_->ReadPixels(3);
  }

  static inline eng::sdl::Window* window_ = nullptr;
  static inline eng::render::Renderer* renderer_ = nullptr;
  std::unique_ptr<eng::HeadlessRunner> runner_;
  std::unique_ptr<eng::render::RenderModule> module_;
};

inline eng::Camera& AddCamera(const eng::Vec3& position, const eng::Vec3& target) {
  eng::GameObject& o = eng::CreateObject("Camera");
  auto& cam = o.AddComponent<eng::Camera>();
  o.transform().SetPosition(position);
  o.transform().LookAt(target);
  cam.backgroundColor = eng::Color(0.45f, 0.7f, 0.95f, 1.0f);
  return cam;
}

inline eng::MeshRenderer& AddMesh(eng::Transform* parent, std::shared_ptr<const eng::Mesh> mesh,
                                  const eng::Vec3& localPos, const eng::Color& color,
                                  eng::Shader shader = eng::Shader::Opaque) {
  eng::GameObject& o = eng::CreateObject("Part", parent);
  o.transform().SetLocalPosition(localPos);
  auto& r = o.AddComponent<eng::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetSharedMaterial(std::make_shared<eng::Material>(color, shader));
  return r;
}

// The mean colour of a rectangle of a top-row-first RGB picture (x, y from the top-left).
inline eng::Vec3 Mean(const eng::Picture& p, int x0, int y0, int w, int h) {
  eng::Vec3 sum(0.0f);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      for (int c = 0; c < 3; ++c)
        sum[c] += p.pixels[(static_cast<size_t>(y) * p.width + x) * 3 + c] / 255.0f;
  return sum / static_cast<float>(w * h);
}

}  // namespace rt
