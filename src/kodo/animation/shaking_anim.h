#pragma once
// Shakes its transform's local position endlessly, on game time (it stops with a pause).
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "kodo/animation/looping_anim.h"

namespace KodoExtension::Animation {

class ShakingAnim : public LoopingAnim {
 public:
  /// Seconds per shake cycle; the offsets fade out over each. [> 0]
  float timeDo = 0.5f;
  /// Largest offset per axis, in local units.
  float strength = 0.1f;
  /// Local position captured when created; Stop returns to it.
  engine::Vector3 rootPosition{};
  engine::Tween tween;

  void OnCreate() override;
  void Play() override;
  void Stop() override;

  static void Reflect(engine::TypeBuilder<ShakingAnim>& t) {
    t.Base<LoopingAnim>();
    t.Field("timeDo", &ShakingAnim::timeDo).Field("strength", &ShakingAnim::strength);
  }
};

}  // namespace KodoExtension::Animation
