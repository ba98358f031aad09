/*
 * Makes the library's component and asset classes known to the engine's type registry by string
 * name, and hands the engine one start-up callback. Install runs straight through: the
 * registrations first, with the engine's own UI and audio types added along the way by two helper
 * calls, then the hook. The registrations sit outside any guard and run again on a repeated call,
 * while a function-local flag keeps the hook to a single entry. Nothing here creates a component;
 * the names matter later, when templates are loaded or copied.
 */
#include "kodo/install.h"

#include "engine/assets/scene_loader.h"
#include "engine/assets/type_registry.h"
#include "engine/audio/register_audio_types.h"
#include "engine/ui/register_ui_types.h"
#include "kodo/animation/auto_match_canvas.h"
#include "kodo/animation/bg_loop.h"
#include "kodo/animation/clock_wise_animation.h"
#include "kodo/animation/coloring_anim.h"
#include "kodo/animation/graphic_fade.h"
#include "kodo/animation/graphic_move.h"
#include "kodo/animation/graphic_scale.h"
#include "kodo/animation/gui_anim.h"
#include "kodo/animation/image_fill_follow.h"
#include "kodo/animation/loading_text_anim.h"
#include "kodo/animation/material_offset_anim.h"
#include "kodo/animation/scale_anim.h"
#include "kodo/animation/shaking_anim.h"
#include "kodo/animation/spinning_anim.h"
#include "kodo/animation/spring_animation.h"
#include "kodo/animation/toggle_alpha_group.h"
#include "kodo/animation/yoyo_animation.h"
#include "kodo/audio/audio_item.h"
#include "kodo/audio/audio_manager.h"
#include "kodo/common/animation_event_trigger.h"
#include "kodo/core/click_tutorial.h"
#include "kodo/core/dont_destroy_tag.h"
#include "kodo/core/game_extensions.h"
#include "kodo/core/kodo_e_manager.h"
#include "kodo/core/store_page_config.h"
#include "kodo/geometry/auto_size_camera.h"
#include "kodo/geometry/objects_sort.h"
#include "kodo/gui/base_gui.h"
#include "kodo/gui/base_pause_gui.h"
#include "kodo/gui/base_popup_gui.h"
#include "kodo/gui/button_scale.h"
#include "kodo/gui/rate_gui.h"
#include "kodo/gui/transition_gui.h"
#include "kodo/gui/ui/audio_setting_slider.h"
#include "kodo/gui/ui/get_point_bar.h"
#include "kodo/gui/ui/name_plate.h"
#include "kodo/gui/ui/setting_toggle.h"
#include "kodo/gui/ui/timer.h"
#include "kodo/gui/ui/toggle_button.h"
#include "kodo/gui/ui/touch_targets.h"
#include "kodo/gui/ui/transform_follower.h"
#include "kodo/gui/ui/ui_strings.h"
#include "kodo/inventory/inventory_bar.h"
#include "kodo/inventory/inventory_data.h"
#include "kodo/pool/pool_objects.h"
#include "kodo/pool/recyclable_object.h"

namespace KodoExtension {

// A new component class needs its include above and a line here. The pool depends on this too:
// PoolObjects copies templates with engine::Instantiate, and its error for a failed copy points to
// a class missing from the registry.
void Install() {
  using engine::TypeRegistry;
  // Templates refer to the string, not to the C++ type, so changing a string breaks the templates
  // that use the old one. Namespaces are not part of it: GUI::Timer is plain "Timer" and
  // UI::JumpIcon plain "JumpIcon", so a new class needs a short name not yet taken in this list.
  TypeRegistry::RegisterComponent<DontDestroyTag>("DontDestroyTag");
  TypeRegistry::RegisterComponent<KodoEManager>("KodoEManager");
  TypeRegistry::RegisterComponent<RecyclableObject>("RecyclableObject");
  TypeRegistry::RegisterComponent<PoolObjects>("PoolObjects");
  TypeRegistry::RegisterComponent<ClickTutorial>("ClickTutorial");
  TypeRegistry::RegisterComponent<AnimationEventTrigger>("AnimationEventTrigger");
  TypeRegistry::RegisterComponent<Animation::GUIAnim>("GUIAnim");
  TypeRegistry::RegisterComponent<Animation::GraphicScale>("GraphicScale");
  TypeRegistry::RegisterComponent<Animation::ClockWiseAnimation>("ClockWiseAnimation");
  TypeRegistry::RegisterComponent<Animation::ScaleAnim>("ScaleAnim");
  TypeRegistry::RegisterComponent<Animation::ShakingAnim>("ShakingAnim");
  TypeRegistry::RegisterComponent<Animation::SpinningAnim>("SpinningAnim");
  TypeRegistry::RegisterComponent<Animation::MaterialOffsetAnim>("MaterialOffsetAnim");
  TypeRegistry::RegisterComponent<Animation::YoYoAnimation>("YoYoAnimation");
  TypeRegistry::RegisterComponent<Animation::SpringAnimation>("SpringAnimation");
  TypeRegistry::RegisterComponent<GUI::BaseGUI>("BaseGUI");
  TypeRegistry::RegisterComponent<GUI::BasePopupGUI>("BasePopupGUI");
  TypeRegistry::RegisterComponent<GUI::BasePauseGUI>("BasePauseGUI");
  // Screen templates author the toolkit's parts beside ours.
  engine::ui::RegisterTypes();
  TypeRegistry::RegisterComponent<GUI::ButtonScale>("ButtonScale");
  TypeRegistry::RegisterComponent<GUI::ToggleButton>("ToggleButton");
  TypeRegistry::RegisterComponent<GUI::AudioToggle>("AudioToggle");
  TypeRegistry::RegisterComponent<GUI::VibrateToggler>("VibrateToggler");
  TypeRegistry::RegisterComponent<GUI::AudioSettingSlider>("AudioSettingSlider");
  // Its one reflected field is `key`, by which a template picks a text such as "shop.title".
  // UIStrings itself has only static functions and needs no entry.
  TypeRegistry::RegisterComponent<GUI::UIStringText>("UIStringText");
  TypeRegistry::RegisterComponent<GUI::Timer>("Timer");
  TypeRegistry::RegisterComponent<UI::JumpIcon>("JumpIcon");
  TypeRegistry::RegisterComponent<UI::GetPointBar>("GetPointBar");
  TypeRegistry::RegisterComponent<UI::TransformFollowerManager>("TransformFollowerManager");
  TypeRegistry::RegisterComponent<UI::TransformFollowerUI>("TransformFollowerUI");
  TypeRegistry::RegisterComponent<UI::BasicFP>("BasicFP");
  TypeRegistry::RegisterComponent<UI::NamePlateUI>("NamePlateUI");
  TypeRegistry::RegisterComponent<UI::NamePlateFP>("NamePlateFP");
  TypeRegistry::RegisterComponent<GUI::TouchTargets>("TouchTargets");
  TypeRegistry::RegisterComponent<GUI::RateStar>("RateStar");
  TypeRegistry::RegisterComponent<GUI::RateGUI>("RateGUI");
  TypeRegistry::RegisterComponent<GUI::TransitionGUI>("TransitionGUI");
  TypeRegistry::RegisterComponent<Animation::GraphicFade>("GraphicFade");
  TypeRegistry::RegisterComponent<Animation::GraphicMove>("GraphicMove");
  TypeRegistry::RegisterComponent<Animation::LoadingTextAnim>("LoadingTextAnim");
  TypeRegistry::RegisterComponent<Animation::ColoringAnim>("ColoringAnim");
  TypeRegistry::RegisterComponent<Animation::BGLoop>("BGLoop");
  TypeRegistry::RegisterComponent<Animation::ImageFillFollow>("ImageFillFollow");
  TypeRegistry::RegisterComponent<Animation::ToggleAlphaGroup>("ToggleAlphaGroup");
  TypeRegistry::RegisterComponent<Animation::AutoMatchCanvas>("AutoMatchCanvas");
  // Data assets go through RegisterAsset: InventoryData, for one, derives from engine::DataAsset
  // and is reached through AssetRef fields such as InventoryBar::data instead of sitting on a
  // scene object.
  TypeRegistry::RegisterAsset<StorePageConfig>("StorePageConfig");
  TypeRegistry::RegisterAsset<Inventory::InventoryData>("InventoryData");
  // Its Reflect names InventoryData as base, so ID and defaultQuantity are fields of this type
  // beside MaxQuantity and TimeRefill.
  TypeRegistry::RegisterAsset<Inventory::LimitedInventory>("LimitedInventory");
  TypeRegistry::RegisterComponent<Inventory::InventoryBar>("InventoryBar");
  TypeRegistry::RegisterComponent<Inventory::LimitedInventoryBar>("LimitedInventoryBar");
  TypeRegistry::RegisterComponent<ObjectsSort>("ObjectsSort");
  TypeRegistry::RegisterComponent<AutoSizeCamera>("AutoSizeCamera");
  // Players are made from templates of the engine's audio parts and ours.
  engine::RegisterAudioTypes();
  TypeRegistry::RegisterComponent<Audio::AudioManager>("AudioManager");
  TypeRegistry::RegisterComponent<Audio::AudioItem>("AudioItem");

  // The host runs it once, after the first scene load; no game code calls it.
  static bool hookAdded = false;
  // The first call finds the flag false and adds the hook; later calls skip it, since a second
  // entry would run OnGameStart twice. It is a plain bool without a lock, so Install expects calls
  // from one thread at a time.
  if (!hookAdded) {
    hookAdded = true;
    // The lambda captures nothing, so it depends on no object still being alive when the engine
    // calls it.
    engine::AddRunOnLoadHook([] { GameExtensions::OnGameStart(); });
  }
}

}  // namespace KodoExtension
