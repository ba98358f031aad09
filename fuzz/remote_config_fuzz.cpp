// Remote configuration replies as a server may send them: read within the service's limits, applied by
// the manager (store copies, bound members of each type, the ad settings record the ad manager reads).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "api/ads/ad_manager.h"
#include "api/remote_config/http_remote_config_service.h"
#include "api/remote_config/remote_config_manager.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/memory_settings_store.h"

namespace {

using namespace API::RemoteConfig;

// The HTTP service with the transfer left out: Fetch hands the body to the service's own reply handling.
class BodyService final : public RemoteConfigService {
 public:
  explicit BodyService(const std::string& body) : body_(body) {}
  void CheckDependencies(std::function<void(bool, const std::string&)> done) override { done(true, ""); }
  void SetDefaults(const std::map<std::string, RemoteData>& defaults, std::function<void()> done) override {
    keys_.clear();
    for (const auto& entry : defaults) keys_.insert(entry.first);
    inner_.SetDefaults(defaults, std::move(done));
  }
  void Fetch(double, std::function<void(bool)> done) override {
    engine::HttpResponse response;
    response.ok = true;
    inner_.TakeReply(response, HttpRemoteConfigService::ReadReply(body_, keys_), done);
  }
  LastFetchStatus lastFetchStatus() const override { return inner_.lastFetchStatus(); }
  void Activate(std::function<void(bool)> done) override { inner_.Activate(std::move(done)); }
  std::vector<std::string> Keys() const override { return inner_.Keys(); }
  ConfigValue GetValue(std::string_view key) const override { return inner_.GetValue(key); }

 private:
  const std::string& body_;
  std::set<std::string, std::less<>> keys_;
  HttpRemoteConfigService inner_{"file:///fuzz/reply.json"};
};

struct Target {
  bool UseRate = false;
  int LevelToRate = 2;
  float Delay = 30;
  std::string Label;
  bool flag = true;
  bool GetFlag() const { return flag; }
  void SetFlag(bool v) { flag = v; }
  static std::vector<RemoteMember> RemoteValues() {
    return {RemoteValueAttribute("use_rate", &Target::UseRate),
            RemoteValueAttribute("level_to_rate", &Target::LevelToRate),
            RemoteValueAttribute("time_delay_show_fly_vehicle", &Target::Delay),
            RemoteValueAttribute("label", &Target::Label),
            RemoteValueAttribute("swap_play_ui_layout", &Target::GetFlag, &Target::SetFlag)};
  }
};

struct Setup {
  engine::MemorySettingsStore store;
  std::string body;
  Setup() {
    engine::Log::SetStderr(false);  // bad replies log lines; libFuzzer's output stays readable
    engine::SettingsStore::SetCurrent(&store);
    RemoteConfigManager::SetServiceFactory([this] { return std::make_unique<BodyService>(body); });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  if (size > HttpRemoteConfigService::kMaxReplyBytes) return -1;  // the client refuses longer replies
  setup.body.assign(reinterpret_cast<const char*>(data), size);
  setup.store.DeleteAll();
  engine::Runtime rt;  // a fresh run: one fetch per manager
  engine::SceneObject* scene = engine::SceneObject::Create("remote");
  scene->AddComponent<API::Ads::AdManager>();
  RemoteConfigManager* manager = scene->AddComponent<RemoteConfigManager>();
  Target target;
  manager->Bind(&target);
  for (int frame = 0; frame < 20 && !manager->IsFetchedDatas(); ++frame) rt.Frame(0.016f);
  if (!manager->IsFetchedDatas()) __builtin_trap();  // the chain stalled
  engine::SceneObject::DestroyImmediate(scene);
  return 0;
}
