#pragma once
// Binds the opponents to the game: the player's profile follows the stored progress and name, and every
// world load clears the bots and rebuilds the list of parkour areas from the new world's stages.
#include <memory>
#include <vector>

#include "engine/assets/type_registry.h"
#include "kodo/core/singleton.h"
#include "npbot/common/profile_data.h"

class ShopDataS;
class SkinDataS;
class VehicleDataS;
class WorldDataS;

class SkaterBotManager : public KodoExtension::Singleton<SkaterBotManager> {
 public:
  /// Layer of the bots' bodies: they pass through the player and are never hit by his casts.
  static constexpr int kBotLayer = 10;
  /// Layer of the bots' boost pads, the only layer the bots' bodies meet.
  static constexpr int kBotPadLayer = 11;

  std::shared_ptr<NPBot::ProfileData> playerProfile;
  std::vector<ShopDataS*> cloneSkinDatas;
  std::vector<ShopDataS*> cloneBikeDatas;

  /// Skins and vehicles are dealt like cards: each catalogue entry once before any repeats.
  static SkinDataS* GetRandomSkinData();
  static VehicleDataS* GetRandomBikeData();
  void UpdateProgress();

  void SetUp() override;
  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<SkaterBotManager>&) {}

 private:
  engine::Routine WaitDataLoaded();
  /// The riders' pools (bots, their skins and vehicles, the puff of a bot leaving) filled over the
  /// frames after the catalogues load, so a bot joining mid-race copies nothing.
  void PreparePools();
  void OnUnlockStage();
  void OnLoadWorldStart();
  void OnLoadWorldComplete(WorldDataS* world);
  ShopDataS* Deal(std::vector<ShopDataS*>& deck, const std::vector<ShopDataS*>& catalogue);
};
