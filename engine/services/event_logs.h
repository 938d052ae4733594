// The local backends of the two event logs: each event becomes one JSON line in a file under the
// data directory, so what the game reports stays on the machine and can be read back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/files.h"
#include "platform/analytics_sdk.h"
#include "platform/social_sdk.h"

namespace eng {

// Appends to <dataDir>/social_events.jsonl, one line per call as it happens: {"time", "type":
// "initialise" | "activate_app" | "app_event", and for app events "name", "value_to_sum" (when
// given), "params"}. A line that cannot be written is dropped (the first failure is logged).
// Both logs are rotated at kEventLogMaxBytes. Initialisation completes inside Initialise(); set
// failInitialise to make it fail.
class LocalSocialSdk : public SocialSdk {
 public:
  explicit LocalSocialSdk(const std::filesystem::path& dataDir);

  bool failInitialise = false;

  void Initialise(InitCallback onComplete, VisibilityCallback onVisibility = {}) override;
  bool IsInitialised() const override { return initialised_; }
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                   const EventParams& params = {}) override;

  const std::filesystem::path& path() const { return file_.path(); }

 private:
  void Write(const std::string& line);
  services::RecordFile file_;
  bool initialised_ = false;
};

// Queues events in memory; SendEventsBuffer() appends them to <dataDir>/analytics_events.jsonl as
// {"time", "name", "params"} lines, with the time of the report. Events that could not be written
// stay queued for the next send (the newest 1000); whatever is queued is written on destruction.
class LocalAnalyticsSdk : public AnalyticsSdk {
 public:
  explicit LocalAnalyticsSdk(const std::filesystem::path& dataDir);
  ~LocalAnalyticsSdk() override;

  void ReportEvent(const std::string& name, const EventParams& params) override;
  void SendEventsBuffer() override;

  size_t queued() const { return queued_.size(); }
  const std::filesystem::path& path() const { return file_.path(); }

 private:
  services::RecordFile file_;
  std::vector<std::string> queued_;  // finished JSON lines
  bool dropping_ = false;
};

}  // namespace eng
