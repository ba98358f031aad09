// The cost of sound on the game thread: a frame's AudioSystem::Update with 32 effects playing (half of
// them positional and moving), the memory of every effect the game ships decoded, and the start-up
// cost of opening the output and loading those effects. Mixing itself runs on OpenAL's own thread
// with a device; the loopback output here mixes only when asked, so it is not in these figures.
#include <benchmark/benchmark.h>

#include <algorithm>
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
