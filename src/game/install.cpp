/*
 * Fills the type registry with pairs of a string and the C++ class it stands for. Install runs
 * straight through in layers: engine modules, the shared layers above them, game groups that have
 * a registration function of their own, then a flat list of single classes. Nothing is returned or
 * checked here and the file keeps no state, so the effect lies wholly in what the called functions
 * set up.
 */
#include "game/install.h"

#include "api/gui/loading_gui.h"
#include "api/install.h"
#include "engine/anim/register_anim_types.h"
#include "engine/assets/type_registry.h"
#include "engine/audio/register_audio_types.h"
#include "engine/camera/register_camera_types.h"
#include "engine/input/register_input_types.h"
#include "engine/navigation/register_navigation_types.h"
#include "engine/particles/register_particle_types.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/register_render_types.h"
#include "engine/ui/register_ui_types.h"
#include "game/booster/booster_button_s.h"
#include "game/booster/booster_count_down_s.h"
#include "game/booster/booster_manager_s.h"
#include "game/booster/register_booster_types.h"
#include "game/bot/skater_bot.h"
#include "game/bot/skater_bot_manager.h"
#include "game/camera/camera_rotator_s.h"
#include "game/camera/follow_camera_object_s.h"
#include "game/camera/virtual_camera_controller_s.h"
#include "game/character/register_character_types.h"
#include "game/datas/app_remote_datas_s.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/register_data_types.h"
#include "game/gui/app_manager_s.h"
#include "game/gui/clear_stage_gui_s.h"
#include "game/gui/currency_gui_s.h"
#include "game/gui/gift_gui_s.h"
#include "game/gui/load_world_gui_s.h"
#include "game/gui/name_gui.h"
#include "game/gui/new_land_gui_s.h"
#include "game/gui/play/register_play_types.h"
#include "game/gui/play_gui_s.h"
#include "game/gui/player_feedback_s.h"
#include "game/gui/restart_game_gui_s.h"
#include "game/gui/rip_gui_s.h"
#include "game/gui/save_notice_s.h"
#include "game/gui/screen_keys_s.h"
#include "game/gui/screen_requests.h"
#include "game/gui/setting_group_s.h"
#include "game/gui/setting_gui_s.h"
#include "game/gui/shop/register_shop_types.h"
#include "game/input/control_position_joy_stick.h"
#include "game/input/custom_dynamic_joystick.h"
#include "game/input/input_button_s.h"
#include "game/input/input_manager_s.h"
#include "game/input/ui_touch_panel_s.h"
#include "game/level/grounds/register_ground_types.h"
#include "game/level/movers/area_path.h"
#include "game/level/movers/bizier_point_creator.h"
#include "game/level/movers/bizier_route_s.h"
#include "game/level/movers/climb_link.h"
#include "game/level/movers/move_object_s.h"
#include "game/level/movers/point_creation_s.h"
#include "game/level/movers/ship_s.h"
#include "game/level/movers/simple_point_creator.h"
#include "game/level/movers/transport_reseter_s.h"
#include "game/level/movers/transporter_s.h"
#include "game/level/pickups/coin_s.h"
#include "game/level/pickups/get_skin_point_s.h"
#include "game/level/triggers/register_trigger_types.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/human_rider_controller.h"
#include "game/player/player_move_configs_s.h"
#include "game/player/player_s.h"
#include "game/stage/check_point_s.h"
#include "game/stage/dead_ground_s.h"
#include "game/stage/hole_check_s.h"
#include "game/stage/stage_gate_s.h"
#include "game/stage/stage_manager_s.h"
#include "game/stage/stage_s.h"
#include "game/stage/world_manager_s.h"
#include "game/theme/theme_manager.h"
#include "game/widgets/buy_button_s.h"
#include "game/widgets/count_down_group_s.h"
#include "game/widgets/reward_button_s.h"
#include "game/widgets/time_counter_s.h"
#include "kodo/install.h"
#include "npbot/install.h"

namespace Game {

// To add a component, include its header above and give it a line below, or put it in its group's
// registration function. Group calls need only the header that declares the function, while a
// class listed singly must have its own header included, because it is named as a template
// argument.
void Install() {
  // Engine modules come first, so the base types that game classes build on, such as the dynamic
  // joystick behind CustomDynamicJoystick, are dealt with before the classes derived from them.
  engine::ui::RegisterTypes();
  engine::RegisterInputTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterNavigationTypes();
  engine::RegisterRenderTypes();
  engine::RegisterCameraTypes();
  engine::RegisterAnimTypes();
  engine::RegisterParticleTypes();
  engine::RegisterAudioTypes();
  // The shared layers sit between engine and game: InputButtonS, for one, derives from a
  // KodoExtension class and names it as its base in Reflect.
  KodoExtension::Install();
  API::RegisterTypes();
  NPBot::Install();
  // Some game areas register through a function of their own. When looking for a class that has no
  // line below, search these functions next.
  RegisterGameDataTypes();
  RegisterCharacterTypes();
  RegisterBoosterTypes();
  // The plates, vanishing ground and glass under level/grounds have no line of their own in the
  // list below, so this call is the place to start for them.
  RegisterGroundTypes();
  RegisterTriggerTypes();
  InstallScreenRequests();
  RegisterShopTypes();
  RegisterPlayTypes();
  // From here on each string is the key by which scenes and templates name the class. Renaming a
  // C++ class is harmless as long as its string stays; changing a string means changing the
  // authored data that uses it.
  engine::TypeRegistry::RegisterComponent<ScreenKeysS>("ScreenKeysS");
  engine::TypeRegistry::RegisterComponent<DataManagerS>("DataManagerS");
  engine::TypeRegistry::RegisterComponent<AppRemoteDatasS>("AppRemoteDatasS");
  engine::TypeRegistry::RegisterComponent<GameplayManagerS>("GameplayManagerS");
  engine::TypeRegistry::RegisterComponent<PlayerS>("PlayerS");
  engine::TypeRegistry::RegisterComponent<HumanRiderController>("HumanRiderController");
  engine::TypeRegistry::RegisterComponent<PlayerFeedbackS>("PlayerFeedbackS");
  // Registered as an asset, unlike its neighbours, which are components placed on scene objects.
  engine::TypeRegistry::RegisterAsset<PlayerMoveConfigsS>("PlayerMoveConfigsS");
  engine::TypeRegistry::RegisterComponent<RipGUIS>("RipGUIS");
  engine::TypeRegistry::RegisterComponent<GiftGUIS>("GiftGUIS");
  engine::TypeRegistry::RegisterComponent<ClearStageGUIS>("ClearStageGUIS");
  engine::TypeRegistry::RegisterComponent<RestartGameGUIS>("RestartGameGUIS");
  engine::TypeRegistry::RegisterComponent<SettingGUIS>("SettingGUIS");
  engine::TypeRegistry::RegisterComponent<SettingGroupS>("SettingGroupS");
  engine::TypeRegistry::RegisterComponent<CheckPointS>("CheckPointS");
  engine::TypeRegistry::RegisterComponent<DeadGroundS>("DeadGroundS");
  engine::TypeRegistry::RegisterComponent<HoleCheckS>("HoleCheckS");
  engine::TypeRegistry::RegisterComponent<StageGateS>("StageGateS");
  engine::TypeRegistry::RegisterComponent<StageManagerS>("StageManagerS");
  engine::TypeRegistry::RegisterComponent<SkaterBot>("SkaterBot");
  engine::TypeRegistry::RegisterComponent<SkaterBotManager>("SkaterBotManager");
  engine::TypeRegistry::RegisterComponent<StageS>("StageS");
  engine::TypeRegistry::RegisterComponent<WorldManagerS>("WorldManagerS");
  engine::TypeRegistry::RegisterComponent<ThemeManager>("ThemeManager");
  // This class, BoosterCountDownS and BoosterButtonS are listed singly although
  // RegisterBoosterTypes also runs above, so look in both places before adding a booster class.
  engine::TypeRegistry::RegisterComponent<BoosterManagerS>("BoosterManagerS");
  engine::TypeRegistry::RegisterComponent<VirtualCameraControllerS>("VirtualCameraControllerS");
  engine::TypeRegistry::RegisterComponent<CameraRotatorS>("CameraRotatorS");
  engine::TypeRegistry::RegisterComponent<FollowCameraObjectS>("FollowCameraObjectS");
  engine::TypeRegistry::RegisterComponent<AppManagerS>("AppManagerS");
  // The key leaves out the API namespace. Keys are plain strings, so two classes with the same
  // short name in different namespaces would need different keys.
  engine::TypeRegistry::RegisterComponent<API::LoadingGUI>("LoadingGUI");
  engine::TypeRegistry::RegisterComponent<NameGUI>("NameGUI");
  engine::TypeRegistry::RegisterComponent<LoadWorldGUIS>("LoadWorldGUIS");
  engine::TypeRegistry::RegisterComponent<SaveNoticeS>("SaveNoticeS");
  engine::TypeRegistry::RegisterComponent<NewLandGUIS>("NewLandGUIS");
  // Listed here by itself, apart from the types behind RegisterPlayTypes.
  engine::TypeRegistry::RegisterComponent<PlayGUIS>("PlayGUIS");
  engine::TypeRegistry::RegisterComponent<CurrencyGUIS>("CurrencyGUIS");
  engine::TypeRegistry::RegisterComponent<TimeCounterS>("TimeCounterS");
  engine::TypeRegistry::RegisterComponent<CountDownGroupS>("CountDownGroupS");
  engine::TypeRegistry::RegisterComponent<BoosterCountDownS>("BoosterCountDownS");
  engine::TypeRegistry::RegisterComponent<BoosterButtonS>("BoosterButtonS");
  engine::TypeRegistry::RegisterComponent<BuyButtonS>("BuyButtonS");
  engine::TypeRegistry::RegisterComponent<RewardButtonS>("RewardButtonS");
  // Its place in this list does not put it ahead of its readers. Frame ticks follow the order in
  // which components started, so that order has to be kept in the scene.
  engine::TypeRegistry::RegisterComponent<InputManagerS>("InputManagerS");
  engine::TypeRegistry::RegisterComponent<InputButtonS>("InputButtonS");
  engine::TypeRegistry::RegisterComponent<CustomDynamicJoystick>("CustomDynamicJoystick");
  // Its reflected _mJoyStick field can refer to a CustomDynamicJoystick. Both keys are known by
  // the time a scene loads, because loading starts only after Install has finished.
  engine::TypeRegistry::RegisterComponent<ControlPositionJoyStick>("ControlPositionJoyStick");
  // Its Reflect is empty, so authored data can place the panel but sets none of its fields.
  engine::TypeRegistry::RegisterComponent<UITouchPanelS>("UITouchPanelS");
  engine::TypeRegistry::RegisterComponent<MoveObjectS>("MoveObjectS");
  engine::TypeRegistry::RegisterComponent<TransporterS>("TransporterS");
  engine::TypeRegistry::RegisterComponent<ShipS>("ShipS");
  engine::TypeRegistry::RegisterComponent<TransportReseterS>("TransportReseterS");
  // The spelling is part of the key. Correcting it here alone would leave scenes and templates
  // asking for a name the registry does not hold; the same goes for BizierRouteS and
  // TransportReseterS.
  engine::TypeRegistry::RegisterComponent<BizierPointCreator>("BizierPointCreator");
  engine::TypeRegistry::RegisterComponent<SimplePointCreator>("SimplePointCreator");
  engine::TypeRegistry::RegisterComponent<PointCreationS>("PointCreationS");
  engine::TypeRegistry::RegisterComponent<BizierRouteS>("BizierRouteS");
  engine::TypeRegistry::RegisterComponent<ClimbLink>("ClimbLink");
  engine::TypeRegistry::RegisterComponent<AreaPath>("AreaPath");
  engine::TypeRegistry::RegisterComponent<CoinS>("CoinS");
  engine::TypeRegistry::RegisterComponent<GetSkinPointS>("GetSkinPointS");
}

}  // namespace Game
