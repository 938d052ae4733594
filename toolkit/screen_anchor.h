// Keeps a piece of screen UI over a point of the world: boards built with a world object (a label
// and buttons on a rock) that are screen UI, so they take taps before full-screen catchers, yet
// stay over their point as the camera moves. A board far off the screen is switched off, so the
// UI's passes only see the few boards in view; one that wakes far off the view already never
// switches its content on at all. A board that would be cut by the screen's edge is moved in so
// all of it shows.
#pragma once

#include <cstdint>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui_rect.h"

class ScreenAnchor : public eng::Component {
 public:
  eng::Ref<eng::GameObject> anchor;   // the world point the UI stays over
  eng::Ref<eng::GameObject> content;  // the UI itself, switched off while far off the screen

  // The screen UI that boards move under when they wake (they are built beside their world
  // point); set by the screen that holds them. Empty: a board stays where it was built.
  static inline eng::Ref<eng::GameObject> layer;
  // The camera the boards are seen through while no camera is switched on yet (a scene that
  // builds its boards before its camera wakes); set by the scene. Empty: only the main camera.
  static inline eng::Ref<eng::Camera> view;
  // The share of the screen's height at its top that boards keep clear of (the counters).
  static inline float topInset = 0.0f;
  // A strip along the screen's bottom that boards keep clear of while it shows (the banner).
  static inline eng::Ref<eng::RectTransform> bottomBar;
  // Forgets the bar and what was measured of it (ResetGameStatics).
  static void ForgetBottomBar() {
    bottomBar.reset();
    takenFrame_ = -1;
  }
  // The gap boards keep to the screen's bottom edge, as a share of its height: a thumb's room.
  static constexpr float kBottomGap = 0.03f;

  // Moves this object under the layer; switches the content off before it wakes when the point
  // lies far beyond any place the view could reach by the board's first LateUpdate.
  void Awake() override;
  void LateUpdate() override;

 private:
  // Screen point `p` moved so that the whole board shows on a w x h screen.
  eng::Vec3 KeepOnScreen(eng::Vec3 p, float w, float h, float bottom) const;
  // Screen pixels at the bottom that are taken: the bar's top edge while it shows, else 0.
  static float Taken();
  // View heights beyond the screen's edges past which a board wakes with its content off: well
  // beyond the half a view height at which LateUpdate switches it off, so that the camera's
  // first moves after the scene is built cannot bring it back in sight before that LateUpdate.
  static constexpr float kSleepMargin = 1.5f;
  static inline int64_t takenFrame_ = -1;  // the frame Taken() last measured the bar in
  static inline float taken_ = 0.0f;
  eng::Ref<eng::Camera> camera_;
  uint32_t cameraSeen_ = 0, anchorSeen_ = 0;
  float takenSeen_ = 0.0f;
  eng::Vec3 shown_{-1e9f};
  bool visible_ = true;
};
