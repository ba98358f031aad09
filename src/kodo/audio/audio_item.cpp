/*
 * Drives one audio source with two kinds of coroutine: one waits for a one-shot to end and then
 * reports through finished, the other moves the volume. Their handles, once_ and ieSmooth, are
 * kept so that a new play or fade can stop the one before it. Both routines clear their handle
 * before calling back, which leaves the callback free to start the next sound or fade on the same
 * player.
 */
#include "kodo/audio/audio_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "kodo/audio/audio_manager.h"

namespace KodoExtension::Audio {

engine::AudioSource* AudioItem::Source() {
  if (engine::AudioSource* s = source_.Get()) return s;
  engine::AudioSource* s = GetComponent<engine::AudioSource>();
  if (!s) s = sceneObject().AddComponent<engine::AudioSource>();
  source_ = s;
  return s;
}

bool AudioItem::IsPlaying() { return Source()->isPlaying(); }

void AudioItem::PlaySoundOnce(engine::AudioClip* clip) {
  if (!clip) return;
  // Recycled players are inactive, so the object is switched on before its source plays.
  sceneObject().SetActive(true);
  if (once_) StopRoutine(once_);
  engine::AudioSource* s = Source();
  s->volume = 1;
  s->loop = false;
  s->clip = clip;
  s->time = 0;
  s->Play();
  once_ = StartRoutine(Once());
}

engine::Routine AudioItem::Once() {
  engine::AudioSource* s = Source();
  // The clip's length first (a timed wait costs nothing per frame), then as long as a pause holds it.
  if (s->clip) co_await engine::WaitRealSeconds(s->clip->length() / std::max(s->pitch, 0.01f));
  auto sounding = [s] { return s->isPlaying() || s->isPaused(); };
  if (sounding()) co_await engine::WaitWhile(sounding);
  co_await engine::WaitRealSeconds(0.1f);
  once_ = {};
  // Moved out before the call, because the callback may recycle this player, which clears
  // finished, or set a new one.
  std::function<void()> done = std::move(finished);
  finished = nullptr;
  if (done) done();
}

void AudioItem::PlaySoundLoop(engine::AudioClip* clip) {
  if (!clip) return;
  sceneObject().SetActive(true);
  // Ends the wait of an earlier one-shot, which would otherwise run finished while the loop is
  // playing.
  if (once_) StopRoutine(once_);
  once_ = {};
  engine::AudioSource* s = Source();
  s->volume = 1;
  s->loop = true;
  s->clip = clip;
  s->time = 0;
  s->Play();
}

void AudioItem::Play() { Source()->Play(); }

void AudioItem::StopSound() { Source()->Stop(); }

void AudioItem::PauseImmedietely() {
  // A fade left running would move the volume away from the value set below.
  StopIESmooth();
  engine::AudioSource* s = Source();
  s->volume = 0;
  s->Pause();
}

void AudioItem::UnpauseImmedietely() {
  StopIESmooth();
  engine::AudioSource* s = Source();
  s->volume = 1;
  s->UnPause();
}

void AudioItem::PauseSmoothy(float speed) {
  SmoothVolumn(0, speed, [this] { Source()->Pause(); });
}

void AudioItem::UnpauseSmoothy(float speed) {
  SmoothVolumn(1, speed, [this] { Source()->UnPause(); });
}

void AudioItem::SmoothVolumn(float value, float speed, std::function<void()> finish) {
  StopIESmooth();
  ieSmooth = StartRoutine(Fade(value, speed, std::move(finish)));
}

engine::Routine AudioItem::Fade(float value, float speed, std::function<void()> finish) {
  engine::AudioSource* s = Source();
  while (std::fabs(s->volume - value) > 0.01f) {
    const float t = std::clamp(speed * engine::Time::unscaledDeltaTime(), 0.0f, 1.0f);
    // Covers a share of the remaining gap, so the steps shrink: from 0 to 1 with speed 5 and a
    // delta of 0.02 s, t is 0.1 and the volume goes 0.1, 0.19, 0.271. The clamp on t prevents
    // overshoot after a long frame.
    s->volume += (value - s->volume) * t;
    if (std::fabs(s->volume - value) <= 0.01f) break;
    co_await engine::NextFrame();
  }
  // Closes the last 0.01, so the fade ends exactly on its target.
  s->volume = value;
  ieSmooth = {};
  if (finish) finish();
}

void AudioItem::StopIESmooth() {
  if (ieSmooth) StopRoutine(ieSmooth);
  ieSmooth = {};
}

void AudioItem::Recyle() {
  if (AudioManager* m = AudioManager::Ins()) m->RecycleAudioItem(this);
}

void AudioItem::SetMixer(engine::AudioMixerGroup* group) { Source()->outputAudioMixerGroup = group; }

void AudioItem::Set3DSound(engine::AudioRolloffMode mode, float minDistance, float maxDistance) {
  engine::AudioSource* s = Source();
  s->spatialBlend = 1;
  s->rolloffMode = mode;
  s->minDistance = minDistance;
  s->maxDistance = maxDistance;
}

void AudioItem::SetNormalSound() { Source()->spatialBlend = 0; }

}  // namespace KodoExtension::Audio
