// The desktop's answer to a share: a toast near the top of the screen saying where the screenshot
// was saved (or that it could not be), for a few seconds of real time.
#pragma once

#include <string>

#include "platform/engine.h"

namespace eng {
class Text;
}

class ShareToast : public eng::Component {
 public:
  static inline eng::Ref<ShareToast> Instance;

  eng::Ref<eng::GameObject> toast;
  eng::Ref<eng::Text> text;
  float seconds = 4.0f;

  void Awake() override;
  void OnDestroy() override;
  void Show(bool shared, const std::string& message);
  bool shown() const;

 private:
  eng::Routine HideLater();
  eng::RoutineHandle hiding_;
};
