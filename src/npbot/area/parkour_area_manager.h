#pragma once
// The parkour areas of the loaded world in course order (area i stands for global stage
// FirstAreaIndex + i), and the stage range a new bot runs. A stage without an area is simply not
// represented: the areas behind it shift.
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "kodo/core/singleton.h"
#include "npbot/area/area_index.h"
#include "npbot/area/bot_start_config.h"
#include "npbot/area/parkour_area.h"

namespace NPBot {

class ParkourAreaManager : public KodoExtension::Singleton<ParkourAreaManager> {
 public:
  std::vector<engine::Ref<ParkourArea>> areas;
  /// Global stage index of the loaded world's first stage.
  int FirstAreaIndex = 0;

  const std::vector<engine::Ref<ParkourArea>>& Areas() const { return areas; }
  int TotalArea() const { return static_cast<int>(areas.size()); }
  int LastAreaIndex() const { return FirstAreaIndex + TotalArea() - 1; }

  /// Empties the list (the areas belong to the world being unloaded).
  void ClearAreas() { areas.clear(); }
  /// Appends; the area's Index becomes its position.
  void AddArea(ParkourArea* area);

  /// `index - FirstAreaIndex`, clamped to 0 … TotalArea - 1.
  int GetNewIndex(int index) const;
  /// The area of global stage `index`: before the world the first area, after it the last. Null (and
  /// logged once) while the list is empty.
  ParkourArea* GetArea(int index) const;

  /// The stage range of a new bot from the player's stage and a start pattern. Start may come out
  /// before the world or after End; GetArea clamps whatever a bot asks for.
  AreaIndex CalculateIndex(int playerStage, const BotStartConfig& startConfig) const;
  /// Start raised to FirstAreaIndex, End lowered to LastAreaIndex.
  AreaIndex ClampIndex(const AreaIndex& index) const;
  AreaIndex TestFullIndex() const { return {FirstAreaIndex, LastAreaIndex()}; }

  void SetUp() override;
  /// Numbers the authored areas.
  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<ParkourAreaManager>& t) {
    t.Field("areas", &ParkourAreaManager::areas).Field("FirstAreaIndex", &ParkourAreaManager::FirstAreaIndex);
  }
};

}  // namespace NPBot
