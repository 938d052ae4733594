// The coin burst at the selling point: coins spread out from the centre, then fly to an end
// point and vanish with a light haptic pulse; when none is left the effect hides itself.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace Tovimark {

class CoinEffect : public eng::Component {
 public:
  eng::Ref<eng::GameObject> endPoint;       // where the coins go
  eng::Ref<eng::GameObject> localEndPoint;  // inside the effect; moved onto endPoint at start
  float minArea = 0.5f, maxArea = 1.0f;     // burst offset range on x and on y
  float minStartScale = 0.8f, maxStartScale = 1.1f;
  float endScale = 0.2f;
  float startMoveDurationMin = 1.0f, startMoveDurationMax = 2.0f;
  float endMoveDurationMin = 4.0f, endMoveDurationMax = 5.0f;
  float lifetimeRotationMin = 80.0f, lifetimeRotationMax = 110.0f;  // degrees about z
  std::vector<eng::Ref<eng::GameObject>> coins;
  eng::Event<> OnComplete;  // once all coins have arrived

  void OnEnable() override;
  void Update() override;

 private:
  void Launch(eng::GameObject& coin);
};

}  // namespace Tovimark
