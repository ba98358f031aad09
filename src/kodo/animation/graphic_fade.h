#pragma once
// State animation of the alpha of the UI group on its own object, on real time. Starts at once
// (no delay), so a screen's fade is what decides when it counts as shown.
#include "engine/tween/tween.h"
#include "engine/ui/ui_group.h"
#include "kodo/animation/graphic_anim.h"

namespace KodoExtension::Animation {

class GraphicFade : public GraphicAnim<GraphicFadeConfig> {
 public:
  /// The UI group on its own object, looked up when created.
  engine::Ref<engine::ui::UIGroup> group;
  /// The running fade.
  engine::Tween doingTween;

  void OnCreate() override;
  void PlayAnimation(GraphicState state, Callback finish) override;
  void KillAnimation() override;
  void ApplyConfigs(const GraphicFadeConfig& configs) override;

  static void Reflect(engine::TypeBuilder<GraphicFade>& t) { GraphicAnim::Reflect(t); }

 private:
  engine::ui::UIGroup* Group();
};

}  // namespace KodoExtension::Animation
