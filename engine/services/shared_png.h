// The picture a share hands over: Base64 text that must decode to a PNG file.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/app.h"
#include "platform/log.h"

namespace eng::services {

// The PNG's bytes; nullopt, logged as a refused share, when the text is not a Base64 PNG.
inline std::optional<std::vector<uint8_t>> SharedPng(std::string_view base64Png) {
  static constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1a, '\n'};
  auto png = Base64Decode(base64Png);
  if (!png || png->size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), png->begin())) {
    Log("share: refused: the picture is not a Base64 PNG");
    return std::nullopt;
  }
  return png;
}

}  // namespace eng::services
