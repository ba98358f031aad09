#pragma once
// --audio-capture: the game's mix rendered through the loopback output into a WAV file as the game
// runs, one frame's worth of samples after each frame, so a fixed-step run writes the same file every
// time. 48 kHz stereo, 32-bit float (a mix that clips shows peaks above 1.0 instead of being cut).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class AudioCapture {
 public:
  static constexpr int kRate = 48000;

  ~AudioCapture();
  /// Creates FILE; false (and `error` says why) when it cannot be written.
  bool Open(const std::string& path, std::string& error);
  /// Renders the mix of `seconds` of play (carrying the fraction of a sample to the next call).
  void Add(double seconds);
  /// Writes the sizes into the header and closes; false when a write failed.
  bool Close();
  std::uint64_t frames() const { return frames_; }

 private:
  bool WriteHeader();

  std::FILE* file_ = nullptr;
  std::string path_;
  std::vector<float> buffer_;
  double owed_ = 0;
  std::uint64_t frames_ = 0;
  bool failed_ = false;
};
