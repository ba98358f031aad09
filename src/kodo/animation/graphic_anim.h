#pragma once
// A state animation with a visible and a hidden configuration of type T (a GraphicAnimConfigs).
#include "kodo/animation/base_graphic_anim.h"
#include "kodo/animation/graphic_anim_configs.h"

namespace KodoExtension::Animation {

template <class T>
class GraphicAnim : public BaseGraphicAnim {
 public:
  /// Seconds of real time before the tween starts (move and scale only). [>= 0]
  float delayPlay = 0;
  T visibleConfigs{};
  T hiddenConfigs{};

  const T& GetConfigs(GraphicState state) const {
    return state == GraphicState::Visible ? visibleConfigs : hiddenConfigs;
  }
  const T& GetOpositeConfigs(GraphicState state) const {
    return state == GraphicState::Visible ? hiddenConfigs : visibleConfigs;
  }
  /// Sets the element to `configs` at once.
  virtual void ApplyConfigs(const T& configs) = 0;
  void SetState(GraphicState state) override { ApplyConfigs(GetConfigs(state)); }

  template <class D>
  static void Reflect(engine::TypeBuilder<D>& t) {
    t.template Base<BaseGraphicAnim>();
    t.Field("delayPlay", &D::delayPlay).Field("visibleConfigs", &D::visibleConfigs);
    t.Field("hiddenConfigs", &D::hiddenConfigs);
  }
};

}  // namespace KodoExtension::Animation
