#pragma once
// The root of a world template: the world's record, its stages and their checkpoints, in course order.
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/datas/stage/world_data.h"
#include "game/stage/check_point_s.h"
#include "game/stage/stage_s.h"

class WorldManagerS : public engine::Component {
 public:
  engine::AssetRef<WorldDataS> world;
  std::vector<engine::Ref<StageS>> stages;
  std::vector<engine::Ref<CheckPointS>> checkPoints;
  /// Authoring data only.
  std::vector<std::string> allMaterials;

  static void Reflect(engine::TypeBuilder<WorldManagerS>& t) {
    t.Field("world", &WorldManagerS::world)
        .Field("stages", &WorldManagerS::stages)
        .Field("checkPoints", &WorldManagerS::checkPoints)
        .Field("allMaterials", &WorldManagerS::allMaterials);
  }
};
