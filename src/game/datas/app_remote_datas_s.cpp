#include "game/datas/app_remote_datas_s.h"

#include "api/remote_config/remote_config_manager.h"
#include "engine/core/scene_query.h"

void AppRemoteDatasS::SetUp() {
  // The manager may not have registered yet in this creation step: look in the scene instead.
  if (auto* manager = engine::FindObjectOfType<API::RemoteConfig::RemoteConfigManager>()) manager->Bind(this);
}
