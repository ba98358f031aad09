#include "kodo/audio/audio_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace KodoExtension::Audio {

void AudioManager::ChangeBGMusic(const std::string& clipPath, bool overrideClip) {
  if (clipPath.empty()) return;
  if (clipPath == playingBGMusic_ && !overrideClip) return;
  playingBGMusic_ = clipPath;
  engine::Log::Info("Background music: " + clipPath);
}

void AudioManager::PlaySFX(const std::string& clip) {
  if (clip.empty()) return;
  lastSfx_ = clip;
  ++sfxPlayed_;
}

void AudioManager::PlaySFX(const std::vector<std::string>& clips) {
  for (const std::string& clip : clips) PlaySFX(clip);
}

void AudioManager::PlayButtonClickSFX() {
  if (AudioManager* audio = Ins()) ++audio->buttonClicks_;
}

AudioItem* AudioManager::PlaySound(const std::string& clip, AudioMixerGroupType group, bool isLoop) {
  if (clip.empty()) return nullptr;
  engine::SceneObject* o = engine::SceneObject::Create("AudioItem", &sceneObject());
  auto* item = o->AddComponent<AudioItem>();
  item->SetMixer(group);
  if (isLoop) {
    item->PlaySoundLoop(clip);
  } else {
    item->PlaySoundOnce(clip);
  }
  return item;
}

}  // namespace KodoExtension::Audio
