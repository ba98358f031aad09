#pragma once
// One group of a stage's route: interchangeable target points, the groups that may follow it inside
// the same area (none for the area's last group) and the suicide points a bot heading here may use.
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "npbot/area/bot_suicide_point.h"

namespace NPBot {

class AreaPointGroup : public engine::Component {
 public:
  /// Tag of point objects (authoring only).
  static constexpr const char* AreaPointTag = "AreaPoint";

  /// Must not be empty.
  std::vector<engine::Ref<engine::Transform>> Points;
  std::vector<engine::Ref<AreaPointGroup>> NextGroups;
  std::vector<engine::Ref<BotSuicidePoint>> SuicidePoints;

  bool HasNext() const { return !NextGroups.empty(); }

  /// A uniformly random successor; null when there is none (or the one drawn is gone).
  AreaPointGroup* GetRandomNextGroup() const;
  /// A uniformly random point; null when there is none (or the one drawn is gone).
  engine::Transform* GetRandomPoint() const;

  /// The suicide points in front of a bot at `target` moving along the unit vector `direction`, in
  /// list order. The first form writes into `out` (cleared first, capacity kept) for callers that ask
  /// on every decision.
  void GetValidSuicidePoints(engine::Vector3 target, engine::Vector3 direction, float minFrontDistance,
                             std::vector<BotSuicidePoint*>& out) const;
  std::vector<BotSuicidePoint*> GetValidSuicidePoints(engine::Vector3 target, engine::Vector3 direction,
                                                      float minFrontDistance) const;

  /// True when `position` lies beyond the plane that crosses the bot's path `minFrontDistance` metres
  /// ahead of `target`; a point on that plane is not in front.
  static bool IsFrontOf(engine::Vector3 position, engine::Vector3 target, engine::Vector3 direction,
                        float minFrontDistance);

  static void Reflect(engine::TypeBuilder<AreaPointGroup>& t) {
    t.Field("Points", &AreaPointGroup::Points)
        .Field("NextGroups", &AreaPointGroup::NextGroups)
        .Field("SuicidePoints", &AreaPointGroup::SuicidePoints);
  }
};

}  // namespace NPBot
