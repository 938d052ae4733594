// The frame-rate cap of the scene.
#include "toolkit/fps_handler.h"

#include "platform/app.h"

void FPSHandler::Awake() { eng::Application::SetTargetFrameRate(fps); }
