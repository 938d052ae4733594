// An in-memory preference store: what serves until a program installs a file store, and the
// reference behaviour the file store is tested against.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/prefs/key_map.h"
#include "platform/prefs.h"

namespace eng {

class MemoryPrefs final : public PrefStore {
 public:
  int32_t GetInt(std::string_view key) override;
  void SetInt(std::string_view key, int32_t value) override;
  std::string GetString(std::string_view key) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;

 private:
  std::mutex mutex_;
  PrefKeyMap<std::variant<int32_t, std::string>> values_;
};

}  // namespace eng
