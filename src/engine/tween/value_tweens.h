#pragma once
// Tweens of plain values through a getter and a setter (fills, alphas, colours, anything). The getter
// is read once, when the tween starts; the setter is called on every update.
#include <functional>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace engine::Tweens {

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
/// The shortest way to `end`.
Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
         float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

/// A value from `from` to `to`, handed to `onValue` on every update (count-downs, counters).
Tween Value(float from, float to, float duration, std::function<void(float)> onValue);

}  // namespace engine::Tweens
