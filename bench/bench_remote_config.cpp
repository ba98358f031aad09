// What a remote configuration reply costs the frame loop, worst replies first. The body is read on the
// HTTP worker (BM_ReadReply, off the frame); the frames then take the read reply, activate it, copy it
// into a SQLite store in one batch and set the bound members (BM_ReplyFrames: every frame of that, in
// sum). Target: no frame over 50 ms for any reply the client accepts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "api/remote_config/http_remote_config_service.h"
#include "api/remote_config/remote_config_manager.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/sqlite_settings_store.h"

namespace {

using namespace API::RemoteConfig;
using S = HttpRemoteConfigService;

std::string Repeat(const std::string& part, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += part;
  return out;
}

// Replies as large as the service takes (kMaxReplyBytes), each hostile in its own way.
std::string Body(int kind) {
  const std::size_t budget = S::kMaxReplyBytes - 64;
  std::string body = "{";
  switch (kind) {
    case 0:  // as many keys as fit, each with a number: four store copies per kept key
      for (int i = 0; body.size() < budget; ++i)
        body += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
      break;
    case 1:  // as many texts as the key limit keeps, each as long as the size allows
      for (std::size_t i = 0; i < S::kMaxKeys; ++i) {
        body += "\"text" + std::to_string(i) + "\":\"" + std::string(budget / S::kMaxKeys - 16, 'v') + "\",";
      }
      break;
    case 2:  // one value nested as deep as the size allows
      body += "\"deep\":" + std::string(budget / 2, '[') + std::string(budget / 2, ']') + ",";
      break;
    case 3:  // values just too large, each dropped
      for (int i = 0; body.size() + S::kMaxValueBytes < budget; ++i) {
        body += "\"big" + std::to_string(i) + "\":\"" + std::string(S::kMaxValueBytes + 1, 'x') + "\",";
      }
      break;
  }
  body += "\"use_rate\":true}";
  return body;
}

const char* kKinds[] = {"keys", "texts", "deep", "large"};

struct Tuning {
  bool UseRate = false;
  int Level = 2;
  float Delay = 30;
  std::string Label;
  static std::vector<RemoteMember> RemoteValues() {
    return {RemoteValueAttribute("use_rate", &Tuning::UseRate), RemoteValueAttribute("key1", &Tuning::Level),
            RemoteValueAttribute("key2", &Tuning::Delay), RemoteValueAttribute("text1", &Tuning::Label)};
  }
};

// The HTTP service with the transfer done beforehand: Fetch hands over a reply already read.
class ReadService final : public RemoteConfigService {
 public:
  explicit ReadService(S::Reply reply) : reply_(std::move(reply)) {}
  void CheckDependencies(std::function<void(bool, const std::string&)> done) override {
    inner_.CheckDependencies(std::move(done));
  }
  void SetDefaults(const std::map<std::string, RemoteData>& defaults, std::function<void()> done) override {
    inner_.SetDefaults(defaults, std::move(done));
  }
  void Fetch(double, std::function<void(bool)> done) override {
    engine::HttpResponse ok;
    ok.ok = true;
    inner_.TakeReply(ok, std::move(reply_), done);
  }
  LastFetchStatus lastFetchStatus() const override { return inner_.lastFetchStatus(); }
  void Activate(std::function<void(bool)> done) override { inner_.Activate(std::move(done)); }
  std::vector<std::string> Keys() const override { return inner_.Keys(); }
  ConfigValue GetValue(std::string_view key) const override { return inner_.GetValue(key); }

 private:
  S::Reply reply_;
  HttpRemoteConfigService inner_{"file:///bench/reply.json"};
};

void BM_ReadReply(benchmark::State& state) {
  const std::string body = Body(static_cast<int>(state.range(0)));
  state.SetLabel(kKinds[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(S::ReadReply(body, {"use_rate"}));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

void BM_ReplyFrames(benchmark::State& state) {
  engine::Log::SetStderr(false);
  std::string dir = (std::filesystem::temp_directory_path() / "vl-bench-rc-XXXXXX").string();
  if (!mkdtemp(dir.data())) return state.SkipWithError("no temporary directory");
  auto store = engine::SqliteSettingsStore::Open(dir + "/settings.db");
  if (!store) return state.SkipWithError("cannot open the store");
  engine::SettingsStore::SetCurrent(store.get());
  const std::string body = Body(static_cast<int>(state.range(0)));
  const S::Reply read = S::ReadReply(body, {"use_rate", "key1", "key2", "text1"});
  state.SetLabel(std::string(kKinds[state.range(0)]) + ", " + std::to_string(read.values.size()) + " kept");
  double worstFrameMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto prepared = std::make_shared<S::Reply>(read);  // handed over as the worker hands it: moved
    RemoteConfigManager::SetServiceFactory(
        [prepared] { return std::make_unique<ReadService>(std::move(*prepared)); });
    auto rt = std::make_unique<engine::Runtime>();
    engine::SceneObject* scene = engine::SceneObject::Create("remote");
    RemoteConfigManager* manager = scene->AddComponent<RemoteConfigManager>();
    manager->showLog = false;
    Tuning tuning;
    state.ResumeTiming();
    manager->Bind(&tuning);
    for (int frame = 0; frame < 20 && !manager->IsFetchedDatas(); ++frame) {
      const auto start = std::chrono::steady_clock::now();
      rt->Frame(0.016f);
      worstFrameMs = std::max(
          worstFrameMs,
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.PauseTiming();
    if (!manager->IsFetchedDatas() || !tuning.UseRate) state.SkipWithError("the reply was not applied");
    engine::SceneObject::DestroyImmediate(scene);
    rt.reset();
    state.ResumeTiming();
  }
  state.counters["worst_frame_ms"] = worstFrameMs;
  RemoteConfigManager::SetServiceFactory(nullptr);
  engine::SettingsStore::SetCurrent(nullptr);
  store.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

BENCHMARK(BM_ReadReply)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplyFrames)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
