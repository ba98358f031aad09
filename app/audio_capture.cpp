/*
 * Streams the game's mix into a WAV file whose header is written twice. Open puts down a header
 * with zero sizes to reserve its bytes, and Add appends rendered samples behind it. Close then
 * goes back to the start to fill in the sizes, so the file is complete only after it.
 */
#include "audio_capture.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace {

void PutU32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutU16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

constexpr int kChannels = 2;
constexpr int kHeaderBytes = 44;
// A RIFF file counts its bytes in 32 bits: past this many frames the capture stops growing.
constexpr std::uint64_t kMaxFrames = (std::numeric_limits<std::uint32_t>::max() - kHeaderBytes) / 8;

}  // namespace

AudioCapture::~AudioCapture() { Close(); }

bool AudioCapture::Open(const std::string& path, std::string& error) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = "--audio-capture: cannot write \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  if (!WriteHeader()) {
    error = "--audio-capture: cannot write \"" + path + "\"";
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

bool AudioCapture::WriteHeader() {
  const std::uint32_t data = static_cast<std::uint32_t>(frames_ * kChannels * sizeof(float));
  unsigned char h[kHeaderBytes];
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
  // samples.
  PutU32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutU32(h + 16, 16);
  PutU16(h + 20, 3);  // IEEE float
  PutU16(h + 22, kChannels);
  PutU32(h + 24, kRate);
  PutU32(h + 28, kRate * kChannels * sizeof(float));
  PutU16(h + 32, kChannels * sizeof(float));
  PutU16(h + 34, 32);
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, data);
  return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, file_) == sizeof h;
}

void AudioCapture::Add(double seconds) {
  if (!file_ || failed_ || !(seconds > 0)) return;
  // At 1/256 s a call owes 187.5 frames: 187 are rendered now and the half carries over, making
  // 188 next time.
  owed_ += seconds * kRate;
  const double whole = std::floor(owed_);
  owed_ -= whole;
  std::uint64_t n = static_cast<std::uint64_t>(std::min(whole, 1e9));
  if (frames_ + n > kMaxFrames) n = kMaxFrames - frames_;
  if (n == 0) return;
  buffer_.resize(static_cast<std::size_t>(n) * kChannels);
  engine::AudioSystem::Render(buffer_.data(), static_cast<int>(n));
  if (std::fwrite(buffer_.data(), sizeof(float), buffer_.size(), file_) != buffer_.size()) {
    // frames_ is not advanced, so the header counts only batches written whole.
    failed_ = true;
    engine::Log::Error("--audio-capture: writing \"" + path_ + "\" failed; the capture stops here");
    return;
  }
  frames_ += n;
}

bool AudioCapture::Close() {
  if (!file_) return !failed_;
  // The header is rewritten even after a failed write, so its sizes still cover the batches kept.
  const bool ok = WriteHeader() && !failed_;
  // Buffered samples may reach the disk only here, so a full disk can first show as a failed
  // close.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!ok || !closed) engine::Log::Error("--audio-capture: \"" + path_ + "\" could not be completed");
  return ok && closed;
}
