/*
 * Binds object members to remote keys and updates them after a fetch. BindTarget loads each member
 * from its stored copy, records the result as the default and calls Init. From there a chain of
 * callbacks runs through OnDependenciesChecked, SetDefaults, Fetch, OnFetched and Activate to
 * Apply, which stores the values and writes them to the bound members. The stored copies are what
 * a later bind starts from. The callbacks hold a Ref to the manager and stop once it is gone.
 */
#include "api/remote_config/remote_config_manager.h"

#include "api/ads/ad_manager.h"
#include "engine/core/scene_query.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "api/remote_config/http_remote_config_service.h"
#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/store/settings_store.h"
#include "kodo/core/kodo_logger.h"
#include "kodo/settings/settings_store_extension.h"

namespace API::RemoteConfig {
namespace {

constexpr char kPrefix[] = "[RemoteConfigs] ";
constexpr char kAdSettingsStoreKey[] = "Settings";
constexpr char kAddressStoreKey[] = "remote_config_url";

// Built at first use and shared by all managers, so a factory can be set before a manager exists.
// A manager that already has its service keeps it.
RemoteConfigManager::ServiceFactory& Factory() {
  static RemoteConfigManager::ServiceFactory factory;
  return factory;
}

std::optional<std::string>& AddressOverride() {
  static std::optional<std::string> address;
  return address;
}

std::unique_ptr<RemoteConfigService> MakeService() {
  // A factory wins over both addresses. An override holding empty text still beats the stored
  // address, and with no address the HTTP service fails its fetches.
  if (Factory()) return Factory()();
  const std::optional<std::string>& override = AddressOverride();
  const std::string address =
      override ? *override : engine::SettingsStore::Current().GetString(kAddressStoreKey);
  return std::make_unique<HttpRemoteConfigService>(address);
}

// The values listed in the log after a fetch; the rest are counted.
constexpr std::size_t kLoggedValues = 32;

std::string Quoted(const std::string& text) { return "\"" + LogText(text) + "\""; }

// The stored name includes the type: "use_rate" as a bool is read from "use_rate_remote_bool". The
// suffixes must match those written by StoreCopies.
RemoteData StoredCopy(const std::string& key, const RemoteData& current) {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  switch (TypeOf(current)) {
    case RemoteType::Bool:
      return KodoExtension::SettingsStoreExtension::GetBool(key + "_remote_bool", std::get<bool>(current));
    case RemoteType::Int:
      return store.GetInt(key + "_remote_int", std::get<int>(current));
    case RemoteType::Float:
      return store.GetFloat(key + "_remote_float", std::get<float>(current));
    case RemoteType::String:
      return store.GetString(key + "_remote_string", "");
  }
  return current;
}

}  // namespace

void RemoteConfigManager::SetServiceFactory(ServiceFactory factory) { Factory() = std::move(factory); }

void RemoteConfigManager::SetAddressOverride(std::optional<std::string> url) {
  AddressOverride() = std::move(url);
}

void RemoteConfigManager::LogLine(const std::string& text) const {
  if (showLog)
    KodoExtension::KodoLogger::Log(kPrefix + text, engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f));
}

void RemoteConfigManager::OnFirstFrame() {
  if (autoInit) Init();
}

void RemoteConfigManager::BindTarget(void* object, std::type_index type, engine::InstanceId id,
                                     std::vector<RemoteMember> members) {
  if (!object) {
    engine::Log::Error("RemoteConfigManager: Bind was given no object");
    return;
  }
  // The object arrives as void*, so the recorded owner is what shows here that a member's
  // accessors fit it. Mismatches are removed and the remaining members are still bound.
  std::erase_if(members, [&](const RemoteMember& m) {
    if (m.owner == type) return false;
    engine::Log::Error("RemoteConfigManager: remote member \"" + m.Key + "\" of " + type.name() +
                       " is declared for another class (" + m.owner.name() +
                       "); name the bound class: RemoteValueAttribute<T>(...). Not bound");
    return true;
  });
  // Fields go before properties, each group in declared order. Apply walks the same list, so a
  // property setter runs after the fields have been handled.
  std::stable_partition(members.begin(), members.end(), [](const RemoteMember& m) { return !m.isProperty; });

  // The default is read back from the member, so it is the value the member really holds after its
  // setter ran.
  for (const RemoteMember& m : members) {
    m.set(object, StoredCopy(m.Key, m.get(object)));
    AddDefault(m.Key, m.get(object));
  }
  // Saved before Init, because a service that answers at once would reach Apply within this call.
  bindingTargets.push_back({object, id, std::move(members)});
  Init();
}

void RemoteConfigManager::AddDefault(const std::string& key, RemoteData data) {
  // The first registration of a key wins; a second object bound to that key still loads its own
  // member but does not change the default.
  if (defaults.count(key)) return;
  LogLine("Add default - saved value: " + key + " -- " + LogText(ToText(data)));
  defaults.emplace(key, std::move(data));
}

void RemoteConfigManager::Init() {
  // The service is made once and kept. Later calls repeat only the dependency check, and their
  // chain ends in OnDependenciesChecked.
  if (!service_) service_ = MakeService();
  if (!service_) {
    engine::Log::Error("RemoteConfigManager: the service factory made no service; remote values stay local");
    return;
  }
  engine::Ref<RemoteConfigManager> self(this);
  service_->CheckDependencies([self](bool available, const std::string& why) {
    if (RemoteConfigManager* m = self.Get()) m->OnDependenciesChecked(available, why);
  });
}

std::string RemoteConfigManager::AdSettingsKey() const {
  if (const auto* ads = engine::FindObjectOfType<Ads::AdManager>(true)) return ads->Configs().RemoteConfigKey;
  return adSettingsKey;
}

void RemoteConfigManager::OnDependenciesChecked(bool available, const std::string& why) {
  if (!available) {
    engine::Log::Error("RemoteConfigManager: the remote configuration service is unavailable (" + why +
                       "); remote values will not be fetched this run");
    return;
  }
  // The chain that registered the ad settings is the one that fetches; later ones end here.
  const std::string adKey = AdSettingsKey();
  if (defaults.count(adKey)) return;
  // Added before SetDefaults so that the service knows the key as a default; the HTTP service
  // keeps such keys first when a reply holds too many.
  defaults.emplace(adKey, engine::SettingsStore::Current().GetString(kAdSettingsStoreKey, ""));
  for (const auto& [key, value] : defaults) LogLine("Init default: " + key + " -- " + LogText(ToText(value)));

  engine::Ref<RemoteConfigManager> self(this);
  service_->SetDefaults(defaults, [self] {
    RemoteConfigManager* m = self.Get();
    if (!m) return;
    // A cache time of 0 asks for a new request. The result flag is ignored because OnFetched reads
    // lastFetchStatus instead.
    m->service_->Fetch(0, [self](bool) {
      if (RemoteConfigManager* again = self.Get()) again->OnFetched();
    });
  });
}

// A failed fetch also ends in Apply, so OnFetchComplete still fires and code waiting for
// isFetchedDatas_ is not held up.
void RemoteConfigManager::OnFetched() {
  if (service_->lastFetchStatus() != LastFetchStatus::Success) {
    Apply();  // what is active (or the defaults) serves this run
    return;
  }
  engine::Ref<RemoteConfigManager> self(this);
  service_->Activate([self](bool) {
    if (RemoteConfigManager* m = self.Get()) m->Apply();
  });
}

// Member types are not known here, so a copy is written for each type the text converts to. "1" is
// stored as string, float, int and bool, but "2.5" only as string and float; copies of the other
// types stay as they were.
void RemoteConfigManager::StoreCopies(const std::string& key, const ConfigValue& value) const {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  store.SetString(key + "_remote_string", value.StringValue());
  if (const auto d = value.AsDouble(); d && std::isfinite(static_cast<float>(*d))) {
    store.SetFloat(key + "_remote_float", static_cast<float>(*d));
  }
  if (const auto l = value.AsLong(); l && *l >= INT_MIN && *l <= INT_MAX) {
    store.SetInt(key + "_remote_int", static_cast<int>(*l));
  }
  if (const auto b = value.AsBool()) KodoExtension::SettingsStoreExtension::SetBool(key + "_remote_bool", *b);
}

void RemoteConfigManager::Apply() {
  const std::vector<std::string> keys = service_->Keys();
  LogLine("==========> Remote config values (" + std::to_string(keys.size()) + ")");
  {
    engine::SettingsStore::Batch batch(engine::SettingsStore::Current());  // one commit, not one per row
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const ConfigValue value = service_->GetValue(keys[i]);
      if (i < kLoggedValues) LogLine(LogText(keys[i]) + ": " + LogText(value.StringValue()));
      StoreCopies(keys[i], value);
    }
  }
  if (keys.size() > kLoggedValues)
    LogLine("... and " + std::to_string(keys.size() - kLoggedValues) + " more");
  LogLine("<==========================================");

  // Members take their values from the service, not from the copies just stored. Targets that are
  // gone are skipped but stay in the list.
  for (const BindingTarget& target : bindingTargets) {
    if (!target.alive()) continue;
    for (const RemoteMember& m : target.members) {
      if (std::optional<RemoteData> value = GetValue(m.type, m.Key)) {
        m.set(target.object, *value);
      } else {
        engine::Log::Error("RemoteConfigManager: remote value of \"" + m.Key + "\" " +
                           Quoted(service_->GetValue(m.Key).StringValue()) + " is not a " +
                           std::string(RemoteTypeName(m.type)) + "; the member keeps " +
                           Quoted(ToText(m.get(target.object))));
      }
    }
  }
  // Listeners run before the flag is set, so code that polls the flag finds their work done.
  OnFetchComplete.Invoke();
  isFetchedDatas_ = true;
}

// Numbers are checked against the narrower type: 3000000000 exceeds INT_MAX and fails as Int, and
// 1e300 is finite as a double but not as a float, so it fails as Float. String cannot fail once a
// service exists.
std::optional<RemoteData> RemoteConfigManager::GetValue(RemoteType type, const std::string& key) const {
  if (!service_) return std::nullopt;
  const ConfigValue value = service_->GetValue(key);
  switch (type) {
    case RemoteType::Bool:
      if (const auto b = value.AsBool()) return RemoteData(*b);
      break;
    case RemoteType::Int:
      if (const auto l = value.AsLong(); l && *l >= INT_MIN && *l <= INT_MAX)
        return RemoteData(static_cast<int>(*l));
      break;
    case RemoteType::Float:
      if (const auto d = value.AsDouble(); d && std::isfinite(static_cast<float>(*d))) {
        return RemoteData(static_cast<float>(*d));
      }
      break;
    case RemoteType::String:
      return RemoteData(value.StringValue());
  }
  return std::nullopt;
}

}  // namespace API::RemoteConfig
