// The menu screen: the level number and its badges, the fold-out settings row, the rate button and
// the shop panel. It is the page the page manager starts with, and answers its hide handshake.
#pragma once

#include "platform/engine.h"
#include "platform/sprite.h"

namespace eng {
class Animator;
class RectTransform;
class Text;
}  // namespace eng
class LevelStatusView;

class UIMenu : public eng::Component {
 public:
  // The newest menu created.
  static inline eng::Ref<UIMenu> Instance;

  eng::Ref<eng::GameObject> settingsMoreButton;   // the fold-out settings row
  const eng::Sprite* emptyLevelSprite = nullptr;  // the scene's; the code leaves them alone
  const eng::Sprite* fillLevelSprite = nullptr;
  eng::Ref<eng::Text> currentLevel;
  eng::Ref<eng::GameObject> logo;
  eng::Ref<eng::RectTransform> shopRectTransform;  // the shop panel inside the menu
  eng::Ref<eng::GameObject> rateButton;            // may be absent
  eng::Ref<LevelStatusView> levelStatusView;

  void Awake() override { Instance = this; }
  // The sound icon, the level, the rate button, then the banner.
  void Start() override;
  // "OnUIDisabling" (with its callback) and "OnExit", as the page manager and the exit
  // animation send them.
  void OnMessage(std::string_view name, const eng::MessageArg& arg) override;

  void UpdateLevelUI();
  void ShowRateButton();
  void HideRateButton();
  void OpenSettingsButton();  // folds the settings row out or in
  void CloseSettingsButton();
  void OpenShop();
  void CloseShop();
  void ShowHome();  // animation triggers "Home" and "HideHomeSection"
  void HideHome();
  // Back to the menu: scene 0 again, behind the fade.
  void Back();
  // The hide handshake: at once, unless the menu plays its exit first (see OnExit).
  void OnUIDisabling(const eng::MessageCallback& isFinished);
  // The end of the exit animation: the game is on, and the handshake completes.
  void OnExit();

 private:
  void Trigger(const char* name);
  eng::Ref<eng::Animator> anim;
  eng::MessageCallback isFinished;
};
