#include "kodo/audio/audio_manager.h"

#include "engine/core/log.h"

namespace KodoExtension::Audio {

void AudioManager::ChangeBGMusic(const std::string& clipPath, bool overrideClip) {
  if (clipPath.empty()) return;
  if (clipPath == playingBGMusic_ && !overrideClip) return;
  playingBGMusic_ = clipPath;
  engine::Log::Info("Background music: " + clipPath);
}

}  // namespace KodoExtension::Audio
