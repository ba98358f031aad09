/*
 * Ties four component types to the names that templates use for them; each string is the lookup
 * key, so changing one breaks the templates that name it.
 */
#include "api/install.h"

#include "api/ads/ad_manager.h"
#include "api/analytics/firebase_logger.h"
#include "api/remote_config/api_remote_data.h"
#include "api/remote_config/remote_config_manager.h"
#include "engine/assets/type_registry.h"

namespace API {

void RegisterTypes() {
  using engine::TypeRegistry;
  TypeRegistry::RegisterComponent<RemoteConfig::RemoteConfigManager>("RemoteConfigManager");
  TypeRegistry::RegisterComponent<RemoteConfig::ApiRemoteData>("ApiRemoteData");
  TypeRegistry::RegisterComponent<LogEvent::FirebaseLogger>("FirebaseLogger");
  TypeRegistry::RegisterComponent<Ads::AdManager>("AdManager");
}

}  // namespace API
