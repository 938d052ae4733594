// The social network's SDK with its app-event log: initialise once, mark app activations, log
// events by name. Events logged before initialisation has completed are the caller's to drop.
//
// Until a program installs a backend (engine/services: LocalServices), an in-memory one serves:
// it initialises at once and keeps what it receives, so tests can read the events back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics_sdk.h"

namespace eng {

class SocialSdk {
 public:
  // Runs once when initialisation has ended, successfully or not (ask IsInitialised()).
  using InitCallback = std::function<void()>;
  // The SDK's own screens covering the game (true) or going away; may never run.
  using VisibilityCallback = std::function<void(bool shown)>;

  virtual ~SocialSdk() = default;
  virtual void Initialise(InitCallback onComplete, VisibilityCallback onVisibility = {}) = 0;
  virtual bool IsInitialised() const = 0;
  virtual void ActivateApp() = 0;
  // Fire and forget.
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                           const EventParams& params = {}) = 0;

  // The backend the game talks to. Does not take ownership; nullptr goes back to the in-memory
  // backend.
  static SocialSdk& Get();
  static void Install(SocialSdk* sdk);
};

// The default backend. Initialisation completes inside Initialise(); set failInitialise to make it
// end unsuccessfully, or deferInitialise to hold it until CompleteInitialise().
class MemorySocialSdk : public SocialSdk {
 public:
  struct Event {
    std::string name;
    std::optional<float> valueToSum;
    EventParams params;
  };
  bool failInitialise = false;
  bool deferInitialise = false;

  void Initialise(InitCallback onComplete, VisibilityCallback onVisibility = {}) override;
  bool IsInitialised() const override { return initialised_; }
  void ActivateApp() override { ++activations_; }
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                   const EventParams& params = {}) override;

  // Ends a deferred initialisation (successfully unless failInitialise).
  void CompleteInitialise();
  bool initialising() const { return static_cast<bool>(pending_); }
  int initialiseCalls() const { return initialiseCalls_; }
  int activations() const { return activations_; }
  const std::vector<Event>& events() const { return events_; }
  // Forgets everything, initialisation included.
  void Reset();

 private:
  bool initialised_ = false;
  int initialiseCalls_ = 0;
  int activations_ = 0;
  InitCallback pending_;
  std::vector<Event> events_;
};

}  // namespace eng
