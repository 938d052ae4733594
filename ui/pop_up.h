// The game's one modal dialog: a dimming panel over the whole screen and a box with a title, a
// details text, a submit and a cancel button. Anyone opens it with its texts and two callbacks and
// learns through the callback which button closed it. It opens with a short overshoot zoom and
// closes with the reverse. The revive box is a second content shown in the same layer instead.
//
//   PopUp* p = PopUp::Instance.get();
//   if (p) p->Open("", "Axe upgraded!", "Ok", "", false, [](bool) {}, [](bool) {});
//
// An empty caption hides its button. Callbacks always get true; opening again replaces the pair,
// and a replaced pair is never called. The component sits on an object that stays active; its
// canvas is a child object switched on and off, so the open and close routines outlive it.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class PopUp : public eng::Component {
 public:
  using Callback = std::function<void(bool)>;

  // The first pop-up created; empty once its object is gone (the next scene's registers itself).
  static inline eng::Ref<PopUp> Instance;

  // Its names among the modal layers (ui/modal_layers.h): the ordinary box and the revive box.
  static constexpr const char* kLayerName = "PopUp";
  static constexpr const char* kReviveLayerName = "RevivePopUp";

  // Animation constants, seconds.
  static constexpr float kPanelAlpha = 0.7f;
  static constexpr float kFadeDuration = 0.2f;
  static constexpr float kZoomDuration = 0.2f;
  static inline const eng::Vec3 kOvershootScale{1.1f, 1.1f, 0.0f};
  static inline const eng::Vec3 kRestScale{1.0f, 1.0f, 0.0f};
  static inline const eng::Vec3 kHiddenScale{0.0f, 0.0f, 0.0f};

  eng::Ref<eng::GameObject> canvas;  // the pop-up's own UI layer; on exactly while shown
  eng::Ref<eng::Image> panel;        // full-screen dimmer; only its alpha is animated
  eng::Ref<eng::GameObject> popUpBox;
  eng::Ref<eng::GameObject> revivePopUp;
  eng::Ref<eng::Image> reviveSliceImage;  // the revive box's picture; the code leaves it alone
  eng::Ref<eng::GameObject> submit, cancel;
  eng::Ref<eng::Text> submitTextValue, cancelTextValue, titleTextValue, detailsTextValue;

  void Awake() override;

  // Shows the ordinary box. With cancelAnimation it shows at once and a submit runs its callback
  // before the close animation; otherwise it zooms open (counting as open after the first 0.2 s).
  void Open(const std::string& title, const std::string& details,
            const std::string& submitTextValue, const std::string& cancelTextValue,
            bool cancelAnimation, Callback isSubmitClicked, Callback isCancelClicked);
  // Shows the revive box at once; either of its buttons closes it at once.
  void OpenRevivePopUp(Callback isSubmitClicked, Callback isCancelClicked);
  // Button handlers (with the click sound).
  void Submit();
  void Cancel();
  // Closes (0.4 s of animation, or at once for the revive box), then calls isClicked(true).
  void Close(Callback isClicked = {});
  // True from 0.2 s into the opening until the end of the closing.
  bool IsOpen() const { return isOpen; }

 private:
  eng::Routine StartToOpen();
  eng::Routine StartToClose(Callback isClicked);
  void FadePanel(float alpha);
  void OpenWithoutAnimation();
  // The canvas on (registered as the modal layer `name`) or off.
  void ShowLayer(const char* name);
  void HideLayer();
  void SetBoxScale(const eng::Vec3& scale);

  bool isOpen = false;
  bool cancelAnimation = false;
  Callback isSubmitClicked, isCancelClicked;
};
