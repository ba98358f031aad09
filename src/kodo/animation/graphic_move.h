#pragma once
// State animation of its own rectangle's anchored position, on real time, after delayPlay.
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "kodo/animation/graphic_anim.h"

namespace KodoExtension::Animation {

class GraphicMove : public GraphicAnim<MoveConfigs> {
 public:
  /// Its own rectangle, looked up (added when missing) when created.
  engine::Ref<engine::ui::RectTransform> target;
  /// The running delay and move.
  engine::Tween moveTween;

  void OnCreate() override;
  void PlayAnimation(GraphicState state, Callback finish) override;
  void KillAnimation() override;
  void ApplyConfigs(const MoveConfigs& configs) override;

  static void Reflect(engine::TypeBuilder<GraphicMove>& t) { GraphicAnim::Reflect(t); }

 private:
  engine::ui::RectTransform& Target();
};

}  // namespace KodoExtension::Animation
