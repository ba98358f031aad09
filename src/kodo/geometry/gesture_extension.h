#pragma once
// Reading the fingers on the screen (screen pixels, origin bottom-left).
#include "engine/math/vector.h"

namespace KodoExtension {

/// One finger down. The empty record (no such finger) has fingerId -1.
struct Touch {
  int fingerId = -1;
  engine::Vector2 position;
};

class GestureExtension {
 public:
  /// The finger's touch, or the empty record when it is not down.
  static Touch GetTouchByFingerID(int id);
  /// The first finger's position as (x, y, 0); (0, 0, 0) when no finger is down.
  static engine::Vector3 TouchPosition();
  /// True when any finger is over a UI element that catches touches (false without an event system).
  static bool IsPointerOverUI();
};

}  // namespace KodoExtension
