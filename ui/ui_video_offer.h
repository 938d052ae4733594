// A countdown offer: a bar that shrinks over 8 s while it offers a rewarded video, and a skip
// button that comes up once the bar is below 0.6. Each run ends in exactly one way: watched
// (started, then finished or not finished) or closed (skipped or run out).
#pragma once

#include "platform/engine.h"
#include "platform/event.h"

namespace eng {
class Image;
}

class UIVideoOffer : public eng::Component {
 public:
  static constexpr float kRate = 0.125f;  // of the bar per second: 8 s in all
  static constexpr float kSkipBelow = 0.6f;

  eng::Ref<eng::Image> fillImage;
  eng::Ref<eng::GameObject> skipButton;
  eng::Event<> onVideoStarted, onVideoFinished, onVideoNotFinished, onClosed;

  // Restarts the countdown with the skip button hidden.
  void OnEnable() override;
  void Update() override;
  // The watch button: the countdown stops where it is and a rewarded video is asked for.
  void Click();
  // The skip button.
  void Close();

  float remaining() const { return deltaTime; }
  bool running() const { return isRunning; }

 private:
  float deltaTime = 1.0f;
  bool isRunning = true;
};
