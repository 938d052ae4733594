// The screens: menu, game play and game over, switched as the game moves from one to the next, and
// the labels and effects the other parts reach through the locator (the gold counter, the confetti
// of a bought upgrade, the canvas of the target indicators).
#pragma once

#include <functional>
#include <vector>

#include "platform/engine.h"

namespace eng {
class Animation;
class Canvas;
class Image;
class ParticleSystem;
class Text;
class ParticleSystem;
}  // namespace eng

class UIController : public eng::Component {
 public:
  eng::Ref<eng::GameObject> menu;
  eng::Ref<eng::GameObject> gamePlay;
  eng::Ref<eng::GameObject> gameOver;
  eng::Ref<eng::Text> levelCompleteFailText;  // the scene's; the code leaves it alone
  eng::Ref<eng::GameObject> coinPoint;        // the scene's; the code leaves it alone
  eng::Ref<eng::GameObject> bossKillTutorial;
  eng::Ref<eng::GameObject> winParticle;  // switched on by a won game over
  eng::Ref<eng::GameObject> tutorial;
  eng::Ref<eng::GameObject> bossLevelUI;
  eng::Ref<eng::GameObject> DamagePanel;
  eng::Ref<eng::GameObject> playPanel;  // toggled by ToggleStopPlaying
  eng::Ref<eng::Text> preventPlayingText;
  eng::Ref<eng::Image> crossHair;
  eng::Ref<eng::Canvas> screenOverlayCanvas;
  // While it is active, Play is refused.
  eng::Ref<eng::GameObject> colorPickerTutorial;
  eng::Ref<eng::GameObject> colorPickerBg;
  eng::Ref<eng::Canvas> worldCanvas;
  eng::Prefab incentiveTextPrefab;
  std::vector<eng::Ref<eng::GameObject>> wrongPopups;
  eng::Ref<eng::Animation> hitDamageEffect;
  // The target indicators' canvas object; hidden while an upgrade pop-up is up.
  eng::Ref<eng::GameObject> targetIndicatorCanvas;
  eng::Ref<eng::Text> goldText;  // mined but not yet sold
  eng::Ref<eng::ParticleSystem> confetti;

  // Shows the stored coin balance on the play screen's counter.
  void Start() override;

  // Menu off, play screen on.
  void HideMenu();
  // Play screen off, game-over screen on.
  void ShowGameOver();
  // Fades the cross-hair in (after `wait` seconds, then calls `shown`) or out over 0.1 s; a fade
  // already running stops where it is.
  void ShowCrossHair(bool toTrue, float wait, std::function<void()> shown);
  void ShowDamageEffect();
  // Shows or hides the play panel, captioned by what the next press does.
  void ToggleStopPlaying();
  // The colour-picker hint, the first time only.
  void ShowColorPickerTutorial();

 private:
  bool shownColorPickerTutorial = false;
};
