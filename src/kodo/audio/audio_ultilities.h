#pragma once
// The three mixer groups of the game's sound and the names the mixer asset and the settings store
// know them by.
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
