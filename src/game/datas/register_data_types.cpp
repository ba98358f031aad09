/*
 * Enters the data asset classes in the type registry, each under its class name. Order matters
 * where one class extends another: LockedFeatureData precedes ShopDataS, which precedes HatDataS.
 */
#include "game/datas/register_data_types.h"

#include "engine/assets/type_registry.h"
#include "game/datas/booster/list_booster.h"
#include "game/datas/configs/character_sound_config.h"
#include "game/datas/configs/game_audio_config.h"
#include "game/datas/configs/game_configs.h"
#include "game/datas/hat_data.h"
#include "game/datas/list_shop_data.h"
#include "game/datas/locked_feature_data.h"
#include "game/datas/skin_data.h"
#include "game/datas/stage/list_stage_data.h"
#include "game/datas/stage/list_world_data.h"
#include "game/datas/stage/stage_data.h"
#include "game/datas/stage/theme_config.h"
#include "game/datas/stage/world_data.h"
#include "game/datas/vehicle_data.h"

void RegisterGameDataTypes() {
  using engine::TypeRegistry;
  // Bases first, so the kinds below copy their field tables. BaseData and BoosterS are never
  // authored on their own; the booster kinds come with RegisterBoosterTypes.
  TypeRegistry::RegisterAsset<LockedFeatureData>("LockedFeatureData");

  TypeRegistry::RegisterAsset<StageDataS>("StageDataS");
  TypeRegistry::RegisterAsset<ThemeConfigS>("ThemeConfigS");
  TypeRegistry::RegisterAsset<WorldDataS>("WorldDataS");
  TypeRegistry::RegisterAsset<ListWorldDataS>("ListWorldDataS");
  TypeRegistry::RegisterAsset<ListStageDataS>("ListStageDataS");

  TypeRegistry::RegisterAsset<ShopDataS>("ShopDataS");
  TypeRegistry::RegisterAsset<SkinDataS>("SkinDataS");
  TypeRegistry::RegisterAsset<VehicleDataS>("VehicleDataS");
  TypeRegistry::RegisterAsset<HatDataS>("HatDataS");
  // One class serves both the skin and the vehicle catalogue; their stored selections stay apart
  // through the catalogue ID.
  TypeRegistry::RegisterAsset<ListShopDataS>("ListShopDataS");

  // Covers the list only. Its items need RegisterBoosterTypes as well before the catalogue is
  // loaded, since one item that fails to load refuses the whole list.
  TypeRegistry::RegisterAsset<ListBoosterS>("ListBoosterS");

  // It refers to GameAudioConfigS without deriving from it, so it needs no field table from that
  // class and may come first.
  TypeRegistry::RegisterAsset<GameConfigsS>("GameConfigsS");
  TypeRegistry::RegisterAsset<GameAudioConfigS>("GameAudioConfigS");
  TypeRegistry::RegisterAsset<CharacterSoundConfigS>("CharacterSoundConfigS");
}
