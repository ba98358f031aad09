#pragma once
// Plays the game's sounds. There is no sound output yet: players keep their state, one-shot effects
// are counted, and the background music choice is kept; mixing and volumes come with the audio system.
#include <string>
#include <vector>

#include "kodo/audio/audio_item.h"
#include "kodo/core/singleton.h"

namespace KodoExtension::Audio {

class AudioManager : public Singleton<AudioManager> {
 public:
  /// Resource path of the music playing; empty for none.
  const std::string& PlayingBGMusic() const { return playingBGMusic_; }
  /// Switches the music to `clipPath`. Nothing for an empty path, nor for the clip already
  /// playing unless `overrideClip` (which restarts it).
  void ChangeBGMusic(const std::string& clipPath, bool overrideClip);

  /// A one-shot effect; nothing for an empty clip.
  void PlaySFX(const std::string& clip);
  /// Every clip of the list at once.
  void PlaySFX(const std::vector<std::string>& clips);
  /// A player of its own on `group`, looping or once; nullptr for an empty clip. The caller may keep it.
  AudioItem* PlaySound(const std::string& clip, AudioMixerGroupType group, bool isLoop);

  /// The UI's click effect (ButtonScale); nothing without an audio manager in the scene. Stands in
  /// until the audio system gives buttons a clip of their own: it counts the click.
  static void PlayButtonClickSFX();
  int buttonClicks() const { return buttonClicks_; }

  /// Effects asked for since start, and the last one.
  int sfxPlayed() const { return sfxPlayed_; }
  const std::string& lastSfx() const { return lastSfx_; }

 private:
  std::string playingBGMusic_;
  std::string lastSfx_;
  int sfxPlayed_ = 0;
  int buttonClicks_ = 0;
};

}  // namespace KodoExtension::Audio
