/*
 * Reads and writes each group's volume and switch straight through the settings store, so only the
 * defaults and the last reported bad values live in memory. Setters store first and raise their
 * event afterwards, so a listener that reads back finds the new value. GetVolumn asks the switch
 * before the volume, so turning a group off leaves its stored volume intact for later.
 */
#include "kodo/audio/kodo_audio_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "kodo/settings/settings_store_extension.h"

namespace KodoExtension::Audio {
namespace {

// Order must follow the enum values, since Index picks the entry. Changing a spelling would orphan
// settings that players have already saved.
constexpr const char* kVolumnKeys[] = {"audio_volumn_Master", "audio_volumn_BgMusic", "audio_volumn_SFX"};
constexpr const char* kIsOnKeys[] = {"is_audio_on_Master", "is_audio_on_BgMusic", "is_audio_on_SFX"};

// The bad value last reported per type, so a settings screen that reads every frame logs it once.
float lastReported[3] = {0, 0, 0};
bool reported[3] = {false, false, false};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

const char* KodoAudioSettings::VolumnKey(AudioMixerGroupType type) {
  return kVolumnKeys[AudioUltilities::Index(type)];
}
const char* KodoAudioSettings::IsOnKey(AudioMixerGroupType type) {
  return kIsOnKeys[AudioUltilities::Index(type)];
}

float KodoAudioSettings::GetVolumn(AudioMixerGroupType type) {
  if (!IsOn(type)) return 0;
  const float fallback = GetDefault(type);
  const float stored = engine::SettingsStore::Current().GetFloat(VolumnKey(type), fallback);
  if (stored >= 0 && stored <= 1) return stored;
  const int i = AudioUltilities::Index(type);
  const bool nan = std::isnan(stored);
  // 1.7 reads as 1 and -0.2 as 0. NaN passes through std::clamp unchanged, so it takes the default
  // instead, clamped because SetDefault accepts any number.
  const float used = nan ? Clamp01(fallback) : Clamp01(stored);
  // NaN never equals itself, so it needs its own test; with == alone a stored NaN would be logged
  // on every read.
  if (!reported[i] || !(lastReported[i] == stored || (nan && std::isnan(lastReported[i])))) {
    reported[i] = true;
    lastReported[i] = stored;
    engine::Log::Warning(std::string("Audio settings: \"") + VolumnKey(type) + "\" holds " +
                         std::to_string(stored) + ", outside 0..1; read as " + std::to_string(used));
  }
  return used;
}

void KodoAudioSettings::SetVolumn(AudioMixerGroupType type, float value) {
  engine::SettingsStore::Current().SetFloat(VolumnKey(type),
                                            std::isnan(value) ? GetDefault(type) : Clamp01(value));
  OnChangeAudioVolumn.Invoke(type);
}

bool KodoAudioSettings::IsOn(AudioMixerGroupType type) {
  return SettingsStoreExtension::GetBool(IsOnKey(type), true);
}

void KodoAudioSettings::SetOn(AudioMixerGroupType type, bool value) {
  SettingsStoreExtension::SetBool(IsOnKey(type), value);
  OnChangeAudioState.Invoke(type);
}

void KodoAudioSettings::Toggle(AudioMixerGroupType type) { SetOn(type, !IsOn(type)); }

void KodoAudioSettings::SetDefault(AudioMixerGroupType type, float value) {
  // Sizes the list first, so the index below is valid even when no default was touched before.
  InitDefault();
  defaultVolums[static_cast<std::size_t>(AudioUltilities::Index(type))] = value;
}

float KodoAudioSettings::GetDefault(AudioMixerGroupType type) {
  InitDefault();
  return defaultVolums[static_cast<std::size_t>(AudioUltilities::Index(type))];
}

void KodoAudioSettings::InitDefault() {
  if (defaultVolums.empty()) defaultVolums.assign(3, 1.0f);
  // A list someone shortened still answers for every type.
  if (defaultVolums.size() < 3) defaultVolums.resize(3, 1.0f);
}

}  // namespace KodoExtension::Audio
