#pragma once
// Decoding of clip files from memory: Ogg Vorbis (vorbisfile) and RIFF WAVE 16-bit PCM. Bounded: a
// file holding more than maxSeconds of sound is refused, whatever its header claims.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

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

}  // namespace engine::detail
