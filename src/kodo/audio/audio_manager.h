#pragma once
// Plays every sound of the game through a pool of reusable players (AudioItem) routed to the three
// groups of the main mixer, and keeps the mixer's volumes on the player's stored settings.
//
// Clips come by pointer (engine::AudioClips::Load) or by resource path; a null clip or an empty or
// missing path plays nothing. Under a pause (time scale 0) the game's effects pause where they are and
// resume after; the music and the button clicks play on.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "kodo/audio/audio_item.h"
#include "kodo/audio/audio_ultilities.h"
#include "kodo/audio/sound_player.h"
#include "kodo/core/singleton.h"

namespace KodoExtension::Audio {

class AudioManager : public Singleton<AudioManager> {
 public:
  /// The mixer with the groups "Master", "BgMusic", "Sfx" and their exposed volumes.
  engine::AssetRef<engine::AudioMixer> mainMixer;
  /// Template of a player (an AudioItem with an AudioSource); without one a bare player is made.
  engine::AssetRef<AudioItem> audioItemTemplate;
  /// Idle players made on the first frame, so that the one-shots of a ride find one waiting instead of
  /// making a player mid-frame. [>= 0]
  int preparedPlayers = 0;
  /// Resource folder whose clips are all loaded on the first frame (behind the loading screen), so
  /// that no effect is decoded mid-ride; empty for none.
  std::string preloadFolder;
  float defaultBGMusicVolume = 1;
  float defaultSfxVolume = 1;
  engine::AudioClip* buttonClickAudio = nullptr;

  /// Identity of the music clip playing; 0 for none.
  int playingBGMusicID = 0;
  engine::Ref<AudioItem> bgAudioItem;

  /// A one-shot effect; recycled when done.
  void PlaySFX(engine::AudioClip* clip);
  void PlaySFX(const std::string& clipPath);
  /// Every clip of the list at once.
  void PlaySFX(const std::vector<engine::AudioClip*>& clips);
  void PlaySFX(const std::vector<std::string>& clipPaths);
  /// A player of its own on the type's group, looping or once; nullptr for a null clip. The caller
  /// keeps a looping one (and recycles it when done with it).
  AudioItem* PlaySound(engine::AudioClip* clip, AudioMixerGroupType mixerType, bool isLoop);
  AudioItem* PlaySound(const std::string& clipPath, AudioMixerGroupType mixerType, bool isLoop);
  /// A positional one-shot at `position`, heard up to `maxDistance` along `mode`'s rolloff.
  void Play3DSFX(engine::AudioClip* clip, engine::Vector3 position, float maxDistance,
                 engine::AudioRolloffMode mode);
  void Play3DSFX(const std::string& clipPath, engine::Vector3 position, float maxDistance,
                 engine::AudioRolloffMode mode);
  /// A one-shot that does not repeat within the delay the previous call of the clip set (0.1 s the
  /// first time); `timeDelay` is the delay for the next call.
  void PlayDelaySFX(engine::AudioClip* clip, float timeDelay);
  /// The button click; plays through pauses.
  void PlayButtonClickSFX();
  /// A one-shot of the screens that plays through pauses (a popup's own sound).
  void PlayUnpausedSFX(engine::AudioClip* clip);
  void PlayUnpausedSFX(const std::string& clipPath);

  /// Nothing for a null clip, or for the clip playing unless `overrideClip` (which restarts it).
  void ChangeBGMusic(engine::AudioClip* clip, bool overrideClip);
  void ChangeBGMusic(const std::string& clipPath, bool overrideClip);
  void PauseBGMusic();
  void UnPauseBGMusic();
  /// Un-pauses and starts it over.
  void ReplayBGMusic();
  /// Resource path of the music playing; empty for none.
  std::string PlayingBGMusic() const;

  /// An idle player, or a new one under the manager.
  AudioItem* GetAudioItem();
  /// Idle again: un-paused at volume 1, under the manager, deactivated.
  void RecycleAudioItem(AudioItem* item);
  /// The mixer's group of the type's name, or nullptr.
  engine::AudioMixerGroup* GetMixerGroup(AudioMixerGroupType type);
  /// The type's exposed volume: 20 log10(value + 1e-6) dB.
  void SetMixerVolume(AudioMixerGroupType type, float value);
  void SetMixerVolume(const std::string& key, float value);
  /// Applies the stored setting of the type to the mixer.
  void ResetMixerVolumn(AudioMixerGroupType type);
  /// The clip's repeat limiter, made with a delay of 0.1 s on first use.
  SoundPlayer& GetSoundPlayer(int id);

  /// One-shots started since the manager was made, and the clip of the last one (for the log and tests).
  int sfxPlayed() const { return sfxPlayed_; }
  std::string lastSfx() const { return lastSfx_ ? lastSfx_->path() : std::string(); }

  /// Idle players waiting for reuse.
  std::size_t idleCount() const { return idleCount_; }
  bool HoldsIdle(const AudioItem* item) const;

  void OnFirstFrame() override;
  void FrameTick() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<AudioManager>& t);

 private:
  void OnSettingChanged(AudioMixerGroupType type) { ResetMixerVolumn(type); }
  void Count(engine::AudioClip* clip) {
    ++sfxPlayed_;
    lastSfx_ = clip;
  }
  void PushIdle(AudioItem* item);
  AudioItem* PopIdle();

  // The idle queue: a ring, so that taking and returning players allocates nothing once warm.
  std::vector<engine::Ref<AudioItem>> idle_;
  std::size_t idleHead_ = 0, idleCount_ = 0;
  std::unordered_map<int, SoundPlayer> soundPlayers;
  bool gamePaused_ = false;
  int sfxPlayed_ = 0;
  engine::AudioClip* lastSfx_ = nullptr;
  bool templateReported_ = false;
};

}  // namespace KodoExtension::Audio
