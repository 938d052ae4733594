// Fixed settings of the device services, kept together. No keys or secrets live here: the local
// backends need none, and a connected SDK would read its keys from its own configuration.
#pragma once

#include <cstddef>

namespace eng::services {

// Files under the data directory.
inline constexpr const char* kSocialEventsFile = "social_events.jsonl";
inline constexpr const char* kAnalyticsEventsFile = "analytics_events.jsonl";
inline constexpr const char* kScreenshotsDir = "screenshots";

// The program that opens addresses on the desktop.
inline constexpr const char* kURLOpenerProgram = "xdg-open";

// Bounds on what stays in memory when nothing drains it (records of tests, unsent events).
inline constexpr std::size_t kMaxRecorded = 10000;
inline constexpr std::size_t kMaxUnsentAnalytics = 1000;

}  // namespace eng::services
