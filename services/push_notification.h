// The scene's place for a push-notification service. None is connected: the game schedules,
// sends and receives no notifications, and nothing raises OnNotificationRecieved. The component
// keeps its settings and the class-wide callback list for a service that would.
#pragma once

#include <string>

#include "platform/engine.h"

class PushNotification : public eng::Component {
 public:
  std::string appId;  // the application's id at the notification service
  bool enable = false;
  // (additionalData, message) of a received notification.
  static eng::Event<const std::string&, const std::string&>& OnNotificationRecieved();

  static void Init() {}
  void Awake() override {
    if (!Instance) Instance = this;
  }
  static PushNotification* registered() { return Instance.get(); }
  static void Reset() { Instance.reset(); }

 private:
  static inline eng::Ref<PushNotification> Instance;
};
