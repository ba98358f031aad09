/*
 * Maps global stage numbers to entries of the area list and works out the stage range a new bot
 * runs. Lookups subtract the world's first stage and clamp, so a stage outside the world still
 * yields an end area.
 */
#include "npbot/area/parkour_area_manager.h"

#include <algorithm>

#include "npbot/common/log_once.h"

namespace NPBot {

void ParkourAreaManager::SetUp() { LogOnce::Reset(); }

void ParkourAreaManager::OnFirstFrame() {
  for (int i = 0; i < TotalArea(); ++i) {
    if (ParkourArea* area = areas[static_cast<std::size_t>(i)].Get()) area->SetIndex(i);
  }
}

void ParkourAreaManager::AddArea(ParkourArea* area) {
  // Read before the append, so the count equals the position the area is about to take.
  if (area) area->SetIndex(TotalArea());
  areas.emplace_back(area);
}

int ParkourAreaManager::GetNewIndex(int index) const {
  // The inner max keeps the upper bound at 0 for an empty list; std::clamp requires low <= high.
  return std::clamp(index - FirstAreaIndex, 0, std::max(TotalArea() - 1, 0));
}

ParkourArea* ParkourAreaManager::GetArea(int index) const {
  if (areas.empty()) {
    (void)index;
    LogOnce::Error("ParkourAreaManager: the loaded world has no parkour area; bots cannot run");
    return nullptr;
  }
  return areas[static_cast<std::size_t>(GetNewIndex(index))].Get();
}

AreaIndex ParkourAreaManager::CalculateIndex(int playerStage, const BotStartConfig& config) const {
  const int first = FirstAreaIndex;
  const int last = LastAreaIndex();
  int start = playerStage + config.StageOffset;
  int end = 0;
  if (start > first) {
    // The bound is TotalStage or Last themselves, not Start + TotalStage: the authored patterns rely on it.
    end = start + std::min(config.TotalStage, last);
  } else {
    start = first + config.MinStage;
    end = start + config.TotalStage;
  }
  if (end > last) {
    end = last;
    // Example with stages 0 to 9, player at 8, StageOffset 2, TotalStage 3: start 10 and end 13
    // pass the last stage, so end becomes 9 and start 9 - 3 + 2 = 8.
    start = last - config.TotalStage + config.StageOffset;
  }
  return {start, end};
}

AreaIndex ParkourAreaManager::ClampIndex(const AreaIndex& index) const {
  return {std::max(index.Start, FirstAreaIndex), std::min(index.End, LastAreaIndex())};
}

}  // namespace NPBot
