// The haptics entry point and its desktop backend.
#include "engine/audio/desktop_haptics.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace eng {

namespace {
// Not owned: nothing here deletes an installed backend, so it must stay alive while installed.
// Null selects the desktop default.
HapticsBackend* g_backend = nullptr;
}

std::string_view HapticName(HapticType type) {
  switch (type) {
    case HapticType::LightImpact:
      return "light impact";
    case HapticType::MediumImpact:
      return "medium impact";
    case HapticType::HeavyImpact:
      return "heavy impact";
    case HapticType::Success:
      return "success";
    case HapticType::Failure:
      return "failure";
  }
  return "unknown";
}

void Haptics::Play(HapticType type) { Backend().Play(type); }

void Haptics::Install(HapticsBackend* backend) { g_backend = backend; }

HapticsBackend& Haptics::Backend() { return g_backend ? *g_backend : DesktopHaptics::Default(); }

DesktopHaptics& DesktopHaptics::Default() {
  static DesktopHaptics d;
  return d;
}

void DesktopHaptics::Play(HapticType type) {
  const double t = Engine::Exists() ? Time::unscaledTime() : 0.0;
  // At 4096 entries the oldest 2048 go in one erase, so the shift of the remaining entries is paid
  // once per 2048 requests instead of on each one.
  if (requests_.size() >= kKeep) requests_.erase(requests_.begin(), requests_.begin() + kKeep / 2);
  requests_.push_back({type, t});
  Log("haptic: ", HapticName(type), " at ", t, " s");
}

}  // namespace eng
