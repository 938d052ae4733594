// A map from preference keys, looked up by std::string_view without making a string.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

struct PrefKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const noexcept {
    return std::hash<std::string_view>{}(key);
  }
};

template <class V>
using PrefKeyMap = std::unordered_map<std::string, V, PrefKeyHash, std::equal_to<>>;

}  // namespace eng
