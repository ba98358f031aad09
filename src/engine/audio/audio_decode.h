#pragma once
// Decoding of clip files from memory: Ogg Vorbis (vorbisfile) and RIFF WAVE 16-bit PCM. Bounded: a
// file holding more than maxSeconds of sound is refused, whatever its header claims.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedAudio {
  int channels = 0;
  int frequency = 0;
  /// Interleaved; empty when only the header was asked for.
  std::vector<std::int16_t> samples;
  double seconds = 0;
};

/// Decodes `size` bytes; with `headerOnly`, reads the format and the length only. False with `error`.
bool DecodeAudio(const std::uint8_t* data, std::size_t size, bool headerOnly, double maxSeconds,
                 DecodedAudio& out, std::string& error);

}  // namespace engine

namespace engine {

/// An Ogg Vorbis stream decoded piece by piece from memory the caller keeps alive (the audio worker's).
class VorbisStream {
 public:
  VorbisStream();
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  bool Open(const std::uint8_t* data, std::size_t size, std::string& error);
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  bool Seek(double seconds);
  /// Fills up to `frames` frames; at the end, starts over with `loop`. Returns frames written (0: the
  /// end, or a damaged stream).
  int Read(std::int16_t* out, int frames, bool loop);

 private:
  struct Impl;
  Impl* impl_ = nullptr;
  int channels_ = 0;
  int frequency_ = 0;
};

}  // namespace engine
