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
  // The name is copied out of the binding: clang 14 cannot capture structured bindings.
  for (const auto& [name, value] : params.items()) {
    const std::string& key = name;
    std::visit([&](const auto& v) { out[key] = v; }, value);
  }
  return out;
}

std::string Line(const Json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

// ---- Social network ----------------------------------------------------------------------------

LocalSocialSdk::LocalSocialSdk(std::filesystem::path dataDir)
    : path_(std::move(dataDir) / services::kSocialEventsFile) {}

void LocalSocialSdk::Initialise(InitCallback onComplete, VisibilityCallback /*onVisibility*/) {
  initialised_ = !failInitialise;
  Json j;
  j["time"] = services::UtcTimestamp();
  j["type"] = "initialise";
  j["success"] = initialised_;
  services::AppendToFile(path_, Line(j));
  if (onComplete) onComplete();
}

void LocalSocialSdk::ActivateApp() {
  Json j;
  j["time"] = services::UtcTimestamp();
  j["type"] = "activate_app";
  services::AppendToFile(path_, Line(j));
}

void LocalSocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                 const EventParams& params) {
  Json j;
  j["time"] = services::UtcTimestamp();
  j["type"] = "app_event";
  j["name"] = name;
  if (valueToSum) j["value_to_sum"] = *valueToSum;
  j["params"] = ParamsJson(params);
  services::AppendToFile(path_, Line(j));
}

// ---- Analytics ---------------------------------------------------------------------------------

LocalAnalyticsSdk::LocalAnalyticsSdk(std::filesystem::path dataDir)
    : path_(std::move(dataDir) / services::kAnalyticsEventsFile) {}

LocalAnalyticsSdk::~LocalAnalyticsSdk() {
  if (!queued_.empty()) SendEventsBuffer();
}

void LocalAnalyticsSdk::ReportEvent(const std::string& name, const EventParams& params) {
  if (queued_.size() >= services::kMaxUnsentAnalytics) {
    Log("analytics: ", queued_.size(), " events unsent; dropping the oldest");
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
  if (services::AppendToFile(path_, text)) queued_.clear();
}

}  // namespace eng
