/*
 * Spaces the children of a transform evenly along one local axis. The public sort methods pick the
 * axis, and SortChildren takes the first coordinate from GetStartPosBySortMode and steps on from
 * there.
 */
#include "kodo/geometry/sort_extension.h"

namespace KodoExtension {

namespace {

void SortChildren(engine::Transform& target, SortAnchor mode, float distance, int axis) {
  const int count = target.childCount();
  const float start = SortExtension::GetStartPosBySortMode(mode, count, distance);
  for (int i = 0; i < count; ++i) {
    engine::Transform* child = target.GetChild(i);
    // The whole position is read first so that the other two coordinates survive the write.
    engine::Vector3 p = child->localPosition();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = start + static_cast<float>(i) * distance;
    child->SetLocalPosition(p);
  }
}

}  // namespace

void SortExtension::SortChildByX(engine::Transform& target, SortAnchor mode, float distance) {
  SortChildren(target, mode, distance, 0);
}
void SortExtension::SortChildByY(engine::Transform& target, SortAnchor mode, float distance) {
  SortChildren(target, mode, distance, 1);
}
void SortExtension::SortChildByZ(engine::Transform& target, SortAnchor mode, float distance) {
  SortChildren(target, mode, distance, 2);
}

float SortExtension::GetStartPosBySortMode(SortAnchor mode, int totalChildCount, float distance) {
  // Minus the length of the row: 5 children 2 m apart give (1 - 5) * 2 = -8, so Middle runs from
  // -4 to 4 and Last from -8 to 0.
  const float span = static_cast<float>(1 - totalChildCount) * distance;
  switch (mode) {
    case SortAnchor::First:
      return 0;
    case SortAnchor::Middle:
      return span / 2;
    case SortAnchor::Last:
      return span;
  }
  return 0;
}

}  // namespace KodoExtension
