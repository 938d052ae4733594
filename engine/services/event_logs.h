// The local backends of the two event logs: each event becomes one JSON line in a file under the
// data directory, so what the game reports stays on the machine and can be read back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/analytics_sdk.h"
#include "platform/social_sdk.h"

namespace eng {

// Appends to <dataDir>/social_events.jsonl: {"time", "type": "initialise" | "activate_app" |
// "app_event", and for app events "name", "value_to_sum" (when given), "params"}.
// Initialisation completes inside Initialise(); set failInitialise to make it fail.
class LocalSocialSdk : public SocialSdk {
 public:
  explicit LocalSocialSdk(std::filesystem::path dataDir);

  bool failInitialise = false;

  void Initialise(InitCallback onComplete, VisibilityCallback onVisibility = {}) override;
  bool IsInitialised() const override { return initialised_; }
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                   const EventParams& params = {}) override;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool initialised_ = false;
};

// Queues events in memory; SendEventsBuffer() appends them to <dataDir>/analytics_events.jsonl as
// {"time", "name", "params"} lines, with the time of the report. Events that could not be written
// stay queued for the next send (the newest 1000); whatever is queued is written on destruction.
class LocalAnalyticsSdk : public AnalyticsSdk {
 public:
  explicit LocalAnalyticsSdk(std::filesystem::path dataDir);
  ~LocalAnalyticsSdk() override;

  void ReportEvent(const std::string& name, const EventParams& params) override;
  void SendEventsBuffer() override;

  size_t queued() const { return queued_.size(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::vector<std::string> queued_;  // finished JSON lines
};

}  // namespace eng
