#pragma once
// A scene singleton that registers the "use_rate" key with the authored manager at its set-up.
#include <vector>

#include "api/remote_config/remote_config_manager.h"
#include "api/remote_config/remote_value_attribute.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "kodo/core/singleton.h"

namespace API::RemoteConfig {

class ApiRemoteData : public KodoExtension::Singleton<ApiRemoteData> {
 public:
  engine::Ref<RemoteConfigManager> remoteManager;
  bool UseRate = false;

  static std::vector<RemoteMember> RemoteValues() {
    return {RemoteValueAttribute("use_rate", &ApiRemoteData::UseRate)};
  }

  void SetUp() override;

  static void Reflect(engine::TypeBuilder<ApiRemoteData>& t) {
    t.Field("remoteManager", &ApiRemoteData::remoteManager);
  }
};

}  // namespace API::RemoteConfig
