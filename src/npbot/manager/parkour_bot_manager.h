#pragma once
// The population of computer opponents: while a world is loaded (IsOn) it spawns bots from the pool,
// at most one a frame, keeping minBotNum present at once and up to maxBotNum paced by createDelayer;
// gives each a stage range around the player's progress from start patterns dealt without repetition;
// keeps their avoidance priorities distinct; announces joins and leaves; ranks player and bots.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "kodo/common/random_delay_caller.h"
#include "kodo/core/singleton.h"
#include "npbot/area/area_index.h"
#include "npbot/area/bot_start_config.h"
#include "npbot/bot/parkour_bot.h"
#include "npbot/common/name_datas.h"
#include "npbot/common/profile_data.h"

namespace NPBot {

class ParkourBotManager : public KodoExtension::Singleton<ParkourBotManager> {
 public:
  /// A bot announced as joining (true) or leaving (false), with its name.
  static inline engine::Event<const std::string&, bool> OnConnectNotify;

  // Authored.
  /// The name pool (field "NameDatas").
  engine::AssetRef<NameDatas> nameDatas;
  /// The bot that is spawned.
  engine::AssetRef<ParkourBot> botTemplate;
  /// Bots kept present without delay.
  int minBotNum = 0;
  /// Upper bound of bots present.
  int maxBotNum = 0;
  /// Start patterns, dealt without repetition. Must not be empty.
  std::vector<BotStartConfig> startConfigs;
  /// Paces bots beyond the minimum.
  KodoExtension::RandomDelayCaller createDelayer;
  /// Ranges from testFull / testIndex instead of the player's progress; bots use their testConfig.
  bool test = false;
  /// In test mode every bot runs the whole world.
  bool testFull = false;
  /// In test mode without testFull: the range, clamped to the world.
  AreaIndex testIndex;

  /// Spawning allowed (a world is loaded).
  bool IsOn = false;

  /// Stores the player's profile (shared with the game, which keeps its name and stage current).
  void Initialize(std::shared_ptr<ProfileData> playerProfile);
  ProfileData* playerProfile() const { return playerProfile_.get(); }
  bool isInitialized() const { return isInitialized_; }

  /// Bots present, in creation order.
  const std::vector<engine::Ref<ParkourBot>>& createdBots() const { return createdBots_; }
  /// Start patterns not yet dealt in this cycle.
  const std::vector<BotStartConfig>& configsClone() const { return configsClone_; }

  /// Once per frame tick: spawns one bot when CanCreateBot says so and announces it once the minimum
  /// is reached (the bots filling up to minBotNum - 1 join silently).
  void CheckCreateBot();
  bool CanCreateBot();
  /// Spawns and connects one bot; null (logged once) when the template cannot be spawned.
  ParkourBot* CreateBot();
  /// Bot i (from 0) gets avoidance priority 50 + i.
  void UpdateBotPriority();
  AreaIndex GetIndex();
  BotStartConfig GetRandomStartConfig();
  /// Every bot's OnDisconnect: out of the list, announced, and the delayer re-armed.
  void OnBotDisconnect(ParkourBot& bot);
  /// Every present bot re-picks its difficulty (the player reached a new stage).
  void UpdateConfigs();
  /// Recycles every present bot without announcements or OnDisconnect (a world is unloading).
  void ClearBots();

  /// The ranking: stage descending, then who got there first; a full tie keeps the player first and the
  /// bots in list order. Written into `out` (capacity kept); pointers valid until the bots change.
  void GetProfiles(std::vector<const ProfileData*>& out) const;
  std::vector<const ProfileData*> GetProfiles() const;

  /// Logs "bots at exit: " and each present bot's name and global stage index, comma-separated, or
  /// "none" (also without a manager in the scene). The app calls it as it stops.
  static void LogBotsAtExit();

  void SetUp() override;
  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<ParkourBotManager>& t) {
    t.Field("NameDatas", &ParkourBotManager::nameDatas)
        .Field("botTemplate", &ParkourBotManager::botTemplate)
        .Field("minBotNum", &ParkourBotManager::minBotNum)
        .Field("maxBotNum", &ParkourBotManager::maxBotNum)
        .Field("startConfigs", &ParkourBotManager::startConfigs)
        .Field("createDelayer", &ParkourBotManager::createDelayer)
        .Field("test", &ParkourBotManager::test)
        .Field("testFull", &ParkourBotManager::testFull)
        .Field("testIndex", &ParkourBotManager::testIndex);
  }

 private:
  std::shared_ptr<ProfileData> playerProfile_;
  bool isInitialized_ = false;
  std::vector<engine::Ref<ParkourBot>> createdBots_;
  std::vector<BotStartConfig> configsClone_;
};

}  // namespace NPBot
