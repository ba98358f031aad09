#pragma once
// Haptic pulses that honour the player's vibration setting.
#include "engine/core/component.h"
#include "engine/platform/haptics.h"
#include "kodo/settings/player_datas.h"

namespace KodoExtension {

class Vibrator {
 public:
  /// Only while vibration is on in the stored settings.
  static void SoftVibrate() {
    if (PlayerDatas::CanVibrate()) engine::Haptics::Play(engine::HapticType::Soft);
  }
  static void MediumVibrate() {
    if (PlayerDatas::CanVibrate()) engine::Haptics::Play(engine::HapticType::MediumImpact);
  }
  /// Whatever the setting says. `host` is the component asking (the pulse needs no object of its own).
  static void Vibrate(engine::HapticType type, const engine::Component* host = nullptr) {
    (void)host;
    engine::Haptics::Play(type);
  }
};

}  // namespace KodoExtension
