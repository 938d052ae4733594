// The service locator: one per scene, published in Controller::self. Every view reaches the other
// controllers through it.
#pragma once

#include "platform/engine.h"

class GameController;
class PlayerController;
class UIController;
class LevelController;
class EffectController;
class EnvironmentController;
class TutorialController;
class CurrencyController;
class UpgradeController;
namespace Cam {
class CameraController;
}

class Controller : public eng::Component {
 public:
  // The first Controller created; empty once its object is gone.
  static inline eng::Ref<Controller> self;

  eng::Ref<GameController> gameController;
  eng::Ref<Cam::CameraController> cameraController;
  eng::Ref<PlayerController> playerController;
  eng::Ref<UIController> uiController;
  eng::Ref<LevelController> levelController;
  eng::Ref<EffectController> effectController;
  eng::Ref<EnvironmentController> environmentController;
  eng::Ref<TutorialController> tutorialController;
  eng::Ref<CurrencyController> currencyController;
  eng::Ref<UpgradeController> upgradeController;

  void Awake() override {
    if (!self) self = this;
  }
};
