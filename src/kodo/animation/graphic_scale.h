#pragma once
// State animation of its own transform's local scale, on real time. With mustWait off it reports
// done at once, so a screen does not wait for a decorative pop.
#include "engine/tween/tween.h"
#include "kodo/animation/graphic_anim.h"

namespace KodoExtension::Animation {

class GraphicScale : public GraphicAnim<ScaleConfigs> {
 public:
  /// The running scale tween (its delay included).
  engine::Tween doingTween;

  void PlayAnimation(GraphicState state, Callback finish) override;
  void KillAnimation() override;
  void ApplyConfigs(const ScaleConfigs& configs) override;

  static void Reflect(engine::TypeBuilder<GraphicScale>& t) { GraphicAnim::Reflect(t); }
};

}  // namespace KodoExtension::Animation
