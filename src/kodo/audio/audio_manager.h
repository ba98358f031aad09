#pragma once
// Plays the game's sounds. For now only the background music choice is kept (there is no sound
// output yet); players, mixer groups and volumes come with the audio system.
#include <string>

#include "kodo/core/singleton.h"

namespace KodoExtension::Audio {

class AudioManager : public Singleton<AudioManager> {
 public:
  /// Resource path of the music playing; empty for none.
  const std::string& PlayingBGMusic() const { return playingBGMusic_; }
  /// Switches the music to `clipPath`. Nothing for an empty path, nor for the clip already
  /// playing unless `overrideClip` (which restarts it).
  void ChangeBGMusic(const std::string& clipPath, bool overrideClip);

 private:
  std::string playingBGMusic_;
};

}  // namespace KodoExtension::Audio
