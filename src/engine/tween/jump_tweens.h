#pragma once
// Jumps: the value moves in a straight line to its end while an arc of `power` height rises and falls
// on top of it (up is +y), `jumps` times. Each arc rises over its first half, slowing like an
// out-quad, and falls over its second half, speeding up like an in-quad. The tween's ease shapes the
// whole jump.
#include <functional>

#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace engine {
class Transform;
}

namespace engine::Tweens {

/// World position.
Tween Jump(Transform* transform, Vector3 end, float power, int jumps, float duration);
Tween LocalJump(Transform* transform, Vector3 end, float power, int jumps, float duration);
Tween Jump(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float power,
           int jumps, float duration);

}  // namespace engine::Tweens
