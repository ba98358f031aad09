/*
 * Decodes sound files held in memory to interleaved 16-bit samples, either whole or as a stream.
 * DecodeAudio looks at the first four bytes and hands the data to the wave or the Vorbis decoder;
 * both can stop after the header and both limit the length. VorbisStream keeps a decoder open
 * instead, and its Read continues where the last one stopped. Vorbisfile reaches the bytes through
 * the memory callbacks at the top, which borrow the caller's data, so that data must outlive the
 * decoder.
 */
#include "engine/audio/audio_decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// The position stays within 0..size: reads are clamped and seeks outside are refused. That is why
// ReadMemory can subtract it from size without wrapping.
struct MemoryFile {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
};

// Follows fread: it returns whole items, and 0 at the end. With size 1, count 8192 and 100 bytes
// left it copies 100 and returns 100.
std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const std::size_t n = std::min(count, (f->size - f->at) / size);
  std::memcpy(out, f->data + f->at, n * size);
  f->at += n * size;
  return n;
}

// Follows fseek: 0 on success, -1 on refusal with the position unchanged. Seeking exactly to the
// end is allowed.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(f->at);
  if (whence == SEEK_END) base = static_cast<ogg_int64_t>(f->size);
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(f->size)) return -1;
  f->at = static_cast<std::size_t>(to);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

bool DecodeVorbis(const std::uint8_t* data, std::size_t size, bool headerOnly, double maxSeconds,
                  DecodedAudio& out, std::string& error) {
  MemoryFile file{data, size};
  // There is no close callback because the bytes belong to the caller.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  OggVorbis_File vf;
  if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
    error = "not an Ogg Vorbis stream";
    return false;
  }
  // Clears the decoder on every return from here on. It is declared after the open check because a
  // failed open leaves nothing to clear.
  struct Closer {
    OggVorbis_File* vf;
    ~Closer() { ov_clear(vf); }
  } closer{&vf};
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate < 8000 || info->rate > 192000) {
    error = "unsupported channels or rate (mono or stereo, 8 to 192 kHz)";
    return false;
  }
  out.channels = info->channels;
  out.frequency = static_cast<int>(info->rate);
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total < 0) {
    error = "unreadable length";
    return false;
  }
  out.seconds = static_cast<double>(total) / out.frequency;
  // Returns before the length limit, so a caller can learn that a track is long and stream it
  // instead.
  if (headerOnly) return true;
  if (out.seconds > maxSeconds) {
    error = "longer than " + std::to_string(static_cast<int>(maxSeconds)) + " s";
    return false;
  }
  // The header's length is a claim; the cap holds whatever the pages say.
  const std::size_t cap = static_cast<std::size_t>(maxSeconds * out.frequency) * out.channels;
  // At 60 s of 44100 Hz stereo the cap is 60 * 44100 * 2 = 5292000 samples. A header that claims
  // more cannot make this reserve more.
  out.samples.reserve(std::min<std::size_t>(static_cast<std::size_t>(total) * out.channels, cap));
  char buffer[8192];
  int section = 0;
  for (;;) {
    // Asks for little-endian, 2-byte, signed samples. The result is a byte count, often less than
    // the buffer holds, and 0 marks the end.
    const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (n == 0) break;
    if (n < 0) {
      // A hole is a gap in the data, after which vorbisfile can carry on, so it does not end the
      // decode.
      if (n == OV_HOLE) continue;
      error = "damaged stream";
      return false;
    }
    // An Ogg file may chain several streams, each with its own format. Mixing channel counts would
    // break the interleaving of the samples.
    const vorbis_info* now = ov_info(&vf, section);
    if (!now || now->channels != out.channels) {
      error = "channel count changes inside the stream";
      return false;
    }
    const std::size_t count = static_cast<std::size_t>(n) / 2;
    if (out.samples.size() + count > cap) {
      error = "longer than " + std::to_string(static_cast<int>(maxSeconds)) + " s";
      return false;
    }
    const std::size_t at = out.samples.size();
    out.samples.resize(at + count);
    std::memcpy(out.samples.data() + at, buffer, count * 2);
  }
  if (out.samples.empty()) {
    error = "no samples";
    return false;
  }
  // Replaces the header's length with what was decoded: 88200 stereo samples at 44100 Hz are 44100
  // frames, or 1 s.
  out.seconds = static_cast<double>(out.samples.size() / out.channels) / out.frequency;
  return true;
}

// Built byte by byte, so neither the alignment of p nor the byte order of the machine matters.
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool DecodeWave(const std::uint8_t* data, std::size_t size, bool headerOnly, double maxSeconds,
                DecodedAudio& out, std::string& error) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  std::size_t at = 12;
  // Walks the chunks, skipping unknown ones, until the data chunk. The condition guarantees that
  // the 8-byte chunk header can be read.
  while (at + 8 <= size) {
    const std::uint32_t chunkSize = Le32(data + at + 4);
    const std::uint8_t* body = data + at + 8;
    const std::size_t left = size - at - 8;
    // Once this holds, reads up to chunkSize stay inside the file. The format chunk's minimum of
    // 16 bytes then covers the last field, at offset 14.
    if (chunkSize > left) {
      error = "chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      if (chunkSize < 16) {
        error = "short format chunk";
        return false;
      }
      const std::uint16_t format = Le16(body);
      out.channels = Le16(body + 2);
      out.frequency = static_cast<int>(Le32(body + 4));
      const std::uint16_t bits = Le16(body + 14);
      if (format != 1 || bits != 16) {
        error = "only 16-bit PCM is read";
        return false;
      }
      if (out.channels < 1 || out.channels > 2 || out.frequency < 8000 || out.frequency > 192000) {
        error = "unsupported channels or rate (mono or stereo, 8 to 192 kHz)";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data before the format chunk";
        return false;
      }
      // Rounds down to whole frames: a 10-byte stereo chunk holds 2 frames of 4 bytes, and the
      // last 2 bytes are dropped.
      const std::size_t frames = chunkSize / (2u * static_cast<unsigned>(out.channels));
      if (frames == 0) {
        error = "no samples";
        return false;
      }
      out.seconds = static_cast<double>(frames) / out.frequency;
      if (out.seconds > maxSeconds) {
        error = "longer than " + std::to_string(static_cast<int>(maxSeconds)) + " s";
        return false;
      }
      if (headerOnly) return true;
      out.samples.resize(frames * static_cast<std::size_t>(out.channels));
      for (std::size_t i = 0; i < out.samples.size(); ++i) {
        out.samples[i] = static_cast<std::int16_t>(Le16(body + 2 * i));
      }
      return true;
    }
    // Chunks are padded to an even size, and the padding is not part of chunkSize. A 5-byte chunk
    // moves on by 8 + 5 + 1 = 14.
    at += 8 + chunkSize + (chunkSize & 1u);
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

}  // namespace

bool DecodeAudio(const std::uint8_t* data, std::size_t size, bool headerOnly, double maxSeconds,
                 DecodedAudio& out, std::string& error) {
  // Starts clean, so a caller can pass the same struct for the header pass and then for the full
  // decode.
  out = DecodedAudio{};
  if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) {
    return DecodeWave(data, size, headerOnly, maxSeconds, out, error);
  }
  return DecodeVorbis(data, size, headerOnly, maxSeconds, out, error);
}

}  // namespace engine

namespace engine {

// The MemoryFile lives here, beside the decoder, because vorbisfile keeps a pointer to it for its
// later reads and seeks.
struct VorbisStream::Impl {
  MemoryFile file{nullptr, 0};
  OggVorbis_File vf{};
  bool open = false;
};

VorbisStream::VorbisStream() : impl_(new Impl) {}

VorbisStream::~VorbisStream() {
  if (impl_->open) ov_clear(&impl_->vf);
  delete impl_;
}

bool VorbisStream::Open(const std::uint8_t* data, std::size_t size, std::string& error) {
  impl_->file = MemoryFile{data, size};
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  if (ov_open_callbacks(&impl_->file, &impl_->vf, nullptr, 0, callbacks) != 0) {
    error = "not an Ogg Vorbis stream";
    return false;
  }
  // Set before the channel check, so the destructor clears the decoder even when Open goes on to
  // return false.
  impl_->open = true;
  const vorbis_info* info = ov_info(&impl_->vf, -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    error = "unsupported channels";
    return false;
  }
  channels_ = info->channels;
  frequency_ = static_cast<int>(info->rate);
  return true;
}

bool VorbisStream::Seek(double seconds) { return impl_->open && ov_time_seek(&impl_->vf, seconds) == 0; }

// Writes up to `frames` interleaved frames and returns how many. The count falls short at the end
// without `loop`, on an error, or when the channel count changes.
int VorbisStream::Read(std::int16_t* out, int frames, bool loop) {
  if (!impl_->open) return 0;
  int done = 0;
  int emptyWraps = 0;
  while (done < frames) {
    int section = 0;
    const int bytes = (frames - done) * channels_ * 2;
    const long n =
        ov_read(&impl_->vf, reinterpret_cast<char*>(out + done * channels_), bytes, 0, 2, 1, &section);
    if (n == OV_HOLE) continue;
    if (n < 0) break;
    if (n == 0) {
      // A stream that yields nothing after a wrap would spin: give up instead.
      if (!loop || ++emptyWraps > 1 || ov_pcm_seek(&impl_->vf, 0) != 0) break;
      continue;
    }
    // Data arrived, so the next end may wrap again. Filling 1000 frames from a 300-frame loop
    // takes three wraps in one call.
    emptyWraps = 0;
    const vorbis_info* now = ov_info(&impl_->vf, section);
    // Leaves before `done` moves, so the frames just written in the other layout are not counted.
    if (!now || now->channels != channels_) break;
    done += static_cast<int>(n / (2 * channels_));
  }
  return done;
}

}  // namespace engine
