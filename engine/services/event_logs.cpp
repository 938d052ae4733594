// JSON lines for the two event logs. nlohmann's encoder escapes quotes, control characters and
// replaces invalid UTF-8, so any text the game sends gives one well-formed line.
#include "engine/services/event_logs.h"

#include <nlohmann/json.hpp>

#include "engine/services/files.h"
#include "engine/services/settings.h"
#include "platform/log.h"

namespace eng {
namespace {

using Json = nlohmann::ordered_json;  // keeps parameters in the order they were added

Json ParamsJson(const EventParams& params) {
  Json out = Json::object();
  for (const auto& [key, value] : params.items()) {
    const auto& name = key;  // clang 14 cannot capture a structured binding
    std::visit([&](const auto& v) { out[name] = v; }, value);
  }
  return out;
}

std::string Line(const Json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

// ---- Social network ----------------------------------------------------------------------------

LocalSocialSdk::LocalSocialSdk(const std::filesystem::path& dataDir)
    : file_(dataDir / services::kSocialEventsFile, services::kEventLogMaxBytes) {}

void LocalSocialSdk::Write(const std::string& line) { file_.Append(line); }

void LocalSocialSdk::Initialise(InitCallback onComplete, VisibilityCallback /*onVisibility*/) {
  initialised_ = !failInitialise;
  Json j;
  j["time"] = services::UtcTimestamp();
  j["type"] = "initialise";
  j["success"] = initialised_;
  Write(Line(j));
  if (onComplete) onComplete();
}

void LocalSocialSdk::ActivateApp() {
  Json j;
  j["time"] = services::UtcTimestamp();
  j["type"] = "activate_app";
  Write(Line(j));
}

void LocalSocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                 const EventParams& params) {
  Json j;
  j["time"] = services::UtcTimestamp();
  j["type"] = "app_event";
  j["name"] = name;
  if (valueToSum) j["value_to_sum"] = *valueToSum;
  j["params"] = ParamsJson(params);
  Write(Line(j));
}

// ---- Analytics ---------------------------------------------------------------------------------

LocalAnalyticsSdk::LocalAnalyticsSdk(const std::filesystem::path& dataDir)
    : file_(dataDir / services::kAnalyticsEventsFile, services::kEventLogMaxBytes) {}

LocalAnalyticsSdk::~LocalAnalyticsSdk() {
  if (!queued_.empty()) SendEventsBuffer();
}

void LocalAnalyticsSdk::ReportEvent(const std::string& name, const EventParams& params) {
  if (queued_.size() >= services::kMaxUnsentAnalytics) {
    if (!dropping_) Log("analytics: ", queued_.size(), " events unsent; dropping the oldest");
    dropping_ = true;
    queued_.erase(queued_.begin());
  }
  Json j;
  j["time"] = services::UtcTimestamp();
  j["name"] = name;
  j["params"] = ParamsJson(params);
  queued_.push_back(Line(j));
}

void LocalAnalyticsSdk::SendEventsBuffer() {
  if (queued_.empty()) return;
  std::string text;
  for (const auto& line : queued_) text += line;
  // The whole buffer in one write, so its lines are never torn apart by another writer.
  if (file_.Append(text)) {
    queued_.clear();
    dropping_ = false;
  }
}

}  // namespace eng
