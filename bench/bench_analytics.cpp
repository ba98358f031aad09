// Frame cost of one analytics event once the service is ready: FirebaseLogger::LogEvent (subscriber
// event, name normalisation, forward) plus the local service's enqueue. The file and upload work
// runs on the service's writer thread meanwhile. Target: <= 20 us per event.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/analytics/firebase_logger.h"
#include "api/remote_config/remote_config_manager.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace {

using API::LogEvent::FirebaseLogger;
using API::LogEvent::Parameter;
namespace rc = API::RemoteConfig;

// Answers at once: the fetch "fails", so the defaults apply and the logger is released.
class InstantRemoteConfig final : public rc::RemoteConfigService {
 public:
  void CheckDependencies(std::function<void(bool, const std::string&)> done) override { done(true, ""); }
  void SetDefaults(const std::map<std::string, rc::RemoteData>&, std::function<void()> done) override {
    done();
  }
  void Fetch(double, std::function<void(bool)> done) override { done(false); }
  rc::LastFetchStatus lastFetchStatus() const override { return rc::LastFetchStatus::Failure; }
  void Activate(std::function<void(bool)> done) override { done(false); }
  std::vector<std::string> Keys() const override { return {}; }
  rc::ConfigValue GetValue(std::string_view) const override { return {}; }
};

// A scene with a ready logger writing analytics.jsonl into a temporary directory.
class ReadyLogger {
 public:
  explicit ReadyLogger(bool showLog) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    engine::Log::SetStderr(false);
    rc::RemoteConfigManager::SetServiceFactory([] { return std::make_unique<InstantRemoteConfig>(); });
    FirebaseLogger::SetDataDirectory(dir_);
    runtime_ = std::make_unique<engine::Runtime>();
    engine::SceneObject* o = engine::SceneObject::Create("FirebaseLogger");
    logger_ = o->AddComponent<FirebaseLogger>();
    logger_->showLog = showLog;
    logger_->engagementTimes.clear();
    o->AddComponent<rc::RemoteConfigManager>()->showLog = false;
    runtime_->Frame(1.0f / 60.0f);  // the remote configuration starts and completes
    runtime_->Frame(1.0f / 60.0f);  // the logger's set-up routine sees it
  }
  ~ReadyLogger() {
    runtime_.reset();  // the service writes out and joins its thread
    rc::RemoteConfigManager::SetServiceFactory(nullptr);
    FirebaseLogger::SetDataDirectory("");
    engine::Log::SetStderr(true);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  bool ready() const { return logger_->IsFirebaseInited(); }

 private:
  std::string dir_;
  std::unique_ptr<engine::Runtime> runtime_;
  FirebaseLogger* logger_ = nullptr;
};

void BM_LogEventOneParameter(benchmark::State& state) {
  ReadyLogger scene(state.range(0) != 0);
  if (!scene.ready()) {
    state.SkipWithError("the logger did not become ready");
    return;
  }
  const std::string id = "skin_12";
  for (auto _ : state) FirebaseLogger::LogEvent("Use Shop-Item", Parameter("id", id));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogEventOneParameter)->ArgName("showLog")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LogEventAdImpression(benchmark::State& state) {
  ReadyLogger scene(false);
  if (!scene.ready()) {
    state.SkipWithError("the logger did not become ready");
    return;
  }
  for (auto _ : state) {
    FirebaseLogger::LogEvent("ad_impression", {
                                                  Parameter("ad_platform", "mediation"),
                                                  Parameter("ad_source", "AdNetwork"),
                                                  Parameter("ad_unit_name", "a1b2c3d4e5f60718"),
                                                  Parameter("currency", "USD"),
                                                  Parameter("value", 0.00042),
                                                  Parameter("placement", "revive_12"),
                                                  Parameter("country_code", "VN"),
                                                  Parameter("ad_format", "REWARDED"),
                                              });
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogEventAdImpression)->Unit(benchmark::kMicrosecond);

}  // namespace
