#pragma once
// Decides which world is in memory, loads it in steps behind a progress report (unloading the one
// before), and brings the player to the start of a stage, loading its world first when needed.
// Only one load runs at a time: a request during a load is dropped.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/datas/stage/world_data.h"
#include "game/stage/world_manager_s.h"
#include "kodo/core/singleton.h"

class CheckPointS;

class StageManagerS : public KodoExtension::Singleton<StageManagerS> {
 public:
  /// False until the first world has loaded and the player stands at the last unlocked stage.
  bool IsInitilized() const { return isInitilized_; }
  bool IsLoadingWorld() const { return isLoadingWorld_; }
  WorldManagerS* currentWorld() const { return currentWorld_.Get(); }
  /// The world being loaded or loaded; set at the very start of a load.
  WorldDataS* currentWorldData() const { return currentWorldData_; }
  int currentProgress() const { return currentProgress_; }
  int totalProgress() const { return totalProgress_; }

  /// Loads `world` (ignored while another load runs); `finish` runs at the end, before the player is
  /// marked active. `showGUI` asks for the world loading screen meanwhile (OnShowLoadScreen).
  void Load(WorldDataS* world, bool showGUI, std::function<void()> finish);
  /// Brings the player to the start of that stage, loading its world first when it is not the one in
  /// memory (an unknown stage: the first world's first checkpoint).
  void Go(const std::string& stageID);
  void Go(const StageDataS* data) {
    if (data) Go(data->ID);
  }
  void GoFirstStage();
  /// The start of the last unlocked checkpoint of the loaded world, or of its first.
  void GoLastStage();
  void FindLandToGo(const std::string& stageID);
  /// The player at the checkpoint's start point, camera refocused.
  void PlacePlayer(CheckPointS* stage);
  /// The first checkpoint of the loaded world for that stage; the world's first when none; null when
  /// no world with checkpoints is loaded.
  CheckPointS* GetStage(const std::string& stageID) const;
  CheckPointS* GetLastUnlockedStage() const;
  CheckPointS* firstStage() const;
  CheckPointS* lastStage() const;
  /// The checkpoints of the loaded world, in course order.
  std::vector<CheckPointS*> CheckPoints() const;

  static inline engine::Event<> OnLoadWorldStart;
  /// Fraction 0..1: 0 when a load starts, then after each step.
  static inline engine::Event<float> OnUpdateLoadingProgress;
  static inline engine::Event<WorldDataS*> OnLoadWorldComplete;
  /// A load that shows the loading screen: true as it starts, false once the world is in place. The
  /// screens listen.
  static inline engine::Event<bool> OnShowLoadScreen;

  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<StageManagerS>&) {}

 private:
  engine::Routine Initialise();
  engine::Routine LoadWorld(WorldDataS* world, bool showGUI, std::function<void()> finish);
  engine::Routine InnerLoad(WorldDataS* world);
  /// Reads and builds the world's templates behind the load's first pause, a slice a frame, so that
  /// its steps find them built and only copy them.
  engine::Routine PrepareParts(std::string worldName);
  /// Installs the navigation mesh the load began building, and logs how it went.
  void FinishNavigation(const std::string& worldName);
  /// After a world that could not be entered: the first world's first checkpoint instead, so the game
  /// never waits on a world it cannot enter.
  void FallBackFrom(WorldDataS* failed, bool showGUI);
  /// Waits for an asynchronous template request; the template or null (logged by the loader).
  engine::Routine Request(std::string path, engine::SceneObject** out);
  void Step();

  std::vector<engine::Ref<CheckPointS>> checkPoints_;
  engine::Ref<WorldManagerS> currentWorld_;
  WorldDataS* currentWorldData_ = nullptr;
  int currentProgress_ = 0;
  int totalProgress_ = 1;
  bool isLoadingWorld_ = false;
  bool finishing_ = false;  // the load's finish runs (its Go is not a request during the load)
  bool isInitilized_ = false;
};
