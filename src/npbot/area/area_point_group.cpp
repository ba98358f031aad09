/*
 * Draws a random successor or point for a bot's route, and filters the group's suicide points with
 * a plane test against the bot's position and direction. Entries are held as references that may
 * have gone null, so the filter skips those while the random draws can return null.
 */
#include "npbot/area/area_point_group.h"

#include "engine/core/random.h"

namespace NPBot {

AreaPointGroup* AreaPointGroup::GetRandomNextGroup() const {
  if (NextGroups.empty()) return nullptr;
  // The empty check has to come first, as an empty list has no valid index to draw.
  return NextGroups[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(NextGroups.size())))]
      .Get();
}

engine::Transform* AreaPointGroup::GetRandomPoint() const {
  if (Points.empty()) return nullptr;
  return Points[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Points.size())))].Get();
}

void AreaPointGroup::GetValidSuicidePoints(engine::Vector3 target, engine::Vector3 direction,
                                           float minFrontDistance, std::vector<BotSuicidePoint*>& out) const {
  out.clear();
  for (const auto& ref : SuicidePoints) {
    BotSuicidePoint* point = ref.Get();
    if (point && IsFrontOf(point->transform().position(), target, direction, minFrontDistance)) {
      out.push_back(point);
    }
  }
}

std::vector<BotSuicidePoint*> AreaPointGroup::GetValidSuicidePoints(engine::Vector3 target,
                                                                    engine::Vector3 direction,
                                                                    float minFrontDistance) const {
  std::vector<BotSuicidePoint*> out;
  GetValidSuicidePoints(target, direction, minFrontDistance, out);
  return out;
}

bool AreaPointGroup::IsFrontOf(engine::Vector3 position, engine::Vector3 target, engine::Vector3 direction,
                               float minFrontDistance) {
  // With target 0, direction (0,0,1) and distance 2, a point at z = 3 leaves (0,0,1) and passes;
  // one at z = 1 leaves (0,0,-1) and fails.
  const engine::Vector3 v = position - target - direction * minFrontDistance;
  const float length = v.Magnitude();
  // Avoids dividing by almost zero; written negated so that a NaN length is rejected too.
  if (!(length > 0.00001f)) return false;
  return engine::Vector3::Dot(v / length, direction) > 0;
}

}  // namespace NPBot
