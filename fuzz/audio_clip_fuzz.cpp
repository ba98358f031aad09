// Sound files as the clip loader reads them: Ogg Vorbis or RIFF WAVE from whatever is on disk (a
// damaged download, a hand-edited asset folder). Decoding stays inside its length cap and never
// crashes; a clip that decodes has samples that fit its format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr double kMaxSeconds = 2;
  engine::DecodedAudio header, full;
  std::string error;
  const bool headerOk = engine::DecodeAudio(data, size, true, 60, header, error);
  if (engine::DecodeAudio(data, size, false, kMaxSeconds, full, error)) {
    if (!headerOk) std::abort();
    if (full.channels < 1 || full.channels > 2 || full.samples.empty()) std::abort();
    if (full.samples.size() % static_cast<std::size_t>(full.channels) != 0) std::abort();
    if (full.samples.size() > static_cast<std::size_t>(kMaxSeconds * full.frequency) * 2) std::abort();
  }
  // The streaming decoder on the same bytes, looping: bounded reads, no spin on a stream with no sound.
  engine::VorbisStream stream;
  if (stream.Open(data, size, error)) {
    std::vector<std::int16_t> pcm(4096 * 2);
    for (int i = 0; i < 8; ++i) {
      if (stream.Read(pcm.data(), 4096, true) == 0) break;
    }
  }
  return 0;
}
