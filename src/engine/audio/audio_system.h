#pragma once
// The process's sound output over OpenAL Soft. One output at a time: the system's device, a loopback
// device whose mix tests pull with Render, or none (silent). Sources keep their own clock (state,
// timing and callbacks run the same when silent); only the output is missing then.
//
// Update runs once per frame from the runtime's frame loop: sources advance by the frame's real step,
// the listener and moved sources are synced to OpenAL, music streams get the chunks their decoder
// thread has ready, and a lost device is noticed (one log line, then silent; nothing waits on it).
//
// OpenAL Soft mixes at most kMaxVoices sources at once. A source beyond that takes the voice of the
// oldest non-looping one, or plays unheard (its clock still runs), said once in the log.
#include <cstddef>

namespace engine {

class AudioSource;
class AudioListener;
namespace detail {
struct AudioVoice;
}  // namespace detail

enum class AudioOutput {
  /// The system's default device; silent (one log line) without one, or with VL_AUDIO=off.
  Device,
  /// No device: Render pulls the mix, stereo float at kLoopbackRate.
  Loopback,
  /// No output at all.
  Silent,
};

class AudioSystem {
 public:
  static constexpr int kLoopbackRate = 48000;
  static constexpr int kMaxVoices = 255;

  /// Opens the output (closing the one before). Returns false when it fell back to silent.
  static bool Open(AudioOutput output);
  /// Stops every voice and closes the device; sources go on unheard.
  static void Close();
  /// No output: never opened, closed, no device, or the device was lost.
  static bool IsSilent();
  /// The output asked for in the last Open (Silent before any).
  static AudioOutput output();

  /// Once per frame on the main thread.
  static void Update();
  /// Pauses every playing source without ignorePause where it is, or resumes those it paused.
  static void SetPaused(bool paused);
  static bool IsPaused();

  /// Loopback only: mixes `frames` frames of interleaved stereo floats into `interleavedStereo`
  /// (zeros otherwise).
  static void Render(float* interleavedStereo, int frames);

  /// Sources with an OpenAL voice right now.
  static int VoicesInUse();

  // Tests: stand-ins for device loss.
  /// Acts as if the device had reported itself disconnected.
  static void SimulateDeviceLossForTests();

 private:
  friend class AudioSource;
  /// A free voice, a new one, or the oldest one-shot's; nullptr when silent or all loop.
  static detail::AudioVoice* AcquireVoice(AudioSource* owner);
};

}  // namespace engine
