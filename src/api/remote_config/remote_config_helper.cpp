/*
 * Sends each typed getter through Read, which asks the scene's manager for a converted value and
 * unpacks it as V. A getter must pair V with the matching RemoteType, such as int with
 * RemoteType::Int, because std::get throws on a mismatch.
 */
#include "api/remote_config/remote_config_helper.h"

#include <optional>

#include "api/remote_config/remote_config_manager.h"
#include "engine/core/log.h"

namespace API::RemoteConfig {
namespace {

template <class V>
V Read(RemoteType type, const std::string& key) {
  RemoteConfigManager* manager = RemoteConfigManager::Ins();
  if (!manager || !manager->service()) {
    engine::Log::Error("RemoteConfigHelper: no remote configuration service yet; \"" + key +
                       "\" reads as empty");
    return V{};
  }
  // Empty text converts to false or to an empty string but not to a number, so only GetInt and
  // GetFloat log an error for it.
  const std::optional<RemoteData> value = manager->GetValue(type, key);
  if (!value) {
    engine::Log::Error("RemoteConfigHelper: the value of \"" + key + "\" is not a " +
                       std::string(RemoteTypeName(type)) + "; reads as empty");
    return V{};
  }
  return std::get<V>(*value);
}

}  // namespace

bool RemoteConfigHelper::GetBool(const std::string& key) { return Read<bool>(RemoteType::Bool, key); }
int RemoteConfigHelper::GetInt(const std::string& key) { return Read<int>(RemoteType::Int, key); }
float RemoteConfigHelper::GetFloat(const std::string& key) { return Read<float>(RemoteType::Float, key); }
std::string RemoteConfigHelper::GetString(const std::string& key) {
  return Read<std::string>(RemoteType::String, key);
}

}  // namespace API::RemoteConfig
