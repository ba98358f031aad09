#pragma once
// Tweens of a transform's position, rotation and scale. Each is linked to the transform: it is
// killed without callbacks when the transform is destroyed, and KillByTarget(transform) ends it.
// A null transform is logged and gives a dead handle.
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/rotate_mode.h"
#include "engine/tween/tween.h"

namespace engine {
class Transform;
}

namespace engine::Tweens {

/// World position.
Tween MovePosition(Transform* transform, Vector3 end, float duration);
Tween MoveLocal(Transform* transform, Vector3 end, float duration);
/// One world axis; the other two stay free for other tweens.
Tween MoveX(Transform* transform, float end, float duration);
Tween MoveY(Transform* transform, float end, float duration);
Tween MoveZ(Transform* transform, float end, float duration);
Tween LocalMoveX(Transform* transform, float end, float duration);
Tween LocalMoveY(Transform* transform, float end, float duration);
Tween LocalMoveZ(Transform* transform, float end, float duration);

/// World rotation to Euler degrees.
Tween Rotate(Transform* transform, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform* transform, Quaternion end, float duration);
Tween LocalRotate(Transform* transform, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* transform, Quaternion end, float duration);
/// Turns to face the world point `target`, measured when the tween starts.
Tween LookAt(Transform* transform, Vector3 target, float duration, Vector3 up = Vector3::Up());

/// Local scale.
Tween Scale(Transform* transform, float end, float duration);
Tween Scale(Transform* transform, Vector3 end, float duration);

}  // namespace engine::Tweens
