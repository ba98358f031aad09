#pragma once
// Short vibration pulses. The device service is swapped in by the platform layer; the default one
// only counts what was asked for (desktops have no vibrator), which is also what tests read.
#include <array>

namespace engine {

enum class HapticType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, Soft };

class IHapticsService {
 public:
  virtual ~IHapticsService() = default;
  virtual void Play(HapticType type) = 0;
};

class Haptics {
 public:
  /// nullptr restores the counting service. The caller keeps `service` alive while it is set.
  static void SetService(IHapticsService* service) { service_ = service; }
  static void Play(HapticType type);
  /// Pulses asked for of each type since the last ResetCounts (counting service only).
  static int played(HapticType type) { return counts_[static_cast<int>(type)]; }
  static void ResetCounts() { counts_ = {}; }

 private:
  static inline IHapticsService* service_ = nullptr;
  static inline std::array<int, 8> counts_{};
};

inline void Haptics::Play(HapticType type) {
  if (service_) {
    service_->Play(type);
  } else {
    ++counts_[static_cast<int>(type)];
  }
}

}  // namespace engine
