/*
 * Holds the one process-wide notification event, built on first use.
 */
#include "services/push_notification.h"

eng::Event<const std::string&, const std::string&>& PushNotification::OnNotificationRecieved() {
  static eng::Event<const std::string&, const std::string&> event;
  return event;
}
