#pragma once
// One stage inside a world template: its record, its checkpoint, and (once the world has loaded) the
// instance of its moving and interactive part.
#include <string>
#include <string_view>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "game/datas/stage/stage_data.h"
#include "game/stage/check_point_s.h"

class StageS : public engine::Component {
 public:
  engine::AssetRef<StageDataS> Data;
  engine::Ref<CheckPointS> CheckPoint;

  /// The stage's dynamic part once the world load has placed it; null before.
  engine::SceneObject* DynamicMap() const { return dynamicMap_.Get(); }
  void SetDynamicMap(engine::SceneObject* map) { dynamicMap_ = map; }

  /// Authoring name of the stage's static part (no run-time use).
  std::string StaticAssetName() const { return Name() + " Static"; }
  /// Resource name of the dynamic part, under "Stage Dynamic/".
  std::string DynamicAssetName() const { return Name() + " Dynamic"; }

  bool IsMine(const StageDataS* data) const { return data && IsMine(data->ID); }
  bool IsMine(std::string_view stageID) const {
    const StageDataS* d = Data.Get();
    return d && d->HasSameID(stageID);
  }

  static void Reflect(engine::TypeBuilder<StageS>& t) {
    t.Field("Data", &StageS::Data).Field("CheckPoint", &StageS::CheckPoint);
  }

 private:
  std::string Name() const {
    const StageDataS* d = Data.Get();
    return d ? d->Name : std::string();
  }
  engine::Ref<engine::SceneObject> dynamicMap_;
};
