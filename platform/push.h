// The push-notification service: a hook only. Nothing is connected on this machine; registering
// and unregistering are logged, and no notification ever arrives.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace eng {

class PushService {
 public:
  // additionalData (the notification's extra data as JSON text), message.
  using Receiver =
      std::function<void(const std::string& additionalData, const std::string& message)>;

  virtual ~PushService() = default;
  virtual void Register(const std::string& appId) = 0;
  virtual void Unregister() = 0;
  virtual bool registered() const = 0;
  // Where received notifications go; empty to stop.
  virtual void SetReceiver(Receiver receiver) = 0;

  // The backend the game talks to. Does not take ownership; nullptr goes back to the hook.
  static PushService& Get();
  static void Install(PushService* service);
};

class PushHook : public PushService {
 public:
  void Register(const std::string& appId) override;
  void Unregister() override;
  bool registered() const override { return registered_; }
  void SetReceiver(Receiver receiver) override { receiver_ = std::move(receiver); }
  // What a connected service would do on arrival (tests of the receiving side).
  void Deliver(const std::string& additionalData, const std::string& message);

 private:
  bool registered_ = false;
  Receiver receiver_;
};

}  // namespace eng
