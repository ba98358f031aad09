#pragma once
// A state animation: brings one element from one GraphicState to the other. Screen animators
// (GUIAnim) above it collect it when ControlByGUIAnim is set.
#include <functional>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "kodo/animation/graphic_state.h"

namespace KodoExtension::Animation {

class BaseGraphicAnim : public engine::Component {
 public:
  using Callback = std::function<void()>;

  /// Collected by the screen animator of a parent.
  bool ControlByGUIAnim = true;
  /// The screen animator waits for this one. Only GraphicScale lets it be switched off.
  bool mustWait = true;

  /// Animates from the opposite state into `state`; `finish` runs once when done (never when killed).
  virtual void PlayAnimation(GraphicState state, Callback finish) = 0;
  /// Stops the running tween without completing it.
  virtual void KillAnimation() = 0;
  /// Shows `state` at once.
  virtual void SetState(GraphicState state) = 0;

  static void Reflect(engine::TypeBuilder<BaseGraphicAnim>& t) {
    t.Field("ControlByGUIAnim", &BaseGraphicAnim::ControlByGUIAnim)
        .Field("mustWait", &BaseGraphicAnim::mustWait);
  }
};

}  // namespace KodoExtension::Animation
