/*
 * Carries out each move on managers looked up at the time of the call, keeping no state between
 * moves. The lookup helpers log what is missing under the move's name and return null, so the
 * caller can leave out just the step that needed it. SkipStage and RestartGame are stricter about
 * the worlds catalogue: without it they return before changing anything. A move that both revives
 * the player and changes stage does the revive first.
 */
#include "game/flow/play_moves.h"

#include <string>

#include "api/analytics/firebase_logger.h"
#include "engine/core/log.h"
#include "game/booster/booster_manager_s.h"
#include "game/datas/data_manager_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "game/stage/stage_manager_s.h"

using API::LogEvent::FirebaseLogger;
using API::LogEvent::Parameter;

namespace {

void Missing(const char* move, const std::string& what) {
  engine::Log::Error(std::string("PlayMoves::") + move + ": " + what);
}

ListWorldDataS* Worlds(const char* move) {
  ListWorldDataS* worlds = DataManagerS::Ins() ? DataManagerS::Ins()->Worlds() : nullptr;
  if (!worlds) Missing(move, "the worlds catalogue is not loaded");
  return worlds;
}

PlayerS* RequirePlayer(const char* move) {
  const GameplayManagerS* gameplay = GameplayManagerS::Ins();
  PlayerS* p = gameplay ? gameplay->Player() : nullptr;
  if (!p) Missing(move, gameplay ? "no player is set" : "no GameplayManagerS in the scene");
  return p;
}

StageManagerS* RequireStages(const char* move) {
  StageManagerS* stages = StageManagerS::Ins();
  if (!stages) Missing(move, "no StageManagerS in the scene");
  return stages;
}

}  // namespace

namespace PlayMoves {

void ReplayStage() {
  if (PlayerS* p = RequirePlayer("ReplayStage")) p->Revive();
  // Tried even when no player was found, as the two steps don't depend on each other.
  if (StageManagerS* stages = RequireStages("ReplayStage")) stages->GoLastStage();
}

void SkipStage() {
  ListWorldDataS* worlds = Worlds("SkipStage");
  if (!worlds) return;
  const int index = worlds->GetLastUnlockedStageIndex();
  // The event names the stage being left behind, not the one skipped to.
  FirebaseLogger::LogEvent("skip_stage", Parameter("stage_id", worlds->GetLastUnlockedStage()->ID));
  // Past the end GetStage falls back to the first stage: with 7 stages in all, index 6 asks for 7
  // and gets stage 0.
  StageDataS* next = worlds->GetStage(index + 1);
  if (PlayerS* p = RequirePlayer("SkipStage")) p->Revive();
  if (StageManagerS* stages = RequireStages("SkipStage")) stages->Go(next->ID);
}

void Revive() {
  GameplayManagerS* gameplay = GameplayManagerS::Ins();
  if (BoosterManagerS* boosters = BoosterManagerS::Ins()) {
    BoosterS* shield = gameplay ? gameplay->shieldBooster.Get() : nullptr;
    if (!shield) {
      Missing("Revive", gameplay ? "shieldBooster \"" + gameplay->shieldBooster.path() +
                                       "\" did not resolve; reviving without a shield"
                                 : "no GameplayManagerS for the shield; reviving without one");
    }
    boosters->UseBooster(shield, "revive");
  } else {
    Missing("Revive", "no BoosterManagerS in the scene; reviving without a shield");
  }
  if (PlayerS* p = RequirePlayer("Revive")) p->Revive();
  // The catalogue serves only the event here, so the revive above doesn't wait on it.
  if (ListWorldDataS* worlds = Worlds("Revive")) {
    FirebaseLogger::LogEvent("revive", Parameter("stage_id", worlds->GetLastUnlockedStage()->ID));
  }
}

void RestartGame() {
  ListWorldDataS* worlds = Worlds("RestartGame");
  if (!worlds) return;
  worlds->ResetDatas();
  // Read after the reset, so this is the last stage unlocked by default, or the first stage when
  // none is.
  if (StageManagerS* stages = RequireStages("RestartGame")) stages->Go(worlds->GetLastUnlockedStage()->ID);
  // Comes last, so listeners find the unlock states already reset; it is raised even without a
  // stage manager.
  GameplayManagerS::OnResetGame.Invoke();
}

}  // namespace PlayMoves
