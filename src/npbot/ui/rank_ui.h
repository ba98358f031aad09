#pragma once
// The rank board of the play screen: the player and the opponents as the bot manager ranks them,
// refreshed every delayUpdate, and a notice under it each time an opponent joins or leaves.
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "kodo/common/delay_caller.h"
#include "npbot/common/profile_data.h"
#include "npbot/ui/connect_text.h"
#include "npbot/ui/list_rank_item.h"

namespace NPBot {

class RankUI : public engine::Component {
 public:
  engine::Ref<ListRankItem> rankItems;
  /// Paces the refreshes (game time).
  KodoExtension::DelayCaller delayUpdate;
  /// The notice spawned, from its pool, for each join or leave.
  engine::AssetRef<ConnectText> connectText;

  /// Shows the manager's ranking now (an empty board without a manager).
  void UpdateRank();
  engine::Routine PrepareNames();
  /// A notice for `name`, green when `connect`, red otherwise. Dropped while the board is hidden.
  void PushNotification(const std::string& name, bool connect);

  void OnFirstFrame() override;
  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<RankUI>& t) {
    t.Field("rankItems", &RankUI::rankItems)
        .Field("delayUpdate", &RankUI::delayUpdate)
        .Field("connectText", &RankUI::connectText);
  }

 private:
  std::vector<const ProfileData*> ranking_;
};

}  // namespace NPBot
