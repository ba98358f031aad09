#pragma once
// The gate at the end of a world: open when a next world is set (riding through loads it and starts
// at its first checkpoint), closed and marked "已锁" otherwise.
#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text_label.h"
#include "game/datas/stage/world_data.h"
#include "game/level/triggers/player_trigger_s.h"

class StageGateS : public PlayerTriggerS {
 public:
  engine::Ref<engine::ui::TextLabel> nameText;
  engine::Ref<engine::SceneObject> lockObject;
  /// May be absent: the gate is closed.
  engine::AssetRef<WorldDataS> NextWorld;

  void SetOpen(bool isOpen);
  void OnPlayerEnter(PlayerS& player) override;
  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<StageGateS>& t) {
    t.Field("nameText", &StageGateS::nameText)
        .Field("lockObject", &StageGateS::lockObject)
        .Field("NextWorld", &StageGateS::NextWorld);
  }
};
