/*
 * Takes a player from a ring of idle ones, routes it to a mixer group, starts a clip on it and,
 * for effects, gets it back through the player's finished callback. Music keeps one player in
 * bgAudioItem and swaps clips on it. Changed settings arrive as events and are written to the
 * mixer as decibels, while a per-frame check carries the time scale's pause over to the audio
 * system. Players must come back through RecycleAudioItem, which undoes the per-use state that the
 * next borrower relies on finding reset.
 */
#include "kodo/audio/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "kodo/audio/kodo_audio_settings.h"

namespace KodoExtension::Audio {
namespace {

constexpr float kFirstDelay = 0.1f;

engine::AudioClip* Resolve(const std::string& path) {
  return path.empty() ? nullptr : engine::AudioClips::Load(path);
}

}  // namespace

void AudioManager::Reflect(engine::TypeBuilder<AudioManager>& t) {
  t.Field("mainMixer", &AudioManager::mainMixer)
      .Field("audioItemTemplate", &AudioManager::audioItemTemplate)
      .Field("preparedPlayers", &AudioManager::preparedPlayers)
      .Field("preloadFolder", &AudioManager::preloadFolder)
      .Field("defaultBGMusicVolume", &AudioManager::defaultBGMusicVolume)
      .Field("defaultSfxVolume", &AudioManager::defaultSfxVolume)
      .Field("buttonClickAudio", &AudioManager::buttonClickAudio);
}

void AudioManager::OnFirstFrame() {
  if (!preloadFolder.empty()) engine::AudioClips::LoadFolder(preloadFolder);
  KodoAudioSettings::OnChangeAudioState.Subscribe(this, &AudioManager::OnSettingChanged);
  KodoAudioSettings::OnChangeAudioVolumn.Subscribe(this, &AudioManager::OnSettingChanged);
  // The defaults are handed over before the resets below read the volumes back.
  KodoAudioSettings::SetDefault(AudioMixerGroupType::BgMusic, defaultBGMusicVolume);
  KodoAudioSettings::SetDefault(AudioMixerGroupType::SFX, defaultSfxVolume);
  ResetMixerVolumn(AudioMixerGroupType::Master);
  ResetMixerVolumn(AudioMixerGroupType::BgMusic);
  ResetMixerVolumn(AudioMixerGroupType::SFX);
  // Made first and put idle after, or each would be taken again at once.
  std::vector<AudioItem*> made;
  // A negative count cast to size_t would become a huge reservation, hence the clamp to 0.
  made.reserve(static_cast<std::size_t>(std::max(preparedPlayers, 0)));
  for (int i = 0; i < preparedPlayers; ++i) made.push_back(GetAudioItem());
  for (AudioItem* item : made) RecycleAudioItem(item);
}

void AudioManager::FrameTick() {
  // The pause popups stop game time; the game's effects stop with it, where they are.
  const bool paused = engine::Time::timeScale() == 0;
  // Acts on changes only, so the audio system is told once when time stops and once when it runs
  // again.
  if (paused == gamePaused_) return;
  gamePaused_ = paused;
  engine::AudioSystem::SetPaused(paused);
}

void AudioManager::OnDestroy() {
  // The pause is set on the audio system, not on this object, so it is lifted here rather than
  // left behind.
  if (gamePaused_) engine::AudioSystem::SetPaused(false);
  gamePaused_ = false;
  Singleton<AudioManager>::OnDestroy();
}

// ---------------------------------------------------------------------------------------------
// Effects

AudioItem* AudioManager::PlaySound(engine::AudioClip* clip, AudioMixerGroupType mixerType, bool isLoop) {
  if (!clip) return nullptr;
  AudioItem* item = GetAudioItem();
  item->SetMixer(GetMixerGroup(mixerType));
  if (isLoop) {
    item->PlaySoundLoop(clip);
  } else {
    item->PlaySoundOnce(clip);
    Count(clip);
  }
  // No finished callback is set here; PlaySFX adds the one that recycles the player, and other
  // callers hold on to the returned item.
  return item;
}

AudioItem* AudioManager::PlaySound(const std::string& clipPath, AudioMixerGroupType mixerType, bool isLoop) {
  return PlaySound(Resolve(clipPath), mixerType, isLoop);
}

void AudioManager::PlaySFX(engine::AudioClip* clip) {
  AudioItem* item = PlaySound(clip, AudioMixerGroupType::SFX, false);
  if (!item) return;
  // Setting this after the start is in time, since the one-shot waits at least 0.1 s before it
  // reads finished.
  item->finished = [this, item] { RecycleAudioItem(item); };
}

void AudioManager::PlaySFX(const std::string& clipPath) { PlaySFX(Resolve(clipPath)); }

void AudioManager::PlaySFX(const std::vector<engine::AudioClip*>& clips) {
  for (engine::AudioClip* clip : clips) PlaySFX(clip);
}

void AudioManager::PlaySFX(const std::vector<std::string>& clipPaths) {
  for (const std::string& path : clipPaths) PlaySFX(path);
}

void AudioManager::Play3DSFX(engine::AudioClip* clip, engine::Vector3 position, float maxDistance,
                             engine::AudioRolloffMode mode) {
  if (!clip) return;
  AudioItem* item = GetAudioItem();
  item->SetMixer(GetMixerGroup(AudioMixerGroupType::SFX));
  item->transform().SetPosition(position);
  item->Set3DSound(mode, 0, maxDistance);
  item->PlaySoundOnce(clip);
  Count(clip);
  item->finished = [this, item] {
    item->SetNormalSound();
    RecycleAudioItem(item);
  };
}

void AudioManager::Play3DSFX(const std::string& clipPath, engine::Vector3 position, float maxDistance,
                             engine::AudioRolloffMode mode) {
  Play3DSFX(Resolve(clipPath), position, maxDistance, mode);
}

void AudioManager::PlayDelaySFX(engine::AudioClip* clip, float timeDelay) {
  if (!clip) return;
  // The clip is tested against the delay already stored, and only then is the new one set, even
  // when this call stayed silent. With 0.5 s stored and a last play at 10.0 s, a call at 10.3 s is
  // dropped and one at 10.6 s plays.
  GetSoundPlayer(clip->id()).PlaySound(clip).SetTimeDelay(timeDelay);
}

// The pause popups' buttons click while the game is paused.
void AudioManager::PlayButtonClickSFX() { PlayUnpausedSFX(buttonClickAudio); }

void AudioManager::PlayUnpausedSFX(engine::AudioClip* clip) {
  if (!clip) return;
  AudioItem* item = GetAudioItem();
  item->SetMixer(GetMixerGroup(AudioMixerGroupType::SFX));
  // Exempts the source from the pause that FrameTick sets; RecycleAudioItem clears the flag, so
  // later effects on this player pause normally.
  item->Source()->ignorePause = true;
  item->PlaySoundOnce(clip);
  Count(clip);
  item->finished = [this, item] { RecycleAudioItem(item); };
}

void AudioManager::PlayUnpausedSFX(const std::string& clipPath) { PlayUnpausedSFX(Resolve(clipPath)); }

SoundPlayer& AudioManager::GetSoundPlayer(int id) {
  auto it = soundPlayers.find(id);
  // The returned reference outlives later insertions, because unordered_map does not move its
  // elements when it rehashes.
  if (it == soundPlayers.end()) it = soundPlayers.emplace(id, SoundPlayer(kFirstDelay)).first;
  return it->second;
}

SoundPlayer& SoundPlayer::PlaySound(engine::AudioClip* clip) {
  const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
  if (now > lastTimePlaySound + delayTime) {
    lastTimePlaySound = now;
    if (AudioManager* m = AudioManager::Ins()) m->PlaySFX(clip);
  }
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Music

void AudioManager::ChangeBGMusic(engine::AudioClip* clip, bool overrideClip) {
  if (!clip) return;
  // The id returns to 0 when the music player is recycled, so the same clip can then be started
  // again without overrideClip.
  if (clip->id() == playingBGMusicID && !overrideClip) return;
  playingBGMusicID = clip->id();
  engine::Log::Info("Background music: " + clip->path());
  // The existing player already has its mixer group and ignorePause, so only the clip changes.
  if (AudioItem* item = bgAudioItem.Get()) {
    item->PlaySoundLoop(clip);
    return;
  }
  AudioItem* item = GetAudioItem();
  item->SetMixer(GetMixerGroup(AudioMixerGroupType::BgMusic));
  // The music goes on under the pause popups.
  item->Source()->ignorePause = true;
  item->PlaySoundLoop(clip);
  bgAudioItem = item;
}

void AudioManager::ChangeBGMusic(const std::string& clipPath, bool overrideClip) {
  ChangeBGMusic(Resolve(clipPath), overrideClip);
}

void AudioManager::PauseBGMusic() {
  if (AudioItem* item = bgAudioItem.Get()) item->PauseImmedietely();
}

void AudioManager::UnPauseBGMusic() {
  if (AudioItem* item = bgAudioItem.Get()) item->UnpauseImmedietely();
}

void AudioManager::ReplayBGMusic() {
  AudioItem* item = bgAudioItem.Get();
  if (!item) return;
  // PauseBGMusic leaves the volume at 0, so this has to restore it or the restarted track would be
  // silent.
  item->UnpauseImmedietely();
  engine::AudioSource* s = item->Source();
  s->time = 0;
  s->Play();
}

std::string AudioManager::PlayingBGMusic() const {
  AudioItem* item = bgAudioItem.Get();
  if (!item || playingBGMusicID == 0) return {};
  engine::AudioClip* clip = item->Source()->clip;
  return clip ? clip->path() : std::string();
}

// ---------------------------------------------------------------------------------------------
// Players

AudioItem* AudioManager::GetAudioItem() {
  if (AudioItem* item = PopIdle()) return item;
  // Falls through to a plain player when no template is set, when it does not resolve to an
  // AudioItem (logged once) or when the copy fails, so callers can use the result without a null
  // check.
  if (AudioItem* prototype = audioItemTemplate.Get()) {
    if (AudioItem* copy = engine::Instantiate(*prototype, &sceneObject())) return copy;
  } else if (!audioItemTemplate.empty() && !templateReported_) {
    templateReported_ = true;
    engine::Log::Error("AudioManager: audioItemTemplate \"" + audioItemTemplate.path() +
                       "\" has no AudioItem; plain players are used");
  }
  engine::SceneObject* o = engine::SceneObject::Create("AudioItem", &sceneObject());
  o->AddComponent<engine::AudioSource>();
  return o->AddComponent<AudioItem>();
}

void AudioManager::RecycleAudioItem(AudioItem* item) {
  // A player queued twice would be lent to two sounds at once, so a repeated recycle is ignored.
  if (!item || HoldsIdle(item)) return;
  if (bgAudioItem.Get() == item) bgAudioItem = nullptr, playingBGMusicID = 0;
  // Also stops a running fade, which could otherwise go on changing the volume of an idle player.
  item->UnpauseImmedietely();
  item->finished = nullptr;
  engine::AudioSource* s = item->Source();
  s->ignorePause = false;
  s->pitch = 1;
  item->SetNormalSound();
  if (item->transform().parent() != &transform()) item->transform().SetParent(&transform(), false);
  item->sceneObject().SetActive(false);
  PushIdle(item);
}

bool AudioManager::HoldsIdle(const AudioItem* item) const {
  for (std::size_t i = 0; i < idleCount_; ++i) {
    // Walks the ring from its head and wraps at the end: with 8 slots, head 6 and 4 idle players
    // it visits 6, 7, 0 and 1.
    if (idle_[(idleHead_ + i) % idle_.size()].Get() == item) return true;
  }
  return false;
}

void AudioManager::PushIdle(AudioItem* item) {
  // Also true for the ring's initial empty state, so slots exist before the modulo below divides
  // by their number.
  if (idleCount_ == idle_.size()) {
    // Full: unroll the ring into a larger one.
    std::vector<engine::Ref<AudioItem>> grown;
    grown.reserve(idle_.size() * 2 + 8);
    for (std::size_t i = 0; i < idleCount_; ++i) grown.push_back(idle_[(idleHead_ + i) % idle_.size()]);
    // Turns the whole allocation into usable slots, since the ring's capacity is the vector's
    // size: at least 8 after the first growth, then at least 24.
    grown.resize(grown.capacity());
    idle_ = std::move(grown);
    idleHead_ = 0;
  }
  idle_[(idleHead_ + idleCount_) % idle_.size()] = item;
  ++idleCount_;
}

AudioItem* AudioManager::PopIdle() {
  while (idleCount_ > 0) {
    engine::Ref<AudioItem>& slot = idle_[idleHead_];
    AudioItem* item = slot.Get();
    // Empties the slot before the head moves on, so no stale reference stays outside the counted
    // range.
    slot = nullptr;
    idleHead_ = (idleHead_ + 1) % idle_.size();
    --idleCount_;
    if (item) return item;  // one destroyed with its object is skipped
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Mixer

engine::AudioMixerGroup* AudioManager::GetMixerGroup(AudioMixerGroupType type) {
  engine::AudioMixer* mixer = mainMixer.Get();
  return mixer ? mixer->FindGroup(AudioUltilities::AudioGroupName(type)) : nullptr;
}

void AudioManager::SetMixerVolume(AudioMixerGroupType type, float value) {
  SetMixerVolume(AudioUltilities::AudioVolumnParamName(type), value);
}

void AudioManager::SetMixerVolume(const std::string& key, float value) {
  engine::AudioMixer* mixer = mainMixer.Get();
  if (!mixer) return;
  // Maps linear volume to decibels: 1 gives about 0 dB, 0.5 about -6 dB and 0 gives -120 dB. The
  // small addend keeps log10 from being taken of zero.
  mixer->SetFloat(key, 20.0f * std::log10(value + 0.000001f));
}

void AudioManager::ResetMixerVolumn(AudioMixerGroupType type) {
  SetMixerVolume(type, KodoAudioSettings::GetVolumn(type));
}

}  // namespace KodoExtension::Audio
