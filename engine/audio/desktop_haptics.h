// The desktop haptics backend: there is no motor, so each request is written to the engine log and
// kept in memory (kind and real time), where tests and the debug overlay can read it.
#pragma once

#include <vector>

#include "platform/haptics.h"

namespace eng {

struct HapticRequest {
  HapticType type;
  double time;  // Time::unscaledTime() of the request; 0 without an engine
};

class DesktopHaptics final : public HapticsBackend {
 public:
  // The backend Haptics uses until another is installed.
  static DesktopHaptics& Default();

  void Play(HapticType type) override;
  // The latest requests, oldest first (a long session keeps only the last few thousand).
  const std::vector<HapticRequest>& requests() const { return requests_; }
  void Clear() { requests_.clear(); }

 private:
  static constexpr size_t kKeep = 4096;
  std::vector<HapticRequest> requests_;
};

}  // namespace eng
