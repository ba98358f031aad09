#pragma once
// All worlds in course order. Their stages, world by world, form one global sequence; a stage's global
// index is its 0-based position in it. Refused at load without a first world holding a stage, so the
// fallbacks below always have a stage to give.
#include <string>
#include <string_view>

#include "game/datas/list_base_data.h"
#include "game/datas/stage/world_data.h"

class ListWorldDataS : public ListBaseData<WorldDataS> {
 public:
  /// The last unlocked stage, scanning worlds last to first; FirstLand when nothing is unlocked.
  StageDataS* GetLastUnlockedStage() const;
  int GetLastUnlockedStageIndex() const;
  /// Global index of the first stage with that ID; 0 when none has it.
  int GetIndex(std::string_view stageID) const;
  /// The stage at a global index; FirstLand when out of range.
  StageDataS* GetStage(int stageIndex) const;
  int GetTotalStage() const;
  /// The first world holding that stage; the first world when none does.
  WorldDataS* FindWorld(std::string_view stageID) const;
  /// Every stage back to its default unlock state and no selected world. Owned flags stay.
  void ResetDatas() const;

  StageDataS* FirstLand() const;
  /// "selected_world_id", default empty.
  static std::string SelectedWorldID();
  static void SetSelectedWorldID(const std::string& id);
  static bool IsSelectedWorld() { return !SelectedWorldID().empty(); }

  bool OnLoaded(std::string& error) override;

  static void Reflect(engine::TypeBuilder<ListWorldDataS>& t) { t.Base<ListBaseData<WorldDataS>>(); }
};
