#pragma once
// The start of a stage. Only what placement needs for now; unlocking, looks and the reach trigger
// come with the checkpoints.
#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/datas/stage/stage_data.h"

class CheckPointS : public engine::Component {
 public:
  /// The stage that begins here.
  engine::AssetRef<StageDataS> Stage;
  /// Where, and facing where, the player stands when placed at this stage.
  engine::Ref<engine::Transform> StartPoint;

  static void Reflect(engine::TypeBuilder<CheckPointS>& t) {
    t.Field("Stage", &CheckPointS::Stage).Field("StartPoint", &CheckPointS::StartPoint);
  }
};
