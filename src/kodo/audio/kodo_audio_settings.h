#pragma once
// The player's sound settings in the settings store, per mixer group: a volume 0..1 under
// "audio_volumn_<type>" (absent: the type's default) and a switch under "is_audio_on_<type>" (absent:
// on). Defaults are kept in memory only. Every change is announced so the mixer follows it.
#include <vector>

#include "engine/core/event.h"
#include "kodo/audio/audio_ultilities.h"

namespace KodoExtension::Audio {

class KodoAudioSettings {
 public:
  /// Indexed by type; filled with 1s by InitDefault.
  static inline std::vector<float> defaultVolums;
  static inline engine::Event<AudioMixerGroupType> OnChangeAudioState;
  static inline engine::Event<AudioMixerGroupType> OnChangeAudioVolumn;

  /// 0 while the type is off, else its stored volume clamped to 0..1 (a stored value outside that,
  /// or not a number, is logged naming the key).
  static float GetVolumn(AudioMixerGroupType type);
  /// Stores `value` (clamped to 0..1) and raises OnChangeAudioVolumn.
  static void SetVolumn(AudioMixerGroupType type, float value);
  static bool IsOn(AudioMixerGroupType type);
  /// Stores the switch and raises OnChangeAudioState.
  static void SetOn(AudioMixerGroupType type, bool value);
  static void Toggle(AudioMixerGroupType type);

  static void SetDefault(AudioMixerGroupType type, float value);
  static float GetDefault(AudioMixerGroupType type);
  /// 1 for each type when nothing was set yet.
  static void InitDefault();

  /// The store's keys.
  static const char* VolumnKey(AudioMixerGroupType type);
  static const char* IsOnKey(AudioMixerGroupType type);
};

}  // namespace KodoExtension::Audio
