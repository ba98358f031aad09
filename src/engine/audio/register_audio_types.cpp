/*
 * Ties the audio types to the strings the type registry knows them by, and pairs the source's
 * fields with their string names.
 */
#include "engine/audio/register_audio_types.h"

#include "engine/assets/type_registry.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"

namespace engine {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  // The string and the member pointer are written separately, so renaming a member leaves its
  // registered name unchanged until the string is edited too.
  t.Field("clip", &AudioSource::clip)
      .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("rolloffMode", &AudioSource::rolloffMode)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("ignorePause", &AudioSource::ignorePause)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

void RegisterAudioTypes() {
  TypeRegistry::RegisterComponent<AudioSource>("AudioSource");
  TypeRegistry::RegisterComponent<AudioListener>("AudioListener");
  // Goes in as an asset, unlike the two components above.
  TypeRegistry::RegisterAsset<AudioMixer>("AudioMixer");
}

}  // namespace engine
