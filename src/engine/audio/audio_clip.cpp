/*
 * Loads clips by resource path and turns decoded ones into OpenAL buffers. Load checks the cache,
 * picks a file, learns its length from a header-only decode, then either keeps the encoded bytes
 * for streaming or decodes the samples. Buffer uploads those samples on first use and drops them,
 * so after a device change it reads the file again. Failed paths are remembered as well, until
 * UnloadAll forgets them.
 */
#include "engine/audio/audio_clip.h"

#include <AL/al.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/assets/resources.h"
#include "engine/audio/audio_decode.h"
#include "engine/audio/detail/audio_device.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// The ids outlive UnloadAll, which clears the other two maps, so a path loaded again gets its
// earlier id back. In the failed map the presence of a path is what counts, not the bool.
struct ClipCache {
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;
  std::unordered_map<std::string, bool> failed;
  std::unordered_map<std::string, int> ids;
  int nextId = 1;
};

ClipCache& Cache() {
  static ClipCache cache;
  return cache;
}

bool ReadFile(const std::string& file, std::vector<std::uint8_t>& out, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read it";
    return false;
  }
  // Checked before the buffer is sized, so an oversized file costs no memory. The limit is 16 <<
  // 20 bytes, which the message shifts back to "16 MiB".
  if (size > AudioClip::kMaxClipFileBytes) {
    error = "larger than " + std::to_string(AudioClip::kMaxClipFileBytes >> 20) + " MiB";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  out.resize(static_cast<std::size_t>(size));
  // A short read also fails here, for instance when the file shrank after its size was taken.
  if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
    error = "cannot read it";
    return false;
  }
  return true;
}

}  // namespace

AudioClip* AudioClips::Load(const std::string& path) {
  ClipCache& cache = Cache();
  if (auto it = cache.clips.find(path); it != cache.clips.end()) return it->second.get();
  if (cache.failed.contains(path)) return nullptr;
  auto fail = [&](const std::string& file, const std::string& why) -> AudioClip* {
    cache.failed[path] = true;
    Log::Error("Audio: " + file + ": " + why + "; \"" + path + "\" stays silent");
    return nullptr;
  };
  const std::string base = Resources::root() + "/" + path;
  std::string file = base + ".ogg";
  std::error_code ec;
  // The .ogg wins when both files exist; the .wav is tried only without it.
  if (!std::filesystem::is_regular_file(file, ec)) file = base + ".wav";
  if (!std::filesystem::is_regular_file(file, ec)) return fail(base + ".ogg", "no such file (nor .wav)");

  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadFile(file, bytes, error)) return fail(file, error);
  DecodedAudio decoded;
  // This pass stops before the samples. An Ogg file over kMaxDecodedSeconds gets through it, to be
  // streamed below, while a .wav that long is refused already here.
  if (!DecodeAudio(bytes.data(), bytes.size(), true, AudioClip::kMaxDecodedSeconds, decoded, error)) {
    return fail(file, error);
  }
  auto clip = std::make_unique<AudioClip>();
  clip->path_ = path;
  clip->file_ = file;
  clip->channels_ = decoded.channels;
  clip->frequency_ = decoded.frequency;
  // The decoder is chosen by content, not extension, so the first byte tells which one ran: "RIFF"
  // for a wave, "OggS" for Ogg. A 25 s Ogg clip is therefore streamed, and a 25 s wave is decoded
  // whole.
  const bool isWave = bytes.size() >= 4 && bytes[0] == 'R';
  if (decoded.seconds > AudioClip::kStreamAboveSeconds && !isWave) {
    clip->streamed_ = true;
    clip->length_ = static_cast<float>(decoded.seconds);
    clip->encoded_ = std::move(bytes);
  } else {
    if (!DecodeAudio(bytes.data(), bytes.size(), false, AudioClip::kMaxDecodedSeconds, decoded, error)) {
      return fail(file, error);
    }
    // Taken again after the full decode, which counts the samples it really got instead of
    // trusting the header.
    clip->length_ = static_cast<float>(decoded.seconds);
    clip->samples_ = std::move(decoded.samples);
    clip->decodedBytes_ = clip->samples_.size() * sizeof(std::int16_t);
  }
  // try_emplace leaves an existing id alone, so the counter moves on only for a path seen for the
  // first time.
  auto [idIt, fresh] = cache.ids.try_emplace(path, cache.nextId);
  if (fresh) ++cache.nextId;
  clip->id_ = idIt->second;
  AudioClip* raw = clip.get();
  cache.clips.emplace(path, std::move(clip));
  return raw;
}

int AudioClips::LoadFolder(const std::string& folder) {
  const std::filesystem::path root = Resources::root();
  std::error_code ec;
  std::vector<std::string> paths;
  for (auto it = std::filesystem::recursive_directory_iterator(root / folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& file = it->path();
    if (!it->is_regular_file(ec) || (file.extension() != ".ogg" && file.extension() != ".wav")) continue;
    // Turns <root>/Audio/coin.ogg into "Audio/coin", the same key that Load takes from a template.
    paths.push_back(file.lexically_relative(root).replace_extension().generic_string());
  }
  // Sorted, so clip identities do not depend on the order the disk lists files in.
  std::sort(paths.begin(), paths.end());
  int loaded = 0;
  for (const std::string& path : paths) loaded += Load(path) ? 1 : 0;
  return loaded;
}

std::size_t AudioClips::DecodedBytes() {
  std::size_t total = 0;
  for (const auto& [path, clip] : Cache().clips) total += clip->decodedBytes_;
  return total;
}

void AudioClips::UnloadAll() {
  // Must come before the clips are cleared: destroying an AudioClip does not delete its OpenAL
  // buffer.
  detail::ReleaseClipBuffers();
  ClipCache& cache = Cache();
  cache.clips.clear();
  cache.failed.clear();
}

unsigned AudioClip::Buffer() {
  if (streamed_ || !detail::AudioHasContext()) return 0;
  const std::uint64_t generation = detail::AudioDeviceGeneration();
  // A buffer name means something only on the device that made it. A name from an earlier
  // generation is forgotten without a delete call, since the number could belong to another buffer
  // by now.
  if (buffer_ && bufferGeneration_ == generation) return buffer_;
  buffer_ = 0;
  if (samples_.empty()) {
    // A device after the first: the samples went to the first one's buffer.
    std::vector<std::uint8_t> bytes;
    std::string error;
    DecodedAudio decoded;
    if (!ReadFile(file_, bytes, error) ||
        !DecodeAudio(bytes.data(), bytes.size(), false, kMaxDecodedSeconds, decoded, error)) {
      Log::Error("Audio: " + file_ + ": " + error + "; \"" + path_ + "\" stays silent");
      return 0;
    }
    samples_ = std::move(decoded.samples);
  }
  ALuint b = 0;
  // Clears any error left by earlier calls, so the check below judges alGenBuffers alone.
  alGetError();
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(b, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples_.data(),
               static_cast<ALsizei>(samples_.size() * sizeof(std::int16_t)), frequency_);
  // On failure samples_ is kept, so the next call can try the upload again without reading the
  // file.
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  // OpenAL keeps its own copy: one copy of an effect's samples in memory.
  samples_.clear();
  samples_.shrink_to_fit();
  buffer_ = b;
  bufferGeneration_ = generation;
  return buffer_;
}

void AudioClip::ReleaseBuffer() {
  if (buffer_ && detail::AudioHasContext() && bufferGeneration_ == detail::AudioDeviceGeneration()) {
    alDeleteBuffers(1, &buffer_);
  }
  buffer_ = 0;
}

namespace detail {
void ReleaseClipBuffers() {
  for (auto& [path, clip] : Cache().clips) clip->ReleaseBuffer();
}
}  // namespace detail

bool FieldCodec<AudioClip*>::Read(const nlohmann::json& j, AudioClip*& out, LoadContext& ctx) {
  // Cleared first, so a null or a value of the wrong type leaves no earlier clip in the field.
  out = nullptr;
  if (j.is_null()) return true;
  if (!j.is_string()) return ctx.Fail("expected a clip's resource path, found " + JsonTypeName(j));
  // A missing clip is logged with its path and stays silent; the template still loads.
  out = AudioClips::Load(j.get<std::string>());
  return true;
}

void FieldCodec<AudioClip*>::Write(nlohmann::json& j, const AudioClip* v) {
  if (v) {
    j = v->path();
  } else {
    j = nullptr;
  }
}

}  // namespace engine
