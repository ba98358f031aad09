/*
 * Finds a world's furthest unlocked stage by scanning backwards, so locked stages before it don't
 * matter, and registers the world's fields.
 */
#include "game/datas/stage/world_data.h"

StageDataS* WorldDataS::GetLastUnlockedStage() const {
  for (auto it = Datas().rbegin(); it != Datas().rend(); ++it) {
    if ((*it)->IsUnlocked()) return *it;
  }
  return nullptr;
}

void WorldDataS::Reflect(engine::TypeBuilder<WorldDataS>& t) {
  t.Base<ListBaseData<StageDataS>>()
      .Field("Theme", &WorldDataS::Theme)
      .Field("BGMusic", &WorldDataS::BGMusic);
}
