#pragma once
// Sounds of level objects are heard from where they are: full near the camera, fading out linearly
// to silence at kLevelSoundDistance (the length of a stage section, so the next ones stay quiet).
#include <string>

#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "kodo/audio/audio_manager.h"

namespace LevelSound {

constexpr float kLevelSoundDistance = 60.0f;

inline void PlayAt(const std::string& clip, engine::Vector3 position) {
  if (auto* audio = KodoExtension::Audio::AudioManager::Ins()) {
    audio->Play3DSFX(clip, position, kLevelSoundDistance, engine::AudioRolloffMode::Linear);
  }
}

}  // namespace LevelSound
