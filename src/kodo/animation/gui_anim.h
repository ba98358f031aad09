#pragma once
// The screen animator: plays every state animation of a screen together and reports once when the
// last one is done. Animations are collected when it is created (from its own object and its active
// descendants); ones added later are not played. Each PlayAnim cancels the one before: the cancelled
// run's finish never runs.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_group.h"
#include "kodo/animation/base_graphic_anim.h"
#include "kodo/animation/graphic_state.h"

namespace KodoExtension::Animation {

class GUIAnim : public engine::Component {
 public:
  using Callback = std::function<void()>;

  /// Whether the screen takes input while it animates; it takes input again when the run finishes.
  bool animatingInteractable = true;
  bool skipOpenAnim = false;
  bool skipCloseAnim = false;
  /// The collected animations, in hierarchy order.
  std::vector<engine::Ref<BaseGraphicAnim>> anims;
  /// The UI group on its own object, looked up when created (none: input is never blocked).
  engine::Ref<engine::ui::UIGroup> group;

  void OnCreate() override;

  /// Whether PlayAnim(state) animates (rather than setting the state at once).
  bool NeedPlayAnim(GraphicState state) const;
  /// Brings every animation to `state` and calls `finish` (may be empty) once, after the last one.
  /// When nothing animates, the state is set and `finish` runs before this returns.
  void PlayAnim(GraphicState state, Callback finish);

  static void Reflect(engine::TypeBuilder<GUIAnim>& t) {
    t.Field("animatingInteractable", &GUIAnim::animatingInteractable)
        .Field("skipOpenAnim", &GUIAnim::skipOpenAnim)
        .Field("skipCloseAnim", &GUIAnim::skipCloseAnim);
  }

 private:
  // One animation of run `serial` reported. The run's state lives here, not in the reports: a report
  // then holds two words and plays without allocating.
  void Step(std::uint64_t serial);

  std::uint64_t serial_ = 0;
  int remaining_ = 0;
  Callback finish_;
};

}  // namespace KodoExtension::Animation
