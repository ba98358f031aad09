#include "game/stage/stage_manager_s.h"

#include "engine/core/log.h"
#include "engine/core/scene_query.h"
#include "engine/core/transform.h"
#include "game/managers/data_manager_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "game/stage/check_point_s.h"
#include "game/theme/theme_manager.h"

void StageManagerS::OnFirstFrame() { StartRoutine(Initialise()); }

engine::Routine StageManagerS::Initialise() {
  co_await engine::WaitUntil([] { return DataManagerS::Ins() && DataManagerS::Ins()->IsLoaded(); });
  ListWorldDataS* worlds = DataManagerS::Ins()->Worlds();
  if (!worlds) {
    engine::Log::Error("StageManagerS: the worlds catalogue did not load; the player stays where he is");
  } else {
    StageDataS* stage = worlds->GetLastUnlockedStage();
    engine::Log::Info("Last stage: " + stage->Name);
    // The world shown takes its look before the player is placed in it.
    WorldDataS* world = worlds->FindWorld(stage->ID);
    if (ThemeManager* themes = ThemeManager::Ins(); themes && world) themes->SetTheme(world->Theme.Get());
    Go(stage->ID);
  }
  isInitilized_ = true;
}

std::vector<CheckPointS*> StageManagerS::CheckPoints() const {
  std::vector<CheckPointS*> found;
  engine::FindObjectsOfType(found);
  return found;
}

void StageManagerS::Go(const std::string& stageID) {
  for (CheckPointS* checkPoint : CheckPoints()) {
    if (checkPoint->Stage && checkPoint->Stage->HasSameID(stageID)) {
      PlaceAt(checkPoint);
      return;
    }
  }
  engine::Log::Error("StageManagerS: no checkpoint of stage \"" + stageID +
                     "\" in the scene; the player stays where he is");
}

void StageManagerS::GoLastStage() {
  const std::vector<CheckPointS*> checkPoints = CheckPoints();
  if (checkPoints.empty()) {
    engine::Log::Error("StageManagerS: no checkpoint in the scene; the player stays where he is");
    return;
  }
  for (auto it = checkPoints.rbegin(); it != checkPoints.rend(); ++it) {
    if ((*it)->Stage && (*it)->Stage->IsUnlocked()) {
      PlaceAt(*it);
      return;
    }
  }
  PlaceAt(checkPoints.front());
}

void StageManagerS::PlaceAt(CheckPointS* checkPoint) {
  GameplayManagerS* gameplay = GameplayManagerS::Ins();
  if (!gameplay) {
    engine::Log::Error("StageManagerS: no GameplayManagerS in the scene to place the player");
    return;
  }
  // Out of any platform first, so that nothing carries him away from the start point.
  if (PlayerS* player = gameplay->Player()) player->transform().SetParent(&gameplay->transform(), true);
  gameplay->Go(checkPoint);
}
