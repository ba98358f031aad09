#include "game/bot/skater_bot_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_build_input.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "game/character/bike_model_s.h"
#include "game/character/character_model_s.h"
#include "game/character/model_templates.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/list_shop_data.h"
#include "game/datas/shop_data.h"
#include "game/datas/skin_data.h"
#include "game/datas/stage/list_world_data.h"
#include "game/datas/stage/world_data.h"
#include "game/datas/vehicle_data.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/stage/check_point_s.h"
#include "game/stage/stage_manager_s.h"
#include "game/stage/stage_s.h"
#include "game/stage/world_manager_s.h"
#include "kodo/pool/pool_objects.h"
#include "npbot/area/area_point_group.h"
#include "npbot/area/parkour_area.h"
#include "npbot/area/parkour_area_manager.h"
#include "npbot/bot/parkour_bot.h"
#include "npbot/manager/parkour_bot_manager.h"

namespace {

constexpr int kPlayerLayer = 9;
// How far an entry point may lie from the mesh and still count as on it, metres.
constexpr float kEntrySearch = 1.0f;

bool EntryOnMesh(NPBot::ParkourArea& area, const engine::NavigationWorld& nav) {
  const NPBot::AreaPointGroup* entry = area.FirstPointGroup.Get();
  // A missing entry is the bots' own to report and skip.
  if (!entry || entry->Points.empty()) return true;
  // No bot is in a world that has just loaded: its pieces are switched off, so switch them on to look.
  area.EnableNavigation(true);
  bool found = false;
  for (const engine::Ref<engine::Transform>& point : entry->Points) {
    found = found || (point && nav.SamplePosition(point->position(), kEntrySearch, engine::kNavAllAreas));
  }
  area.EnableNavigation(!area.connectedBots().empty());
  return found;
}

}  // namespace

void SkaterBotManager::SetUp() {
  // Bots pose as online riders: the player rides through them, and they meet nothing but their own
  // pads, so their moving bodies cost no contact pairs with the course, its triggers or each other.
  for (int layer = 0; layer < engine::PhysicsWorld::kLayerCount; ++layer)
    engine::Physics::IgnoreLayerCollision(kBotLayer, layer, layer != kBotPadLayer);
  engine::Physics::IgnoreLayerCollision(kPlayerLayer, kBotPadLayer, true);
}

void SkaterBotManager::OnFirstFrame() {
  StartRoutine(WaitDataLoaded());
  playerProfile = std::make_shared<NPBot::ProfileData>(DataManagerS::UserName(), 0, true);
  if (NPBot::ParkourBotManager* bots = NPBot::ParkourBotManager::Ins()) {
    bots->Initialize(playerProfile);
  } else {
    engine::Log::Error("SkaterBotManager: no ParkourBotManager in the scene; no bots will race");
  }
  CheckPointS::OnUnlockStage.Subscribe(this, [this](StageDataS*) { OnUnlockStage(); });
  GameplayManagerS::OnResetGame.Subscribe(this, [this] { UpdateProgress(); });
  DataManagerS::OnUpdateUserName.Subscribe(this, [this](const std::string& name) {
    if (playerProfile) playerProfile->Name = name;
  });
  StageManagerS::OnLoadWorldStart.Subscribe(this, [this] { OnLoadWorldStart(); });
  StageManagerS::OnLoadWorldComplete.Subscribe(this,
                                               [this](WorldDataS* world) { OnLoadWorldComplete(world); });
}

engine::Routine SkaterBotManager::WaitDataLoaded() {
  auto loaded = [] {
    const DataManagerS* data = DataManagerS::Ins();
    return data && data->IsLoaded();
  };
  co_await engine::WaitUntil(loaded);
  UpdateProgress();
  PreparePools();
}

void SkaterBotManager::PreparePools() {
  const NPBot::ParkourBotManager* bots = NPBot::ParkourBotManager::Ins();
  const DataManagerS* data = DataManagerS::Ins();
  if (!bots || !data || bots->maxBotNum <= 0) return;
  const auto most = static_cast<std::size_t>(bots->maxBotNum);
  using Pool = KodoExtension::PoolObjects::PoolToPrepare;
  std::vector<Pool> pools;
  // Templates load in the preparing's own steps. Leaving bots stay a moment after the next ones joined.
  const engine::AssetRef<NPBot::ParkourBot> bot = bots->botTemplate;
  pools.push_back(Pool{[bot] { return bot.Get(); }, most + 2});
  pools.push_back(Pool{[bot]() -> const KodoExtension::RecyclableObject* {
                         const NPBot::ParkourBot* b = bot.Get();
                         return b ? b->smokeEffect.Get() : nullptr;
                       },
                       most});
  // Skins and vehicles are dealt like cards, so few riders (the bots and the player) wear the same
  // one at once: twice an even share, and one more.
  auto share = [riders = most + 1](std::size_t kinds) {
    return kinds ? std::min(riders, 2 * ((riders + kinds - 1) / kinds) + 1) : 0;
  };
  if (const auto* skins = data->ShopSkins()) {
    for (ShopDataS* record : skins->Datas()) {
      if (const auto* skin = dynamic_cast<const SkinDataS*>(record))
        pools.push_back(Pool{[skin] { return CharacterTemplateOf(*skin, "SkaterBotManager"); },
                             share(skins->Datas().size())});
    }
  }
  if (const auto* bikes = data->BikeDatas()) {
    for (ShopDataS* record : bikes->Datas()) {
      if (const auto* bike = dynamic_cast<const VehicleDataS*>(record))
        pools.push_back(Pool{[bike] { return VehicleTemplateOf(*bike, "SkaterBotManager"); },
                             share(bikes->Datas().size())});
    }
  }
  if (KodoExtension::PoolObjects* pool = KodoExtension::PoolObjects::Ins())
    pool->PrepareInTurn(std::move(pools));
}

void SkaterBotManager::UpdateProgress() {
  const DataManagerS* data = DataManagerS::Ins();
  if (!playerProfile || !data || !data->Worlds()) return;
  playerProfile->SetStage(data->Worlds()->GetLastUnlockedStageIndex());
}

void SkaterBotManager::OnUnlockStage() {
  UpdateProgress();
  if (NPBot::ParkourBotManager* bots = NPBot::ParkourBotManager::Ins()) bots->UpdateConfigs();
}

void SkaterBotManager::OnLoadWorldStart() {
  if (NPBot::ParkourBotManager* bots = NPBot::ParkourBotManager::Ins()) {
    bots->IsOn = false;
    bots->ClearBots();
  }
  if (NPBot::ParkourAreaManager* areas = NPBot::ParkourAreaManager::Ins()) areas->ClearAreas();
}

void SkaterBotManager::OnLoadWorldComplete(WorldDataS* world) {
  NPBot::ParkourAreaManager* areas = NPBot::ParkourAreaManager::Ins();
  NPBot::ParkourBotManager* bots = NPBot::ParkourBotManager::Ins();
  const StageManagerS* stages = StageManagerS::Ins();
  const WorldManagerS* loaded = stages ? stages->currentWorld() : nullptr;
  if (!areas || !bots || !loaded) return;
  const engine::NavigationWorld* nav = engine::NavigationWorld::Current();
  const bool hasMesh = nav && nav->mesh();
  for (const engine::Ref<StageS>& ref : loaded->stages) {
    const StageS* stage = ref.Get();
    engine::SceneObject* map = stage ? stage->DynamicMap() : nullptr;
    NPBot::ParkourArea* area = map ? map->GetComponent<NPBot::ParkourArea>() : nullptr;
    if (!area) continue;
    // A stage whose route the mesh does not hold is left without bots rather than with bots that stand.
    if (hasMesh && !area->Skip && !EntryOnMesh(*area, *nav)) {
      area->Skip = true;
      engine::Log::Error("SkaterBotManager: the route of \"" + map->name() +
                         "\" starts off the navigation mesh; bots skip that stage");
    }
    areas->AddArea(area);
  }
  // Without a mesh no bot could move: the world stays empty (the stage manager has said why).
  bots->IsOn = hasMesh;
  const DataManagerS* data = DataManagerS::Ins();
  const StageS* first = loaded->stages.empty() ? nullptr : loaded->stages.front().Get();
  if (data && data->Worlds() && first && first->Data.Get())
    areas->FirstAreaIndex = data->Worlds()->GetIndex(first->Data.Get()->ID);
  (void)world;
}

ShopDataS* SkaterBotManager::Deal(std::vector<ShopDataS*>& deck, const std::vector<ShopDataS*>& catalogue) {
  if (deck.empty()) deck = catalogue;
  if (deck.empty()) return nullptr;
  const int i = engine::Random::Range(0, static_cast<int>(deck.size()));
  ShopDataS* picked = deck[static_cast<std::size_t>(i)];
  deck.erase(deck.begin() + i);
  return picked;
}

SkinDataS* SkaterBotManager::GetRandomSkinData() {
  SkaterBotManager* self = Ins();
  const DataManagerS* data = DataManagerS::Ins();
  if (!self || !data || !data->ShopSkins()) return nullptr;
  return dynamic_cast<SkinDataS*>(self->Deal(self->cloneSkinDatas, data->ShopSkins()->Datas()));
}

VehicleDataS* SkaterBotManager::GetRandomBikeData() {
  SkaterBotManager* self = Ins();
  const DataManagerS* data = DataManagerS::Ins();
  if (!self || !data || !data->BikeDatas()) return nullptr;
  return dynamic_cast<VehicleDataS*>(self->Deal(self->cloneBikeDatas, data->BikeDatas()->Datas()));
}
