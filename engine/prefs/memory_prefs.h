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
  // Keys hashed as views, so a lookup by std::string_view makes no string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };

  std::mutex mutex_;
  std::unordered_map<std::string, std::variant<int32_t, std::string>, KeyHash, std::equal_to<>>
      values_;
};

}  // namespace eng
