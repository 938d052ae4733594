// Fixed settings of the device services, kept together. No keys or secrets live here: the local
// backends need none, and a connected SDK would read its keys from its own configuration.
#pragma once

#include <cstddef>

namespace eng::services {

// Files under the data directory.
inline constexpr const char* kSocialEventsFile = "social_events.jsonl";
inline constexpr const char* kAnalyticsEventsFile = "analytics_events.jsonl";
inline constexpr const char* kScreenshotsDir = "screenshots";
inline constexpr const char* kGamesStoreFile = "games.sqlite3";

// An event log that reaches this size is renamed to "<name>.1" (replacing the one before) and a
// fresh file started: the logs of a long-lived install stay within two files of this size.
inline constexpr std::size_t kEventLogMaxBytes = 4u << 20;

// The advertising networks a program may install, by name; the first is the default.
inline constexpr const char* kHouseAdsNetwork = "house";
inline constexpr const char* kNoAdsNetwork = "none";

// The program that opens addresses on the desktop.
inline constexpr const char* kURLOpenerProgram = "xdg-open";

// Bounds on what stays in memory when nothing drains it (records of tests, unsent events).
inline constexpr std::size_t kMaxRecorded = 10000;
inline constexpr std::size_t kMaxUnsentAnalytics = 1000;

}  // namespace eng::services
