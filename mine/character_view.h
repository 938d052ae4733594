// A character's model: turns each strike of the digging animation into gold in the body's bag,
// with sparks at most once a second. AnimationEvents sits on the animated object and forwards
// the animation's "FillBagWithGold" event to it.
#pragma once

#include "platform/engine.h"

class PlayerView;

class CharacterView : public eng::Component {
 public:
  eng::Ref<PlayerView> playerView;             // found among the ancestors when created
  eng::Ref<eng::GameObject> hitParticlePoint;  // where the strike sparks appear
  // When the sparks were last shown, on the engine's real-time clock (seconds).
  double lastTimeEffectShown = 0.0;

  void Awake() override;
  void FillBagWithGold();
};

class AnimationEvents : public eng::Component {
 public:
  // The message a digging clip sends at each strike.
  static constexpr const char* kStrikeEvent = "FillBagWithGold";

  eng::Ref<CharacterView> characterView;  // empty: the CharacterView on this object or above

  void Awake() override;
  void OnMessage(std::string_view name, const eng::MessageArg& arg) override;
  void FillBagWithGold();
};
