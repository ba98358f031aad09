#pragma once
// Fetches the remote configuration once per run and pushes it into the marked members of bound
// objects; keeps the last values in the settings store (key + "_remote_string/_float/_int/_bool")
// so that members start from them at the next run. Owns the service, created at the first Init.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "api/remote_config/remote_config_service.h"
#include "api/remote_config/remote_data.h"
#include "api/remote_config/remote_value_attribute.h"
#include "engine/assets/type_registry.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "kodo/core/singleton.h"

namespace API::RemoteConfig {

class RemoteConfigManager : public KodoExtension::Singleton<RemoteConfigManager> {
 public:
  /// A bound object. Objects that are engine::Objects are checked by id and skipped once destroyed;
  /// other targets must outlive the manager.
  struct BindingTarget {
    void* object = nullptr;
    engine::InstanceId objectId = 0;
    std::vector<RemoteMember> members;  // fields, then properties
    bool alive() const { return objectId == 0 || engine::Object::Find(objectId) != nullptr; }
  };

  bool showLog = true;
  bool autoInit = true;
  /// The in-app defaults handed to the service; the first registration of a key wins.
  std::map<std::string, RemoteData> defaults;
  std::vector<BindingTarget> bindingTargets;
  /// The remote key of the ad settings (JSON), registered with the text stored under "Settings":
  /// the ad manager's RemoteConfigKey, or this when the scene has no ad manager.
  std::string adSettingsKey = "test_android";
  std::string AdSettingsKey() const;

  /// Raised after a fetch has been applied, before IsFetchedDatas turns true.
  static inline engine::Event<> OnFetchComplete;

  bool IsFetchedDatas() const { return isFetchedDatas_; }

  /// Registers `target` (T lists its members in a static RemoteValues()), starts its members from
  /// their stored copies, registers them as defaults, then Init().
  template <class T>
  void Bind(T* target);
  /// Starts the initialisation chain; only the first chain of a run fetches.
  void Init();
  void AddDefault(const std::string& key, RemoteData data);
  /// The service's value for `key` as `type`; none without a service or when it does not convert.
  std::optional<RemoteData> GetValue(RemoteType type, const std::string& key) const;
  /// Null before the first Init.
  RemoteConfigService* service() const { return service_.get(); }

  using ServiceFactory = std::function<std::unique_ptr<RemoteConfigService>()>;
  /// Replaces how the service is made (tests); nullptr restores the HTTP service.
  static void SetServiceFactory(ServiceFactory factory);
  /// The address the HTTP service fetches from instead of the stored "remote_config_url"
  /// (empty: none); std::nullopt goes back to the stored one.
  static void SetAddressOverride(std::optional<std::string> url);

  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<RemoteConfigManager>& t) {
    t.Field("showLog", &RemoteConfigManager::showLog).Field("autoInit", &RemoteConfigManager::autoInit);
  }

 private:
  void BindTarget(void* object, std::type_index type, engine::InstanceId id,
                  std::vector<RemoteMember> members);
  void OnDependenciesChecked(bool available, const std::string& why);
  void OnFetched();
  void Apply();
  void StoreCopies(const std::string& key, const ConfigValue& value) const;
  void LogLine(const std::string& text) const;

  std::unique_ptr<RemoteConfigService> service_;
  bool isFetchedDatas_ = false;
};

template <class T>
void RemoteConfigManager::Bind(T* target) {
  static_assert(
      requires {
        { T::RemoteValues() } -> std::convertible_to<std::vector<RemoteMember>>;
      },
      "a bound class lists its remote members in static RemoteValues()");
  engine::InstanceId id = 0;
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    if (target) id = static_cast<const engine::Object*>(target)->GetInstanceID();
  }
  BindTarget(static_cast<void*>(target), typeid(T), id,
             target ? T::RemoteValues() : std::vector<RemoteMember>{});
}

}  // namespace API::RemoteConfig
