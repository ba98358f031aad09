#pragma once
// A sound player on a scene object. Its clock is its own: time advances by the frame's real step
// times pitch while it plays (not while paused), so state and timing are the same with or without a
// device. While playing it holds an OpenAL voice; a streamed clip is fed by the audio worker.
//
// 2D (spatialBlend < 0.5) plays at the listener; positional follows its transform each frame with the
// rolloff between minDistance and maxDistance: Linear falls to silence at maxDistance, Logarithmic
// is minDistance / distance (at least 1 m for minDistance) and stays at its maxDistance value beyond.
// A source whose object is deactivated or destroyed stops.
#include <array>
#include <cstdint>
#include <utility>

#include "engine/assets/field_codec.h"
#include "engine/assets/type_registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class Runtime;
namespace detail {
struct AudioVoice;
}  // namespace detail

enum class AudioRolloffMode : std::uint8_t { Logarithmic, Linear };

template <>
struct EnumNames<AudioRolloffMode> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<AudioRolloffMode, const char*>, 2> kValues{
      {{AudioRolloffMode::Logarithmic, "Logarithmic"}, {AudioRolloffMode::Linear, "Linear"}}};
};

class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;
  AudioMixerGroup* outputAudioMixerGroup = nullptr;
  /// [0, 1]
  float volume = 1;
  /// Playback speed. [0.01, 3]
  float pitch = 1;
  bool loop = false;
  /// 0: 2D; 1: positional.
  float spatialBlend = 0;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float minDistance = 1;
  float maxDistance = 500;
  /// Plays on through AudioSystem::SetPaused(true).
  bool ignorePause = false;
  bool playOnAwake = false;
  /// Seconds into the clip; setting it seeks.
  float time = 0;

  ~AudioSource() override;

  /// Starts the clip from `time` (0 after it ended); a playing source starts over.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// Playing, or paused by the game's pause (not by Pause()).
  bool isPlaying() const { return playing_ && !paused_; }
  /// Paused by Pause() or by the game's pause.
  bool isPaused() const { return playing_ && (paused_ || systemPaused_); }
  /// Gets a voice (audible) right now.
  bool isAudible() const { return voice_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<AudioSource>& t);

 private:
  friend class AudioSystem;
  friend struct detail::AudioVoice;
  // The audio system's per-frame work.
  void Advance(float realDelta);
  void SyncVoice(bool force);
  void ReleaseVoice();

  bool playing_ = false;
  bool paused_ = false;
  bool systemPaused_ = false;
  /// The time it was last seen at, to tell a seek from the clock moving.
  float clockTime_ = 0;
  std::uint64_t startOrder_ = 0;
  Runtime* runtime_ = nullptr;
  detail::AudioVoice* voice_ = nullptr;
  // What the voice was last given, so a frame sets only what changed.
  float appliedGain_ = -1, appliedPitch_ = -1;
  unsigned appliedMixerStamp_ = ~0u;
  Vector3 appliedPosition_{1e30f, 1e30f, 1e30f};
  const AudioMixerGroup* appliedGroup_ = nullptr;
  struct Spatial {
    bool positional = false;
    AudioRolloffMode mode = AudioRolloffMode::Logarithmic;
    float minDistance = -1, maxDistance = -1;
    bool loop = false;
    bool operator==(const Spatial&) const = default;
  };
  Spatial appliedSpatial_;
  int listIndex_ = -1;
};

}  // namespace engine
