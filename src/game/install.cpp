#include "game/install.h"

#include "api/gui/loading_gui.h"
#include "api/install.h"
#include "engine/assets/type_registry.h"
#include "engine/input/register_input_types.h"
#include "engine/physics/register_physics_types.h"
#include "engine/ui/register_ui_types.h"
#include "game/booster/booster_manager_s.h"
#include "game/camera/virtual_camera_controller_s.h"
#include "game/datas/register_data_types.h"
#include "game/gui/currency_gui_s.h"
#include "game/gui/load_world_gui_s.h"
#include "game/gui/name_gui.h"
#include "game/gui/new_land_gui_s.h"
#include "game/gui/play_gui_s.h"
#include "game/managers/app_manager_s.h"
#include "game/managers/app_remote_datas_s.h"
#include "game/managers/data_manager_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "game/stage/check_point_s.h"
#include "game/stage/stage_manager_s.h"
#include "game/widgets/time_counter_s.h"
#include "kodo/audio/audio_manager.h"
#include "kodo/install.h"

namespace Game {

void Install() {
  engine::ui::RegisterTypes();
  engine::RegisterInputTypes();
  engine::RegisterPhysicsTypes();
  KodoExtension::Install();
  API::RegisterTypes();
  RegisterGameDataTypes();
  engine::TypeRegistry::RegisterComponent<DataManagerS>("DataManagerS");
  engine::TypeRegistry::RegisterComponent<AppRemoteDatasS>("AppRemoteDatasS");
  engine::TypeRegistry::RegisterComponent<GameplayManagerS>("GameplayManagerS");
  engine::TypeRegistry::RegisterComponent<PlayerS>("PlayerS");
  engine::TypeRegistry::RegisterComponent<CheckPointS>("CheckPointS");
  engine::TypeRegistry::RegisterComponent<StageManagerS>("StageManagerS");
  engine::TypeRegistry::RegisterComponent<BoosterManagerS>("BoosterManagerS");
  engine::TypeRegistry::RegisterComponent<VirtualCameraControllerS>("VirtualCameraControllerS");
  engine::TypeRegistry::RegisterComponent<KodoExtension::Audio::AudioManager>("AudioManager");
  engine::TypeRegistry::RegisterComponent<AppManagerS>("AppManagerS");
  engine::TypeRegistry::RegisterComponent<API::LoadingGUI>("LoadingGUI");
  engine::TypeRegistry::RegisterComponent<NameGUI>("NameGUI");
  engine::TypeRegistry::RegisterComponent<LoadWorldGUIS>("LoadWorldGUIS");
  engine::TypeRegistry::RegisterComponent<NewLandGUIS>("NewLandGUIS");
  engine::TypeRegistry::RegisterComponent<PlayGUIS>("PlayGUIS");
  engine::TypeRegistry::RegisterComponent<CurrencyGUIS>("CurrencyGUIS");
  engine::TypeRegistry::RegisterComponent<TimeCounterS>("TimeCounterS");
}

}  // namespace Game
