// Scene changes behind a full-screen overlay that fades in before the load and out after it, one
// at a time, and the back action (Esc on the desktop, the phone's back key): it closes the pop-up
// in front, leaves the other scenes and the shop page for the mine, or asks whether to leave the
// game.
//
// The navigator outlives the scenes it loads (the overlay has to fade out over the new one): the
// first one created stays for the whole run and registers itself; a copy that a scene brings
// along later removes itself.
#pragma once

#include "platform/engine.h"

namespace eng {
class Canvas;
class Image;
}  // namespace eng

class Navigation : public eng::Component {
 public:
  static constexpr const char* kExitQuestion = "ARE YOU SURE YOU WANT TO EXIT??";

  static inline eng::Ref<Navigation> Instance;

  eng::Ref<eng::Canvas> canvas;  // the overlay's own canvas: on only while fading or shown
  eng::Ref<eng::Image> panel;    // only its alpha is changed
  float loadingTime = 0.6f;      // seconds of each fade
  bool autoHideLoadingPanel = true;

  void Awake() override;
  void OnDestroy() override;
  // The back key.
  void Update() override;

  // Loads scene `level`: behind the overlay (fading in, then waiting `delay` game seconds) with
  // isToAnimate, at once without. Refused while a load is under way.
  void LoadScene(int level, bool isToAnimate, float delay);
  // Fades the overlay out (for autoHideLoadingPanel false).
  void EndLoad();
  void Back();
  bool isLoading() const { return loading_; }

 private:
  eng::Routine StartLoadingScene(int level, float delay);
  eng::Routine EndLoadingScene();
  void SetAlpha(float a);
  void ShowCanvas(bool on);
  bool loading_ = false;
  eng::Connection loaded_;
};
