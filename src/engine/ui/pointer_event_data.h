#pragma once
// What a pointer handler learns about one finger: screen pixels, origin bottom-left, y up.
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  /// Movement since the previous event of this finger.
  Vector2 delta;
  Vector2 pressPosition;
  /// Past the drag threshold since the press.
  bool dragging = false;
  /// Scroll events: wheel lines, y positive away from the user.
  Vector2 scrollDelta;
  /// Still a click candidate: not dragged beyond the threshold.
  bool eligibleForClick = false;
  /// The object hit under the finger now (nullptr over nothing), and the one that took the press.
  Ref<SceneObject> hit;
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> pointerDrag;
};

}  // namespace engine::ui
