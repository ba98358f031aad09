#include "npbot/ui/rank_ui.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "kodo/pool/pool_objects.h"
#include "npbot/common/log_once.h"
#include "npbot/manager/parkour_bot_manager.h"

namespace NPBot {

void RankUI::OnFirstFrame() {
  const std::string where = "RankUI on \"" + sceneObject().name() + "\": ";
  if (!rankItems) LogOnce::Error(where + "rankItems is not set; the board stays empty");
  if (!connectText.Get())
    LogOnce::Error(where + "connectText \"" + connectText.path() + "\" is missing; no join or leave notices");
  // A race holds the player and at most a handful of bots: the ranking never grows its storage mid-ride.
  ranking_.reserve(16);
  UpdateRank();
  ParkourBotManager::OnConnectNotify.Subscribe(this, &RankUI::PushNotification);
}

void RankUI::FrameTick() {
  if (delayUpdate.Call()) UpdateRank();
}

void RankUI::UpdateRank() {
  if (const ParkourBotManager* manager = ParkourBotManager::Ins()) {
    manager->GetProfiles(ranking_);
  } else {
    ranking_.clear();
  }
  if (ListRankItem* list = rankItems.Get()) list->DisplayRanking(ranking_);
}

void RankUI::PushNotification(const std::string& name, bool connect) {
  if (!isActiveAndEnabled()) return;
  const ConnectText* tmpl = connectText.Get();
  if (!tmpl) return;
  KodoExtension::PoolObjects* pool = KodoExtension::PoolObjects::Ins();
  ConnectText* notice = pool ? pool->Spawn(tmpl, &transform()) : nullptr;
  if (!notice) return;
  // Parenting keeps the world scale, which under a scaled canvas is not the notice's own.
  notice->transform().SetLocalScale({1, 1, 1});
  notice->Show(name, connect);
}

}  // namespace NPBot
