// The reward message pop-up ("50 COINS!" with an "OK" button) and its second content, the coin
// offer box shown when the player lacks coins. Opens with a short overshoot zoom over a dimmed
// screen and closes with the reverse; the callback given to the last Open runs (with true) after
// every close. The component sits on an object that stays active; its canvas is switched on and
// off, so the routines outlive a hidden pop-up.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"

namespace eng {
class Canvas;
class Image;
class Text;
}  // namespace eng

class IncentivePopUp : public eng::Component {
 public:
  using Callback = std::function<void(bool)>;

  static inline eng::Ref<IncentivePopUp> Instance;

  static constexpr float kPanelAlpha = 0.7f;
  static constexpr float kFadeDuration = 0.2f;
  static constexpr float kZoomDuration = 0.2f;
  static inline const eng::Vec3 kOvershootScale{1.1f, 1.1f, 0.0f};
  static inline const eng::Vec3 kRestScale{1.0f, 1.0f, 1.0f};
  static inline const eng::Vec3 kHiddenScale{0.0f, 0.0f, 0.0f};

  eng::Ref<eng::Canvas> canvas;
  eng::Ref<eng::Image> panel;
  eng::Ref<eng::GameObject> popUpBox;
  eng::Ref<eng::GameObject> coinPopUpBox;
  eng::Ref<eng::Text> buttonTextValue;
  eng::Ref<eng::GameObject> characterHolder;
  eng::Ref<eng::GameObject> watchAd;  // inside the coin offer box; off whenever it opens
  eng::Ref<eng::Text> detailsText, titleText;
  eng::Ref<eng::GameObject> showedCharacter;  // destroyed when the pop-up closes
  eng::Ref<eng::Image> characterImage;

  void Awake() override;
  void Update() override;

  // The message box. An empty caption keeps the previous one; isToActiveCharacterHolder has no
  // effect.
  void Open(const std::string& title, const std::string& details,
            const std::string& buttonTextValue, bool isToActiveCharacterHolder,
            Callback isButtonClicked);
  // The coin offer box instead; the stored callback stays as it was.
  void OpenCoinPopUp();
  void ButtonAction();
  void Cancel(bool isCoinPopUp);
  void Close(Callback isClicked);
  bool IsOpen() const { return isOpen; }
  void ActiveCharacterHolder();

  eng::Routine StartToOpen(bool isCoinPopUp);
  eng::Routine StartToClose(Callback isClicked, bool isCoinPopUp);

 private:
  void UseMainCamera();
  void Shown(bool on);
  bool isOpen = false;
  bool cancelAnimation = false;
  Callback isSubmitClicked;
};
