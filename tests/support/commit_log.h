// A store in front of another that records which writes became durable together: each write
// outside a transaction is a change of its own, a transaction's writes one change. Tests check with
// it that what must not be split by a crash (a debit and what it paid for) is one change.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace gstest {

class CommitLog final : public eng::PrefStore {
 public:
  explicit CommitLog(eng::PrefStore& inner) : inner_(inner) {}

  // Each change: the keys it wrote, in order of first write.
  std::vector<std::vector<std::string>> changes;

  int32_t GetInt(std::string_view key) override { return inner_.GetInt(key); }
  std::string GetString(std::string_view key) override { return inner_.GetString(key); }
  bool HasKey(std::string_view key) override { return inner_.HasKey(key); }
  void SetInt(std::string_view key, int32_t value) override {
    inner_.SetInt(key, value);
    Wrote(key);
  }
  void SetString(std::string_view key, std::string_view value) override {
    inner_.SetString(key, value);
    Wrote(key);
  }
  void BeginTransaction() override { ++depth_; }
  void EndTransaction() override {
    if (depth_ > 0 && --depth_ == 0 && !open_.empty()) changes.push_back(std::move(open_));
    open_.clear();
  }

 private:
  void Wrote(std::string_view key) {
    if (depth_ == 0) {
      changes.push_back({std::string(key)});
      return;
    }
    for (const std::string& k : open_)
      if (k == key) return;
    open_.emplace_back(key);
  }

  eng::PrefStore& inner_;
  int depth_ = 0;
  std::vector<std::string> open_;
};

}  // namespace gstest
