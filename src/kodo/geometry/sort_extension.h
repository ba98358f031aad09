#pragma once
// Lays the children of a transform out in a row along one local axis, `distance` metres apart, in
// child order. Only that coordinate of each child's local position changes.
#include "engine/core/transform.h"
#include "kodo/geometry/sort_anchor.h"

namespace KodoExtension {

class SortExtension {
 public:
  static void SortChildByX(engine::Transform& target, SortAnchor mode, float distance);
  static void SortChildByY(engine::Transform& target, SortAnchor mode, float distance);
  static void SortChildByZ(engine::Transform& target, SortAnchor mode, float distance);

  /// Local coordinate of the first child: 0 (First), the row centred on the parent (Middle), or the
  /// row ending at the parent (Last).
  static float GetStartPosBySortMode(SortAnchor mode, int totalChildCount, float distance);
};

}  // namespace KodoExtension
