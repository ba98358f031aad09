#pragma once
// One audio player of the manager's pool. Until sound output exists it keeps the playing state the
// mixer will read: which clip, looping or not, paused or not.
#include <string>

#include "engine/core/component.h"

namespace KodoExtension::Audio {

enum class AudioMixerGroupType { Master, BgMusic, SFX };

class AudioItem : public engine::Component {
 public:
  const std::string& clip() const { return clip_; }
  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  bool IsLoop() const { return loop_; }
  AudioMixerGroupType mixer() const { return mixer_; }

  void PlaySoundOnce(const std::string& clip) { Start(clip, false); }
  void PlaySoundLoop(const std::string& clip) { Start(clip, true); }
  void Play() { playing_ = !clip_.empty(); }
  void StopSound() { playing_ = false; }
  void PauseImmedietely() { paused_ = true; }
  void UnpauseImmedietely() { paused_ = false; }
  void SetMixer(AudioMixerGroupType group) { mixer_ = group; }

 private:
  void Start(const std::string& clip, bool loop) {
    clip_ = clip;
    loop_ = loop;
    paused_ = false;
    playing_ = !clip.empty();
  }

  std::string clip_;
  bool loop_ = false;
  bool playing_ = false;
  bool paused_ = false;
  AudioMixerGroupType mixer_ = AudioMixerGroupType::SFX;
};

}  // namespace KodoExtension::Audio
