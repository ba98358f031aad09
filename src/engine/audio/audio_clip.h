#pragma once
// Decoded sound by resource path: "Audio/coin" -> <asset root>/Audio/coin.ogg (Ogg Vorbis), or .wav
// (16-bit PCM). Loaded once per path and kept for the process (clips outlive runtimes, like the
// output they play on).
//
// Clips up to kStreamAboveSeconds are decoded whole at load; longer ones (music) are only opened to
// read their length and are decoded while they play, on the audio worker thread, never in a frame.
// A missing or corrupt file gives nullptr, logged once with its path; later loads of the path give
// nullptr without reading again.
//
// Limits: a file over kMaxClipFileBytes is refused unread; a clip decoded at load must hold at most
// kMaxDecodedSeconds (longer .wav files are refused: they are not streamed).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/field_codec.h"

namespace engine {

class AudioClip {
 public:
  static constexpr float kStreamAboveSeconds = 10.0f;
  static constexpr float kMaxDecodedSeconds = 60.0f;
  static constexpr std::uintmax_t kMaxClipFileBytes = 16u << 20;

  /// The resource path it was loaded from.
  const std::string& path() const { return path_; }
  /// Stable per path within a run; never 0.
  int id() const { return id_; }
  /// Seconds.
  float length() const { return length_; }
  bool streamed() const { return streamed_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  /// The file it was read from.
  const std::string& file() const { return file_; }

  // The audio system's business.
  /// The OpenAL buffer of a decoded clip on the current device (made on first use), or 0.
  unsigned Buffer();
  /// Deletes the OpenAL buffer (before its device closes).
  void ReleaseBuffer();
  /// Bytes of decoded samples (0 for a streamed clip).
  std::size_t decodedBytes() const { return decodedBytes_; }
  /// A streamed clip's encoded file.
  const std::uint8_t* encodedBytes() const { return encoded_.data(); }
  std::size_t encodedSize() const { return encoded_.size(); }

 private:
  friend class AudioClips;
  std::string path_;
  std::string file_;
  int id_ = 0;
  float length_ = 0;
  bool streamed_ = false;
  int channels_ = 1;
  int frequency_ = 44100;
  std::size_t decodedBytes_ = 0;
  /// Samples until the first upload; decoded again from the file when the device changes.
  std::vector<std::int16_t> samples_;
  /// A streamed clip's file, decoded while it plays.
  std::vector<std::uint8_t> encoded_;
  unsigned buffer_ = 0;
  std::uint64_t bufferGeneration_ = 0;
};

class AudioClips {
 public:
  /// The clip at a resource path (no extension), or nullptr (logged once for the path).
  static AudioClip* Load(const std::string& path);
  /// Loads every .ogg and .wav under a resource folder ("Audio"), so no clip is decoded inside a frame
  /// later. Returns how many loaded; a bad file is logged as by Load and skipped.
  static int LoadFolder(const std::string& folder);
  /// Bytes of decoded samples of every clip decoded at load.
  static std::size_t DecodedBytes();
  /// Forgets every clip (tests; nothing may still hold one).
  static void UnloadAll();
};

/// A clip field in a template: its resource path, or null.
template <>
struct FieldCodec<AudioClip*> {
  static bool Read(const nlohmann::json& j, AudioClip*& out, LoadContext& ctx);
  static void Write(nlohmann::json& j, const AudioClip* v);
  static void Copy(AudioClip*& d, AudioClip* s, const CloneMap&) { d = s; }
};

}  // namespace engine
