/*
 * Each child is placed from its index alone, so sorting again gives the same layout. With the
 * default steps, child 4 sits 2 m up, turned by 60 degrees.
 */
#include "game/level/triggers/spiral_sort_s.h"

#include "engine/core/transform.h"

void SpiralSortS::Sort() {
  engine::Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    engine::Transform* child = t.GetChild(i);
    const auto step = static_cast<float>(i);
    child->SetLocalEulerAngles({0, stepAngle * step, 0});
    child->SetLocalPosition({0, stepHeight * step, 0});
  }
}
