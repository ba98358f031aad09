#pragma once
// Shakes: the value jumps between random offsets around where it stood at the start and ends back
// there. `vibrato` offsets per second; each one points away from the last, turned by up to
// `randomness` degrees (0..180) from straight back; `strength` is the largest offset per axis (units
// for position and scale, degrees for rotation); with `fadeOut` the offsets shrink to nothing over
// the pass. Shakes act on local values; with `snapping` position offsets are whole units.
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace engine {
class Transform;
}

namespace engine::Tweens {

struct ShakeOptions {
  int vibrato = 10;
  float randomness = 90;
  bool snapping = false;
  bool fadeOut = true;
};

Tween ShakePosition(Transform* transform, float duration, Vector3 strength, const ShakeOptions& options = {});
Tween ShakePosition(Transform* transform, float duration, float strength, const ShakeOptions& options = {});
Tween ShakeRotation(Transform* transform, float duration, Vector3 strength, const ShakeOptions& options = {});
Tween ShakeScale(Transform* transform, float duration, Vector3 strength, const ShakeOptions& options = {});

}  // namespace engine::Tweens
