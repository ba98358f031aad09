/*
 * Hands this component to the authored manager's Bind at set-up, or logs an error when no manager
 * is set.
 */
#include "api/remote_config/api_remote_data.h"

#include "engine/core/log.h"

namespace API::RemoteConfig {

void ApiRemoteData::SetUp() {
  if (RemoteConfigManager* manager = remoteManager.Get()) {
    manager->Bind(this);
  } else {
    engine::Log::Error("ApiRemoteData on \"" + name() + "\": remoteManager is not set; UseRate stays local");
  }
}

}  // namespace API::RemoteConfig
