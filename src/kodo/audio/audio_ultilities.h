#pragma once
// The three mixer groups of the game's sound and the names the mixer asset and the settings store
// know them by.
#include <array>
#include <utility>

#include "engine/assets/field_codec.h"

namespace KodoExtension::Audio {

enum class AudioMixerGroupType { Master = 0, BgMusic = 1, SFX = 2 };

class AudioUltilities {
 public:
  /// 0..2; any other value counts as SFX.
  static int Index(AudioMixerGroupType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i <= 2 ? i : 2;
  }
  /// The mixer group: "Master", "BgMusic", "Sfx".
  static const char* AudioGroupName(AudioMixerGroupType type) {
    static constexpr const char* kNames[] = {"Master", "BgMusic", "Sfx"};
    return kNames[Index(type)];
  }
  /// The mixer's exposed volume: "MasterVolume", "BgMusicVolume", "SfxVolume".
  static const char* AudioVolumnParamName(AudioMixerGroupType type) {
    static constexpr const char* kNames[] = {"MasterVolume", "BgMusicVolume", "SfxVolume"};
    return kNames[Index(type)];
  }
  /// The type's own name, as the settings keys spell it: "Master", "BgMusic", "SFX".
  static const char* TypeName(AudioMixerGroupType type) {
    static constexpr const char* kNames[] = {"Master", "BgMusic", "SFX"};
    return kNames[Index(type)];
  }
};

}  // namespace KodoExtension::Audio

template <>
struct engine::EnumNames<KodoExtension::Audio::AudioMixerGroupType> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<KodoExtension::Audio::AudioMixerGroupType, const char*>, 3> kValues{{
      {KodoExtension::Audio::AudioMixerGroupType::Master, "Master"},
      {KodoExtension::Audio::AudioMixerGroupType::BgMusic, "BgMusic"},
      {KodoExtension::Audio::AudioMixerGroupType::SFX, "SFX"},
  }};
};
