#pragma once
// Places the player at stages. Until worlds load in pieces, it works with the checkpoints that are
// in the scene; loading, unloading and progress reporting come with the world loader.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/datas/stage/world_data.h"
#include "kodo/core/singleton.h"

class CheckPointS;

class StageManagerS : public KodoExtension::Singleton<StageManagerS> {
 public:
  /// False until the catalogues have loaded and the player stands at the last unlocked stage.
  bool IsInitilized() const { return isInitilized_; }

  /// Brings the player to the start of that stage; logs and leaves him where he is when no
  /// checkpoint in the scene begins it.
  void Go(const std::string& stageID);
  /// The start of the last unlocked checkpoint in the scene (scanning from the last), or of the
  /// first one when none is unlocked.
  void GoLastStage();
  /// The checkpoints in the scene, in scene order.
  std::vector<CheckPointS*> CheckPoints() const;

  static inline engine::Event<> OnLoadWorldStart;
  /// Fraction 0..1.
  static inline engine::Event<float> OnUpdateLoadingProgress;
  static inline engine::Event<WorldDataS*> OnLoadWorldComplete;

  void OnFirstFrame() override;

 private:
  engine::Routine Initialise();
  void PlaceAt(CheckPointS* checkPoint);

  bool isInitilized_ = false;
};
