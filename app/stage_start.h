#pragma once
// Developer aid for --stage: once the first world has loaded and the player is in play, takes him to
// the start of that stage (the stage manager loads its world when it is another one), and when he has stood
// there for a moment logs "stage start: <id> at X Y Z" (metres). Acts once per run.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

class StageStart : public engine::Component {
 public:
  /// The stage's ID, e.g. "neon_city_4".
  std::string stageID;
  /// Real seconds between the placement and the log line.
  float settleSeconds = 0.5f;

  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<StageStart>& t) {
    t.Field("stageID", &StageStart::stageID).Field("settleSeconds", &StageStart::settleSeconds);
  }

 private:
  enum class Step { WaitFirstLoad, WaitPlaced, Settle, Done };
  Step step_ = Step::WaitFirstLoad;
  double placedAt_ = 0;
};
