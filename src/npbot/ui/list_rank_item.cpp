/*
 * Cuts the ranking to the allowed rows, then patches the last row if the cut dropped the player.
 */
#include "npbot/ui/list_rank_item.h"

#include <algorithm>
#include <cstddef>

namespace NPBot {

void ListRankItem::DisplayRanking(const std::vector<const ProfileData*>& ranking) {
  const std::size_t rows =
      maxRows > 0 ? std::min(ranking.size(), static_cast<std::size_t>(maxRows)) : ranking.size();
  shown_.assign(ranking.begin(), ranking.begin() + static_cast<std::ptrdiff_t>(rows));
  std::size_t playerPlace = rows;
  for (std::size_t i = 0; i < ranking.size(); ++i) {
    if (ranking[i] && ranking[i]->IsPlayer) {
      playerPlace = i;
      break;
    }
  }
  // With maxRows 5 and the player at index 8 of 10, ranking[8] replaces the fifth entry.
  const bool standIn = rows > 0 && playerPlace >= rows && playerPlace < ranking.size();
  if (standIn) shown_.back() = ranking[playerPlace];
  Display(shown_);
  if (!standIn) return;
  const auto& views = UsingItems();
  if (views.size() == rows) {
    // Set again with his true index: 8 stands for place 9, where the row's own index 4 would give
    // 5.
    if (RankItem* last = views.back().Get())
      last->SetData(ranking[playerPlace], static_cast<int>(playerPlace));
  }
}

}  // namespace NPBot
