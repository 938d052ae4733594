// Keeps a piece of screen UI over a point of the world: the shafts' boards (worker level, upgrade
// badge, new-shaft button) are screen UI, so that they take taps before the joystick's
// full-screen catcher, yet they sit on their shaft's rock as the camera moves. A board far off
// the screen is switched off, so the UI's passes only see the few boards in view.
#pragma once

#include "platform/camera.h"
#include "platform/engine.h"

namespace content {

class ScreenAnchor : public eng::Component {
 public:
  eng::Ref<eng::GameObject> anchor;   // the world point the UI stays over
  eng::Ref<eng::GameObject> content;  // the UI itself, switched off while far off the screen

  // Moves this object under the screen's board layer.
  void Awake() override;
  void LateUpdate() override;

  static constexpr const char* kBoardLayer = "Boards";  // the HUD's child holding the boards

 private:
  eng::Ref<eng::Camera> camera_;
  uint32_t cameraSeen_ = 0, anchorSeen_ = 0;
  eng::Vec3 shown_{-1e9f};
  bool visible_ = true;
};

}  // namespace content
