// Serves screen capture requests in the render phase when no renderer does (headless runs).
// Add it after the renderer's module; it removes itself when destroyed.
#pragma once

#include "platform/app.h"
#include "platform/engine.h"

namespace eng {

class ScreenCaptureModule : public FrameModule {
 public:
  explicit ScreenCaptureModule(Engine& engine = Engine::Get());
  ~ScreenCaptureModule() override;
  ScreenCaptureModule(const ScreenCaptureModule&) = delete;
  ScreenCaptureModule& operator=(const ScreenCaptureModule&) = delete;

  void Render() override { ScreenCapture::ServePending(); }

 private:
  Engine* engine_;
};

}  // namespace eng
