/*
 * Registers the play screen's HUD component types with the engine's type registry, each under a
 * string equal to its class name. The strings are written by hand, so renaming a class leaves its
 * registered name as it was until the string is changed too.
 */
#include "game/gui/play/register_play_types.h"

#include "engine/assets/type_registry.h"
#include "game/gui/play/cheating_group_s.h"
#include "game/gui/play/coin_bar_s.h"
#include "game/gui/play/custom_layout_ui_s.h"
#include "game/gui/play/player_height_display_s.h"
#include "game/gui/play/slomo_button_s.h"
#include "game/gui/play/stage_progress_ui_s.h"
#include "game/gui/play/time_display_s.h"

void RegisterPlayTypes() {
  using engine::TypeRegistry;
  TypeRegistry::RegisterComponent<CoinBarS>("CoinBarS");
  TypeRegistry::RegisterComponent<StageProgressUIS>("StageProgressUIS");
  TypeRegistry::RegisterComponent<TimeDisplayS>("TimeDisplayS");
  TypeRegistry::RegisterComponent<PlayerHeightDisplayS>("PlayerHeightDisplayS");
  TypeRegistry::RegisterComponent<SlomoButtonS>("SlomoButtonS");
  TypeRegistry::RegisterComponent<CustomLayoutUIS>("CustomLayoutUIS");
  TypeRegistry::RegisterComponent<CheatingGroupS>("CheatingGroupS");
}
