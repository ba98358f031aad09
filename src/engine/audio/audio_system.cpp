/*
 * Runs the sound output on OpenAL: device, pool of voices, listener, and the worker thread that
 * decodes streamed clips. Update is the per-frame entry: it checks for a lost device, sends the
 * listener's pose, advances the clocks of playing sources and then brings their voices up to date.
 * A source's clock and its place in the playing list do not depend on having a voice, so it goes
 * on silently without a device or after its voice is taken. Streamed sound circulates as chunks:
 * the worker decodes free ones, SyncVoice queues ready ones and hands back those already played.
 * The state shared by all of it sits in one static object reached through S().
 */
#include "engine/audio/audio_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_decode.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/detail/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace engine {
namespace detail {

// A music stream: the worker decodes into chunks the frame has handed back; the frame queues the ones
// that are ready. Chunk i always goes to buffer i.
struct AudioStream {
  // Four chunks of 8192 frames hold 32768 frames, about 0.74 s at 44100 Hz and normal pitch. The
  // frame loop may stall for roughly that long before a stream runs dry.
  static constexpr int kChunks = 4;
  static constexpr int kChunkFrames = 8192;

  const AudioClip* clip = nullptr;
  bool loop = false;
  double startSeconds = 0;
  std::atomic<bool> cancelled{false};

  // Guards the rings, `frames` and `ended`. The samples in `pcm` are touched without it, because a
  // chunk taken out of a ring belongs to the side that took it until it is put into the other
  // ring.
  std::mutex mutex;
  // Chunk indices: handed to the worker (free) and decoded (ready), each a small ring.
  std::array<int, kChunks> freeRing{}, readyRing{};
  // The next write goes to (head + count) % kChunks: with head 3 and count 2 that is slot 1. Only
  // four chunk indices exist, so neither ring can overflow.
  int freeHead = 0, freeCount = 0, readyHead = 0, readyCount = 0;
  std::array<std::vector<std::int16_t>, kChunks> pcm;
  std::array<int, kChunks> frames{};
  bool ended = false;

  // The worker's own.
  std::unique_ptr<VorbisStream> decoder;
  bool failed = false;
};

struct AudioVoice {
  ALuint source = 0;
  AudioSource* owner = nullptr;
  std::shared_ptr<AudioStream> stream;
  std::array<ALuint, AudioStream::kChunks> buffers{};
};

namespace {

// One background thread serving the streams of all voices. Its mutex covers the list and the flags
// only; each stream has its own lock, so adding a stream never waits for decoding.
struct Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<std::shared_ptr<AudioStream>> streams;
  bool stop = false;
  bool dirty = false;
  std::thread thread;

  void Run() {
    std::vector<std::shared_ptr<AudioStream>> local;
    for (;;) {
      {
        std::unique_lock lock(mutex);
        // `dirty` remembers a wake-up that arrives while the thread is decoding. Without it, that
        // notification would be lost and a handed-back chunk would wait for the next one.
        wake.wait(lock, [&] { return stop || dirty; });
        if (stop) return;
        dirty = false;
        std::erase_if(streams, [](const auto& s) { return s->cancelled.load(); });
        // The copied shared_ptrs keep streams alive while they are filled without the lock, even
        // if their voice lets go of them meanwhile.
        local = streams;
      }
      for (auto& s : local) Fill(*s);
      local.clear();
    }
  }

  // Decodes until no chunk is free or the stream has ended. The decoder is created here on first
  // use, so opening and seeking cost the worker time, not the frame. A stream that fails to open
  // is marked and skipped from then on; its source's clock still runs.
  static void Fill(AudioStream& s) {
    if (s.cancelled.load() || s.failed) return;
    if (!s.decoder) {
      s.decoder = std::make_unique<VorbisStream>();
      std::string error;
      if (!s.decoder->Open(s.clip->encodedBytes(), s.clip->encodedSize(), error)) {
        s.failed = true;
        return;
      }
      if (s.startSeconds > 0) s.decoder->Seek(s.startSeconds);
    }
    for (;;) {
      int chunk = -1;
      {
        std::lock_guard lock(s.mutex);
        if (s.ended || s.freeCount == 0) return;
        chunk = s.freeRing[static_cast<std::size_t>(s.freeHead)];
        s.freeHead = (s.freeHead + 1) % AudioStream::kChunks;
        --s.freeCount;
      }
      auto& pcm = s.pcm[static_cast<std::size_t>(chunk)];
      pcm.resize(static_cast<std::size_t>(AudioStream::kChunkFrames * s.decoder->channels()));
      const int n = s.decoder->Read(pcm.data(), AudioStream::kChunkFrames, s.loop);
      // Held only to publish the result; Read above runs unlocked, so the frame can go on queueing
      // other chunks.
      std::lock_guard lock(s.mutex);
      s.frames[static_cast<std::size_t>(chunk)] = n;
      // A short read means the end or damaged data. Samples that did arrive are still queued, but
      // an empty chunk is not, and it drops out of circulation.
      if (n < AudioStream::kChunkFrames) s.ended = true;
      if (n > 0) {
        s.readyRing[static_cast<std::size_t>((s.readyHead + s.readyCount) % AudioStream::kChunks)] = chunk;
        ++s.readyCount;
      }
    }
  }

  void Add(std::shared_ptr<AudioStream> s) {
    {
      std::lock_guard lock(mutex);
      // The thread starts with the first stream. After Join it is no longer joinable, so the next
      // Add starts a new one.
      if (!thread.joinable()) thread = std::thread([this] { Run(); });
      streams.push_back(std::move(s));
      dirty = true;
    }
    wake.notify_one();
  }
  void Poke() {
    {
      std::lock_guard lock(mutex);
      dirty = true;
    }
    wake.notify_one();
  }
  // Ends the thread and resets the flags so the worker can be used again after the device is
  // reopened. The join comes outside the lock, since Run needs the mutex to see `stop`.
  void Join() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_one();
    if (thread.joinable()) thread.join();
    std::lock_guard lock(mutex);
    streams.clear();
    stop = false;
    dirty = false;
  }
};

using RenderSamplesFn = void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei);
using LoopbackOpenFn = ALCdevice*(ALC_APIENTRY*)(const ALCchar*);

struct State {
  AudioOutput output = AudioOutput::Silent;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  bool canQueryConnected = false;
  bool simulatedLoss = false;
  std::uint64_t generation = 0;
  RenderSamplesFn render = nullptr;
  bool paused = false;
  std::uint64_t startCounter = 0;

  std::vector<std::unique_ptr<AudioVoice>> voices;
  std::vector<AudioVoice*> freeVoices;
  std::vector<AudioSource*> playing;
  std::vector<AudioListener*> listeners;
  Worker worker;
  LogOnce told;

  Vector3 listenerPosition{1e30f, 1e30f, 1e30f};
  Quaternion listenerRotation;

  ~State() { AudioSystem::Close(); }
};

State& S() {
  static State state;
  // Sources that start mid-ride join this list: room for every voice and as many waiting for one.
  static const bool roomy = (state.playing.reserve(2 * AudioSystem::kMaxVoices), true);
  (void)roomy;
  return state;
}

// Writes three floats to `out` and returns it, so the call can stand directly as an OpenAL
// argument. Positions and directions must both pass through here, or they would disagree about the
// sign of z.
ALfloat* AlVector(Vector3 v, ALfloat* out) {
  // Our +Z is forward; OpenAL looks down -Z.
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
  return out;
}

// Silences a voice and cuts its tie to the clip, but leaves the owner's voice_ pointer and the
// free list to the caller. The source must let go of its buffers first, because OpenAL refuses to
// delete a buffer still attached. Poking the worker lets it drop the cancelled stream. A second
// call on the same voice does no harm.
void StopVoice(AudioVoice& v) {
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, 0);
  if (v.stream) {
    v.stream->cancelled.store(true);
    alDeleteBuffers(AudioStream::kChunks, v.buffers.data());
    v.buffers.fill(0);
    v.stream.reset();
    S().worker.Poke();
  }
  v.owner = nullptr;
}

}  // namespace

std::uint64_t AudioDeviceGeneration() { return S().generation; }
bool AudioHasContext() { return S().context != nullptr; }

}  // namespace detail

using detail::S;

// Returns true only when a context is current. Any earlier device is closed first. False also
// covers a Silent request and VL_AUDIO set to "off", which skips the real device but does not
// affect Loopback.
bool AudioSystem::Open(AudioOutput output) {
  Close();
  auto& s = S();
  s.output = output;
  s.simulatedLoss = false;
  if (output == AudioOutput::Silent) return false;
  const char* env = std::getenv("VL_AUDIO");
  const bool off = env && std::string_view(env) == "off";
  std::vector<ALCint> attributes;
  if (output == AudioOutput::Loopback) {
    auto open =
        reinterpret_cast<detail::LoopbackOpenFn>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.render = reinterpret_cast<detail::RenderSamplesFn>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Both extension functions must be present; otherwise the device stays null and the code below
    // ends up silent.
    s.device = open && s.render ? open(nullptr) : nullptr;
    s.loopback = true;
    attributes = {ALC_FORMAT_CHANNELS_SOFT,
                  ALC_STEREO_SOFT,
                  ALC_FORMAT_TYPE_SOFT,
                  ALC_FLOAT_SOFT,
                  ALC_FREQUENCY,
                  kLoopbackRate,
                  0};
  } else if (!off) {
    s.device = alcOpenDevice(nullptr);
  }
  if (s.device) {
    s.context = alcCreateContext(s.device, attributes.empty() ? nullptr : attributes.data());
    if (!s.context || !alcMakeContextCurrent(s.context)) {
      if (s.context) alcDestroyContext(s.context);
      s.context = nullptr;
      alcCloseDevice(s.device);
      s.device = nullptr;
    }
  }
  if (!s.context) {
    s.loopback = false;
    Log::Info("Audio: no sound device; the game is silent");
    return false;
  }
  // Counted only once a context is current, so a failed Open leaves the generation as it was.
  ++s.generation;
  s.canQueryConnected = alcIsExtensionPresent(s.device, "ALC_EXT_disconnect") == ALC_TRUE;
  // Each source picks its own rolloff curve.
  if (alIsExtensionPresent("AL_EXT_source_distance_model")) alEnable(AL_SOURCE_DISTANCE_MODEL);
  // An impossible position makes the next SyncListener see a change and send the pose to the new
  // context.
  s.listenerPosition = Vector3{1e30f, 1e30f, 1e30f};
  // Sources that were playing unheard are heard from here on.
  for (AudioSource* src : s.playing) src->SyncVoice(true);
  return true;
}

// The order matters. Voices stop and their sources are deleted while the context is still current,
// the worker is joined before the clip buffers are released, and the context goes before its
// device. Sources stay in the playing list with their clocks intact, so a later Open can make them
// heard again. Without a context there is nothing to undo.
void AudioSystem::Close() {
  auto& s = S();
  if (!s.context) return;
  for (AudioSource* src : s.playing) src->ReleaseVoice();
  for (auto& v : s.voices) {
    if (v->owner) v->owner->voice_ = nullptr;
    detail::StopVoice(*v);
    alDeleteSources(1, &v->source);
  }
  s.voices.clear();
  s.freeVoices.clear();
  s.worker.Join();
  detail::ReleaseClipBuffers();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s.context);
  alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
  s.loopback = false;
}

bool AudioSystem::IsSilent() { return S().context == nullptr; }
AudioOutput AudioSystem::output() { return S().output; }
bool AudioSystem::IsPaused() { return S().paused; }

// A voice is either owned or in freeVoices, so the difference is the number in use: 10 created
// with 3 free gives 7.
int AudioSystem::VoicesInUse() {
  auto& s = S();
  return static_cast<int>(s.voices.size() - s.freeVoices.size());
}

void AudioSystem::SimulateDeviceLossForTests() { S().simulatedLoss = true; }

// Mixes `frames` stereo frames into the caller's buffer, which needs room for 2 * frames floats.
// Unless a loopback device is open, the buffer is filled with zeros rather than left untouched.
void AudioSystem::Render(float* interleavedStereo, int frames) {
  auto& s = S();
  if (frames <= 0) return;
  if (!s.context || !s.loopback) {
    std::fill(interleavedStereo, interleavedStereo + 2 * static_cast<std::size_t>(frames), 0.0f);
    return;
  }
  s.render(s.device, interleavedStereo, frames);
}

// Keeps the game's pause apart from a source's own: resuming restarts only voices whose source was
// not also paused by Pause(). Sources without a voice still get the flag, as it stops their clock
// in Advance.
void AudioSystem::SetPaused(bool paused) {
  auto& s = S();
  if (s.paused == paused) return;
  s.paused = paused;
  for (AudioSource* src : s.playing) {
    if (src->ignorePause) continue;
    src->systemPaused_ = paused;
    if (!src->voice_) continue;
    if (paused) {
      alSourcePause(src->voice_->source);
    } else if (!src->paused_) {
      alSourcePlay(src->voice_->source);
    }
  }
}

namespace {

bool DeviceLost(detail::State& s) {
  if (s.simulatedLoss) return true;
  if (!s.canQueryConnected) return false;
  // Starts as connected, so a query that writes nothing does not count as a loss.
  ALCint connected = 1;
  alcGetIntegerv(s.device, ALC_CONNECTED, 1, &connected);
  return connected == 0;
}

// Sends the active listener's pose only when it changed. With no listener enabled, OpenAL keeps
// the last pose it was given.
void SyncListener(detail::State& s) {
  AudioListener* l = AudioListener::active();
  if (!l) return;
  Vector3 position, scale;
  Quaternion rotation;
  l->transform().GetWorldPose(position, rotation, scale);
  if (position == s.listenerPosition && rotation == s.listenerRotation) return;
  s.listenerPosition = position;
  s.listenerRotation = rotation;
  ALfloat p[3];
  alListenerfv(AL_POSITION, detail::AlVector(position, p));
  ALfloat orientation[6];
  detail::AlVector(rotation * Vector3::Forward(), orientation);
  // AL_ORIENTATION takes six floats, the forward vector followed by the up vector.
  detail::AlVector(rotation * Vector3::Up(), orientation + 3);
  alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace

// Must run once per frame, since it moves the clocks by the frame's unscaled delta. Only sources
// started under the current runtime advance; others keep their place in the list untouched. After
// a device loss the clocks go on, just without voices.
void AudioSystem::Update() {
  auto& s = S();
  if (s.context && DeviceLost(s)) {
    Log::Warning("Audio: the sound device was lost; the game is silent");
    Close();
  }
  if (s.context) SyncListener(s);
  Runtime* runtime = Runtime::Current();
  const float dt = Time::unscaledDeltaTime();
  // Advancing may stop a source, which leaves the list by swapping the last one in.
  for (std::size_t i = 0; i < s.playing.size();) {
    AudioSource* src = s.playing[i];
    if (src->runtime_ == runtime) {
      src->Advance(dt);
      // With sources A, B, C and A ending at index 0, C moves into slot 0, so the index must stay
      // or C would miss this frame.
      if (i < s.playing.size() && s.playing[i] != src) continue;
      if (src->playing_) src->SyncVoice(false);
    }
    ++i;
  }
}

// ---- AudioSource ----

namespace {}  // namespace

// Hands out a voice: a free one first, then a new one up to kMaxVoices, then one taken from
// another source. Returns null without a context or when nothing can be taken. The caller stores
// the result in its own voice_.
detail::AudioVoice* AudioSystem::AcquireVoice(AudioSource* owner) {
  auto& s = S();
  if (!s.context) return nullptr;
  if (!s.freeVoices.empty()) {
    detail::AudioVoice* v = s.freeVoices.back();
    s.freeVoices.pop_back();
    v->owner = owner;
    return v;
  }
  if (static_cast<int>(s.voices.size()) < AudioSystem::kMaxVoices) {
    ALuint id = 0;
    // Clears any older error, so the check below judges alGenSources alone.
    alGetError();
    alGenSources(1, &id);
    if (alGetError() == AL_NO_ERROR) {
      auto v = std::make_unique<detail::AudioVoice>();
      v->source = id;
      v->owner = owner;
      s.voices.push_back(std::move(v));
      return s.voices.back().get();
    }
  }
  // Every voice is busy: the oldest one-shot gives up its voice and plays on unheard.
  detail::AudioVoice* oldest = nullptr;
  for (auto& v : s.voices) {
    // Looping sounds are never taken from. Among the rest the lowest startOrder_ is the one
    // started longest ago.
    if (v->owner && !v->owner->loop && (!oldest || v->owner->startOrder_ < oldest->owner->startOrder_)) {
      oldest = v.get();
    }
  }
  s.told.Warning("voices", [] {
    return "Audio: more than " + std::to_string(AudioSystem::kMaxVoices) +
           " sounds at once; the oldest one-shot is cut (said once)";
  });
  if (!oldest) return nullptr;
  // The loser's pointer is cleared before the voice changes hands, or two sources would drive it.
  // The voice skips freeVoices because it is reused at once.
  oldest->owner->voice_ = nullptr;
  detail::StopVoice(*oldest);
  oldest->owner = owner;
  return oldest;
}

namespace {

// Values that are not finite become `lo`, so a NaN pitch plays at 0.01 and a NaN volume is silent.
float Clamped(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }

}  // namespace

// The playing list holds raw pointers, so a source must leave it before it is gone.
AudioSource::~AudioSource() { Stop(); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Starts or restarts the clip. A source already playing keeps its place in the list but gets a new
// start order, so it counts as the newest when voices run short. Without a clip, or when not
// active, it stops instead. Starting during the game's pause is allowed: the source is set up but
// stays still until the pause ends.
void AudioSource::Play() {
  auto& s = S();
  if (playing_) {
    ReleaseVoice();
    time = 0;
  }
  if (!clip || !isActiveAndEnabled()) {
    Stop();
    return;
  }
  // Written as a negation so that NaN also falls back to 0, as do negative times and times at or
  // past the end.
  if (!(time >= 0 && time < clip->length())) time = 0;
  clockTime_ = time;
  paused_ = false;
  systemPaused_ = s.paused && !ignorePause;
  startOrder_ = ++s.startCounter;
  runtime_ = Runtime::Current();
  if (!playing_) {
    playing_ = true;
    listIndex_ = static_cast<int>(s.playing.size());
    s.playing.push_back(this);
  }
  SyncVoice(true);
}

// Leaves the playing list in constant time by moving the last entry into the freed slot, so the
// order of the list is not kept.
void AudioSource::Stop() {
  if (!playing_) return;
  ReleaseVoice();
  playing_ = false;
  paused_ = false;
  systemPaused_ = false;
  time = 0;
  clockTime_ = 0;
  auto& list = S().playing;
  const auto i = static_cast<std::size_t>(listIndex_);
  list[i] = list.back();
  // The moved source must learn its new slot. If this source was itself the last one, the line
  // writes its own index, which is then reset to -1 below.
  list[i]->listIndex_ = listIndex_;
  list.pop_back();
  listIndex_ = -1;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (voice_) alSourcePause(voice_->source);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  // While the game's pause still holds, only the flag changes; SetPaused(false) then starts the
  // voice.
  if (voice_ && !systemPaused_) alSourcePlay(voice_->source);
}

// Gives the voice back for reuse. voice_ is cleared first and a null one returns early, so a voice
// cannot enter the free list twice.
void AudioSource::ReleaseVoice() {
  if (!voice_) return;
  detail::AudioVoice* v = voice_;
  voice_ = nullptr;
  detail::StopVoice(*v);
  S().freeVoices.push_back(v);
}

// Moves the clock, whether or not the source is heard. A `time` that differs from clockTime_ was
// set by someone else and is treated as a seek, even while paused. At the end a one-shot stops,
// while a loop wraps: length 2 s, time 1.9 and a step of 0.2 give 2.1, which becomes 0.1.
void AudioSource::Advance(float realDelta) {
  if (!clip) {
    Stop();
    return;
  }
  const float length = clip->length();
  if (time != clockTime_) {
    // Written from outside: a seek.
    if (!(time >= 0 && time < length)) time = 0;
    clockTime_ = time;
    if (voice_ && !voice_->stream) {
      alSourcef(voice_->source, AL_SEC_OFFSET, time);
    } else if (voice_) {
      // The queued chunks belong to the old position, so the stream is dropped and a new one
      // starts decoding at the new time.
      ReleaseVoice();
      SyncVoice(true);
    }
  }
  if (paused_ || systemPaused_) return;
  time += realDelta * Clamped(pitch, 0.01f, 3.0f);
  if (time >= length) {
    if (!loop) {
      Stop();
      return;
    }
    time = length > 0 ? std::fmod(time, length) : 0;
  }
  // Recorded last, or the clock's own step would look like a seek on the next frame.
  clockTime_ = time;
}

// Sends the voice what changed since the last call. Only `force` lets a source without a voice ask
// for one; the per-frame call passes false, so a source that lost its voice does not take
// another's in turn. Play, a stream's seek and Open pass true.
void AudioSource::SyncVoice(bool force) {
  auto& s = S();
  if (!voice_) {
    if (!force || !s.context || !clip) return;
    voice_ = AudioSystem::AcquireVoice(this);
    if (!voice_) return;
    const ALuint id = voice_->source;
    // The voice may still carry another source's settings. These impossible values make the
    // comparisons below fail, so its own are sent.
    appliedGain_ = appliedPitch_ = -1;
    appliedMixerStamp_ = ~0u;
    appliedPosition_ = Vector3{1e30f, 1e30f, 1e30f};
    appliedSpatial_ = {};
    if (clip->streamed()) {
      auto stream = std::make_shared<detail::AudioStream>();
      stream->clip = clip;
      stream->loop = loop;
      // The worker seeks here after opening, so the sound starts where the clock stands.
      stream->startSeconds = time;
      alGenBuffers(detail::AudioStream::kChunks, voice_->buffers.data());
      for (int i = 0; i < detail::AudioStream::kChunks; ++i)
        stream->freeRing[static_cast<std::size_t>(i)] = i;
      stream->freeCount = detail::AudioStream::kChunks;
      alSourcei(id, AL_BUFFER, 0);
      // Looping is left to the decoder. AL_LOOPING on a queue would replay the queued chunks and
      // never report them as processed.
      alSourcei(id, AL_LOOPING, AL_FALSE);
      voice_->stream = stream;
      s.worker.Add(std::move(stream));
    } else {
      const ALuint buffer = clip->Buffer();
      if (!buffer) {
        // No buffer means nothing to hear: the voice goes back to the pool and the source plays on
        // by its clock alone.
        ReleaseVoice();
        return;
      }
      alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
      alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
      alSourcef(id, AL_SEC_OFFSET, time);
    }
  }
  const ALuint id = voice_->source;
  const unsigned stamp = AudioMixerChangeStamp();
  const float v = Clamped(volume, 0, 1);
  // The stamp catches mixer changes anywhere, including in a parent group, without walking the
  // chain each frame.
  if (v != appliedGain_ || stamp != appliedMixerStamp_ || outputAudioMixerGroup != appliedGroup_) {
    appliedGain_ = v;
    appliedMixerStamp_ = stamp;
    appliedGroup_ = outputAudioMixerGroup;
    alSourcef(id, AL_GAIN, v * (outputAudioMixerGroup ? outputAudioMixerGroup->Gain() : 1.0f));
  }
  const float p = Clamped(pitch, 0.01f, 3.0f);
  if (p != appliedPitch_) {
    appliedPitch_ = p;
    alSourcef(id, AL_PITCH, p);
  }
  // The blend is a switch, not a mix: 0.49 plays as 2D and 0.5 as fully positional.
  const Spatial spatial{spatialBlend >= 0.5f, rolloffMode, minDistance, maxDistance, loop};
  if (!(spatial == appliedSpatial_)) {
    appliedSpatial_ = spatial;
    alSourcei(id, AL_SOURCE_RELATIVE, spatial.positional ? AL_FALSE : AL_TRUE);
    if (!voice_->stream) alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (spatial.positional) {
      const float maxD = Clamped(maxDistance, 0.01f, 1e6f);
      if (rolloffMode == AudioRolloffMode::Linear) {
        alSourcei(id, AL_DISTANCE_MODEL, AL_LINEAR_DISTANCE_CLAMPED);
        alSourcef(id, AL_REFERENCE_DISTANCE, Clamped(minDistance, 0, maxD));
      } else {
        // minDistance / distance; a nearer start would make the sound vanish a metre away.
        alSourcei(id, AL_DISTANCE_MODEL, AL_INVERSE_DISTANCE_CLAMPED);
        // With a minimum of 1 m, a sound 4 m away has a gain of 1/4. The upper bound keeps the
        // reference distance from passing the maximum.
        alSourcef(id, AL_REFERENCE_DISTANCE, Clamped(minDistance, 1, maxD));
      }
      alSourcef(id, AL_MAX_DISTANCE, maxD);
      alSourcef(id, AL_ROLLOFF_FACTOR, 1);
      // A spell in 2D leaves the voice at the origin, so the position must be sent again even if
      // the object never moved.
      appliedPosition_ = Vector3{1e30f, 1e30f, 1e30f};
    } else {
      // Relative to the listener, the zero position is the listener itself, so distance has no
      // effect.
      const ALfloat zero[3] = {0, 0, 0};
      alSourcefv(id, AL_POSITION, zero);
    }
  }
  if (spatial.positional) {
    const Vector3 at = transform().position();
    if (!(at == appliedPosition_)) {
      appliedPosition_ = at;
      ALfloat a[3];
      alSourcefv(id, AL_POSITION, detail::AlVector(at, a));
    }
  }
  if (voice_->stream) {
    detail::AudioStream& st = *voice_->stream;
    ALint processed = 0;
    // Played chunks are collected before new ones are queued, because a buffer can be refilled
    // only after it has left the queue.
    alGetSourcei(id, AL_BUFFERS_PROCESSED, &processed);
    bool handedBack = false;
    while (processed-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(id, 1, &b);
      const auto it = std::find(voice_->buffers.begin(), voice_->buffers.end(), b);
      if (it == voice_->buffers.end()) continue;
      std::lock_guard lock(st.mutex);
      st.freeRing[static_cast<std::size_t>((st.freeHead + st.freeCount) % detail::AudioStream::kChunks)] =
          static_cast<int>(it - voice_->buffers.begin());
      ++st.freeCount;
      handedBack = true;
    }
    // One wake-up covers all chunks handed back in this call.
    if (handedBack) s.worker.Poke();
    for (;;) {
      int chunk = -1;
      {
        std::lock_guard lock(st.mutex);
        if (st.readyCount == 0) break;
        chunk = st.readyRing[static_cast<std::size_t>(st.readyHead)];
        st.readyHead = (st.readyHead + 1) % detail::AudioStream::kChunks;
        --st.readyCount;
      }
      const auto c = static_cast<std::size_t>(chunk);
      const ALuint b = voice_->buffers[c];
      // The size is in bytes: a full stereo chunk is 8192 * 2 samples * 2 bytes = 32768. The
      // samples are read without the lock, since the chunk is in neither ring now.
      alBufferData(b, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, st.pcm[c].data(),
                   static_cast<ALsizei>(static_cast<std::size_t>(st.frames[c] * clip->channels()) * 2),
                   clip->frequency());
      alSourceQueueBuffers(id, 1, &b);
    }
  }
  // A stream that ran dry, or a voice just set up: start it when it should be heard.
  if (!paused_ && !systemPaused_) {
    ALint state = 0;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      ALint queued = 0;
      alGetSourcei(id, AL_BUFFERS_QUEUED, &queued);
      // A new stream has nothing queued until the worker delivers, so it starts on a later frame.
      // A plain clip starts only with `force`; otherwise one whose voice finished slightly before
      // the clock would be started again.
      if (queued > 0 && (voice_->stream || force)) alSourcePlay(id);
    }
  }
}

// ---- AudioListener ----

AudioListener* AudioListener::active() {
  auto& list = S().listeners;
  return list.empty() ? nullptr : list.back();
}

void AudioListener::OnEnable() {
  auto& s = S();
  // Removing it first prevents duplicates and moves a listener enabled again to the back, where
  // active() looks.
  std::erase(s.listeners, this);
  s.listeners.push_back(this);
  s.listenerPosition = Vector3{1e30f, 1e30f, 1e30f};
}

void AudioListener::OnDisable() {
  auto& s = S();
  std::erase(s.listeners, this);
  // Another listener may take over now, so the stored position is spoiled to have its pose sent on
  // the next update.
  s.listenerPosition = Vector3{1e30f, 1e30f, 1e30f};
}

AudioListener::~AudioListener() { std::erase(S().listeners, this); }

}  // namespace engine
