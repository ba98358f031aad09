/*
 * Binds the opponents' component and asset types to the strings under which authored data names
 * them, in one flat run of registrations.
 */
#include "npbot/install.h"

#include "engine/assets/type_registry.h"
#include "npbot/area/area_editor_object.h"
#include "npbot/area/area_point_group.h"
#include "npbot/area/bot_suicide_point.h"
#include "npbot/area/nm_link_placer.h"
#include "npbot/area/off_mesh_link_extension.h"
#include "npbot/area/parkour_area.h"
#include "npbot/area/parkour_area_manager.h"
#include "npbot/bot/agent_controller.h"
#include "npbot/bot/bot_boost_speed.h"
#include "npbot/common/name_datas.h"
#include "npbot/manager/parkour_bot_manager.h"
#include "npbot/ui/connect_text.h"
#include "npbot/ui/list_rank_item.h"
#include "npbot/ui/rank_item.h"
#include "npbot/ui/rank_ui.h"

namespace NPBot {

void Install() {
  using engine::TypeRegistry;
  // The string is the lookup key and does not follow the C++ name by itself: if a class is
  // renamed, templates written with the old string resolve only while that string stays
  // registered.
  TypeRegistry::RegisterComponent<ParkourArea>("ParkourArea");
  TypeRegistry::RegisterComponent<AreaPointGroup>("AreaPointGroup");
  TypeRegistry::RegisterComponent<BotSuicidePoint>("BotSuicidePoint");
  TypeRegistry::RegisterComponent<OffMeshLinkExtension>("OffMeshLinkExtension");
  TypeRegistry::RegisterComponent<AreaEditorObject>("AreaEditorObject");
  TypeRegistry::RegisterComponent<NM_Link_Placer>("NM_Link_Placer");
  TypeRegistry::RegisterComponent<ParkourAreaManager>("ParkourAreaManager");
  TypeRegistry::RegisterComponent<AgentController>("AgentController");
  TypeRegistry::RegisterComponent<BotBoostSpeed>("BotBoostSpeed");
  TypeRegistry::RegisterComponent<ParkourBotManager>("ParkourBotManager");
  // The one data asset in the run: the manager holds it through an AssetRef and it is no component
  // of a scene object, hence RegisterAsset.
  TypeRegistry::RegisterAsset<NameDatas>("NameDatas");
  TypeRegistry::RegisterComponent<RankUI>("RankUI");
  TypeRegistry::RegisterComponent<ListRankItem>("ListRankItem");
  TypeRegistry::RegisterComponent<RankItem>("RankItem");
  TypeRegistry::RegisterComponent<ConnectText>("ConnectText");
}

}  // namespace NPBot
