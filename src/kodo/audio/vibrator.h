#pragma once
// Haptic pulses that honour the player's vibration setting.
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
  /// Whatever the setting says.
  static void Vibrate(engine::HapticType type) { engine::Haptics::Play(type); }
};

}  // namespace KodoExtension
