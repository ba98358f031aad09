#pragma once
// The rows of the rank board. A ranking longer than maxRows shows its best rows, and the player's row
// always: when he ranks below the last row shown, his row takes that row's place with his true place.
#include <vector>

#include "engine/assets/type_registry.h"
#include "kodo/gui/ui/list_item_view.h"
#include "npbot/common/profile_data.h"
#include "npbot/ui/rank_item.h"

namespace NPBot {

class ListRankItem : public KodoExtension::GUI::ListItemView<RankItem, const ProfileData*> {
 public:
  /// Rows shown at most; 0 shows every participant.
  int maxRows = 0;

  /// Shows `ranking` (best first, as the manager orders it, ties included) within maxRows.
  void DisplayRanking(const std::vector<const ProfileData*>& ranking);

  static void Reflect(engine::TypeBuilder<ListRankItem>& t) {
    ListItemView<RankItem, const ProfileData*>::Reflect(t);
    t.Field("maxRows", &ListRankItem::maxRows);
  }

 private:
  std::vector<const ProfileData*> shown_;
};

}  // namespace NPBot
