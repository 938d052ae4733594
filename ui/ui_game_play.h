// The play screen: the in-game counters (coins and gold come with the HUD, the score from the
// score manager) and the status lines other games of this shell use (enemies, hit points).
#pragma once

#include "platform/engine.h"

namespace eng {
class Animator;
class Image;
class Text;
}  // namespace eng

class UIGamePlay : public eng::Component {
 public:
  // The play screen last enabled.
  static inline eng::Ref<UIGamePlay> Instance;

  eng::Ref<eng::Animator> anim;  // the scene's; the code leaves it alone
  eng::Ref<eng::Text> currentLevel, score, progress;
  eng::Ref<eng::Image> progressImage;
  eng::Ref<eng::GameObject> giantButtons, giantUI;
  eng::Ref<eng::Text> enemyRemaining;
  eng::Ref<eng::Image> playerHpFill;

  void OnEnable() override;
  // The first enabling: the game is on and the banner goes.
  void Start() override;
  void OnMessage(std::string_view name, const eng::MessageArg& arg) override;

  // Fills the bar to hp / 100 (clamped).
  void UpdateHp(float hp);
  // Shows the running score.
  void UpdateScore();
  // The play screen's side of the hide handshake: gone at once.
  void OnUIDisabling(const eng::MessageCallback& isFinished);
  void GoToGameOver();
  void OnExit();

 private:
  void UpdateEnemyStatus();
  eng::MessageCallback isFinished;
};
