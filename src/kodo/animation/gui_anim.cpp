#include "kodo/animation/gui_anim.h"

#include "engine/core/scene_object.h"

namespace KodoExtension::Animation {

void GUIAnim::OnCreate() {
  std::vector<BaseGraphicAnim*> found;
  sceneObject().GetComponentsInChildren<BaseGraphicAnim>(found, false);
  anims.clear();
  for (BaseGraphicAnim* a : found) {
    if (a->ControlByGUIAnim) anims.emplace_back(a);
  }
  group = GetComponent<engine::ui::UIGroup>();
}

bool GUIAnim::NeedPlayAnim(GraphicState state) const {
  if (state == GraphicState::Visible && skipOpenAnim) return false;
  if (state == GraphicState::Hidden && skipCloseAnim) return false;
  for (const auto& a : anims) {
    if (a) return true;
  }
  return false;
}

void GUIAnim::PlayAnim(GraphicState state, Callback finish) {
  const std::uint64_t serial = ++serial_;
  if (!NeedPlayAnim(state)) {
    finish_ = nullptr;  // the run before is cancelled
    // Killing first keeps a still-running tween of an earlier run from overwriting the state.
    for (const auto& ref : anims) {
      if (BaseGraphicAnim* a = ref.Get()) {
        a->KillAnimation();
        a->SetState(state);
      }
    }
    if (finish) finish();
    return;
  }
  // The run before is cancelled: its finish never runs.
  finish_ = std::move(finish);
  // Counted first: an animation's synchronous report must not find the count short.
  remaining_ = 0;
  for (const auto& ref : anims) remaining_ += ref.Get() != nullptr;
  if (engine::ui::UIGroup* g = group.Get()) g->interactable = animatingInteractable;
  engine::Ref<GUIAnim> self(this);
  for (const auto& ref : anims) {
    BaseGraphicAnim* a = ref.Get();
    if (!a) continue;
    a->KillAnimation();
    a->PlayAnimation(state, [self, serial] {
      if (GUIAnim* owner = self.Get()) owner->Step(serial);
    });
    if (serial != serial_) return;  // a report started another run
  }
}

void GUIAnim::Step(std::uint64_t serial) {
  if (serial != serial_ || remaining_ <= 0) return;
  if (--remaining_ > 0) return;
  if (engine::ui::UIGroup* g = group.Get()) g->interactable = true;
  Callback finish = std::move(finish_);
  finish_ = nullptr;
  if (finish) finish();
}

}  // namespace KodoExtension::Animation
