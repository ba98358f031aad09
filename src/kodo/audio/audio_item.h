#pragma once
// One player of the audio manager's pool: an audio source on the same object, with one-shot and
// looping play, immediate and faded pauses, and a callback when a one-shot has finished.
#include <functional>

#include "engine/assets/type_registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace KodoExtension::Audio {

class AudioItem : public engine::Component {
 public:
  /// Run once when a one-shot has ended (0.1 s after its clip), then cleared.
  std::function<void()> finished;

  /// The source on this object (added when the template has none).
  engine::AudioSource* Source();
  bool IsPlaying();
  /// The running volume fade, if any.
  engine::RoutineHandle ieSmooth;

  /// Activates the object and plays `clip` once at volume 1 from its start; nothing for a null clip.
  void PlaySoundOnce(engine::AudioClip* clip);
  /// Activates the object and plays `clip` looping at volume 1; nothing for a null clip.
  void PlaySoundLoop(engine::AudioClip* clip);
  void Play();
  void StopSound();
  /// Stops a fade; volume 0 and paused.
  void PauseImmedietely();
  /// Stops a fade; volume 1 and playing on.
  void UnpauseImmedietely();
  /// Fades to 0 on unscaled time, then pauses.
  void PauseSmoothy(float speed);
  /// Fades to 1 on unscaled time, then un-pauses.
  void UnpauseSmoothy(float speed);
  /// Moves the volume toward `value` each frame by lerp factor speed x unscaled delta until within
  /// 0.01 of it, then runs `finish`. Replaces a running fade.
  void SmoothVolumn(float value, float speed, std::function<void()> finish);
  void StopIESmooth();
  void OnCompleted(std::function<void()> callback) { finished = std::move(callback); }
  /// Back to the manager's idle queue.
  void Recyle();
  void SetMixer(engine::AudioMixerGroup* group);
  /// Fully positional with this rolloff between the distances.
  void Set3DSound(engine::AudioRolloffMode mode, float minDistance, float maxDistance);
  void SetNormalSound();

  static void Reflect(engine::TypeBuilder<AudioItem>&) {}

 private:
  void StartOnce();
  engine::Routine Once();
  engine::Routine Fade(float value, float speed, std::function<void()> finish);

  engine::Ref<engine::AudioSource> source_;
  engine::RoutineHandle once_;
};

}  // namespace KodoExtension::Audio
