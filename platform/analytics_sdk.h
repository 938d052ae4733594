// The analytics SDK: events with a name and named values (32-bit integer, boolean, text), queued
// and pushed out on request. Also the parameter list both event logs carry.
//
// Until a program installs a backend (engine/services: LocalServices), an in-memory one keeps
// what it receives, so tests can read the events back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

using EventValue = std::variant<int32_t, bool, std::string>;

// Named values in the order they were added; each key once (adding a key again replaces its
// value in place).
class EventParams {
 public:
  EventParams() = default;

  EventParams& Add(std::string key, int32_t value) {
    return Put(std::move(key), EventValue(value));
  }
  EventParams& Add(std::string key, bool value) { return Put(std::move(key), EventValue(value)); }
  EventParams& Add(std::string key, std::string value) {
    return Put(std::move(key), EventValue(std::move(value)));
  }
  // Without these a string literal would pick the bool overload.
  EventParams& Add(std::string key, const char* value) {
    return Add(std::move(key), std::string(value));
  }
  EventParams& Add(std::string key, std::string_view value) {
    return Add(std::move(key), std::string(value));
  }

  const std::vector<std::pair<std::string, EventValue>>& items() const { return items_; }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  const EventValue* Find(std::string_view key) const {
    for (const auto& [k, v] : items_)
      if (k == key) return &v;
    return nullptr;
  }
  bool operator==(const EventParams&) const = default;

 private:
  EventParams& Put(std::string key, EventValue value) {
    for (auto& [k, v] : items_)
      if (k == key) {
        v = std::move(value);
        return *this;
      }
    items_.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  std::vector<std::pair<std::string, EventValue>> items_;
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  // Queues the event; fire and forget.
  virtual void ReportEvent(const std::string& name, const EventParams& params) = 0;
  // Pushes every queued event out now.
  virtual void SendEventsBuffer() = 0;

  // The backend the game reports to. Does not take ownership; nullptr goes back to the in-memory
  // backend.
  static AnalyticsSdk& Get();
  static void Install(AnalyticsSdk* sdk);
};

// The default backend: keeps every sent event in memory (the newest 10000).
class MemoryAnalyticsSdk : public AnalyticsSdk {
 public:
  struct Event {
    std::string name;
    EventParams params;
  };
  void ReportEvent(const std::string& name, const EventParams& params) override;
  void SendEventsBuffer() override;

  const std::vector<Event>& queued() const { return queued_; }
  const std::vector<Event>& sent() const { return sent_; }
  int sendCount() const { return sendCount_; }
  void Clear();

 private:
  std::vector<Event> queued_;
  std::vector<Event> sent_;
  int sendCount_ = 0;
};

}  // namespace eng
