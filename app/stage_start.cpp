/*
 * Drives a one-shot state machine from the frame tick, advancing at most one step per tick and
 * keeping its progress in step_. A wait returns with step_ unchanged, so the same test runs again
 * next tick. Success and each logged failure both end in Done, after which ticks do nothing.
 */
#include "stage_start.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/stage/list_world_data.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "game/stage/check_point_s.h"
#include "game/stage/stage_manager_s.h"
#include "in_play.h"
#include "kodo/gui/gui_controller.h"

namespace {

// Missing data and an unknown id both give false, so the caller reports them alike and gives up
// without a retry.
bool InCatalogue(const std::string& id) {
  const DataManagerS* data = DataManagerS::Ins();
  const ListWorldDataS* worlds = data ? data->Worlds() : nullptr;
  if (!worlds) return false;
  for (const WorldDataS* world : worlds->Datas()) {
    if (world && world->Has(id)) return true;
  }
  return false;
}

}  // namespace

void StageStart::FrameTick() {
  StageManagerS* stages = StageManagerS::Ins();
  if (step_ == Step::Done || !stages) return;
  switch (step_) {
    case Step::WaitFirstLoad: {
      if (!stages->IsInitilized() || stages->IsLoadingWorld()) return;
      if (!InCatalogue(stageID)) {
        engine::Log::Error("--stage: no world holds a stage \"" + stageID +
                           "\"; staying where the game began");
        step_ = Step::Done;
        return;
      }
      // Another world loads on game time, which stands still behind the start screens (naming): wait
      // until the game is in play. A stage of the loaded world is only a move.
      const WorldDataS* loaded = stages->currentWorldData();
      if (!(loaded && loaded->Has(stageID)) && !InPlay()) return;
      engine::Log::Info("--stage: going to \"" + stageID + "\"");
      stages->Go(stageID);
      // Leaving this step makes Go run only once; its outcome is first examined on the next tick.
      step_ = Step::WaitPlaced;
      return;
    }
    case Step::WaitPlaced: {
      if (stages->IsLoadingWorld()) return;
      const CheckPointS* cp = stages->GetStage(stageID);
      // A checkpoint alone is not enough: its stage must carry the requested ID, otherwise the run
      // ends with an error.
      if (!cp || !cp->Stage || !cp->Stage->HasSameID(stageID)) {
        engine::Log::Error("--stage: the loaded world has no checkpoint for \"" + stageID + "\"");
        step_ = Step::Done;
        return;
      }
      placedAt_ = engine::Time::realtimeSinceStartup();
      step_ = Step::Settle;
      return;
    }
    case Step::Settle: {
      // Placed at 12.0 with settleSeconds 0.5, ticks return here until the clock reads 12.5.
      if (engine::Time::realtimeSinceStartup() - placedAt_ < settleSeconds) return;
      // Set before the player lookup, so a missing player is logged once, not every frame.
      step_ = Step::Done;
      const GameplayManagerS* gameplay = GameplayManagerS::Ins();
      const PlayerS* player = gameplay ? gameplay->Player() : nullptr;
      if (!player) {
        engine::Log::Error("--stage: no player in the scene to report");
        return;
      }
      const engine::Vector3 p = player->transform().position();
      char line[160];
      // Writes at most 159 characters plus the terminator; a very long ID cuts off the end.
      std::snprintf(line, sizeof line, "stage start: %s at %.3f %.3f %.3f", stageID.c_str(), p.x, p.y, p.z);
      engine::Log::Info(line);
      return;
    }
    case Step::Done:
      return;
  }
}
