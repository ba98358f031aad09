#include "game/install.h"

#include "api/install.h"
#include "engine/assets/type_registry.h"
#include "game/datas/register_data_types.h"
#include "game/managers/app_remote_datas_s.h"
#include "game/managers/data_manager_s.h"
#include "kodo/install.h"

namespace Game {

void Install() {
  KodoExtension::Install();
  API::RegisterTypes();
  RegisterGameDataTypes();
  engine::TypeRegistry::RegisterComponent<DataManagerS>("DataManagerS");
  engine::TypeRegistry::RegisterComponent<AppRemoteDatasS>("AppRemoteDatasS");
}

}  // namespace Game
