// Haptic feedback: five preset kinds of device feedback, played through one installed backend.
// There is no plain-vibration fallback and no game-controller rumble. On desktop the default
// backend has no motor: it records every request (kind and time) in the log and in memory.
#pragma once

#include <string_view>

namespace eng {

enum class HapticType { LightImpact, MediumImpact, HeavyImpact, Success, Failure };

// "light impact", "medium impact", "heavy impact", "success", "failure".
std::string_view HapticName(HapticType type);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticType type) = 0;
};

class Haptics {
 public:
  static void Play(HapticType type);
  static void LightImpact() { Play(HapticType::LightImpact); }
  static void MediumImpact() { Play(HapticType::MediumImpact); }
  static void HeavyImpact() { Play(HapticType::HeavyImpact); }
  static void Success() { Play(HapticType::Success); }
  static void Failure() { Play(HapticType::Failure); }

  // Does not take ownership; nullptr goes back to the default (recording) backend.
  static void Install(HapticsBackend* backend);
  static HapticsBackend& Backend();
};

}  // namespace eng
