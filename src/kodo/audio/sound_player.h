#pragma once
// Keeps one clip from repeating too often: it plays only when more real time than its delay has
// passed since it last played.
#include <limits>

#include "engine/audio/audio_clip.h"

namespace KodoExtension::Audio {

class SoundPlayer {
 public:
  /// Real time of the last play; never played reads as long ago.
  float lastTimePlaySound = -std::numeric_limits<float>::infinity();
  /// Seconds.
  float delayTime = 0;

  explicit SoundPlayer(float delay) : delayTime(delay) {}
  SoundPlayer& SetTimeDelay(float delay) {
    delayTime = delay;
    return *this;
  }
  /// As a sound effect of the manager, unless it played within the delay.
  SoundPlayer& PlaySound(engine::AudioClip* clip);
};

}  // namespace KodoExtension::Audio
