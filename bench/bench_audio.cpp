// The cost of sound on the game thread: a frame's AudioSystem::Update with 32 effects playing (half of
// them positional and moving); a whole frame with 32 effects kept playing through the audio manager
// (its one-shots started, finished and recycled; /0 is the same frame without sound); the memory of every
// effect the game ships decoded, and the start-up cost of opening the output and loading those effects.
// Mixing itself runs on OpenAL's own thread with a device; the loopback output here mixes only when asked, so
// it is not in these figures.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "kodo/audio/audio_manager.h"

namespace {

// Every effect under <assets>/Audio (music lives in Audio/Music and is streamed).
std::vector<std::string> EffectPaths() {
  std::vector<std::string> paths;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(engine::Resources::root() + "/Audio", ec)) {
    if (e.is_regular_file() && (e.path().extension() == ".ogg" || e.path().extension() == ".wav")) {
      paths.push_back("Audio/" + e.path().stem().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<engine::AudioClip*> LoadEffects() {
  std::vector<engine::AudioClip*> clips;
  for (const auto& p : EffectPaths()) {
    if (auto* c = engine::AudioClips::Load(p)) clips.push_back(c);
  }
  return clips;
}

void BM_AudioUpdate32Effects(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::AudioSystem::Open(engine::AudioOutput::Loopback);
  {
    engine::Runtime runtime;
    std::vector<engine::AudioClip*> clips = LoadEffects();
    if (clips.empty()) {
      state.SkipWithError("no effects under <assets>/Audio");
      engine::AudioSystem::Close();
      return;
    }
    engine::SceneObject::Create("Camera")->AddComponent<engine::AudioListener>();
    std::vector<engine::AudioSource*> sources;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
      auto* o = engine::SceneObject::Create("Effect");
      auto* s = o->AddComponent<engine::AudioSource>();
      s->clip = clips[static_cast<std::size_t>(i) % clips.size()];
      s->loop = true;
      s->spatialBlend = i % 2 ? 1.0f : 0.0f;
      s->maxDistance = 50;
      s->Play();
      sources.push_back(s);
    }
    float t = 0;
    std::vector<float> mix(2 * 800);
    for (auto _ : state) {
      t += 1.0f / 60;
      for (int i = 1; i < n; i += 2) {
        sources[static_cast<std::size_t>(i)]->transform().SetPosition(
            engine::Vector3{t, 0, static_cast<float>(i)});
      }
      engine::AudioSystem::Update();
      state.PauseTiming();
      // Keeps the loopback device's queues moving as a real device would.
      engine::AudioSystem::Render(mix.data(), 800);
      state.ResumeTiming();
    }
    int audible = 0;
    for (auto* s : sources) audible += s->isAudible() ? 1 : 0;
    state.counters["audible"] = audible;
  }
  engine::AudioSystem::Close();
  engine::AudioClips::UnloadAll();
}
BENCHMARK(BM_AudioUpdate32Effects)->Arg(0)->Arg(32)->Unit(benchmark::kMicrosecond);

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game thread's frame with `n` effects sounding, played as the game plays them: PlaySFX and, every
// other one, Play3DSFX around the listener; each that ends is replaced in the frame it is missed.
// Timed: the runtime's frame (the manager's routines and recycling, AudioSystem::Update) and the calls
// that start effects, as this thread's CPU time.
void BM_AudioManager32Effects(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::AudioSystem::Open(engine::AudioOutput::Loopback);
  {
    engine::Runtime runtime;
    std::vector<engine::AudioClip*> clips = LoadEffects();
    clips.erase(std::remove_if(clips.begin(), clips.end(),
                               [](engine::AudioClip* c) { return c->path() == "Audio/cycling_loop"; }),
                clips.end());
    if (clips.empty()) {
      state.SkipWithError("no effects under <assets>/Audio");
      engine::AudioSystem::Close();
      return;
    }
    engine::SceneObject::Create("Camera")->AddComponent<engine::AudioListener>();
    auto* audio = engine::SceneObject::Create("Audio")->AddComponent<KodoExtension::Audio::AudioManager>();
    audio->mainMixer = engine::AssetRef<engine::AudioMixer>("Audio/MainMixer");
    audio->audioItemTemplate = engine::AssetRef<KodoExtension::Audio::AudioItem>("Prefabs/Audio Item");
    constexpr float kFrame = 1.0f / 60;
    runtime.Frame(kFrame);
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    // When each effect started ends, by the frames' clock: one that has ended is replaced.
    std::vector<double> ends;
    ends.reserve(n);
    double now = 0;
    std::size_t next = 0;
    int started = 0;
    auto topUp = [&] {
      ends.erase(std::remove_if(ends.begin(), ends.end(), [&](double e) { return e <= now; }), ends.end());
      while (ends.size() < n) {
        engine::AudioClip* clip = clips[next++ % clips.size()];
        if (next % 2) {
          audio->PlaySFX(clip);
        } else {
          const float a = static_cast<float>(next) * 0.7f;
          audio->Play3DSFX(clip, engine::Vector3{10 * std::cos(a), 0, 10 * std::sin(a)}, 40,
                           engine::AudioRolloffMode::Linear);
        }
        ends.push_back(now + clip->length());
        ++started;
      }
      now += kFrame;
    };
    std::vector<float> mix(2 * 800);
    // Warm: every player of the pool made, every routine frame pooled.
    for (int i = 0; i < 600; ++i) {
      topUp();
      runtime.Frame(kFrame);
      engine::AudioSystem::Render(mix.data(), 800);
    }
    double sounding = 0, frames = 0;
    started = 0;
    for (auto _ : state) {
      const double t0 = ThreadSeconds();
      topUp();
      runtime.Frame(kFrame);
      const double t1 = ThreadSeconds();
      state.SetIterationTime(t1 - t0);
      sounding += engine::AudioSystem::VoicesInUse();
      frames += 1;
      // Keeps the loopback device's queues moving as a real device would; not the game thread's work.
      engine::AudioSystem::Render(mix.data(), 800);
    }
    state.counters["sounding"] = frames > 0 ? sounding / frames : 0;
    state.counters["startedPerFrame"] = frames > 0 ? started / frames : 0;
  }
  engine::AudioSystem::Close();
  engine::AudioClips::UnloadAll();
}
BENCHMARK(BM_AudioManager32Effects)->Arg(0)->Arg(32)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AudioDecodedEffectsBytes(benchmark::State& state) {
  engine::Log::SetStderr(false);
  std::size_t bytes = 0;
  std::size_t count = 0;
  for (auto _ : state) {
    engine::AudioClips::UnloadAll();
    count = LoadEffects().size();
    bytes = engine::AudioClips::DecodedBytes();
  }
  state.counters["effects"] = static_cast<double>(count);
  state.counters["decodedMB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  engine::AudioClips::UnloadAll();
}
BENCHMARK(BM_AudioDecodedEffectsBytes)->Iterations(3)->Unit(benchmark::kMillisecond);

// Start-up: the output opened and every effect loaded and uploaded, as the first frames do.
void BM_AudioStartUp(benchmark::State& state) {
  engine::Log::SetStderr(false);
  const auto output = static_cast<engine::AudioOutput>(state.range(0));
  bool silent = true;
  for (auto _ : state) {
    engine::AudioSystem::Open(output);
    for (auto* c : LoadEffects()) c->Buffer();
    state.PauseTiming();
    silent = engine::AudioSystem::IsSilent();
    engine::AudioSystem::Close();
    engine::AudioClips::UnloadAll();
    state.ResumeTiming();
  }
  state.counters["silent"] = silent ? 1 : 0;
}
BENCHMARK(BM_AudioStartUp)
    ->Arg(static_cast<int>(engine::AudioOutput::Device))
    ->Arg(static_cast<int>(engine::AudioOutput::Loopback))
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
