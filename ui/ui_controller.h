// The screens: menu, game play and game over, and the labels the mine writes to.
#pragma once

#include "platform/engine.h"

namespace eng {
class Text;
class ParticleSystem;
}  // namespace eng

class UIController : public eng::Component {
 public:
  eng::Ref<eng::GameObject> menu;
  eng::Ref<eng::GameObject> gamePlay;
  eng::Ref<eng::GameObject> gameOver;
  eng::Ref<eng::GameObject> colorPickerTutorial;
  eng::Ref<eng::GameObject> winParticle;
  eng::Ref<eng::GameObject> crossHair;
  eng::Ref<eng::Text> goldText;                     // mined but not yet sold
  eng::Ref<eng::ParticleSystem> confetti;           // the upgrades' celebration over the screen
  eng::Ref<eng::GameObject> targetIndicatorCanvas;  // hidden while an upgrade pop-up is up

  void HideMenu();
  void ShowGameOver();
  void ShowCrossHair(bool show, float duration, eng::GameObject* target);
  // Reloads a scene (the loading overlay comes with the navigation screens).
  static void LoadScene(int index);
};
