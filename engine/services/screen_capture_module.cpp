// Installing and removing the capture module.
#include "engine/services/screen_capture_module.h"

namespace eng {

ScreenCaptureModule::ScreenCaptureModule(Engine& engine) : engine_(&engine) {
  engine_->AddModule(this);
  ScreenCapture::SetFrameServer(true);
}

ScreenCaptureModule::~ScreenCaptureModule() {
  // The engine may be gone already when a program tears down in the other order.
  if (Engine::Exists() && &Engine::Get() == engine_) engine_->RemoveModule(this);
  ScreenCapture::SetFrameServer(false);
  // Without a renderer nothing will serve the waiting requests, and their callbacks may point at
  // objects that are going away with the engine.
  if (!ScreenCapture::HasProvider()) ScreenCapture::CancelPending();
}

}  // namespace eng
